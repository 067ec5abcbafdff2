import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// One notification: avatar, app and age, title and text. Hovering (or keyboard focus)
// shows pin and dismiss controls and, for notifications that take a reply or carry a link,
// the action bar; a reply button opens an inline reply field. A click on a row with a link
// opens the link. The row only emits signals; the list turns them into actions.
Item {
    id: root

    required property string notificationId
    required property string appName
    required property string title
    required property string body
    required property string timeAgo
    required property bool hasUrl
    required property string openableUrl
    required property var replyActions
    required property bool isPinned
    required property color accentColor
    required property string avatarLetter
    // The row starts with its reply field open and focused.
    property bool startReplying: false
    // Whether the row's content is in the scene. A list takes the content of rows far out of
    // sight out of it, so that a frame costs only the rows near the screen; the row keeps its
    // state and its last height meanwhile.
    property bool inScene: true

    property bool expanded: startReplying
    property string replyText
    // The keyboard focus is on the pin or dismiss button. Set by those buttons as their focus
    // changes: a binding to the controls would loop, since showing them makes them.
    property bool controlsFocused: false
    readonly property bool hovered: hover.hovered || root.activeFocus || controlsFocused
    readonly property bool hasActionBar: replyActions.length > 0 || hasUrl
    readonly property bool actionBarShown: hasActionBar && (hovered || expanded)
    readonly property string trimmedReply: replyText.replace(/^[ \t]+|[ \t]+$/g, "")
    readonly property Item replyField: replyLoader.item ? replyLoader.item.field : null

    signal dismissRequested()
    signal togglePinRequested()
    // Only ever the first action that takes a reply, with the trimmed text.
    signal replyRequested(string actionId, string text)
    signal openUrlRequested(string url)

    function toggleReply() {
        expanded = !expanded
        if (expanded && replyField)
            replyField.forceActiveFocus()
    }
    function sendReply() {
        const text = trimmedReply
        if (text.length === 0)
            return
        // The actions may have changed while the field was open; without a reply action the
        // reply is dropped, and the field still clears and closes.
        if (replyActions.length > 0)
            replyRequested(replyActions[0].actionId, text)
        replyText = ""
        expanded = false
    }
    function openUrl() {
        if (openableUrl.length > 0)
            openUrlRequested(openableUrl)
    }

    implicitWidth: 300
    implicitHeight: column.implicitHeight + 16
    activeFocusOnTab: true

    Accessible.role: Accessible.ListItem
    Accessible.name: [appName, title, body, timeAgo].filter(s => s.length > 0).join(", ")
    Accessible.description: isPinned ? qsTr("Pinned") : ""
    Keys.onReturnPressed: openUrl()
    Keys.onEnterPressed: openUrl()

    HoverHandler {
        id: hover

        cursorShape: root.hasUrl ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    // Clicks that no control took open the link.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        onClicked: root.openUrl()
    }

    Item {
        id: content

        parent: root.inScene ? root : null
        width: root.width
        height: root.height

        Rectangle {
            anchors.fill: parent
            radius: 10
            color: Theme.alpha(Theme.rowBackground, root.hovered ? 0.8 : 0.6)
            border.width: root.isPinned ? 1 : 0.5
            border.color: root.isPinned ? Theme.alpha(SystemColors.orange, 0.4) : Theme.hairline
            Behavior on color {
                ColorAnimation { duration: Theme.hoverDuration; easing.type: Easing.InOutQuad }
            }
        }
        // Keyboard focus ring.
        Rectangle {
            visible: root.activeFocus
            anchors.fill: parent
            radius: 10
            color: "transparent"
            border.width: 2
            border.color: Theme.alpha(Theme.accent, 0.7)
        }

        ColumnLayout {
            id: column

            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            spacing: 0

            RowLayout {
                spacing: 10
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop

                Rectangle {
                    objectName: "avatar"
                    implicitWidth: 34
                    implicitHeight: 34
                    radius: 8
                    Layout.alignment: Qt.AlignTop
                    gradient: Gradient {
                        GradientStop { position: 0; color: Qt.lighter(root.accentColor, 1.18) }
                        GradientStop { position: 1; color: root.accentColor }
                    }

                    Text {
                        anchors.centerIn: parent
                        text: root.avatarLetter
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                }

                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop

                    RowLayout {
                        spacing: 4
                        Layout.fillWidth: true

                        Text {
                            objectName: "appNameLabel"
                            text: root.appName
                            textFormat: Text.PlainText
                            // Stacked combining marks stay inside the line they belong to.
                            clip: true
                            font.pixelSize: 11
                            font.weight: Font.Medium
                            color: Theme.secondary
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            // The layout's leading edge, whatever the name's script: a
                            // right-to-left name would otherwise move to the far side.
                            horizontalAlignment: Text.AlignLeft
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignBaseline
                        }
                        // Made only for rows that carry a link, as the pin marker's icon
                        // only for pinned rows: most rows have neither.
                        Loader {
                            objectName: "urlIcon"
                            visible: root.hasUrl
                            active: root.hasUrl

                            sourceComponent: Icon {
                                name: "arrow.up.right.square"
                                size: 9
                                color: Theme.alpha(SystemColors.blue, 0.6)
                            }
                        }
                        Text {
                            objectName: "timeLabel"
                            visible: !hoverControls.shown
                            text: root.timeAgo
                            font.pixelSize: 10
                            // Fainter than this would not read (2:1 at 0.6 of it).
                            color: Theme.secondary
                            Layout.alignment: Qt.AlignBaseline
                        }
                        // Room for the hover controls laid over the end of this line.
                        Item {
                            visible: hoverControls.shown
                            implicitWidth: hoverControls.width - 4
                            implicitHeight: 1
                        }
                    }
                    Text {
                        objectName: "titleLabel"
                        visible: root.title.length > 0
                        text: root.title
                        textFormat: Text.PlainText
                        clip: true
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: Theme.primary
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        maximumLineCount: root.expanded ? 1000 : 1
                        horizontalAlignment: Text.AlignLeft
                        Layout.fillWidth: true
                    }
                    Text {
                        objectName: "bodyLabel"
                        visible: root.body.length > 0
                        text: root.body
                        textFormat: Text.PlainText
                        clip: true
                        font.pixelSize: 12
                        color: Theme.alpha(Theme.primary, 0.85)
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        maximumLineCount: root.expanded ? 1000 : 2
                        horizontalAlignment: Text.AlignLeft
                        Layout.fillWidth: true
                    }
                }
            }

            // Action bar: reply buttons and Open, lined up with the text column. Its buttons
            // are made when the row is first hovered or focused, not for every row in the list.
            Item {
                id: actionBar

                objectName: "actionBar"
                // Laid out whenever the row has one (a layout leaves invisible items out),
                // drawn while it shows.
                visible: root.hasActionBar
                opacity: root.actionBarShown ? 1 : 0
                // Its room is kept whether it shows or not, so that the row keeps its height
                // under the pointer and the list does not move.
                implicitHeight: root.hasActionBar
                                ? Math.max(Theme.smallButtonHeight,
                                           actionLoader.item ? actionLoader.item.implicitHeight
                                                             : 0) + 6
                                : 0
                Layout.fillWidth: true
                Behavior on opacity {
                    NumberAnimation {
                        duration: Theme.replyDuration
                        easing.type: Easing.InOutQuad
                    }
                }

                Loader {
                    id: actionLoader

                    x: 44
                    y: 6
                    width: parent.width - 44
                    active: root.hovered || root.expanded || actionBar.opacity > 0
                    sourceComponent: actionComponent
                }
            }

            // Reply field.
            Item {
                objectName: "replyArea"
                visible: opacity > 0
                opacity: root.expanded ? 1 : 0
                clip: true
                implicitHeight: root.expanded && replyLoader.item
                                ? replyLoader.item.implicitHeight + 6 : 0
                Layout.fillWidth: true
                Behavior on implicitHeight {
                    NumberAnimation {
                        duration: Theme.replyDuration
                        easing.type: Easing.InOutQuad
                    }
                }
                Behavior on opacity {
                    NumberAnimation {
                        duration: Theme.replyDuration
                        easing.type: Easing.InOutQuad
                    }
                }

                Loader {
                    id: replyLoader

                    x: 44
                    y: 6
                    width: parent.width - 44
                    active: root.expanded
                    sourceComponent: replyComponent
                    onLoaded: item.field.forceActiveFocus()
                }
            }

            // Pin marker, on a line of its own that stays while the hover controls replace the
            // marker. It sits at the trailing edge, in the line rather than raised into the text
            // above, so that it keeps clear of an ellipsis there.
            Item {
                objectName: "pinMarkerLine"
                visible: root.isPinned
                implicitHeight: 8
                Layout.fillWidth: true

                Loader {
                    objectName: "pinMarker"
                    visible: !root.hovered
                    anchors.right: parent.right
                    anchors.rightMargin: -4
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: -2
                    active: root.isPinned

                    sourceComponent: Icon {
                        name: "pin.fill"
                        size: 8
                        color: SystemColors.orange
                    }
                }
            }
        }

        // Hover controls, made on the first hover or focus. They lie over the end of the top
        // line, where the age gives way to them, rather than taking a line of their own: the
        // row keeps its height under the pointer.
        Item {
            id: hoverControls

            readonly property bool shown: root.hovered && !root.expanded

            objectName: "hoverControls"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 5
            anchors.rightMargin: 8
            width: hoverLoader.item ? hoverLoader.item.implicitWidth : 40
            height: hoverLoader.item ? hoverLoader.item.implicitHeight : 18
            visible: opacity > 0
            opacity: shown ? 1 : 0
            Behavior on opacity {
                NumberAnimation {
                    duration: Theme.hoverDuration
                    easing.type: Easing.InOutQuad
                }
            }

            Loader {
                id: hoverLoader

                active: hoverControls.shown || hoverControls.visible
                sourceComponent: hoverComponent
            }
        }
    }

    Component {
        id: actionComponent

        RowLayout {
            spacing: 6

            Repeater {
                model: root.replyActions

                SmallButton {
                    required property var modelData

                    objectName: "replyButton"
                    text: modelData.label
                    symbol: "arrowshape.turn.up.left"
                    onClicked: root.toggleReply()
                }
            }
            SmallButton {
                objectName: "openButton"
                visible: root.hasUrl
                text: qsTr("Open")
                symbol: "arrow.up.right.square"
                onClicked: root.openUrl()
            }
            Item {
                Layout.fillWidth: true
            }
        }
    }

    Component {
        id: hoverComponent

        Row {
            // Keeps the controls shown while the keyboard is on them.
            readonly property bool focused: pinButton.activeFocus || dismissButton.activeFocus

            spacing: 4
            onFocusedChanged: root.controlsFocused = focused

            IconButton {
                id: pinButton

                objectName: "pinButton"
                symbol: root.isPinned ? "pin.slash.fill" : "pin.fill"
                symbolSize: 9
                bold: true
                symbolColor: root.isPinned ? SystemColors.orange : Theme.secondary
                plateSize: 18
                plateColor: Theme.alpha(Theme.windowBackground, hovered ? 0.95 : 0.7)
                padding: 0
                toolTip: root.isPinned ? qsTr("Unpin") : qsTr("Pin")
                onClicked: root.togglePinRequested()
            }
            IconButton {
                id: dismissButton

                objectName: "dismissButton"
                symbol: "xmark"
                symbolSize: 9
                bold: true
                plateSize: 18
                plateColor: Theme.alpha(Theme.windowBackground, hovered ? 0.95 : 0.7)
                padding: 0
                toolTip: qsTr("Dismiss")
                onClicked: root.dismissRequested()
            }
        }
    }

    Component {
        id: replyComponent

        RowLayout {
            readonly property alias field: field

            spacing: 6

            TextField {
                id: field

                objectName: "replyField"
                placeholderText: qsTr("Reply...")
                placeholderTextColor: Theme.tertiary
                text: root.replyText
                font.pixelSize: 12
                color: Theme.primary
                selectByMouse: true
                // The search field's look: a rounded, lightly filled plate with room inside.
                leftPadding: 8
                rightPadding: 8
                topPadding: 5
                bottomPadding: 5
                background: Rectangle {
                    radius: 8
                    color: Theme.alpha(Theme.quaternaryFill, 0.5)
                    border.width: 1
                    border.color: field.activeFocus ? Theme.alpha(Theme.accent, 0.6)
                                                    : Theme.hairline
                }
                Layout.fillWidth: true
                //: %1 is an app's name
                Accessible.name: qsTr("Reply to %1").arg(root.appName)
                onTextEdited: root.replyText = text
                onAccepted: root.sendReply()
                Keys.onEscapePressed: {
                    root.expanded = false
                    root.forceActiveFocus()
                }
            }
            AbstractButton {
                id: sendButton

                objectName: "sendButton"
                enabled: root.trimmedReply.length > 0
                text: qsTr("Send")
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                implicitWidth: 34
                implicitHeight: 24
                Layout.preferredHeight: field.implicitHeight
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Send")
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Send")
                Keys.onReturnPressed: root.sendReply()
                background: Rectangle {
                    radius: 8
                    color: sendButton.enabled
                           ? (sendButton.down ? Qt.darker(Theme.accent, 1.15) : Theme.accent)
                           : Theme.alpha(Theme.primary, 0.1)
                    border.width: sendButton.visualFocus ? 2 : 0
                    border.color: Theme.alpha("white", 0.7)
                }
                contentItem: Item {
                    Icon {
                        anchors.centerIn: parent
                        name: "paperplane.fill"
                        size: 12
                        color: sendButton.enabled ? "white" : Theme.alpha(Theme.secondary, 0.7)
                    }
                }
                onClicked: root.sendReply()
            }
        }
    }
}
