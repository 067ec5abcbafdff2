import QtQuick
import QtQuick.Controls
import Pelorn.Views

// A slim scroll indicator over the list's right margin, shown whenever the list scrolls.
ScrollBar {
    id: root

    readonly property bool scrollable: size < 1.0

    policy: scrollable ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    padding: 2
    implicitWidth: hovered || pressed ? 9 : 7
    minimumSize: 0.08

    contentItem: Rectangle {
        implicitWidth: 3
        radius: width / 2
        color: Theme.alpha(Theme.primary, root.pressed ? 0.45 : root.hovered ? 0.35 : 0.22)
    }
    background: Item {}
}
