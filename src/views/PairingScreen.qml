import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// Shown until a phone connects: the QR code that pairs it and this computer's address.
Item {
    id: root

    required property ContentViewModel viewModel

    readonly property bool hasAddress: viewModel !== null && viewModel.localIP.length > 0
    readonly property bool ready: hasAddress && viewModel.hasQrCode

    implicitHeight: Math.max(300, column.implicitHeight)
    implicitWidth: column.implicitWidth

    ColumnLayout {
        id: column

        anchors.centerIn: parent
        width: parent.width
        spacing: 8

        Item {
            implicitWidth: 150
            implicitHeight: 150
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 4

            // A light shadow under the code's white card.
            Rectangle {
                visible: root.ready
                anchors.fill: card
                anchors.topMargin: 2
                anchors.bottomMargin: -2
                radius: 12
                color: Qt.rgba(0, 0, 0, 0.1)
            }
            Rectangle {
                id: card

                visible: root.ready
                anchors.fill: parent
                radius: 12
                color: "white"

                Image {
                    objectName: "qrImage"
                    anchors.fill: parent
                    anchors.margins: 6
                    fillMode: Image.PreserveAspectFit
                    // Drawn by the provider at exactly this size, whole pixels per module.
                    sourceSize: Qt.size(width, height)
                    // Hard pixel edges: the code must scan.
                    smooth: false
                    mipmap: false
                    cache: false
                    source: root.ready ? "image://pelorn-qr/" + root.viewModel.qrRevision + "/"
                                         + anchors.margins : ""
                    Accessible.role: Accessible.Graphic
                    Accessible.name: qsTr("Pairing QR code")
                }
            }
            BusyIndicator {
                objectName: "pairingProgress"
                visible: !root.ready
                running: visible
                anchors.centerIn: parent
            }
        }

        Label {
            text: qsTr("Scan to pair")
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: Theme.primary
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            //: "Scan QR Code" is the name of a button in the phone app
            text: qsTr("Open Pelorn on your phone\nand tap \"Scan QR Code\"")
            font.pixelSize: 11
            color: Theme.secondary
            horizontalAlignment: Text.AlignHCenter
            Layout.alignment: Qt.AlignHCenter
        }
        TextEdit {
            objectName: "addressLine"
            visible: root.hasAddress
            text: root.hasAddress ? root.viewModel.localIP + ":9876" : ""
            readOnly: true
            selectByMouse: true
            selectByKeyboard: true
            activeFocusOnTab: true
            font.pixelSize: 10
            font.weight: Font.Medium
            font.family: Theme.monospaceFamily
            color: Theme.tertiary
            selectionColor: Theme.accent
            selectedTextColor: Theme.palette.highlightedText
            Layout.alignment: Qt.AlignHCenter
            // Selectable to copy, not editable.
            Accessible.role: Accessible.StaticText
            Accessible.readOnly: true
            Accessible.selectableText: true
            //: %1 is a network address and port
            Accessible.name: qsTr("Address %1").arg(text)
        }
    }
}
