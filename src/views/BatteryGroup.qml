import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// The phone's battery: icon by level, level text and, while charging, a bolt. The panel
// puts the bolt in front at full size; the floating window uses smaller sizes and puts the
// bolt after the text.
//
// Battery and bolt are drawn here rather than taken from the icon font: at 9 to 11 px a
// font's battery blurs into a pill and its bolt into a stroke, and their boxes carry wide
// margins that would push them apart.
RowLayout {
    id: root

    required property int level
    required property bool charging
    property bool compact: false

    readonly property color levelColor: Theme.batteryColor(level, charging)
    readonly property string symbol: Theme.batterySymbol(level)
    // The level as this language writes a percentage.
    //: Battery level; %1 is the number, then the percent sign as this language places it
    readonly property string levelText: qsTr("%1%").arg(Number(level).toLocaleString(Qt.locale(),
                                                                                  "f", 0))

    spacing: 3
    Accessible.role: Accessible.StaticText
    Accessible.name: charging ? qsTr("Battery %1, charging").arg(levelText)
                              : qsTr("Battery %1").arg(levelText)

    component Bolt: Canvas {
        property real size: 8
        property color color: SystemColors.green

        implicitWidth: Math.round(size * 0.75)
        implicitHeight: Math.round(size * 1.2)
        onColorChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const w = width
            const h = height
            ctx.fillStyle = color
            ctx.beginPath()
            ctx.moveTo(0.62 * w, 0)
            ctx.lineTo(0, 0.58 * h)
            ctx.lineTo(0.45 * w, 0.58 * h)
            ctx.lineTo(0.36 * w, h)
            ctx.lineTo(w, 0.4 * h)
            ctx.lineTo(0.55 * w, 0.4 * h)
            ctx.lineTo(0.7 * w, 0)
            ctx.closePath()
            ctx.fill()
        }
    }

    Bolt {
        objectName: "leadingBolt"
        visible: root.charging && !root.compact
        size: 8
        Layout.alignment: Qt.AlignVCenter
    }
    // A body outlined in the level's colour, filled in quarters by the symbol's level, and
    // the terminal on its right. Whole pixels throughout, so that the edges stay sharp.
    Item {
        id: batteryIcon

        objectName: "batteryIcon"
        readonly property string name: root.symbol
        readonly property real size: root.compact ? 9 : 11
        readonly property color color: root.levelColor
        readonly property real fill: ({ "battery.0": 0, "battery.25": 0.25, "battery.50": 0.5,
                                        "battery.75": 0.75, "battery.100": 1 })[name] ?? 0
        readonly property int bodyWidth: Math.round(size * 1.55)
        readonly property int bodyHeight: Math.round(size * 0.8)

        implicitWidth: bodyWidth + 2
        implicitHeight: bodyHeight
        Layout.alignment: Qt.AlignVCenter

        Rectangle {
            width: batteryIcon.bodyWidth
            height: batteryIcon.bodyHeight
            radius: 2
            color: "transparent"
            border.width: 1
            border.color: Theme.alpha(batteryIcon.color, 0.75)

            Rectangle {
                x: 2
                y: 2
                width: Math.round((parent.width - 4) * batteryIcon.fill)
                height: parent.height - 4
                radius: 1
                color: batteryIcon.color
            }
        }
        Rectangle {
            x: batteryIcon.bodyWidth
            anchors.verticalCenter: parent.verticalCenter
            width: 2
            height: Math.round(batteryIcon.bodyHeight * 0.4)
            radius: 1
            color: Theme.alpha(batteryIcon.color, 0.75)
        }
    }
    Label {
        objectName: "batteryText"
        text: root.levelText
        textFormat: Text.PlainText
        font.pixelSize: root.compact ? 9 : 11
        font.weight: Font.Medium
        color: Theme.secondary
    }
    Bolt {
        objectName: "trailingBolt"
        visible: root.charging && root.compact
        size: 7
        Layout.alignment: Qt.AlignVCenter
    }
}
