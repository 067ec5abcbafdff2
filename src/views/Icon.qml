import QtQuick
import Pelorn.Views

// One symbol of the icon table at a size in points, in one colour.
Item {
    id: root

    property string name
    property real size: 12
    property color color: Theme.primary
    property bool bold: false
    property bool mirrored: false

    implicitWidth: size * Icons.scale
    implicitHeight: size * Icons.scale

    Text {
        id: glyph

        anchors.centerIn: parent
        text: Icons.glyph(root.name)
        color: root.color
        font.family: Icons.family
        font.pixelSize: Math.round(root.size * Icons.scale)
        font.bold: root.bold
        rotation: Icons.rotationOf(root.name)
        transform: Scale {
            origin.x: glyph.width / 2
            xScale: root.mirrored ? -1 : 1
        }
        Accessible.ignored: true
    }

    // A stroke from the top left to the bottom right, for the struck-through symbols.
    Rectangle {
        visible: Icons.isStruck(root.name)
        anchors.centerIn: parent
        width: root.size * Icons.scale * 1.05
        height: Math.max(1.5, root.size * 0.14)
        radius: height / 2
        rotation: 45
        color: root.color
        antialiasing: true
    }
}
