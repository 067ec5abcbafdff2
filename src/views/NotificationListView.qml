import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// The menu panel's content: call banner, header, then the pairing screen until a phone is
// connected, or the search bar and the list; the footer at the bottom.
//
// Escape unwinds one thing at a time: a reply field closes (its row keeps the draft), then
// the search text clears, then the filter popover closes; an Escape nothing here used is
// left unaccepted, and the window's owner closes the panel on it. Ctrl+F, or typing on the
// list, goes to the search field.
Item {
    id: root

    required property QtObject store
    required property ContentViewModel viewModel
    required property ViewActions actions
    // The group that starts open, and the row whose reply field starts open.
    property string openGroupKey
    property string replyNotificationId
    // Devices waiting for the user's answer; while the pairing screen is on screen a device
    // that connects is taken as the phone being paired.
    property QtObject peerApprovals: null

    property bool showFilterSettings: false
    readonly property alias groups: groupsModel
    readonly property alias expansion: expansionState

    implicitWidth: Theme.panelWidth
    implicitHeight: Theme.panelHeight
    // Right-to-left languages mirror the whole view.
    LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    // Where the focus starts: the first row, or the search field while the list is empty;
    // the reply field of the row the panel was opened for takes it itself.
    function focusStart() {
        if (replyNotificationId.length > 0 || !store.isPhoneConnected)
            return
        if (!notificationList.focusFirst() && searchBar.visible)
            searchBar.field.forceActiveFocus()
    }
    function focusSearch(text: string) {
        if (!searchBar.visible)
            return
        const field = searchBar.field
        field.forceActiveFocus(Qt.ShortcutFocusReason)
        if (text.length > 0) {
            field.insert(field.cursorPosition, text)
            store.searchText = field.text
        } else {
            field.selectAll()
        }
    }

    Keys.onEscapePressed: event => {
        // Left for the window's owner when there is no search to clear.
        event.accepted = store.searchText.length > 0
        store.searchText = ""
    }

    Shortcut {
        sequences: [StandardKey.Find]
        onActivated: root.focusSearch("")
    }

    GroupsModel {
        id: groupsModel

        store: root.store
    }
    ScreenshotsModel {
        id: screenshotsModel

        store: root.store
    }
    SeenAppsModel {
        id: seenAppsModel

        store: root.store
    }
    GroupExpansion {
        id: expansionState

        keys: groupsModel.keys
        Component.onCompleted: if (root.openGroupKey.length > 0)
                                   setExpanded(root.openGroupKey, true)
    }

    Rectangle {
        anchors.fill: parent
        radius: Theme.panelRadius
        color: Theme.material
        border.width: 1
        border.color: Theme.alpha(Theme.primary, Theme.isDark ? 0.14 : 0.08)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        CallBanner {
            objectName: "callBanner"
            store: root.store
            actions: root.actions
            topRadius: Theme.panelRadius
            Layout.fillWidth: true
        }
        StatusHeader {
            store: root.store
            Layout.fillWidth: true
        }
        Divider {
            Layout.fillWidth: true
        }
        PeerRequests {
            objectName: "peerRequests"
            peerApprovals: root.peerApprovals
            Layout.fillWidth: true
        }

        PairingScreen {
            id: pairingScreen

            objectName: "pairingScreen"
            visible: !root.store.isPhoneConnected
            viewModel: root.viewModel
            Layout.fillWidth: true
            Layout.fillHeight: true
        }

        SearchBar {
            id: searchBar

            objectName: "searchBar"
            visible: root.store.isPhoneConnected && root.store.notificationCount >= 2
            store: root.store
            Layout.fillWidth: true
        }
        NotificationList {
            id: notificationList

            objectName: "list"
            visible: root.store.isPhoneConnected
            actions: root.actions
            groups: groupsModel
            screenshots: screenshotsModel
            expansion: expansionState
            replyNotificationId: root.replyNotificationId
            Layout.fillWidth: true
            Layout.fillHeight: true
            onSearchRequested: text => root.focusSearch(text)
        }

        Divider {
            Layout.fillWidth: true
        }
        PanelFooter {
            id: footer

            objectName: "footer"
            store: root.store
            actions: root.actions
            showFilterSettings: root.showFilterSettings
            onFilterToggleRequested: root.showFilterSettings = !root.showFilterSettings
            Layout.fillWidth: true
        }
    }

    // The code on screen is what pairs a phone: it counts only while a window shows it.
    readonly property bool pairingScreenShown: pairingScreen.visible
                                               && root.Window.window !== null
                                               && root.Window.window.visible
    function tellPairingScreen(shown: bool) {
        if (peerApprovals)
            peerApprovals.pairingScreenVisible = shown
        // The address and code are kept current only while someone can see them.
        if (viewModel)
            viewModel.active = shown
    }
    onPairingScreenShownChanged: tellPairingScreen(pairingScreenShown)
    Component.onCompleted: {
        tellPairingScreen(pairingScreenShown)
        Qt.callLater(focusStart)
    }
    Component.onDestruction: tellPairingScreen(false)

    Loader {
        active: root.showFilterSettings
        sourceComponent: FilterPopover {
            objectName: "filterPopover"
            apps: seenAppsModel
            anchorItem: footer.filterButton
            Component.onCompleted: open()
            onClosed: {
                // Closed from the keyboard, the focus went nowhere: back to its button.
                const focused = root.Window.activeFocusItem
                if (!focused || focused === root.Window.contentItem)
                    footer.filterButton.forceActiveFocus(Qt.TabFocusReason)
                root.showFilterSettings = false
            }
        }
    }
}
