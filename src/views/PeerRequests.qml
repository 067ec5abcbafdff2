import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// Devices on the network that asked to be the phone and wait for the user's answer, oldest
// first, then the devices approved since start, each with a way to take the approval back.
// Nothing a waiting device sends reaches the list until it is allowed. A device that asked
// while the pairing screen showed is most likely the phone being paired: it stands out, but
// it is still the user who lets it in.
ColumnLayout {
    id: root

    // The shell's PeerApprovals; without it there is nothing to show.
    property QtObject peerApprovals: null

    spacing: 0
    visible: requests.count > 0 || approvals.count > 0

    Repeater {
        id: requests

        objectName: "peerRequestRows"

        model: root.peerApprovals ? root.peerApprovals.pendingPeers : []

        delegate: Item {
            id: request

            required property string modelData
            readonly property bool pairing: root.peerApprovals.pairingRequests.indexOf(modelData) >= 0
            readonly property bool hardwareChanged:
                root.peerApprovals.changedHardwarePeers.indexOf(modelData) >= 0

            implicitHeight: column.implicitHeight + 20
            Layout.fillWidth: true
            Accessible.role: Accessible.AlertMessage
            Accessible.name: message.text + ". " + advice.text

            BannerBackground {
                anchors.fill: parent
                tint: Theme.alpha(SystemColors.blue, request.pairing ? 0.14 : 0.08)
                lineColor: Theme.alpha(SystemColors.blue, request.pairing ? 0.5 : 0.3)
            }

            ColumnLayout {
                id: column

                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.topMargin: 10
                anchors.bottomMargin: 10
                spacing: 6

                Label {
                    id: message

                    objectName: "peerRequestText"
                    text: request.hardwareChanged
                          ? qsTr("The device at %1 is not the one you allowed before").arg(request.modelData)
                          : qsTr("A device at %1 wants to connect").arg(request.modelData)
                    textFormat: Text.PlainText
                    font.pixelSize: request.pairing ? 13 : 12
                    font.weight: request.pairing ? Font.DemiBold : Font.Normal
                    color: Theme.primary
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                }
                Label {
                    id: advice

                    objectName: "peerRequestAdvice"
                    text: request.hardwareChanged
                          ? qsTr("Its address now belongs to other hardware. Allow it only if you know why.")
                          : request.pairing
                            ? qsTr("If you just scanned the code with your phone, this is it.")
                            : qsTr("Allow it only if it is your phone.")
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: Theme.secondary
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                }
                RowLayout {
                    spacing: 8
                    Layout.alignment: Qt.AlignRight

                    SmallButton {
                        objectName: "denyPeer"
                        text: qsTr("Deny")
                        onClicked: root.peerApprovals.deny(request.modelData)
                    }
                    SmallButton {
                        objectName: "allowPeer"
                        text: qsTr("Allow")
                        primary: true
                        onClicked: root.peerApprovals.approve(request.modelData)
                    }
                }
            }
        }
    }

    Repeater {
        id: approvals

        objectName: "recentApprovalRows"

        model: root.peerApprovals ? root.peerApprovals.recentApprovals : []

        delegate: Item {
            id: approval

            required property string modelData

            implicitHeight: approvalRow.implicitHeight + 16
            Layout.fillWidth: true
            Accessible.role: Accessible.StaticText
            Accessible.name: approvedText.text

            BannerBackground {
                anchors.fill: parent
                tint: Theme.alpha(SystemColors.green, 0.08)
                lineColor: Theme.alpha(SystemColors.green, 0.3)
            }

            RowLayout {
                id: approvalRow

                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.topMargin: 8
                anchors.bottomMargin: 8
                spacing: 8

                Label {
                    id: approvedText

                    objectName: "recentApprovalText"
                    text: qsTr("Allowed the device at %1").arg(approval.modelData)
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Theme.primary
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                }
                SmallButton {
                    objectName: "forgetPeer"
                    text: qsTr("Forget")
                    Accessible.name: qsTr("Forget the device at %1").arg(approval.modelData)
                    onClicked: root.peerApprovals.forget(approval.modelData)
                }
                SmallButton {
                    objectName: "acknowledgeApproval"
                    text: qsTr("OK")
                    Accessible.name: qsTr("Hide this message")
                    onClicked: root.peerApprovals.acknowledgeApproval(approval.modelData)
                }
            }
        }
    }
}
