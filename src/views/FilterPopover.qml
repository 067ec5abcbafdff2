import QtQuick
import QtQuick.Controls
import Pelorn.Views

// The app filter in a popup anchored above the footer's filter button. Escape or a click
// outside closes it.
Popup {
    id: root

    required property SeenAppsModel apps
    required property Item anchorItem

    // Above the button.
    parent: anchorItem
    // Its right edge a little right of the button: the button sits near the window's
    // right edge in both footers.
    x: Math.round(anchorItem.width / 2 + 60 - width)
    y: -height - 6
    padding: 0
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    background: PopupBackground {}
    contentItem: FilterSettingsView {
        apps: root.apps
    }
}
