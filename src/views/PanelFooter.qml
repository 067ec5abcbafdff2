import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// The commands under the list: Clear All and the referral heart on the left; find my
// phone, the app filter, detach (or dock back) and quit (or close) on the right.
Item {
    id: root

    required property QtObject store
    required property ViewActions actions
    property bool floating: false

    readonly property alias filterButton: filterButton
    property bool showFilterSettings: false

    signal closeRequested()
    signal filterToggleRequested()

    implicitHeight: row.implicitHeight + 16
    implicitWidth: row.implicitWidth + 28

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 8

        AbstractButton {
            id: clearAll

            objectName: "clearAllButton"
            visible: root.store.notificationCount > 0
            text: qsTr("Clear All")
            focusPolicy: Qt.StrongFocus
            hoverEnabled: true
            padding: 2
            Accessible.name: text
            Keys.onReturnPressed: clicked()
            contentItem: Label {
                text: clearAll.text
                Accessible.ignored: true
                font.pixelSize: 11
                font.weight: Font.Medium
                color: clearAll.hovered ? Theme.primary : Theme.secondary
            }
            background: Rectangle {
                radius: 4
                color: clearAll.down ? Theme.quaternaryFill : "transparent"
                border.width: clearAll.visualFocus ? 2 : 0
                border.color: Theme.focusRing
            }
            onClicked: root.actions.clearAll()
        }

        // The heart in a pink-to-purple gradient.
        AbstractButton {
            id: heart

            objectName: "referralButton"
            text: qsTr("Share Pelorn — earn free months")
            focusPolicy: Qt.StrongFocus
            hoverEnabled: true
            implicitWidth: 18
            implicitHeight: 18
            Accessible.name: text
            Keys.onReturnPressed: clicked()
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: text
            background: Rectangle {
                radius: 4
                color: heart.down ? Theme.quaternaryFill : "transparent"
                border.width: heart.visualFocus ? 2 : 0
                border.color: Theme.focusRing
            }
            // Thin upright slices, each in its share of the pink-to-purple blend.
            contentItem: Item {
                id: heartBox

                readonly property int slices: 8

                implicitWidth: 14
                implicitHeight: 14

                Repeater {
                    model: heartBox.slices

                    Item {
                        id: slice

                        required property int index

                        x: slice.index * heartBox.width / heartBox.slices
                        width: heartBox.width / heartBox.slices + 0.5
                        height: heartBox.height
                        clip: true

                        Icon {
                            x: -slice.x
                            width: heartBox.width
                            height: heartBox.height
                            name: "heart.fill"
                            size: 11
                            color: Qt.tint(SystemColors.pink,
                                           Theme.alpha(SystemColors.purple,
                                                       slice.index / (heartBox.slices - 1)))
                        }
                    }
                }
            }
            onClicked: root.actions.showReferral()
        }

        Item {
            Layout.fillWidth: true
        }

        IconButton {
            objectName: "findPhoneButton"
            visible: root.store.isPhoneConnected
            symbol: root.store.isFindingPhone ? "speaker.slash.fill"
                                              : "iphone.radiowaves.left.and.right"
            symbolColor: root.store.isFindingPhone ? SystemColors.red : Theme.secondary
            symbolSize: 12
            toolTip: root.store.isFindingPhone ? qsTr("Stop ringing") : qsTr("Find My Phone")
            onClicked: root.store.isFindingPhone ? root.actions.stopFindPhone()
                                                 : root.actions.findPhone()
        }
        IconButton {
            id: filterButton

            objectName: "filterButton"
            symbol: "line.3.horizontal.decrease"
            symbolSize: 12
            symbolColor: root.showFilterSettings ? Theme.accent : Theme.secondary
            toolTip: qsTr("Filter apps")
            checkable: false
            onClicked: root.filterToggleRequested()
        }
        IconButton {
            objectName: root.floating ? "dockBackButton" : "detachButton"
            symbol: "rectangle.portrait.and.arrow.right"
            flipped: root.floating
            symbolSize: 12
            toolTip: root.floating ? qsTr("Dock back to the tray") : qsTr("Open in floating window")
            onClicked: root.floating ? root.actions.dockBack() : root.actions.detach()
        }
        IconButton {
            objectName: root.floating ? "closeButton" : "quitButton"
            symbol: "xmark"
            symbolSize: 10
            symbolColor: Theme.restingIcon
            toolTip: root.floating ? qsTr("Close window") : qsTr("Quit Pelorn")
            onClicked: root.floating ? root.closeRequested() : root.actions.quit()
        }
    }
}
