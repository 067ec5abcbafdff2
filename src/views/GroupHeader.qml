import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// The header of one app's group (or of the pinned group): disclosure arrow, accent bar (a
// dot in the floating window) or pin, name, count, and "Unpin all" or clear-app.
Item {
    id: root

    required property string groupKey
    required property string displayName
    required property int count
    required property color accentColor
    property bool expanded: true
    property bool floating: false

    readonly property bool isPinnedGroup: groupKey === "__pinned__"

    signal toggleRequested()
    signal unpinAllRequested()
    signal clearRequested()

    implicitHeight: row.implicitHeight + (floating ? 12 : 10)
    implicitWidth: row.implicitWidth + 16
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    //: A group of notifications: %1 is the app's name, %2 how many it holds
    Accessible.name: expanded ? qsTr("%1, %2, expanded").arg(displayName).arg(count)
                              : qsTr("%1, %2, collapsed").arg(displayName).arg(count)
    Keys.onSpacePressed: toggleRequested()
    Keys.onReturnPressed: toggleRequested()
    Keys.onLeftPressed: if (expanded) toggleRequested()
    Keys.onRightPressed: if (!expanded) toggleRequested()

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
        border.width: root.activeFocus ? 1 : 0
        border.color: Theme.accent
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
            // Points to the text's side: to the left in a right-to-left layout.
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
