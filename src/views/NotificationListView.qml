import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// The menu panel's content: call banner, header, then the pairing screen until a phone is
// connected, or the search bar and the list; the footer at the bottom.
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
            objectName: "searchBar"
            visible: root.store.isPhoneConnected && root.store.notificationCount >= 2
            store: root.store
            Layout.fillWidth: true
        }
        NotificationList {
            objectName: "list"
            visible: root.store.isPhoneConnected
            actions: root.actions
            groups: groupsModel
            screenshots: screenshotsModel
            expansion: expansionState
            replyNotificationId: root.replyNotificationId
            Layout.fillWidth: true
            Layout.fillHeight: true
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
    Component.onCompleted: tellPairingScreen(pairingScreenShown)
    Component.onDestruction: tellPairingScreen(false)

    Loader {
        active: root.showFilterSettings
        sourceComponent: FilterPopover {
            objectName: "filterPopover"
            apps: seenAppsModel
            anchorItem: footer.filterButton
            Component.onCompleted: open()
            onClosed: root.showFilterSettings = false
        }
    }
}
