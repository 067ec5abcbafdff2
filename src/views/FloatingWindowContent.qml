import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// The floating window's content: the same banners, groups, rows and screenshots as the
// panel in a resizable layout, with a grab bar, the connection dot, the battery and the
// window's look (style and opacity). There is no pairing screen: while disconnected the
// list stays.
Item {
    id: root

    required property QtObject store
    required property ContentViewModel viewModel
    required property ViewActions actions
    required property WindowSettings windowSettings
    property string openGroupKey
    property string replyNotificationId
    // Devices waiting for the user's answer.
    property QtObject peerApprovals: null

    property bool showFilterSettings: false
    readonly property alias groups: groupsModel
    readonly property alias expansion: expansionState

    implicitWidth: 400
    implicitHeight: 480
    // Right-to-left languages mirror the whole view.
    LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    // The keyboard as in the panel: the focus starts on the first row (the search field while
    // the list is empty), Ctrl+F and typing on the list go to the search field, and Escape
    // clears the search.
    function focusStart() {
        if (replyNotificationId.length > 0)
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
        event.accepted = store.searchText.length > 0
        store.searchText = ""
    }
    Component.onCompleted: Qt.callLater(focusStart)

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

    // The dark style brings its own palette, which the views' colours follow while it shows,
    // and only then: the docked panel that takes its place follows the desktop.
    Binding {
        target: Theme
        property: "darkStyleShown"
        value: root.windowSettings.style === Theme.styleDark
        when: root.Window.window !== null && root.Window.window.visible
    }
    Component.onDestruction: Theme.darkStyleShown = false

    // Light: the window colour. Glass: the translucent material at the chosen opacity.
    // Dark: a fixed dark grey.
    Rectangle {
        objectName: "background"
        anchors.fill: parent
        color: root.windowSettings.style === Theme.styleLight ? Theme.windowBackground
             : root.windowSettings.style === Theme.styleDark ? Theme.darkStyleBackground
             : Theme.alpha(Theme.material, root.windowSettings.opacity)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        CallBanner {
            objectName: "callBanner"
            store: root.store
            actions: root.actions
            Layout.fillWidth: true
        }
        PeerRequests {
            objectName: "peerRequests"
            peerApprovals: root.peerApprovals
            Layout.fillWidth: true
        }

        // Grab bar.
        Rectangle {
            implicitWidth: 36
            implicitHeight: 4
            radius: 2
            color: Theme.alpha(Theme.secondary, 0.35)
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            Layout.bottomMargin: 6
        }

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 8

            StatusDot {
                objectName: "connectionDot"
                color: root.store.isPhoneConnected ? SystemColors.green : SystemColors.orange
                glow: 0.5
                Accessible.role: Accessible.Indicator
                Accessible.name: root.store.isPhoneConnected ? qsTr("Connected")
                                                             : qsTr("Not connected")
            }
            Loader {
                active: root.store.batteryLevel !== undefined
                visible: active
                sourceComponent: BatteryGroup {
                    objectName: "battery"
                    compact: true
                    level: root.store.batteryLevel
                    charging: root.store.isCharging
                }
            }
            Item {
                Layout.fillWidth: true
            }
            StylePicker {
                objectName: "stylePicker"
                settings: root.windowSettings
            }
            Icon {
                name: "circle.lefthalf.filled"
                size: 8
                color: Theme.secondary
            }
            Slider {
                id: opacitySlider

                objectName: "opacitySlider"
                from: root.windowSettings.lowestOpacity
                to: 1.0
                value: root.windowSettings.opacity
                padding: 0
                implicitWidth: 50
                Layout.preferredWidth: 50
                Accessible.name: qsTr("Window opacity")
                ToolTip.visible: hovered || pressed
                ToolTip.delay: 600
                //: %1 is the window's opacity as a percentage
                ToolTip.text: qsTr("Opacity %1%").arg(Math.round(value * 100)
                                                          .toLocaleString(Qt.locale(), "f", 0))
                onMoved: root.windowSettings.opacity = value

                // A round knob at the scale of the small controls beside it, on a thin
                // track filled up to it.
                background: Item {
                    implicitWidth: 50
                    implicitHeight: 14

                    Rectangle {
                        objectName: "opacityTrack"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: 4
                        radius: 2
                        color: Theme.alpha(Theme.primary, Theme.isDark ? 0.2 : 0.14)

                        // Filled from the leading edge: the right one in a right-to-left layout.
                        Rectangle {
                            readonly property real knobCentre: opacitySlider.handle.x
                                                               + opacitySlider.handle.width / 2

                            anchors.left: parent.left
                            width: LayoutMirroring.enabled ? parent.width - knobCentre : knobCentre
                            height: parent.height
                            radius: parent.radius
                            color: Theme.accent
                        }
                    }
                }
                handle: Rectangle {
                    objectName: "opacityKnob"
                    x: opacitySlider.leftPadding
                       + opacitySlider.visualPosition * (opacitySlider.availableWidth - width)
                    y: opacitySlider.topPadding + (opacitySlider.availableHeight - height) / 2
                    implicitWidth: 12
                    implicitHeight: 12
                    radius: 6
                    color: opacitySlider.pressed ? Qt.darker("white", 1.06) : "white"
                    border.width: opacitySlider.visualFocus ? 2 : 1
                    border.color: opacitySlider.visualFocus ? Theme.focusRing
                                                            : Qt.rgba(0, 0, 0, 0.25)
                }
            }
        }

        SearchBar {
            id: searchBar

            objectName: "searchBar"
            visible: root.store.isPhoneConnected && root.store.notificationCount >= 2
            store: root.store
            floating: true
            Layout.fillWidth: true
        }
        Divider {
            visible: root.store.isPhoneConnected && root.store.notificationCount >= 2
            Layout.fillWidth: true
        }

        NotificationList {
            id: notificationList

            objectName: "list"
            actions: root.actions
            groups: groupsModel
            screenshots: screenshotsModel
            expansion: expansionState
            floating: true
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
            floating: true
            showFilterSettings: root.showFilterSettings
            onFilterToggleRequested: root.showFilterSettings = !root.showFilterSettings
            // Closes this window itself; the shell notices and forgets it.
            onCloseRequested: if (root.Window.window)
                                  root.Window.window.close()
            Layout.fillWidth: true
        }
    }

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
