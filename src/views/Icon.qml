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
        // Drawn by the canvas below for the struck-through symbols.
        visible: !Icons.isStruck(root.name)
        rotation: Icons.rotationOf(root.name)
        transform: Scale {
            origin.x: glyph.width / 2
            // Symbols that point along the line of text turn round in a right-to-left layout.
            xScale: root.mirrored !== (root.LayoutMirroring.enabled
                                       && Icons.isDirectional(root.name)) ? -1 : 1
        }
        Accessible.ignored: true
    }

    // The struck-through symbols ("unpin"): the glyph turned a quarter of a half-turn, so that a
    // slash from the top left to the bottom right crosses it square, parting head from
    // needle; a clear band cut along the slash keeps the two apart even at 11 px.
    Loader {
        objectName: "struckGlyph"
        active: Icons.isStruck(root.name)
        anchors.fill: parent

        sourceComponent: Canvas {
            // The slash and the clear band each side of it, in pixels.
            readonly property real stroke: Math.max(1.2, width * 0.1)
            readonly property real gap: Math.max(1, width * 0.1)
            readonly property color ink: root.color
            // Turned, the glyph has the diagonal to fill: a little larger than upright.
            readonly property string glyphFont: Math.round(glyph.font.pixelSize * 1.15) + "px \""
                                                + Icons.family + "\""

            onInkChanged: requestPaint()
            onGlyphFontChanged: requestPaint()
            onWidthChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const w = width
                const h = height
                ctx.font = glyphFont
                ctx.textAlign = "center"
                ctx.textBaseline = "middle"
                ctx.fillStyle = ink
                ctx.save()
                ctx.translate(w / 2, h / 2)
                ctx.rotate(Math.PI / 4)
                ctx.fillText(glyph.text, 0, 0)
                ctx.restore()
                const inset = w * 0.04
                ctx.lineCap = "round"
                ctx.globalCompositeOperation = "destination-out"
                ctx.lineWidth = stroke + 2 * gap
                ctx.beginPath()
                ctx.moveTo(inset, inset)
                ctx.lineTo(w - inset, h - inset)
                ctx.stroke()
                ctx.globalCompositeOperation = "source-over"
                ctx.strokeStyle = ink
                ctx.lineWidth = stroke
                ctx.beginPath()
                ctx.moveTo(inset, inset)
                ctx.lineTo(w - inset, h - inset)
                ctx.stroke()
            }
        }
    }
}
