import QtQuick
import QtTest
import Pelorn.Views
import Pelorn.Views.Testing

// The menu panel's content against a real store, with the shell's calls recorded.
TestCase {
    id: testCase

    name: "Panel"
    when: windowShown
    // The test case is the window's root: its children must show to be clicked.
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
    Component {
        id: approvalsComponent
        // Stands in for the shell's PeerApprovals and records the answers.
        QtObject {
            property var pendingPeers: []
            property var pairingRequests: []
            property var changedHardwarePeers: []
            property var recentApprovals: []
            property bool pairingScreenVisible: false
            property var answers: []
            function approve(address) { answers = answers.concat(["allow " + address]) }
            function deny(address) { answers = answers.concat(["deny " + address]) }
            function forget(address) { answers = answers.concat(["forget " + address]) }
            function acknowledgeApproval(address) { answers = answers.concat(["ok " + address]) }
        }
    }
    // Stores outlive the views made from them: they are only freed with the test engine.
    QtObject {
        id: keeper
    }

    property StoreFixture fixture
    property FakeActions actions

    function init() {
        failOnWarning(/.?/)
        fixture = fixtureComponent.createObject(keeper)
        actions = actionsComponent.createObject(keeper)
    }

    function makePanel(properties) {
        const panel = createTemporaryObject(panelComponent, testCase, Object.assign({
            store: fixture.store, viewModel: testViewModel, actions: actions }, properties))
        verify(panel)
        return panel
    }
    // List rows and groups appear with the list's next layout.
    function item(parent, name) {
        tryVerify(() => findChild(parent, name) !== null, 5000, name)
        return findChild(parent, name)
    }
    function post(id, app, extra) {
        fixture.post(Object.assign({ id: id, appName: app, appPackage: "com." + app,
                                     title: "Title " + id, text: "Text " + id }, extra || {}))
    }

    function test_battery_data() {
        return [
            { tag: "10", level: 10, charging: false, symbol: "battery.0", color: "red" },
            { tag: "11", level: 11, charging: false, symbol: "battery.25", color: "red" },
            { tag: "20", level: 20, charging: false, symbol: "battery.25", color: "red" },
            { tag: "21", level: 21, charging: false, symbol: "battery.25", color: "orange" },
            { tag: "50", level: 50, charging: false, symbol: "battery.50", color: "orange" },
            { tag: "51", level: 51, charging: false, symbol: "battery.75", color: "green" },
            { tag: "75", level: 75, charging: false, symbol: "battery.75", color: "green" },
            { tag: "76", level: 76, charging: false, symbol: "battery.100", color: "green" },
            { tag: "5 charging", level: 5, charging: true, symbol: "battery.0", color: "green" },
        ]
    }
    function test_battery(data) {
        const panel = makePanel()
        fixture.setConnected(true)
        fixture.setBattery(data.level, data.charging)
        const battery = item(panel, "battery")
        compare(item(battery, "batteryIcon").name, data.symbol)
        compare(item(battery, "batteryIcon").color, SystemColors[data.color])
        compare(item(battery, "batteryText").text, data.level + "%")
        compare(item(battery, "leadingBolt").visible, data.charging)
        compare(item(battery, "trailingBolt").visible, false)
    }

    function test_noBatteryNoGroup() {
        const panel = makePanel()
        fixture.setConnected(true)
        compare(findChild(panel, "batteryLoader").item, null)
        fixture.setBattery(50, false)
        verify(findChild(panel, "battery"))
        // A disconnected phone's battery is never shown.
        fixture.setConnected(false)
        tryCompare(findChild(panel, "batteryLoader"), "item", null)
    }

    function test_status_data() {
        return [
            { tag: "offline", listening: false, link: "", text: "Offline", color: "red" },
            { tag: "waiting", listening: true, link: "", text: "Waiting for phone",
              color: "orange" },
            { tag: "websocket", listening: true, link: "ws", text: "Connected",
              color: "green" },
            { tag: "bluetooth", listening: false, link: "ble",
              text: "Connected via Bluetooth", color: "green" },
        ]
    }
    function test_status(data) {
        const panel = makePanel()
        fixture.setListening(data.listening)
        if (data.link.length > 0)
            fixture.setConnected(true, data.link === "ble")
        compare(item(panel, "statusText").text, data.text)
        compare(item(panel, "statusDot").color, SystemColors[data.color])
        // The pairing screen shows exactly while no phone is connected.
        compare(item(panel, "pairingScreen").visible, data.link.length === 0)
        compare(item(panel, "list").visible, data.link.length > 0)
    }

    function test_pairingScreenShowsCodeAndAddress() {
        const panel = makePanel()
        const screen = item(panel, "pairingScreen")
        tryVerify(() => testViewModel.hasQrCode)
        tryCompare(item(screen, "qrImage"), "status", Image.Ready)
        compare(item(screen, "qrImage").smooth, false)
        compare(item(screen, "addressLine").text, "192.0.2.7:9876")
        compare(item(screen, "pairingProgress").visible, false)
    }

    function test_searchBarNeedsTwoNotifications() {
        const panel = makePanel()
        fixture.setConnected(true)
        const bar = item(panel, "searchBar")
        post("a1", "Mail")
        compare(bar.visible, false)
        post("a2", "Mail")
        compare(bar.visible, true)
        // Typing writes the store at once; the clear button empties it.
        const field = item(bar, "searchField")
        field.forceActiveFocus()
        keyClick("z")
        compare(fixture.store.searchText, "z")
        // Nothing matches: the bar stays, the list shows its empty state.
        compare(bar.visible, true)
        compare(item(panel, "emptyState").visible, true)
        const clear = item(bar, "clearSearch")
        verify(clear.visible)
        mouseClick(clear)
        compare(fixture.store.searchText, "")
        compare(clear.visible, false)
        compare(item(panel, "emptyState").visible, false)
        // The store's text shows in the field, too.
        fixture.store.searchText = "Text a1"
        compare(field.text, "Text a1")
        compare(panel.groups.group("com.Mail").count, 1)
    }

    function test_emptyState_data() {
        return [
            { tag: "empty store", posts: 0, block: false, search: "" },
            { tag: "all blocked", posts: 2, block: true, search: "" },
            { tag: "no match", posts: 2, block: false, search: "nothing like this" },
        ]
    }
    function test_emptyState(data) {
        const panel = makePanel()
        fixture.setConnected(true)
        fixture.addScreenshot("shot.png")
        for (let i = 0; i < data.posts; ++i)
            post("n" + i, "Mail")
        if (data.block)
            fixture.toggleBlocked("com.Mail")
        fixture.store.searchText = data.search
        verify(item(panel, "emptyState").visible)
        compare(item(panel, "emptyText").text, "No notifications")
        // Not even the screenshots section.
        compare(item(panel, "notificationList").visible, false)
    }

    function test_footer() {
        const panel = makePanel()
        const clearAll = item(panel, "clearAllButton")
        compare(clearAll.visible, false)
        compare(findChild(panel, "findPhoneButton").visible, false)
        fixture.setConnected(true)
        post("n1", "Mail")
        verify(clearAll.visible)
        mouseClick(clearAll)

        const find = item(panel, "findPhoneButton")
        verify(find.visible)
        compare(find.Accessible.name, "Find My Phone")
        mouseClick(find)
        fixture.store.isFindingPhone = true
        compare(find.Accessible.name, "Stop ringing")
        compare(find.symbol, "speaker.slash.fill")
        mouseClick(find)
        // Disconnecting hides the button even while the phone still rings.
        fixture.setConnected(false)
        compare(find.visible, false)

        mouseClick(item(panel, "referralButton"))
        mouseClick(item(panel, "detachButton"))
        mouseClick(item(panel, "quitButton"))
        compare(actions.calls, ["clearAll()", "findPhone()", "stopFindPhone()",
                                "showReferral()", "detach()", "quit()"])
        compare(item(panel, "referralButton").Accessible.name,
                "Share Pelorn — earn free months")
        compare(item(panel, "detachButton").Accessible.name, "Open in floating window")
        compare(item(panel, "quitButton").Accessible.name, "Quit Pelorn")
        compare(item(panel, "filterButton").Accessible.name, "Filter apps")
    }

    function test_tabReachesTheFooter() {
        const panel = makePanel()
        fixture.setConnected(true)
        post("n1", "Mail")
        post("n2", "Mail")
        item(panel, "searchField").forceActiveFocus()
        const seen = []
        for (let i = 0; i < 12; ++i) {
            keyClick(Qt.Key_Tab)
            const focused = panel.Window.activeFocusItem
            if (focused && focused.objectName.length > 0)
                seen.push(focused.objectName)
        }
        for (const name of ["clearAllButton", "referralButton", "findPhoneButton",
                            "filterButton", "detachButton", "quitButton"])
            verify(seen.indexOf(name) >= 0, name + " in " + seen)
    }

    function test_filterPopoverOpensAndEscapeCloses() {
        const panel = makePanel()
        fixture.setConnected(true)
        post("n1", "Mail")
        mouseClick(item(panel, "filterButton"))
        compare(panel.showFilterSettings, true)
        tryVerify(() => findChild(panel, "appList") !== null)
        keyClick(Qt.Key_Escape)
        tryCompare(panel, "showFilterSettings", false)
    }

    // The popover is tied to its button: its arrow points at the button's centre, its body
    // stays inside the window and clear of the footer.
    function test_filterPopoverPointsAtItsButton() {
        const panel = makePanel()
        fixture.setConnected(true)
        post("n1", "Mail")
        const button = item(panel, "filterButton")
        mouseClick(button)
        const arrow = item(panel, "popoverArrow")
        const surface = item(panel, "popoverSurface")
        tryVerify(() => surface.width > 0 && surface.height > 0)
        const buttonCentre = button.mapToItem(panel, button.width / 2, 0)
        const tip = arrow.mapToItem(panel, arrow.width / 2, arrow.height)
        verify(Math.abs(tip.x - buttonCentre.x) <= 1, tip.x + " vs " + buttonCentre.x)
        verify(tip.y <= buttonCentre.y)
        const body = surface.mapToItem(panel, 0, 0)
        verify(body.x >= 0 && body.x + surface.width <= panel.width)
        verify(body.y + surface.height < item(panel, "footer").mapToItem(panel, 0, 0).y)
    }

    // A right-to-left app name stays at the leading edge, beside the app's mark, not pushed
    // against the count.
    function test_rightToLeftGroupNameKeepsTheLeadingEdge() {
        const panel = makePanel()
        fixture.setConnected(true)
        fixture.post({ id: "r1", appName: "برنامه", appPackage: "com.rtl", title: "سلام" })
        const name = item(item(panel, "group:com.rtl"), "groupName")
        compare(name.effectiveHorizontalAlignment, Text.AlignLeft)
        verify(name.contentWidth < name.width / 2)
    }

    function test_groupsAndTheirButtons() {
        const panel = makePanel()
        fixture.setConnected(true)
        post("m1", "Mail", { age: 30 })
        post("c1", "Chat", { age: 20 })
        post("c2", "Chat", { age: 10 })
        const chat = item(panel, "group:com.Chat")
        compare(item(chat, "groupCount").text, "2")
        verify(item(chat, "accentBar").visible)
        compare(item(chat, "pinnedIcon").visible, false)
        const clear = item(chat, "clearAppButton")
        compare(clear.Accessible.name, "Clear all Chat notifications")
        mouseClick(clear)
        compare(actions.calls, ["clearApp(com.Chat)"])
    }

    function test_unpinAllUnpinsEachInOrder() {
        const panel = makePanel()
        fixture.setConnected(true)
        post("p1", "Mail", { age: 30 })
        post("p2", "Chat", { age: 20 })
        post("p3", "Mail", { age: 10 })
        for (const id of ["p1", "p2", "p3"])
            fixture.togglePin(id)
        const pinned = item(panel, "group:__pinned__")
        verify(item(pinned, "pinnedIcon").visible)
        compare(item(pinned, "accentBar").visible, false)
        mouseClick(item(pinned, "unpinAllButton"))
        // Newest first, as the group lists them.
        compare(actions.calls, ["togglePin(p3)", "togglePin(p2)", "togglePin(p1)"])
    }

    function test_groupOpenState() {
        const panel = makePanel()
        fixture.setConnected(true)
        post("m1", "Mail", { age: 300 })
        post("c1", "Chat", { age: 200 })
        const mail = item(panel, "group:com.Mail")
        verify(item(mail, "rows:com.Mail").visible)
        // Close Mail; another Chat notification keeps the keys and their order.
        mouseClick(item(mail, "groupName"))
        compare(item(mail, "rows:com.Mail").visible, false)
        post("c2", "Chat", { age: 100 })
        compare(item(mail, "rows:com.Mail").visible, false)
        // A pin changes the keys: every group opens.
        fixture.togglePin("c1")
        verify(item(mail, "rows:com.Mail").visible)
        // Close again; a new app opens every group.
        mouseClick(item(mail, "groupName"))
        compare(item(mail, "rows:com.Mail").visible, false)
        post("x1", "Xylo", { age: 0 })
        verify(item(mail, "rows:com.Mail").visible)
    }

    function test_rowsCallTheShellWithTheirId() {
        const panel = makePanel()
        fixture.setConnected(true)
        post("c1", "Chat", { actions: [{ id: "mark", label: "Mark read" },
                                       { id: "reply", label: "Reply", reply: true }],
                             url: "https://example.com/c1" })
        const row = item(panel, "row:c1")
        mouseClick(row, row.width / 2, 12)
        row.togglePinRequested()
        row.dismissRequested()
        row.replyText = " thanks "
        row.sendReply()
        compare(actions.calls, ["openUrl(https://example.com/c1)", "togglePin(c1)",
                                "dismiss(c1)", "executeAction(c1,reply,thanks)"])
    }

    function test_replyOutlivesChangesElsewhere() {
        const panel = makePanel({ replyNotificationId: "c1" })
        fixture.setConnected(true)
        post("m1", "Mail", { age: 100 })
        post("c1", "Chat", { age: 50, actions: [{ id: "r", label: "Reply", reply: true }] })
        const row = item(panel, "row:c1")
        tryVerify(() => row.replyField !== null)
        verify(row.expanded)
        row.replyField.forceActiveFocus()
        keyClick("h")
        keyClick("i")
        compare(row.replyText, "hi")
        // Another app posts: its group lands on top, and Mail gets a new one.
        post("x1", "Xylo", { age: 0 })
        post("m2", "Mail", { age: 0 })
        compare(item(panel, "row:c1"), row)
        verify(row.expanded)
        compare(row.replyText, "hi")
        compare(row.replyField.text, "hi")
        verify(row.replyField.activeFocus)
    }

    // Replying from a desktop notification to an app far down the list: the panel opens on
    // that row, its reply field focused.
    function test_replyFarDownIsBroughtIntoSight() {
        fixture.setConnected(true)
        for (let i = 0; i < 40; ++i)
            post("n" + i, "App" + (i % 4), { age: 100 + i })
        post("c1", "Chat", { age: 1000, actions: [{ id: "r", label: "Reply", reply: true }] })
        const panel = makePanel({ openGroupKey: "com.Chat", replyNotificationId: "c1" })
        const list = item(panel, "notificationList")
        const row = item(panel, "row:c1")
        tryVerify(() => row.replyField !== null && row.replyField.activeFocus, 5000)
        tryVerify(() => {
            const y = row.mapToItem(list, 0, 0).y
            return y >= 0 && y + row.height <= list.height
        }, 5000, "the row is in sight")
        keyClick("o")
        keyClick("k")
        compare(row.replyText, "ok")
    }

    // Rows far out of sight leave the scene; every row on screen, wherever the list is
    // scrolled to, shows its content.
    function test_rowsOnScreenShowTheirContent_data() {
        return [{ tag: "top", at: 0 }, { tag: "middle", at: 0.5 }, { tag: "end", at: 1 }]
    }
    function test_rowsOnScreenShowTheirContent(data) {
        const panel = makePanel()
        fixture.setConnected(true)
        for (let i = 0; i < 40; ++i)
            post("n" + i, "App" + (i % 4), { age: 1000 - i })
        const list = item(panel, "notificationList")
        tryVerify(() => list.contentHeight > 4 * list.height)
        const top = list.originY - list.topMargin
        list.contentY = top + data.at * (list.contentHeight + list.topMargin + list.bottomMargin
                                         - list.height)
        // A row's title is in the scene when its chain of visual parents reaches the row;
        // out of it, the row still holds the title.
        const showsTitle = row => {
            for (let at = findChild(row, "titleLabel"); at; at = at.parent) {
                if (at === row)
                    return true
            }
            return false
        }
        // Whether each row that has a place on screen shows its title, and how many rows
        // are out of the scene.
        const check = () => {
            let onScreen = 0
            let outOfScene = 0
            for (let i = 0; i < 40; ++i) {
                const group = findChild(list, "group:com.App" + (i % 4))
                const row = group ? findChild(group, "row:n" + i) : null
                const shown = row ? showsTitle(row) : false
                if (!shown)
                    ++outOfScene
                if (!row)
                    continue
                const y = row.mapToItem(list, 0, 0).y
                if (y + row.height > 0 && y < list.height) {
                    if (!shown)
                        return false
                    ++onScreen
                }
            }
            return onScreen > 0 && outOfScene > 0
        }
        tryVerify(check, 5000)
    }

    function test_sevenScreenshots() {
        const panel = makePanel()
        fixture.setConnected(true)
        post("n1", "Mail")
        for (let i = 0; i < 7; ++i)
            fixture.addScreenshot("shot" + i + ".png", 90)
        const section = item(panel, "screenshotsSection")
        compare(item(section, "screenshotCount").text, "7")
        let rows = 0
        for (let i = 0; i < section.children.length; ++i)
            rows += section.children[i].fileName !== undefined ? 1 : 0
        compare(rows, 5)
        const folder = item(section, "openScreenshotsFolder")
        // The section opens in sight, at the top of the list.
        const list = item(panel, "notificationList")
        tryVerify(() => folder.width > 0 && section.mapToItem(list, 0, 0).y >= 0)
        mouseClick(folder)
        compare(actions.calls.length, 1)
        verify(actions.calls[0].startsWith("openFolder("))
        verify(actions.calls[0].endsWith("/Pelorn)"))
        mouseClick(item(section, "clearScreenshots"))
        compare(fixture.store.recentScreenshots.length, 0)
        // The section goes at once; the files stay where they are.
        tryVerify(() => findChild(panel, "screenshotsSection") === null)
    }

    function test_badInputStaysInItsFrame() {
        const panel = makePanel()
        fixture.setConnected(true)
        const longText = "x".repeat(10000)
        for (let i = 0; i < 198; ++i)
            post("g" + i, "App" + i, { age: 1000 })
        post("b1", "L" + longText, { title: longText, text: "עברית " + longText + "\n\n\n",
                                 url: "not a url" })
        post("b2", "🎉", { title: "Z̵͉̈a̴̰͝l̷̢̛g̸͎̈o̶̩͝ 👩‍👩‍👧‍👦", text: "مرحبا بالعالم\nline" })
        wait(0)
        const list = item(panel, "notificationList")
        for (const id of ["b1", "b2"]) {
            const row = findChild(panel, "row:" + id)
            if (!row)
                continue
            verify(row.width <= list.width, id)
            for (const label of ["titleLabel", "bodyLabel", "appNameLabel"]) {
                const text = item(row, label)
                verify(text.x + text.width <= row.width, id + " " + label)
            }
        }
        verify(panel.groups.count > 100)
    }

    function test_peerRequestsAnsweredFromThePanel() {
        const approvals = approvalsComponent.createObject(keeper)
        const panel = makePanel({ peerApprovals: approvals })
        fixture.setConnected(true)
        const requests = item(panel, "peerRequests")
        verify(!requests.visible)

        approvals.pendingPeers = ["192.0.2.4", "2001:db8::9"]
        tryCompare(requests, "visible", true)
        const rows = findChild(requests, "peerRequestRows")
        compare(rows.count, 2)
        compare(findChild(rows.itemAt(0), "peerRequestText").text,
                "A device at 192.0.2.4 wants to connect")
        compare(findChild(rows.itemAt(1), "peerRequestText").text,
                "A device at 2001:db8::9 wants to connect")

        // The rows stack once the layout has run.
        tryVerify(() => rows.itemAt(1).y >= rows.itemAt(0).y + rows.itemAt(0).height)
        mouseClick(findChild(rows.itemAt(0), "allowPeer"))
        mouseClick(findChild(rows.itemAt(1), "denyPeer"))
        compare(approvals.answers, ["allow 192.0.2.4", "deny 2001:db8::9"])

        approvals.pendingPeers = []
        tryCompare(requests, "visible", false)
    }

    // The pairing screen makes a new device's request stand out and says what it likely is; a
    // device with new hardware behind an approved address is told apart. Neither is answered
    // but by a click.
    function test_pairingAndChangedHardwareRequests() {
        const approvals = approvalsComponent.createObject(keeper)
        const panel = makePanel({ peerApprovals: approvals })
        fixture.setConnected(false)
        approvals.pendingPeers = ["192.0.2.4", "192.0.2.5", "192.0.2.6"]
        approvals.pairingRequests = ["192.0.2.5"]
        approvals.changedHardwarePeers = ["192.0.2.6"]
        const rows = findChild(item(panel, "peerRequests"), "peerRequestRows")
        tryCompare(rows, "count", 3)
        const text = i => findChild(rows.itemAt(i), "peerRequestText")
        const advice = i => findChild(rows.itemAt(i), "peerRequestAdvice").text
        compare(advice(0), "Allow it only if it is your phone.")
        compare(advice(1), "If you just scanned the code with your phone, this is it.")
        verify(text(1).font.pixelSize > text(0).font.pixelSize)
        compare(text(2).text, "The device at 192.0.2.6 is not the one you allowed before")
        verify(findChild(rows.itemAt(1), "allowPeer").primary)
        compare(approvals.answers, [])
    }

    // What was approved shows until the user has seen it, with a way to take it back.
    function test_recentApprovalsCanBeTakenBack() {
        const approvals = approvalsComponent.createObject(keeper)
        const panel = makePanel({ peerApprovals: approvals })
        fixture.setConnected(true)
        const requests = item(panel, "peerRequests")
        approvals.recentApprovals = ["192.0.2.4"]
        tryCompare(requests, "visible", true)
        const rows = findChild(requests, "recentApprovalRows")
        compare(rows.count, 1)
        compare(findChild(rows.itemAt(0), "recentApprovalText").text,
                "Allowed the device at 192.0.2.4")
        tryVerify(() => findChild(rows.itemAt(0), "forgetPeer").width > 0)
        mouseClick(findChild(rows.itemAt(0), "forgetPeer"))
        mouseClick(findChild(rows.itemAt(0), "acknowledgeApproval"))
        compare(approvals.answers, ["forget 192.0.2.4", "ok 192.0.2.4"])
        approvals.recentApprovals = []
        tryCompare(requests, "visible", false)
    }

    // Only the code on screen pairs: the flag follows the pairing screen and ends with it.
    function test_pairingScreenTellsTheApprovals() {
        const approvals = approvalsComponent.createObject(keeper)
        const panel = makePanel({ peerApprovals: approvals })
        fixture.setConnected(false)
        tryCompare(approvals, "pairingScreenVisible", true)
        fixture.setConnected(true)
        tryCompare(approvals, "pairingScreenVisible", false)
        fixture.setConnected(false)
        tryCompare(approvals, "pairingScreenVisible", true)
        panel.destroy()
        tryCompare(approvals, "pairingScreenVisible", false)
    }
}
