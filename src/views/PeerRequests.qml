import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// Devices on the network that asked to be the phone and wait for the user's answer, oldest
// first. Nothing a waiting device sends reaches the list until it is allowed.
ColumnLayout {
    id: root

    // The shell's PeerApprovals; without it there is nothing to show.
    property QtObject peerApprovals: null

    spacing: 0
    visible: repeater.count > 0

    Repeater {
        id: repeater

        objectName: "peerRequestRows"

        model: root.peerApprovals ? root.peerApprovals.pendingPeers : []

        delegate: Item {
            id: request

            required property string modelData

            implicitHeight: row.implicitHeight + 20
            Layout.fillWidth: true
            Accessible.role: Accessible.AlertMessage
            Accessible.name: message.text

            BannerBackground {
                anchors.fill: parent
                tint: Theme.alpha(SystemColors.blue, 0.08)
                lineColor: Theme.alpha(SystemColors.blue, 0.3)
            }

            RowLayout {
                id: row

                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.topMargin: 10
                anchors.bottomMargin: 10
                spacing: 8

                Label {
                    id: message

                    objectName: "peerRequestText"
                    text: "A device at " + request.modelData + " wants to connect"
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Theme.primary
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                SmallButton {
                    objectName: "denyPeer"
                    symbol: "xmark"
                    text: "Deny"
                    onClicked: root.peerApprovals.deny(request.modelData)
                }
                SmallButton {
                    objectName: "allowPeer"
                    text: "Allow"
                    onClicked: root.peerApprovals.approve(request.modelData)
                }
            }
        }
    }
}
