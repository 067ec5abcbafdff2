import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// A small bordered button with a symbol and a label.
Button {
    id: root

    property string symbol

    padding: 3
    leftPadding: 8
    rightPadding: 8
    font.pixelSize: 11
    font.weight: Font.Medium
    hoverEnabled: true
    Accessible.name: text

    contentItem: RowLayout {
        spacing: 4

        Icon {
            name: root.symbol
            size: 10
            color: Theme.primary
        }
        Label {
            text: root.text
            textFormat: Text.PlainText
            font: root.font
            color: Theme.primary
            elide: Text.ElideRight
            Layout.maximumWidth: 160
        }
    }
}
