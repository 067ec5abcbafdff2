import QtQuick
import Pelorn.Views

// A banner's tint with an optional line along the bottom; the top corners can be rounded to
// follow the panel's corners.
Item {
    id: root

    property color tint
    property color lineColor: "transparent"
    property real topRadius: 0

    // One translucent layer: a rounded rectangle that reaches below the banner by its radius,
    // cut off at the banner's bottom edge, so only the top corners are round. Two layers
    // (one to round, one to square the bottom) would double the tint where they overlap.
    Item {
        anchors.fill: parent
        clip: root.topRadius > 0

        Rectangle {
            width: parent.width
            height: parent.height + root.topRadius
            radius: root.topRadius
            color: root.tint
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: root.lineColor
    }
}
