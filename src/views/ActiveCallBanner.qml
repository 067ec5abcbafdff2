import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// A call in progress.
Item {
    id: root

    property real topRadius: 0

    implicitHeight: row.implicitHeight + 16
    implicitWidth: row.implicitWidth + 28
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Call in progress")

    BannerBackground {
        anchors.fill: parent
        tint: Theme.alpha(SystemColors.green, 0.06)
        topRadius: root.topRadius
    }

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 6

        Icon {
            name: "phone.fill"
            size: 11
            color: Theme.greenText
        }
        Label {
            text: qsTr("Call in progress")
            font.pixelSize: 11
            font.weight: Font.Medium
            color: Theme.greenText
            Layout.fillWidth: true
        }
        Rectangle {
            implicitWidth: 6
            implicitHeight: 6
            radius: 3
            color: SystemColors.green
        }
    }
}
