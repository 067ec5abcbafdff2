import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelorn.Views

// One notification: avatar, app and age, title and text. Hovering (or keyboard focus)
// shows pin and dismiss controls and, for notifications that take a reply or carry a link,
// the action bar; a reply button opens an inline reply field. A click on a row with a link
// opens the link. The row only emits signals; the list turns them into actions.
//
// Keys on a focused row: Return or Space opens the link or starts the reply, Ctrl+R starts
// the reply, Delete dismisses, Right (Left when mirrored) goes to the row's first control;
// Tab goes through the action bar and the pin and dismiss buttons. Moving between rows and
// typing into the search are the list's: the row hands those keys on with navigateRequested
// and typed.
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
    // Whether replyActions has any: read without building that list, which the row needs
    // only once it shows its action bar or sends.
    required property bool canReply
    // What a screen reader says of the row (title and text, cut short; app, age and pin).
    required property string accessibleName
    required property string accessibleDescription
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
    // The keyboard focus is on the row or on one of its controls: they stay shown while it is.
    // Set as the focus comes and goes (the row's and each control's report it), not bound to
    // the window's focus item: that binding would cost every row its share of each frame.
    property bool focusWithin: false
    // The focus was put here as the panel opened, not by the user: no ring and no controls
    // until a key is pressed on the row.
    property bool quietFocus: false
    readonly property bool hovered: hover.hovered || (focusWithin && !quietFocus)
    readonly property bool hasActionBar: canReply || hasUrl
    readonly property bool actionBarShown: hasActionBar && (hovered || expanded)
    readonly property Item replyField: replyLoader.item ? replyLoader.item.field : null

    signal dismissRequested()
    signal togglePinRequested()
    // Only ever the first action that takes a reply, with the trimmed text.
    signal replyRequested(string actionId, string text)
    signal openUrlRequested(string url)
    // A key the list acts on: Up, Down, Home, End, or Left (to the group's header).
    signal navigateRequested(int key)
    // Text typed on the row, for the search field.
    signal typed(string text)

    // The reply without the spaces and tabs around it (line breaks stay).
    function trimmedReply(): string {
        return replyText.replace(/^[ \t]+|[ \t]+$/g, "")
    }
    function toggleReply() {
        expanded = !expanded
        if (expanded && replyField)
            replyField.forceActiveFocus()
    }
    // Opens the reply field (if the notification takes a reply) and puts the focus in it.
    function startReply() {
        if (!canReply)
            return
        if (!expanded)
            expanded = true
        if (replyField)
            replyField.forceActiveFocus()
    }
    function sendReply() {
        const text = trimmedReply()
        if (text.length === 0)
            return
        const hadFocus = focusWithin
        // The actions may have changed while the field was open; without a reply action the
        // reply is dropped, and the field still clears and closes.
        if (replyActions.length > 0)
            replyRequested(replyActions[0].actionId, text)
        replyText = ""
        expanded = false
        // The field goes with the focus it held: the row takes it back.
        if (hadFocus)
            forceActiveFocus()
    }
    function openUrl() {
        if (openableUrl.length > 0)
            openUrlRequested(openableUrl)
    }
    // What Return does, and a click: the link when there is one, else the reply.
    function activate() {
        if (hasUrl)
            openUrl()
        else
            startReply()
    }
    // Called as the row or one of its controls gains or loses the focus. The window knows
    // the new focus item before anyone hears of the change, so that a move from the row to
    // its control, or between its controls, never seems to leave the row.
    function updateFocusWithin() {
        const item = Window.activeFocusItem
        const inside = item === root || holds(item)
        if (focusWithin !== inside)
            focusWithin = inside
    }
    function holds(item: Item): bool {
        for (let at = item; at; at = at.parent) {
            if (at === root)
                return at !== item
        }
        return false
    }
    // The first of the row's own controls (reply, Open, pin), made as the row took the focus.
    function focusFirstControl() {
        const next = nextItemInFocusChain(true)
        if (holds(next))
            next.forceActiveFocus(Qt.TabFocusReason)
    }

    implicitWidth: 300
    implicitHeight: column.implicitHeight + 16
    activeFocusOnTab: true

    Accessible.role: Accessible.ListItem
    Accessible.name: accessibleName
    Accessible.description: accessibleDescription
    Accessible.focusable: true
    Accessible.onPressAction: activate()
    onActiveFocusChanged: updateFocusWithin()
    Keys.onPressed: event => {
        quietFocus = false
        // Keys typed into the reply field stay there.
        const inField = replyField !== null && replyField.activeFocus
        const mirrored = LayoutMirroring.enabled
        switch (event.key) {
        case Qt.Key_Return:
        case Qt.Key_Enter:
        case Qt.Key_Space:
            if (inField || event.modifiers !== Qt.NoModifier || !activeFocus) {
                event.accepted = false
                return
            }
            activate()
            return
        case Qt.Key_R:
            if (event.modifiers !== Qt.ControlModifier || !canReply)
                break
            startReply()
            return
        case Qt.Key_Delete:
            if (inField)
                break
            dismissRequested()
            return
        case Qt.Key_Up:
        case Qt.Key_Down:
            // A single-line field has no lines to move between: the focus stays in it.
            if (!inField)
                navigateRequested(event.key)
            return
        case Qt.Key_Home:
        case Qt.Key_End:
            if (inField)
                break
            navigateRequested(event.key)
            return
        case Qt.Key_Left:
        case Qt.Key_Right:
            if (inField || event.modifiers !== Qt.NoModifier)
                break
            // Towards the row's start: its group's header; towards its end: its controls.
            if ((event.key === Qt.Key_Left) !== mirrored) {
                navigateRequested(Qt.Key_Left)
            } else if (activeFocus) {
                focusFirstControl()
            } else {
                // Already on a control: the next one, if the row has one.
                const next = Window.activeFocusItem.nextItemInFocusChain(true)
                if (holds(next))
                    next.forceActiveFocus(Qt.TabFocusReason)
            }
            return
        default:
            if (inField || event.text.length === 0 || event.text.charCodeAt(0) < 0x20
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
            objectName: "focusRing"
            visible: root.activeFocus && !root.quietFocus
            anchors.fill: parent
            radius: 10
            color: "transparent"
            border.width: 2
            border.color: Theme.focusRing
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
                // Faded in and out by the bar's buttons, made on first use: the animation is
                // not made for every row.
                opacity: 0
                // Its room is kept whether it shows or not, so that the row keeps its height
                // under the pointer and the list does not move.
                implicitHeight: root.hasActionBar
                                ? Math.max(Theme.smallButtonHeight,
                                           actionLoader.item ? actionLoader.item.implicitHeight
                                                             : 0) + 6
                                : 0
                Layout.fillWidth: true

                Loader {
                    id: actionLoader

                    x: 44
                    y: 6
                    width: parent.width - 44
                    active: root.hovered || root.expanded || actionBar.opacity > 0
                    sourceComponent: actionComponent
                }
            }

            // Reply field: made when it first opens, gone once it has closed. It slides open
            // and fades in, both run by the field's own part.
            Item {
                id: replyArea

                objectName: "replyArea"
                visible: opacity > 0
                // Run by the field's part as it opens and closes: 0 closed, 1 open.
                opacity: 0
                // Only while it opens or closes: a clip inside the list's own, on a part of a
                // row beyond the list's edge, is not to be trusted to the software renderer.
                clip: opacity < 1
                implicitHeight: replyLoader.item
                                ? Math.round(opacity * (replyLoader.item.implicitHeight + 6)) : 0
                Layout.fillWidth: true

                Loader {
                    id: replyLoader

                    x: 44
                    y: 6
                    width: parent.width - 44
                    active: root.expanded || replyArea.opacity > 0
                    sourceComponent: replyComponent
                    onLoaded: if (root.expanded)
                                  item.field.forceActiveFocus()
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
            // Shown at once (still fading in): the keyboard can reach them from the start.
            visible: shown || opacity > 0
            // Faded in and out by the controls, made on first use.
            opacity: 0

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

            // Fades the bar in as it is made, then in and out as it shows and hides.
            NumberAnimation {
                id: barFade

                target: actionBar
                property: "opacity"
                duration: Theme.replyDuration
                easing.type: Easing.InOutQuad
            }
            Connections {
                target: root
                function onActionBarShownChanged() {
                    barFade.to = root.actionBarShown ? 1 : 0
                    barFade.restart()
                }
            }
            Component.onCompleted: {
                barFade.to = root.actionBarShown ? 1 : 0
                barFade.restart()
            }

            Repeater {
                model: root.replyActions

                SmallButton {
                    required property var modelData

                    objectName: "replyButton"
                    // In the Tab chain while they show, not while they fade out.
                    activeFocusOnTab: root.hovered
                    text: modelData.label
                    symbol: "arrowshape.turn.up.left"
                    onActiveFocusChanged: root.updateFocusWithin()
                    onClicked: root.toggleReply()
                }
            }
            SmallButton {
                objectName: "openButton"
                // In the Tab chain while they show, not while they fade out.
                activeFocusOnTab: root.hovered
                visible: root.hasUrl
                text: qsTr("Open")
                symbol: "arrow.up.right.square"
                onActiveFocusChanged: root.updateFocusWithin()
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
            spacing: 4

            NumberAnimation {
                id: controlsFade

                target: hoverControls
                property: "opacity"
                duration: Theme.hoverDuration
                easing.type: Easing.InOutQuad
            }
            Connections {
                target: hoverControls
                function onShownChanged() {
                    controlsFade.to = hoverControls.shown ? 1 : 0
                    controlsFade.restart()
                }
            }
            Component.onCompleted: {
                controlsFade.to = hoverControls.shown ? 1 : 0
                controlsFade.restart()
            }

            IconButton {
                id: pinButton

                objectName: "pinButton"
                // In the Tab chain while they show, not while they fade out.
                activeFocusOnTab: root.hovered
                symbol: root.isPinned ? "pin.slash.fill" : "pin.fill"
                symbolSize: 9
                bold: true
                symbolColor: root.isPinned ? SystemColors.orange : Theme.secondary
                plateSize: 18
                plateColor: Theme.alpha(Theme.windowBackground, hovered ? 0.95 : 0.7)
                padding: 0
                toolTip: root.isPinned ? qsTr("Unpin") : qsTr("Pin")
                onActiveFocusChanged: root.updateFocusWithin()
                onClicked: root.togglePinRequested()
            }
            IconButton {
                id: dismissButton

                objectName: "dismissButton"
                // In the Tab chain while they show, not while they fade out.
                activeFocusOnTab: root.hovered
                symbol: "xmark"
                symbolSize: 9
                bold: true
                plateSize: 18
                plateColor: Theme.alpha(Theme.windowBackground, hovered ? 0.95 : 0.7)
                padding: 0
                toolTip: qsTr("Dismiss")
                onActiveFocusChanged: root.updateFocusWithin()
                onClicked: root.dismissRequested()
            }
        }
    }

    Component {
        id: replyComponent

        RowLayout {
            readonly property alias field: field

            spacing: 6

            // Opens the area (height and opacity together) as it is made, then opens and
            // closes it with the row.
            NumberAnimation {
                id: areaFade

                target: replyArea
                property: "opacity"
                duration: Theme.replyDuration
                easing.type: Easing.InOutQuad
            }
            Connections {
                target: root
                function onExpandedChanged() {
                    areaFade.to = root.expanded ? 1 : 0
                    areaFade.restart()
                }
            }
            Component.onCompleted: {
                areaFade.to = root.expanded ? 1 : 0
                areaFade.restart()
            }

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
                    border.width: field.activeFocus ? 2 : 1
                    border.color: field.activeFocus ? Theme.focusRing
                                                    : Theme.hairline
                }
                Layout.fillWidth: true
                //: %1 is an app's name
                Accessible.name: qsTr("Reply to %1").arg(root.appName)
                onTextEdited: root.replyText = text
                // Taken here rather than from `accepted`, which leaves Return to go on up to
                // the row, where it would open the field again.
                Keys.onReturnPressed: root.sendReply()
                Keys.onEnterPressed: root.sendReply()
                onActiveFocusChanged: root.updateFocusWithin()
                Keys.onEscapePressed: {
                    root.expanded = false
                    root.forceActiveFocus()
                }
            }
            AbstractButton {
                id: sendButton

                objectName: "sendButton"
                enabled: root.trimmedReply().length > 0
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

                    // Round the plate, where it shows against the row as on the accent.
                    Rectangle {
                        objectName: "focusRing"
                        visible: sendButton.visualFocus
                        anchors.fill: parent
                        anchors.margins: -3
                        radius: parent.radius + 3
                        color: "transparent"
                        border.width: 2
                        border.color: Theme.focusRing
                    }
                }
                contentItem: Item {
                    Icon {
                        anchors.centerIn: parent
                        name: "paperplane.fill"
                        size: 12
                        color: sendButton.enabled ? "white" : Theme.alpha(Theme.secondary, 0.7)
                    }
                }
                onActiveFocusChanged: root.updateFocusWithin()
                onClicked: root.sendReply()
            }
        }
    }
}
