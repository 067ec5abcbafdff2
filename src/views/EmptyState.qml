import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// "No notifications", centred in the list area.
Item {
    id: root

    property bool floating: false

    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("No notifications")

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 8

        Icon {
            name: "bell.slash"
            size: root.floating ? 28 : 26
            color: Theme.alpha(Theme.secondary, root.floating ? 0.5 : 0.4)
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            objectName: "emptyText"
            text: qsTr("No notifications")
            Accessible.ignored: true
            font.pixelSize: root.floating ? 13 : 12
            font.weight: root.floating ? Font.Normal : Font.Medium
            color: root.floating ? Theme.primary : Theme.tertiary
            Layout.alignment: Qt.AlignHCenter
        }
    }
}
