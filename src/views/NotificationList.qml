import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// The list area: the empty state, or the screenshots section followed by one disclosure
// group per app (the pinned group first), in the store's order.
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
        reuseItems: false

        ScrollBar.vertical: ThinScrollBar {}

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
                    width: parent.width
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
                    model: group.open ? group.notifications : null

                    NotificationRow {
                        width: parent.width - parent.leftPadding - parent.rightPadding
                        inScene: group.holdsFocus || startReplying
                                 || (group.nearView && y + height >= group.nearTop
                                     && y <= group.nearBottom)
                        startReplying: notificationId.length > 0
                                       && notificationId === root.replyNotificationId
                        objectName: "row:" + notificationId
                        onDismissRequested: root.actions.dismiss(notificationId)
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
