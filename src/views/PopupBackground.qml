import QtQuick
import Pelorn.Views

// A floating card: window colour, rounded, with a soft shadow around it.
Item {
    id: root

    property real radius: 10

    Repeater {
        model: 4

        Rectangle {
            required property int index

            anchors.fill: parent
            anchors.margins: -(index + 1)
            anchors.topMargin: -index
            anchors.bottomMargin: -(index + 2)
            radius: root.radius + index + 1
            color: Qt.rgba(0, 0, 0, Theme.isDark ? 0.12 : 0.05)
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: Theme.windowBackground
        border.width: 1
        border.color: Theme.hairline
    }
}
