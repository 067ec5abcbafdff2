import QtQuick
import Pelorn.Views

// A banner's tint with an optional line along the bottom; the top corners can be rounded to
// follow the panel's corners.
Item {
    id: root

    property color tint
    property color lineColor: "transparent"
    property real topRadius: 0

    Rectangle {
        anchors.fill: parent
        radius: root.topRadius
        color: root.tint
    }
    // Squares the bottom corners again.
    Rectangle {
        visible: root.topRadius > 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.min(parent.height, parent.height - root.topRadius)
        color: root.tint
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: root.lineColor
    }
}
