import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// The phone's battery: icon by level, level text and, while charging, a bolt. The panel
// puts the bolt in front at full size; the floating window uses smaller sizes and puts the
// bolt after the text.
RowLayout {
    id: root

    required property int level
    required property bool charging
    property bool compact: false

    readonly property color levelColor: Theme.batteryColor(level, charging)
    readonly property string symbol: Theme.batterySymbol(level)

    spacing: 3
    Accessible.role: Accessible.StaticText
    Accessible.name: "Battery " + level + "%" + (charging ? ", charging" : "")

    Icon {
        objectName: "leadingBolt"
        visible: root.charging && !root.compact
        name: "bolt.fill"
        size: 8
        color: SystemColors.green
    }
    Icon {
        objectName: "batteryIcon"
        name: root.symbol
        size: root.compact ? 9 : 11
        color: root.levelColor
    }
    Label {
        objectName: "batteryText"
        text: root.level + "%"
        textFormat: Text.PlainText
        font.pixelSize: root.compact ? 9 : 11
        font.weight: Font.Medium
        color: Theme.secondary
    }
    Icon {
        objectName: "trailingBolt"
        visible: root.charging && root.compact
        name: "bolt.fill"
        size: 7
        color: SystemColors.green
    }
}
