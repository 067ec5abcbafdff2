import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// A ringing call: who calls, and Decline and Accept.
Item {
    id: root

    // Undefined when absent. Only absence counts: an empty name still takes the name line.
    property var callerName
    property var phoneNumber
    property real topRadius: 0

    signal accept()
    signal reject()

    readonly property bool hasName: callerName !== undefined && callerName !== null
    readonly property bool hasNumber: phoneNumber !== undefined && phoneNumber !== null

    implicitHeight: column.implicitHeight + 24
    implicitWidth: column.implicitWidth + 24

    Accessible.role: Accessible.AlertMessage
    //: %1 is the caller's name or number
    Accessible.name: qsTr("Incoming call from %1").arg(hasName ? callerName
                                                      : hasNumber ? phoneNumber
                                                                  : qsTr("Unknown Caller"))

    BannerBackground {
        anchors.fill: parent
        tint: Theme.alpha(SystemColors.green, 0.08)
        lineColor: Theme.alpha(SystemColors.green, 0.3)
        topRadius: root.topRadius
    }

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        RowLayout {
            spacing: 10
            Layout.fillWidth: true

            Rectangle {
                implicitWidth: 36
                implicitHeight: 36
                radius: 18
                color: Theme.alpha(SystemColors.green, 0.15)

                Icon {
                    anchors.centerIn: parent
                    name: "phone.fill"
                    size: 16
                    color: SystemColors.green
                }
            }

            ColumnLayout {
                spacing: 1
                Layout.fillWidth: true

                Label {
                    objectName: "callLabel"
                    text: qsTr("Incoming Call")
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    color: Theme.secondary
                }
                Label {
                    objectName: "callerName"
                    visible: root.hasName
                    text: root.hasName ? root.callerName : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: Theme.primary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                }
                Label {
                    objectName: "callerNumber"
                    visible: root.hasNumber
                    text: root.hasNumber ? root.phoneNumber : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.family: Theme.monospaceFamily
                    color: Theme.alpha(Theme.primary, 0.7)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                }
                Label {
                    objectName: "unknownCaller"
                    visible: !root.hasName && !root.hasNumber
                    text: qsTr("Unknown Caller")
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: Theme.primary
                }
            }
        }

        RowLayout {
            spacing: 8
            Layout.fillWidth: true

            CallButton {
                objectName: "declineButton"
                text: qsTr("Decline")
                symbol: "phone.down.fill"
                fill: SystemColors.red
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: root.reject()
            }
            CallButton {
                objectName: "acceptButton"
                text: qsTr("Accept")
                symbol: "phone.fill"
                fill: SystemColors.green
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: root.accept()
            }
        }
    }
}
