import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// A missed call, until the user dismisses it. Unlike the ringing banner, an empty name or
// number counts as absent here.
Item {
    id: root

    property var callerName
    property var phoneNumber
    property real topRadius: 0

    signal dismiss()

    readonly property bool hasName: typeof callerName === "string" && callerName.length > 0
    readonly property bool hasNumber: typeof phoneNumber === "string" && phoneNumber.length > 0

    implicitHeight: Math.max(row.implicitHeight, 36) + 20
    implicitWidth: row.implicitWidth + 24
    Accessible.role: Accessible.AlertMessage
    //: %1 is the caller's name or number
    Accessible.name: qsTr("Missed call from %1").arg(callerLine.text)

    BannerBackground {
        anchors.fill: parent
        tint: Theme.alpha(SystemColors.orange, 0.08)
        lineColor: Theme.alpha(SystemColors.orange, 0.3)
        topRadius: root.topRadius
    }

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 10

        Rectangle {
            implicitWidth: 36
            implicitHeight: 36
            radius: 18
            color: Theme.alpha(SystemColors.orange, 0.18)

            Icon {
                anchors.centerIn: parent
                name: "phone.down.fill"
                size: 15
                color: SystemColors.orange
            }
        }

        ColumnLayout {
            spacing: 1
            Layout.fillWidth: true

            Label {
                text: qsTr("Missed call")
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: Theme.primary
            }
            Label {
                id: callerLine

                objectName: "callerLine"
                text: root.hasName ? root.callerName
                    : root.hasNumber ? root.phoneNumber : qsTr("Unknown caller")
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.family: !root.hasName && root.hasNumber ? Theme.monospaceFamily
                                                            : Qt.application.font.family
                color: Theme.alpha(Theme.primary, root.hasName ? 0.85 : 0.7)
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
            }
            Label {
                objectName: "numberLine"
                visible: root.hasName && root.hasNumber
                text: visible ? root.phoneNumber : ""
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.family: Theme.monospaceFamily
                color: Theme.secondary
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
            }
        }

        IconButton {
            objectName: "dismissMissedCall"
            symbol: "xmark"
            symbolSize: 10
            bold: true
            symbolColor: Theme.alpha(Theme.primary, 0.7)
            plateSize: 22
            plateColor: Theme.alpha(Theme.primary, hovered ? 0.14 : 0.08)
            toolTip: qsTr("Dismiss missed call")
            onClicked: root.dismiss()
        }
    }
}
