import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// The header of one app's group (or of the pinned group): disclosure arrow, accent bar (a
// dot in the floating window) or pin, name, count, and "Unpin all" or clear-app.
//
// Keys: Space or Return opens and closes the group; Right (Left when mirrored) opens it, or
// goes to its first row when it is open; Left closes it. Moving to the next or previous
// entry and typing into the search are the list's (navigateRequested, typed).
Item {
    id: root

    required property string groupKey
    required property string displayName
    required property int count
    required property color accentColor
    property bool expanded: true
    property bool floating: false

    readonly property bool isPinnedGroup: groupKey === "__pinned__"
    // The focus was put here as the panel opened: no ring until a key is pressed here.
    property bool quietFocus: false
    // Screen readers get `expanded` as the header's state (see DisclosureAccessible.h).
    readonly property bool accessibleExpandable: true

    signal toggleRequested()
    signal unpinAllRequested()
    signal clearRequested()
    // A key the list acts on: Up, Down, Home, End, or Down for "into the group".
    signal navigateRequested(int key)
    signal typed(string text)

    implicitHeight: row.implicitHeight + (floating ? 12 : 10)
    implicitWidth: row.implicitWidth + 16
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: displayName
    //: A group of notifications for screen readers: how many it holds. Whether it is open is
    //: read from its state.
    Accessible.description: qsTr("%n notification(s)", "", count)
    Accessible.focusable: true
    Accessible.onPressAction: toggleRequested()
    Accessible.onToggleAction: toggleRequested()
    Keys.onPressed: event => {
        quietFocus = false
        if (!activeFocus) {
            // Keys a control of the header left alone (the clear button).
            event.accepted = false
            return
        }
        const mirrored = LayoutMirroring.enabled
        switch (event.key) {
        case Qt.Key_Space:
        case Qt.Key_Return:
        case Qt.Key_Enter:
            toggleRequested()
            return
        case Qt.Key_Left:
        case Qt.Key_Right:
            if ((event.key === Qt.Key_Right) !== mirrored) {
                if (expanded)
                    navigateRequested(Qt.Key_Down)
                else
                    toggleRequested()
            } else if (expanded) {
                toggleRequested()
            }
            return
        case Qt.Key_Up:
        case Qt.Key_Down:
        case Qt.Key_Home:
        case Qt.Key_End:
            navigateRequested(event.key)
            return
        default:
            if (event.text.length === 0 || event.text.charCodeAt(0) <= 0x20
                    || event.text.charCodeAt(0) === 0x7f
                    || (event.modifiers & (Qt.ControlModifier | Qt.AltModifier
                                           | Qt.MetaModifier)) !== 0)
                break
            typed(event.text)
            return
        }
        event.accepted = false
    }

    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: root.toggleRequested()
    }
    Rectangle {
        anchors.fill: parent
        radius: 6
        color: hover.hovered ? Theme.alpha(Theme.quaternaryFill, 0.5) : "transparent"
        border.width: root.activeFocus && !root.quietFocus ? 2 : 0
        border.color: Theme.focusRing
    }

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: root.floating ? 6 : 5
        anchors.bottomMargin: root.floating ? 6 : 5
        spacing: 6

        Label {
            objectName: "disclosure"
            // Points to the text's side: to the left in a right-to-left layout. The state is
            // the header's own; the arrow is not read.
            Accessible.ignored: true
            text: LayoutMirroring.enabled ? "\u25C2" : "\u25B8"
            font.pixelSize: 9
            color: Theme.restingIcon
            rotation: root.expanded ? (LayoutMirroring.enabled ? -90 : 90) : 0
            Layout.preferredWidth: Theme.disclosureSlot
            horizontalAlignment: Text.AlignHCenter
            Behavior on rotation {
                NumberAnimation { duration: Theme.defaultDuration }
            }
        }
        // The group's mark (pin, or the app's colour) in a slot of fixed width, so that every
        // name starts on the same line, as does the screenshots section's title.
        Item {
            implicitWidth: Theme.markSlot
            implicitHeight: Math.max(pinnedIcon.implicitHeight, accentBar.implicitHeight)

            Icon {
                id: pinnedIcon

                objectName: "pinnedIcon"
                anchors.centerIn: parent
                visible: root.isPinnedGroup
                name: "pin.fill"
                size: 10
                color: SystemColors.orange
            }
            Rectangle {
                id: accentBar

                objectName: "accentBar"
                anchors.centerIn: parent
                visible: !root.isPinnedGroup
                implicitWidth: root.floating ? 8 : 4
                implicitHeight: root.floating ? 8 : 14
                width: implicitWidth
                height: implicitHeight
                radius: root.floating ? 4 : 3
                color: root.accentColor
            }
        }
        Label {
            objectName: "groupName"
            Accessible.ignored: true
            text: root.displayName
            textFormat: Text.PlainText
            // Stacked combining marks stay inside the header.
            clip: true
            font.pixelSize: root.floating ? 12 : 11
            font.weight: Font.DemiBold
            color: Theme.alpha(Theme.primary, 0.8)
            elide: Text.ElideRight
            maximumLineCount: 1
            // The layout's leading edge, whatever the name's script: a right-to-left
            // name would otherwise move to the far side.
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
        }
        // The count: a capsule in the panel, plain text in the floating window.
        Label {
            objectName: "groupCount"
            Accessible.ignored: true
            text: Number(root.count).toLocaleString(Qt.locale(), "f", 0)
            font.pixelSize: root.floating ? 11 : 10
            font.weight: root.floating ? Font.Normal : Font.Medium
            color: Theme.secondary
            leftPadding: root.floating ? 0 : 6
            rightPadding: root.floating ? 0 : 6
            topPadding: root.floating ? 0 : 2
            bottomPadding: root.floating ? 0 : 2
            background: Rectangle {
                visible: !root.floating
                radius: height / 2
                color: Theme.alpha(Theme.quaternaryFill, 0.5)
            }
        }
        IconButton {
            objectName: root.isPinnedGroup ? "unpinAllButton" : "clearAppButton"
            // In the Tab chain with its header only: the list has one Tab stop.
            activeFocusOnTab: root.activeFocusOnTab
            symbol: root.isPinnedGroup ? "pin.slash" : "xmark.circle.fill"
            symbolSize: 12
            symbolColor: hovered ? Theme.alpha(Theme.primary, 0.8) : Theme.restingIcon
            padding: 0
            toolTip: root.isPinnedGroup ? qsTr("Unpin all")
                                        //: %1 is an app's name
                                        : qsTr("Clear all %1 notifications").arg(root.displayName)
            onClicked: root.isPinnedGroup ? root.unpinAllRequested() : root.clearRequested()
        }
    }
}
