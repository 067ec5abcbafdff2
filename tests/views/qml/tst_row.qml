import QtQuick
import QtTest
import Pelorn.Views

// One notification row on its own: what it shows, and what it asks for.
TestCase {
    id: testCase

    name: "NotificationRow"
    when: windowShown
    // The test case is the window's root: its children must show to be clicked.
    visible: true
    width: 400
    height: 400

    Component {
        id: rowComponent

        NotificationRow {
            width: 360
            notificationId: "n1"
            appName: "Chat"
            title: "Noor"
            body: "Lunch?"
            timeAgo: "now"
            hasUrl: false
            openableUrl: ""
            replyActions: []
            canReply: false
            accessibleName: "Noor, Lunch?"
            accessibleDescription: "Chat, now"
            isPinned: false
            accentColor: "steelblue"
            avatarLetter: "C"
        }
    }
    SignalSpy {
        id: replySpy
        signalName: "replyRequested"
    }
    SignalSpy {
        id: openSpy
        signalName: "openUrlRequested"
    }

    function init() {
        failOnWarning(/.?/)
        replySpy.clear()
        openSpy.clear()
    }

    function makeRow(properties) {
        // The model says whether there are reply actions beside the actions themselves.
        if (properties && properties.replyActions)
            properties.canReply = properties.replyActions.length > 0
        const row = createTemporaryObject(rowComponent, testCase, properties)
        verify(row)
        replySpy.target = row
        openSpy.target = row
        return row
    }
    function item(row, name) {
        const found = findChild(row, name)
        verify(found, name)
        return found
    }
    function allNamed(parent, name) {
        let found = []
        for (let i = 0; i < parent.children.length; ++i) {
            const child = parent.children[i]
            if (child.objectName === name)
                found.push(child)
            found = found.concat(allNamed(child, name))
        }
        return found
    }
    // The action bar slides open; clicks land once it has.
    function settled(row) {
        const bar = item(row, "actionBar")
        tryVerify(() => bar.opacity === 1 && bar.height === bar.implicitHeight && bar.height > 20)
    }
    function hover(row) {
        mouseMove(row, row.width / 2, 10)
        tryVerify(() => row.hovered)
    }
    function openReply(row) {
        hover(row)
        const button = item(row, "replyButton")
        settled(row)
        mouseClick(button)
        tryVerify(() => row.replyField !== null)
        tryVerify(() => row.replyField.activeFocus)
        const area = item(row, "replyArea")
        tryVerify(() => area.opacity === 1 && area.height === area.implicitHeight)
        return row.replyField
    }

    readonly property var twoReplies: [
        { actionId: "quick", label: "Quick reply" },
        { actionId: "full", label: "Reply all" }
    ]

    function test_replyIsTrimmedAndUsesTheFirstReplyAction_data() {
        return [
            { tag: "word with spaces", typed: "  hi there \t", sent: "hi there", button: 1 },
            { tag: "line breaks stay", typed: "\n ok \n", sent: "\n ok \n", button: 0 },
            { tag: "first button", typed: "yes", sent: "yes", button: 0 },
        ]
    }
    function test_replyIsTrimmedAndUsesTheFirstReplyAction(data) {
        const row = makeRow({ replyActions: twoReplies })
        hover(row)
        const buttons = allNamed(row, "replyButton")
        compare(buttons.length, 2)
        compare(buttons[1].text, "Reply all")
        // Whichever reply button opened the field, the first reply action sends.
        settled(row)
        mouseClick(buttons[data.button])
        tryVerify(() => row.replyField !== null && row.replyField.activeFocus)
        row.replyText = data.typed
        keyClick(Qt.Key_Return)
        compare(replySpy.count, 1)
        compare(replySpy.signalArguments[0][0], "quick")
        compare(replySpy.signalArguments[0][1], data.sent)
        // Sending clears the text and closes the field.
        compare(row.replyText, "")
        compare(row.expanded, false)
    }

    function test_blankReplyIsNotSent() {
        const row = makeRow({ replyActions: twoReplies })
        const field = openReply(row)
        keyClick(Qt.Key_Space)
        keyClick(Qt.Key_Tab)
        row.replyText = "  \t "
        const send = item(row, "sendButton")
        compare(send.enabled, false)
        field.forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(replySpy.count, 0)
        // The field keeps its text and stays open.
        compare(row.expanded, true)
        compare(row.replyText, "  \t ")
    }

    function test_sendButtonSends() {
        const row = makeRow({ replyActions: twoReplies })
        const field = openReply(row)
        keyClick("o")
        keyClick("k")
        compare(row.replyText, "ok")
        const send = item(row, "sendButton")
        verify(send.enabled)
        mouseClick(send)
        compare(replySpy.count, 1)
        compare(replySpy.signalArguments[0][1], "ok")
    }

    function test_escapeClosesTheReplyField() {
        const row = makeRow({ replyActions: twoReplies })
        openReply(row)
        keyClick("x")
        keyClick(Qt.Key_Escape)
        compare(row.expanded, false)
        compare(replySpy.count, 0)
    }

    function test_replyWithoutReplyActionIsDropped() {
        const row = makeRow({ replyActions: twoReplies })
        openReply(row)
        row.replyText = "hello"
        // The phone changed the actions while the field was open.
        row.replyActions = []
        row.sendReply()
        compare(replySpy.count, 0)
        compare(row.replyText, "")
        compare(row.expanded, false)
    }

    function test_actionBar_data() {
        return [
            { tag: "plain actions only", replies: [], hasUrl: false, shown: false },
            { tag: "reply action", replies: [{ actionId: "r", label: "Reply" }], hasUrl: false,
              shown: true },
            { tag: "url", replies: [], hasUrl: true, shown: true },
        ]
    }
    function test_actionBar(data) {
        const row = makeRow({ replyActions: data.replies, hasUrl: data.hasUrl })
        const bar = item(row, "actionBar")
        compare(bar.opacity, 0)
        hover(row)
        compare(row.actionBarShown, data.shown)
        tryCompare(bar, "opacity", data.shown ? 1 : 0)
        compare(item(row, "openButton").visible, data.hasUrl)
    }

    // The list must not move under the pointer: hovering shows controls, never adds lines.
    function test_heightStaysUnderThePointer_data() {
        const reply = [{ actionId: "r", label: "Reply" }]
        return [
            { tag: "plain", props: {} },
            { tag: "reply action", props: { replyActions: reply } },
            { tag: "link", props: { hasUrl: true, openableUrl: "https://example.com" } },
            { tag: "pinned", props: { isPinned: true } },
            { tag: "pinned with a reply action", props: { isPinned: true, replyActions: reply } },
        ]
    }
    function test_heightStaysUnderThePointer(data) {
        const row = makeRow(data.props)
        const before = row.height
        hover(row)
        const controls = item(row, "hoverControls")
        tryCompare(controls, "opacity", 1)
        compare(row.height, before)
        // Laid over the top line, clear of the title.
        verify(controls.mapToItem(row, 0, controls.height).y
               <= item(row, "titleLabel").mapToItem(row, 0, 0).y + 2)
        mouseMove(testCase, testCase.width - 2, testCase.height - 2)
        tryCompare(row, "hovered", false)
        tryCompare(controls, "opacity", 0)
        compare(row.height, before)
    }

    // Names and texts keep the layout's leading edge whatever their script: left here, right
    // when the layout is mirrored.
    function test_labelsKeepTheLeadingEdge_data() {
        return [
            { tag: "left to right", mirrored: false, edge: Text.AlignLeft },
            { tag: "mirrored", mirrored: true, edge: Text.AlignRight },
        ]
    }
    function test_labelsKeepTheLeadingEdge(data) {
        const row = makeRow({ appName: "برنامه", title: "سلام دنیا", body: "Latin text",
                              avatarLetter: "ب" })
        row.LayoutMirroring.enabled = data.mirrored
        row.LayoutMirroring.childrenInherit = true
        for (const name of ["appNameLabel", "titleLabel", "bodyLabel"])
            compare(item(row, name).effectiveHorizontalAlignment, data.edge, name)
    }

    function test_clickOpensOnlyAnAddressThatParses_data() {
        return [
            { tag: "good", openable: "https://example.com/x", opened: 1 },
            { tag: "malformed", openable: "", opened: 0 },
        ]
    }
    function test_clickOpensOnlyAnAddressThatParses(data) {
        const row = makeRow({ hasUrl: true, openableUrl: data.openable })
        mouseClick(row, row.width / 2, 12)
        compare(openSpy.count, data.opened)
        // A malformed address still looks like a link.
        verify(item(row, "urlIcon").visible)
        // A click never opens the reply field.
        compare(row.expanded, false)
    }

    function test_hoverControlsReplaceThePinMarker() {
        const row = makeRow({ isPinned: true })
        const marker = item(row, "pinMarker")
        const controls = item(row, "hoverControls")
        verify(marker.visible)
        compare(controls.visible, false)
        hover(row)
        compare(marker.visible, false)
        tryCompare(controls, "visible", true)
        const pin = item(row, "pinButton")
        compare(pin.symbol, "pin.slash.fill")
        compare(pin.Accessible.name, "Unpin")
        compare(item(row, "dismissButton").Accessible.name, "Dismiss")
    }

    function test_unpinnedRowHasNoMarkerAndOffersPin() {
        const row = makeRow({ isPinned: false })
        compare(item(row, "pinMarker").visible, false)
        hover(row)
        compare(item(row, "pinButton").toolTip, "Pin")
    }

    function test_hoverControlsHideWhileReplying() {
        const row = makeRow({ replyActions: twoReplies })
        openReply(row)
        verify(row.hovered)
        tryCompare(item(row, "hoverControls"), "visible", false)
    }

    function test_textLimitsFollowTheReplyField() {
        const longText = "word ".repeat(200)
        const row = makeRow({ title: longText, body: longText, replyActions: twoReplies })
        const title = item(row, "titleLabel")
        const body = item(row, "bodyLabel")
        compare(title.lineCount, 1)
        compare(body.lineCount, 2)
        openReply(row)
        tryVerify(() => title.lineCount > 1)
        tryVerify(() => body.lineCount > 2)
    }

    function test_emptyTextsLeaveOnlyTheHeader() {
        const row = makeRow({ title: "", body: "", appName: "", avatarLetter: "" })
        compare(item(row, "titleLabel").visible, false)
        compare(item(row, "bodyLabel").visible, false)
    }
}
