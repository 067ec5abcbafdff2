import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// The list area: the empty state, or the screenshots section followed by one disclosure
// group per app (the pinned group first), in the store's order.
//
// The keyboard walks its entries, the group headers and the rows of open groups, top to
// bottom: Up and Down to the next entry, Home and End to the first and last, and the list
// scrolls to keep the focused entry (and an open reply field) in sight. One entry at a time
// is a Tab stop, the one last focused, so that Tab leaves the list after that entry's
// controls. Deleting a row moves the focus to the next row, else the previous one. Text
// typed on an entry goes to the search field (searchRequested).
Item {
    id: root

    required property ViewActions actions
    required property GroupsModel groups
    required property ScreenshotsModel screenshots
    required property GroupExpansion expansion
    property bool floating: false
    property string replyNotificationId

    // The panel shows "No notifications" as soon as nothing passes the filters, even with
    // screenshots; the floating window still lists the screenshots then.
    readonly property bool empty: groups.count === 0
                                  && (!floating || screenshots.totalCount === 0)
    readonly property alias listView: list
    // How far beyond the screen rows stay in the scene: a change that moves a group to the
    // top brings in little more than the rows that show.
    readonly property real nearMargin: list.height / 4
    // The entry (header or row) that is the list's Tab stop: the last one focused, the first
    // header until then.
    property Item currentEntry: null
    // Reply drafts by notification id, kept while the panel lives: a row made again (its
    // group closed and opened) starts with what was typed.
    readonly property var drafts: ({})
    // The entry the panel put the focus on as it opened; it shows no focus until the user
    // presses a key there or the focus moves on.
    property Item quietEntry: null

    signal searchRequested(string text)

    // The group delegate at `index`, made if the list had not made it yet.
    function groupAt(index: int): Item {
        if (index < 0 || index >= list.count)
            return null
        let group = list.itemAtIndex(index)
        if (!group) {
            list.positionViewAtIndex(index, ListView.Contain)
            group = list.itemAtIndex(index)
        }
        return group
    }
    function lastEntryOf(group: Item): Item {
        return group.open && group.rowCount > 0 ? group.rowAt(group.rowCount - 1) : group.header
    }
    // The entry after or before one: `row` null means the group's header.
    function entryAfter(group: Item, row: Item): Item {
        if (!row && group.open && group.rowCount > 0)
            return group.rowAt(0)
        if (row) {
            const at = group.indexOfRow(row)
            if (at + 1 < group.rowCount)
                return group.rowAt(at + 1)
        }
        const next = groupAt(group.index + 1)
        return next ? next.header : null
    }
    function entryBefore(group: Item, row: Item): Item {
        if (row) {
            const at = group.indexOfRow(row)
            return at > 0 ? group.rowAt(at - 1) : group.header
        }
        const previous = groupAt(group.index - 1)
        return previous ? lastEntryOf(previous) : null
    }
    function focusEntry(entry: Item): bool {
        if (!entry)
            return false
        entry.forceActiveFocus(Qt.OtherFocusReason)
        return entry.activeFocus
    }
    function firstEntry(): Item {
        const group = groupAt(0)
        return group ? group.header : null
    }
    function lastEntry(): Item {
        const group = groupAt(list.count - 1)
        return group ? lastEntryOf(group) : null
    }
    // The first row (or the first header, its group closed), for the focus as the panel
    // opens: quietly, so that a pointer user sees no ring.
    function focusFirst(): bool {
        list.forceLayout()
        const group = groupAt(0)
        if (!group)
            return false
        const entry = group.open && group.rowCount > 0 ? group.rowAt(0) : group.header
        quietEntry = entry
        if (focusEntry(entry))
            return true
        quietEntry = null
        return false
    }
    function navigate(group: Item, row: Item, key: int) {
        switch (key) {
        case Qt.Key_Down:
            focusEntry(entryAfter(group, row))
            break
        case Qt.Key_Up:
            focusEntry(entryBefore(group, row))
            break
        case Qt.Key_Home:
            list.positionViewAtBeginning()
            focusEntry(firstEntry())
            break
        case Qt.Key_End:
            list.positionViewAtEnd()
            focusEntry(lastEntry())
            break
        case Qt.Key_Left:
            focusEntry(group.header)
            break
        }
    }
    // Dismissing from the keyboard: the focus goes on to the next row (the first of the next
    // group), else back to the previous one, before the row goes.
    function focusAfterDismissing(group: Item, row: Item) {
        if (!row.focusWithin)
            return
        const at = group.indexOfRow(row)
        let target = at + 1 < group.rowCount ? group.rowAt(at + 1) : null
        if (!target) {
            const next = groupAt(group.index + 1)
            if (next)
                target = next.open && next.rowCount > 0 ? next.rowAt(0) : next.header
        }
        if (!target && at > 0)
            target = group.rowAt(at - 1)
        if (!target) {
            const previous = groupAt(group.index - 1)
            target = previous ? lastEntryOf(previous) : null
        }
        focusEntry(target)
    }
    // Scrolls the least that brings `item` whole into sight (its top, if it is taller than
    // the list).
    function ensureVisible(item: Item) {
        if (!item || item.Window.window !== list.Window.window || list.height <= 0)
            return
        const margin = 4
        const top = item.mapToItem(list.contentItem, 0, 0).y - margin
        const bottom = top + item.height + 2 * margin
        let y = list.contentY
        if (bottom > y + list.height)
            y = bottom - list.height
        if (top < y)
            y = top
        const lowest = list.originY - list.topMargin
        const highest = Math.max(lowest, list.originY + list.contentHeight + list.bottomMargin
                                         - list.height)
        y = Math.min(Math.max(y, lowest), highest)
        if (y !== list.contentY) {
            list.cancelFlick()
            list.contentY = y
        }
    }
    // Keeps the focused entry in sight: the row, then whatever inside it has the focus (the
    // reply field of a row taller than the list).
    function showFocus(entry: Item) {
        ensureVisible(entry)
        const inner = entry.Window.activeFocusItem
        if (inner && inner !== entry)
            ensureVisible(inner)
    }

    EmptyState {
        objectName: "emptyState"
        anchors.fill: parent
        visible: root.empty
        floating: root.floating
    }

    ListView {
        id: list

        objectName: "notificationList"
        anchors.fill: parent
        visible: !root.empty
        clip: true
        model: root.groups
        spacing: 2
        topMargin: root.floating ? 8 : 6
        bottomMargin: root.floating ? 8 : 6
        // Keeps every group made once it has been (the store holds at most 200
        // notifications), with its rows' own state: a group that moves to the top, the usual
        // change, is moved rather than made anew with all its rows. The rows out of sight
        // are made between frames.
        cacheBuffer: 100000
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: false
        // The entries take the arrow keys themselves; the list's own would move between
        // groups only, and scroll the focused row away.
        keyNavigationEnabled: false
        // No current group: the list would give it the focus, taking it from a reply field
        // or a row inside.
        currentIndex: -1
        reuseItems: false

        Accessible.role: Accessible.List
        //: The notification list, for screen readers.
        Accessible.name: qsTr("Notifications")

        ScrollBar.vertical: ThinScrollBar {
            //: The notification list's scroll bar, for screen readers.
            Accessible.name: qsTr("Scroll notifications")
        }

        header: Loader {
            width: list.width
            active: root.screenshots.totalCount > 0
            visible: active
            height: active && item ? item.implicitHeight : 0
            // A section that appears above the groups would otherwise open out of sight,
            // above the top of the list.
            onActiveChanged: if (active)
                                 Qt.callLater(list.positionViewAtBeginning)
            // The Loader gives its item the list's full width; the section sits inside it
            // with its margins.
            sourceComponent: Item {
                implicitHeight: section.implicitHeight + (root.floating ? 6 : 2)

                ScreenshotsSection {
                    id: section

                    objectName: "screenshotsSection"
                    x: root.floating ? 12 : 8
                    width: parent.width - 2 * x
                    screenshots: root.screenshots
                    actions: root.actions
                    floating: root.floating
                }
            }
        }

        // A focus scope: the list gives the focus to its current group whenever it makes
        // that group (between frames, maybe after the window took the focus), and the group
        // hands it on to what inside it had it, such as a reply field.
        delegate: FocusScope {
            id: group

            required property string groupKey
            required property string displayName
            required property int count
            required property color accentColor
            required property NotificationsModel notifications
            required property int index

            readonly property bool open: root.expansion.revision >= 0
                                         && root.expansion.isExpanded(groupKey)
            readonly property alias header: header
            readonly property int rowCount: rowRepeater.count
            function rowAt(at: int): Item {
                return rowRepeater.itemAt(at)
            }
            function indexOfRow(row: Item): int {
                for (let at = 0; at < rowRepeater.count; ++at) {
                    if (rowRepeater.itemAt(at) === row)
                        return at
                }
                return -1
            }

            // The part of the list near the screen, in the rows' own coordinates. Rows outside
            // it leave the scene (see below).
            readonly property real nearTop: list.contentY - root.nearMargin - y - groupColumn.y
                                            - rowsSlot.y
            readonly property real nearBottom: nearTop + list.height + 2 * root.nearMargin
            readonly property bool nearView: y + height >= list.contentY - root.nearMargin
                                             && y <= list.contentY + list.height + root.nearMargin
            // Whether the keyboard focus is on something in this group.
            readonly property bool holdsFocus: {
                for (let item = group.Window.activeFocusItem; item; item = item.parent) {
                    if (item === group)
                        return true
                }
                return false
            }

            // Holds the row the panel was opened to reply to: its rows stay in the scene, so
            // that the reply field can take the focus, and the list brings it into sight.
            readonly property bool holdsReply: count >= 0 && root.replyNotificationId.length > 0
                                               && notifications.ids().includes(
                                                   root.replyNotificationId)
            function showReply() {
                if (!holdsReply)
                    return
                // The group that holds the reply is the list's current one, the one the list
                // gives the focus to.
                list.currentIndex = index
                Qt.callLater(() => list.positionViewAtIndex(index, ListView.Contain))
            }
            onHoldsReplyChanged: showReply()
            Component.onCompleted: showReply()

            objectName: "group:" + groupKey
            width: list.width
            implicitHeight: groupColumn.implicitHeight + (root.floating ? 4 : 0)

            Column {
                id: groupColumn

                x: 8
                y: root.floating ? 2 : 0
                width: parent.width - 16

                GroupHeader {
                    id: header

                    objectName: "groupHeader"
                    width: parent.width
                    activeFocusOnTab: root.currentEntry ? root.currentEntry === header
                                                        : group.index === 0
                    quietFocus: root.quietEntry === header
                    onActiveFocusChanged: {
                        if (activeFocus) {
                            root.currentEntry = header
                            root.ensureVisible(header)
                        } else if (root.quietEntry === header) {
                            root.quietEntry = null
                        }
                    }
                    onNavigateRequested: key => root.navigate(group, null, key)
                    onTyped: text => root.searchRequested(text)
                    groupKey: group.groupKey
                    displayName: group.displayName
                    count: group.count
                    accentColor: group.accentColor
                    expanded: group.open
                    floating: root.floating
                    onToggleRequested: root.expansion.toggle(group.groupKey)
                    onClearRequested: root.actions.clearApp(group.groupKey)
                    onUnpinAllRequested: {
                        for (const id of group.notifications.ids())
                            root.actions.togglePin(id)
                    }
                }

                // Holds the rows' place while they are out of the scene.
                Item {
                    id: rowsSlot

                    width: parent.width
                    height: rows.height
                }
            }

            // The rows of a group far out of sight leave the scene, and so does the content of
            // each row far out of sight in a group near it, so that a frame costs what is near
            // the screen, not every row the list keeps: a group that moves to the top brings
            // in only the rows that show. They stay made, with their own state (an open reply
            // field and its text), and keep their last height.
            Column {
                id: rows

                parent: group.nearView || group.holdsFocus || group.holdsReply ? rowsSlot : null
                objectName: "rows:" + group.groupKey
                visible: group.open
                height: visible ? implicitHeight : 0
                width: rowsSlot.width
                topPadding: 4
                bottomPadding: 4
                leftPadding: root.floating ? 8 : 4
                rightPadding: root.floating ? 8 : 4
                spacing: root.floating ? 8 : 8

                Repeater {
                    id: rowRepeater

                    model: group.open ? group.notifications : null

                    NotificationRow {
                        id: row

                        width: parent.width - parent.leftPadding - parent.rightPadding
                        activeFocusOnTab: root.currentEntry === row
                        quietFocus: root.quietEntry === row
                        replyText: root.drafts[notificationId] ?? ""
                        inScene: group.holdsFocus || startReplying
                                 || (group.nearView && y + height >= group.nearTop
                                     && y <= group.nearBottom)
                        startReplying: notificationId.length > 0
                                       && notificationId === root.replyNotificationId
                        objectName: "row:" + notificationId
                        onDismissRequested: {
                            root.focusAfterDismissing(group, row)
                            root.actions.dismiss(notificationId)
                        }
                        onReplyTextChanged: if (replyText.length > 0
                                                    || root.drafts[notificationId] !== undefined)
                                                root.drafts[notificationId] = replyText
                        onFocusWithinChanged: {
                            if (focusWithin) {
                                root.currentEntry = row
                                root.showFocus(row)
                            } else if (root.quietEntry === row) {
                                root.quietEntry = null
                            }
                        }
                        // The reply field opening, or a focused control's row growing.
                        onHeightChanged: if (focusWithin)
                                             root.showFocus(row)
                        onNavigateRequested: key => root.navigate(group, row, key)
                        onTyped: text => root.searchRequested(text)
                        onTogglePinRequested: root.actions.togglePin(notificationId)
                        onReplyRequested: (actionId, text) => {
                            root.actions.executeAction(notificationId, actionId, text)
                        }
                        onOpenUrlRequested: url => root.actions.openUrl(url)
                    }
                }
            }
        }
    }
}
