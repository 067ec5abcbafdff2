import QtQuick
import QtQuick.Controls
import Pelorn.Views

// A text that looks and acts like a link.
AbstractButton {
    id: root

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    padding: 2
    Accessible.role: Accessible.Link
    Accessible.name: text
    Keys.onReturnPressed: clicked()

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    contentItem: Label {
        text: root.text
        Accessible.ignored: true
        font.pixelSize: 12
        font.underline: root.hovered
        // The window's own palette (see AboutView).
        color: root.palette.highlight
    }
    background: Rectangle {
        radius: 3
        color: "transparent"
        border.width: root.visualFocus ? 2 : 0
        border.color: Theme.focusRing
    }
}
