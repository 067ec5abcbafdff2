import QtQuick
import Pelorn.Views

// An 8 × 8 dot with a soft glow of its own colour.
Item {
    id: root

    property color color
    property real glow: 0.6

    implicitWidth: 8
    implicitHeight: 8

    Rectangle {
        anchors.centerIn: parent
        width: 14
        height: 14
        radius: 7
        color: Theme.alpha(root.color, root.glow * 0.25)
    }
    Rectangle {
        anchors.centerIn: parent
        width: 11
        height: 11
        radius: 5.5
        color: Theme.alpha(root.color, root.glow * 0.35)
    }
    Rectangle {
        anchors.fill: parent
        radius: 4
        color: root.color
    }
}
