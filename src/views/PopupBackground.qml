import QtQuick
import Pelorn.Views

// A floating card: a raised surface, rounded, with a soft shadow around it and, when
// `arrowHeight` is set, an arrow under it at `arrowX` pointing down at what opened it.
Item {
    id: root

    property real radius: 10
    property real arrowX: width / 2
    property real arrowHeight: 0

    Repeater {
        model: 4

        Rectangle {
            required property int index

            anchors.fill: parent
            anchors.margins: -(index + 1)
            anchors.topMargin: -index
            anchors.bottomMargin: -(index + 2)
            radius: root.radius + index + 1
            color: Qt.rgba(0, 0, 0, Theme.isDark ? 0.16 : 0.06)
        }
    }
    Rectangle {
        objectName: "popoverSurface"
        anchors.fill: parent
        radius: root.radius
        color: Theme.raisedBackground
        border.width: 1
        border.color: Theme.popoverBorder
    }
    // The arrow: a square turned on its corner, of which only the part below the card shows.
    // It starts one pixel inside the card, so that its fill covers the card's border where
    // the two meet.
    Item {
        objectName: "popoverArrow"
        visible: root.arrowHeight > 0
        x: Math.round(root.arrowX - width / 2)
        y: root.height - 1
        width: root.arrowHeight * 2 + 2
        height: root.arrowHeight + 1
        clip: true

        Rectangle {
            readonly property real side: root.arrowHeight * Math.SQRT2

            x: (parent.width - width) / 2
            y: -height / 2 + 1
            width: side
            height: side
            rotation: 45
            antialiasing: true
            color: Theme.raisedBackground
            border.width: 1
            border.color: Theme.popoverBorder
        }
    }
}
