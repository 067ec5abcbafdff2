import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// A small bordered button with a symbol and a label, drawn from the palette.
AbstractButton {
    id: root

    property string symbol
    // The main action of its group: filled with the accent colour.
    property bool primary: false

    padding: 3
    leftPadding: 8
    rightPadding: 8
    font.pixelSize: 11
    font.weight: Font.Medium
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Keys.onReturnPressed: clicked()

    background: Rectangle {
        implicitHeight: Theme.smallButtonHeight
        radius: 5
        color: root.primary ? (root.down ? Qt.darker(Theme.accent, 1.15)
                                         : root.hovered ? Qt.lighter(Theme.accent, 1.08)
                                                        : Theme.accent)
                            : root.down ? Theme.alpha(Theme.primary, 0.16)
                            : root.hovered ? Theme.alpha(Theme.primary, 0.1)
                                           : Theme.alpha(Theme.controlBackground, 0.9)
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? Theme.focusRing
                                       : root.primary ? Qt.darker(Theme.accent, 1.1)
                                                      : Theme.alpha(Theme.primary, 0.18)
    }
    contentItem: RowLayout {
        spacing: 4

        // A button without a symbol shows its label alone, centred.
        Icon {
            visible: root.symbol.length > 0
            name: root.symbol
            size: 10
            color: root.primary ? Theme.palette.highlightedText : Theme.primary
        }
        Label {
            text: root.text
            // The button carries the name.
            Accessible.ignored: true
            textFormat: Text.PlainText
            font: root.font
            color: root.primary ? Theme.palette.highlightedText : Theme.primary
            elide: Text.ElideRight
            Layout.maximumWidth: 160
        }
    }
}
