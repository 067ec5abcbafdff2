import QtQuick
import QtQuick.Controls
import Pelorn.Views

// The app filter in a popover above the footer's filter button, its arrow pointing at the
// button. Escape or a click outside closes it.
Popup {
    id: root

    required property SeenAppsModel apps
    required property Item anchorItem

    // Between the body's bottom edge and the button's top, the arrow's room.
    readonly property int arrowHeight: 8
    readonly property int clearance: 14
    // Keeps the body this far inside the window.
    readonly property int windowMargin: 8
    // The button's centre in the popover's own coordinates: where the arrow points.
    readonly property real arrowX: anchorItem.width / 2 - x

    // Above the button, the arrow near the body's right end; moved left as far as the window
    // asks, the arrow staying on the button.
    parent: anchorItem
    x: {
        const windowWidth = anchorItem.Window.width > 0 ? anchorItem.Window.width : 0
        const left = anchorItem.mapToItem(null, 0, 0).x
        const preferred = anchorItem.width / 2 + 28 - width
        const highest = windowWidth - windowMargin - width - left
        return Math.round(Math.max(Math.min(preferred, highest), windowMargin - left))
    }
    y: -height - clearance
    padding: 0
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    background: PopupBackground {
        arrowX: root.arrowX
        arrowHeight: root.arrowHeight
    }
    contentItem: FilterSettingsView {
        apps: root.apps
        Accessible.role: Accessible.Dialog
        // Named as the button that opens it.
        Accessible.name: root.anchorItem.Accessible.name
    }
}
