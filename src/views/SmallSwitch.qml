import QtQuick
import QtQuick.Controls
import Pelorn.Views

// A compact on/off switch without a visible label.
Switch {
    id: root

    padding: 0
    spacing: 0
    implicitWidth: 30
    implicitHeight: 18
    focusPolicy: Qt.StrongFocus

    indicator: Rectangle {
        x: 0
        y: (root.height - height) / 2
        width: 30
        height: 18
        radius: 9
        color: root.checked ? SystemColors.green : Theme.alpha(Theme.primary, 0.18)
        border.width: root.visualFocus ? 2 : 0
        border.color: Theme.focusRing
        Behavior on color {
            ColorAnimation { duration: Theme.defaultDuration }
        }

        Rectangle {
            x: root.checked ? parent.width - width - 2 : 2
            y: 2
            width: 14
            height: 14
            radius: 7
            color: "white"
            border.width: 0.5
            border.color: Qt.rgba(0, 0, 0, 0.15)
            Behavior on x {
                NumberAnimation { duration: Theme.defaultDuration; easing.type: Easing.InOutQuad }
            }
        }
    }
    contentItem: Item {}
}
