import QtQuick
import Pelorn.Views

// A hairline across the view.
Rectangle {
    property real strength: 1

    implicitHeight: 1
    color: Theme.alpha(Theme.divider, strength)
}
