import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// The panel's header: connection dot and text, and the phone's battery.
Item {
    id: root

    required property QtObject store

    readonly property bool connected: store.isPhoneConnected
    readonly property color statusColor: connected ? SystemColors.green
                                       : store.isServerListening ? SystemColors.orange
                                                                 : SystemColors.red
    readonly property string statusText: connected
        ? (store.activeTransport === 2 ? qsTr("Connected via Bluetooth") : qsTr("Connected"))
        : (store.isServerListening ? qsTr("Waiting for phone") : qsTr("Offline"))

    implicitHeight: row.implicitHeight + 20
    implicitWidth: row.implicitWidth + 28

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 10
        anchors.bottomMargin: 10

        RowLayout {
            spacing: 5

            StatusDot {
                objectName: "statusDot"
                color: root.statusColor
                glow: 0.6
            }
            Label {
                objectName: "statusText"
                text: root.statusText
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Theme.alpha(Theme.primary, 0.8)
                Accessible.name: text
            }
        }
        Item {
            Layout.fillWidth: true
        }
        Loader {
            objectName: "batteryLoader"
            active: root.store.batteryLevel !== undefined
            visible: active
            sourceComponent: BatteryGroup {
                objectName: "battery"
                level: root.store.batteryLevel
                charging: root.store.isCharging
            }
        }
    }
}
