import QtQuick
import QtTest
import Pelorn.Views
import Pelorn.Views.Testing

// The panel without a mouse: arrows, Home and End through headers and rows, the keys of a
// row and of a header, Escape one level at a time, and the list following the focus.
TestCase {
    id: testCase

    name: "Keyboard"
    when: windowShown
    visible: true
    width: 380
    height: 460

    Component {
        id: fixtureComponent
        StoreFixture {}
    }
    Component {
        id: actionsComponent
        FakeActions {}
    }
    Component {
        id: panelComponent
        NotificationListView {
            width: 380
            height: 460
        }
    }
    QtObject {
        id: keeper
    }

    property StoreFixture fixture
    property FakeActions actions

    function init() {
        failOnWarning(/.?/)
        fixture = fixtureComponent.createObject(keeper)
        actions = actionsComponent.createObject(keeper)
        fixture.setConnected(true)
    }

    function makePanel(properties) {
        const panel = createTemporaryObject(panelComponent, testCase, Object.assign({
            store: fixture.store, viewModel: testViewModel, actions: actions }, properties))
        verify(panel)
        return panel
    }
    function item(parent, name) {
        tryVerify(() => findChild(parent, name) !== null, 5000, name)
        return findChild(parent, name)
    }
    function post(id, app, extra) {
        fixture.post(Object.assign({ id: id, appName: app, appPackage: "com." + app,
                                     title: "Title " + id, text: "Text " + id }, extra || {}))
    }
    function focused() {
        return testCase.Window.activeFocusItem
    }
    // The entry (row or header) the focus is on or in, by its name: "row:<id>" or
    // "header:<group key>".
    function focusedEntry() {
        for (let at = focused(); at; at = at.parent) {
            if (at.objectName.startsWith("row:"))
                return at.objectName
            if (at.objectName === "groupHeader")
                return "header:" + at.groupKey
        }
        return ""
    }
    function inSight(list, entry) {
        const y = entry.mapToItem(list, 0, 0).y
        return y >= 0 && y + entry.height <= list.height + 0.5
    }
    // Two apps: Chat (c2 newest, c1) above Mail (m1).
    function twoGroups() {
        post("m1", "Mail", { age: 300 })
        post("c1", "Chat", { age: 200, actions: [{ id: "r", label: "Reply", reply: true }] })
        post("c2", "Chat", { age: 100, url: "https://example.com/c2" })
    }

    // On the first row, quietly: no ring and no controls for a pointer user, until a key.
    function test_focusStartsOnTheFirstRow() {
        twoGroups()
        const panel = makePanel()
        tryCompare(testCase, "focusedEntryName", "row:c2")
        const first = item(panel, "row:c2")
        compare(item(first, "focusRing").visible, false)
        compare(first.hovered, false)
        keyClick(Qt.Key_Down)
        const second = item(panel, "row:c1")
        verify(second.activeFocus)
        verify(item(second, "focusRing").visible)
        verify(second.hovered)
        // Back on the first row the ring shows.
        keyClick(Qt.Key_Up)
        verify(item(first, "focusRing").visible)
    }
    readonly property string focusedEntryName: focusedEntry()

    function test_focusStartsInTheSearchWhenNothingMatches() {
        post("m1", "Mail")
        post("m2", "Mail")
        fixture.store.searchText = "nothing like this"
        const panel = makePanel()
        tryVerify(() => item(panel, "searchField").activeFocus)
    }

    function test_arrowsWalkHeadersAndRows_data() {
        return [
            { tag: "down", keys: [Qt.Key_Down], at: "row:c1" },
            { tag: "down twice to the next header", keys: [Qt.Key_Down, Qt.Key_Down],
              at: "header:com.Mail" },
            { tag: "down past the end stays", keys: [Qt.Key_End, Qt.Key_Down], at: "row:m1" },
            { tag: "up to the header", keys: [Qt.Key_Up], at: "header:com.Chat" },
            { tag: "up at the top stays", keys: [Qt.Key_Up, Qt.Key_Up], at: "header:com.Chat" },
            { tag: "up from a header to the row above",
              keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Up], at: "row:c1" },
            { tag: "end", keys: [Qt.Key_End], at: "row:m1" },
            { tag: "home", keys: [Qt.Key_End, Qt.Key_Home], at: "header:com.Chat" },
            { tag: "left to the header", keys: [Qt.Key_Down, Qt.Key_Left], at: "header:com.Chat" },
            { tag: "right on an open header goes in", keys: [Qt.Key_Up, Qt.Key_Right],
              at: "row:c2" },
        ]
    }
    function test_arrowsWalkHeadersAndRows(data) {
        twoGroups()
        const panel = makePanel()
        tryCompare(testCase, "focusedEntryName", "row:c2")
        for (const key of data.keys)
            keyClick(key)
        compare(focusedEntry(), data.at)
    }

    function test_groupKeys_data() {
        return [
            { tag: "space closes", keys: [Qt.Key_Space], open: false },
            { tag: "space twice opens", keys: [Qt.Key_Space, Qt.Key_Space], open: true },
            { tag: "return closes", keys: [Qt.Key_Return], open: false },
            { tag: "left closes", keys: [Qt.Key_Left], open: false },
            { tag: "left then right opens", keys: [Qt.Key_Left, Qt.Key_Right], open: true },
            { tag: "mirrored: right closes", keys: [Qt.Key_Right], open: false, mirrored: true },
            { tag: "mirrored: right then left opens", keys: [Qt.Key_Right, Qt.Key_Left],
              open: true, mirrored: true },
        ]
    }
    function test_groupKeys(data) {
        twoGroups()
        const panel = makePanel()
        panel.LayoutMirroring.enabled = data.mirrored === true
        panel.LayoutMirroring.childrenInherit = true
        tryCompare(testCase, "focusedEntryName", "row:c2")
        keyClick(Qt.Key_Up)
        compare(focusedEntry(), "header:com.Chat")
        for (const key of data.keys)
            keyClick(key)
        compare(panel.expansion.isExpanded("com.Chat"), data.open)
        // The header keeps the focus; Down skips a closed group's rows.
        compare(focusedEntry(), "header:com.Chat")
        keyClick(Qt.Key_Down)
        compare(focusedEntry(), data.open ? "row:c2" : "header:com.Mail")
    }

    function test_returnOpensTheLinkOrStartsTheReply() {
        twoGroups()
        const panel = makePanel()
        tryCompare(testCase, "focusedEntryName", "row:c2")
        keyClick(Qt.Key_Return)
        compare(actions.calls, ["openUrl(https://example.com/c2)"])
        keyClick(Qt.Key_Down)
        const row = item(panel, "row:c1")
        keyClick(Qt.Key_Return)
        tryVerify(() => row.replyField !== null && row.replyField.activeFocus)
    }

    // Ctrl+R, typing, Return: sent, and the focus is back on the row.
    function test_replyFromTheKeyboard() {
        twoGroups()
        const panel = makePanel()
        tryCompare(testCase, "focusedEntryName", "row:c2")
        // A row without a reply action has nothing to open.
        keyClick(Qt.Key_R, Qt.ControlModifier)
        compare(item(panel, "row:c2").expanded, false)
        keyClick(Qt.Key_Down)
        const row = item(panel, "row:c1")
        keyClick(Qt.Key_R, Qt.ControlModifier)
        tryVerify(() => row.replyField !== null && row.replyField.activeFocus)
        keyClick("o")
        keyClick("k")
        // Up, Down and Delete stay in the field.
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Delete)
        verify(row.replyField.activeFocus)
        keyClick(Qt.Key_Return)
        compare(actions.calls, ["executeAction(c1,r,ok)"])
        compare(row.expanded, false)
        verify(row.activeFocus)
    }

    function test_deleteDismissesAndMovesOn_data() {
        return [
            { tag: "first row: the next one", from: 0, dismissed: "c2", next: "row:c1" },
            { tag: "last in its group: the next group's first row", from: 1,
              dismissed: "c1", next: "row:m1" },
            { tag: "last of all: the previous row", from: 3, dismissed: "m1", next: "row:c1" },
        ]
    }
    function test_deleteDismissesAndMovesOn(data) {
        twoGroups()
        const panel = makePanel()
        tryCompare(testCase, "focusedEntryName", "row:c2")
        // Rows c2, c1, header Mail, m1.
        for (let i = 0; i < data.from; ++i)
            keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Delete)
        compare(actions.calls, ["dismiss(" + data.dismissed + ")"])
        compare(focusedEntry(), data.next)
        // The store takes the row away; the focus stays where it went.
        fixture.remove(data.dismissed)
        compare(focusedEntry(), data.next)
    }

    // The action bar and the pin and dismiss buttons are reached with Tab and stay on screen
    // while the keyboard is on them; Tab then leaves the list.
    function test_tabThroughTheActionBarKeepsItShown() {
        twoGroups()
        const panel = makePanel()
        tryCompare(testCase, "focusedEntryName", "row:c2")
        const row = item(panel, "row:c2")
        const bar = item(row, "actionBar")
        const seen = []
        for (let i = 0; i < 3; ++i) {
            keyClick(Qt.Key_Tab)
            seen.push(focused().objectName)
            compare(focusedEntry(), "row:c2")
            wait(Theme.replyDuration + 50)
            compare(bar.opacity, 1)
            verify(row.hovered)
        }
        compare(seen, ["openButton", "pinButton", "dismissButton"])
        keyClick(Qt.Key_Space)
        compare(actions.calls, ["dismiss(c2)"])
        // Right from the row goes to its first control, Left back to the header.
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Down)
        const first = item(panel, "row:c1")
        verify(first.activeFocus)
        keyClick(Qt.Key_Right)
        compare(focused().objectName, "replyButton")
        verify(focused().visualFocus)
        // Tab from the last control leaves the list: the footer, not the next row.
        const trail = []
        for (let i = 0; i < 3; ++i) {
            keyClick(Qt.Key_Tab)
            trail.push(focused().objectName)
        }
        compare(focusedEntry(), "")
        verify(item(panel, "footer").contains(
                   focused().mapToItem(item(panel, "footer"), 1, 1)))
        // Shift+Tab comes back to the row last focused, whose controls went with the focus.
        keyClick(Qt.Key_Backtab)
        compare(focusedEntry(), "row:c1", trail + " then " + focused().objectName)
        verify(focused().objectName === "row:c1")
    }

    // Escape: the reply field (its draft kept), then the search text, then nothing: the
    // window's owner closes the panel on an Escape the views leave unaccepted.
    function test_escapeUnwindsOneLevelAtATime() {
        twoGroups()
        post("c3", "Chat", { age: 50 })
        const panel = makePanel()
        tryCompare(testCase, "focusedEntryName", "row:c3")
        fixture.store.searchText = "Text c"
        tryVerify(() => findChild(panel, "row:c1") !== null)
        const row = item(panel, "row:c1")
        row.forceActiveFocus()
        keyClick(Qt.Key_R, Qt.ControlModifier)
        tryVerify(() => row.replyField !== null && row.replyField.activeFocus)
        keyClick("h")
        keyClick("i")

        escapesLeft = 0
        keyClick(Qt.Key_Escape)
        compare(row.expanded, false)
        verify(row.activeFocus)
        compare(fixture.store.searchText, "Text c")
        keyClick(Qt.Key_Escape)
        compare(fixture.store.searchText, "")
        compare(escapesLeft, 0)
        // The filter popover closes before the panel does.
        mouseClick(item(panel, "filterButton"))
        tryVerify(() => findChild(panel, "appList") !== null)
        keyClick(Qt.Key_Escape)
        tryCompare(panel, "showFilterSettings", false)
        compare(escapesLeft, 0)
        // The focus goes back to the button that opened it.
        compare(focused(), item(panel, "filterButton"))
        // Nothing left to close: the Escape is the window's.
        row.forceActiveFocus()
        keyClick(Qt.Key_Escape)
        compare(escapesLeft, 1)
        // The draft comes back with the field.
        keyClick(Qt.Key_Return)
        tryVerify(() => row.replyField !== null && row.replyField.activeFocus)
        compare(row.replyField.text, "hi")
    }
    // Escapes no view accepted reach the window's root, the test case.
    property int escapesLeft: 0
    Keys.onEscapePressed: ++escapesLeft

    function test_typingAndCtrlFGoToTheSearch() {
        twoGroups()
        const panel = makePanel()
        tryCompare(testCase, "focusedEntryName", "row:c2")
        keyClick("t")
        keyClick("e")
        const field = item(panel, "searchField")
        verify(field.activeFocus)
        compare(fixture.store.searchText, "te")
        keyClick(Qt.Key_Escape)
        compare(fixture.store.searchText, "")
        keyClick(Qt.Key_Tab)
        verify(!field.activeFocus)
        keyClick(Qt.Key_F, Qt.ControlModifier)
        verify(field.activeFocus)
    }

    // The list scrolls to the focused row, and to a reply field opening below the fold.
    function test_listFollowsTheFocus() {
        for (let i = 0; i < 30; ++i)
            post("n" + i, "App" + (i % 3), { age: 1000 - i,
                                             actions: [{ id: "r", label: "Reply", reply: true }] })
        const panel = makePanel()
        const list = item(panel, "notificationList")
        tryVerify(() => focusedEntry().startsWith("row:"))
        tryVerify(() => list.contentHeight > 3 * list.height)
        const startY = list.contentY
        for (let i = 0; i < 12; ++i) {
            keyClick(Qt.Key_Down)
            const entry = focused()
            verify(inSight(list, entry), focusedEntry() + " at step " + i)
        }
        verify(list.contentY > startY)
        // The last row: the list's end, and the reply field there is in sight once open.
        keyClick(Qt.Key_End)
        const last = focused()
        verify(inSight(list, last))
        keyClick(Qt.Key_R, Qt.ControlModifier)
        tryVerify(() => last.replyField !== null && last.replyField.activeFocus)
        tryVerify(() => inSight(list, last.replyField), 3000, "reply field in sight")
        // Back to the top.
        keyClick(Qt.Key_Escape)
        keyClick(Qt.Key_Home)
        verify(inSight(list, focused()))
        compare(focusedEntry(), "header:" + panel.groups.keys[0])
    }
}
