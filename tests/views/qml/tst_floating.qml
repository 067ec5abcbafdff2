import QtQuick
import QtTest
import Pelorn.Views
import Pelorn.Views.Testing

// Where the floating window's content differs from the panel's.
TestCase {
    id: testCase

    name: "FloatingContent"
    when: windowShown
    // The test case is the window's root: its children must show to be clicked.
    visible: true
    width: 400
    height: 480

    Component {
        id: fixtureComponent
        StoreFixture {}
    }
    Component {
        id: actionsComponent
        FakeActions {}
    }
    Component {
        id: settingsComponent
        WindowSettings {}
    }
    Component {
        id: floatingComponent
        FloatingWindowContent {
            width: 400
            height: 480
        }
    }
    Component {
        id: panelComponent
        NotificationListView {
            width: 380
            height: 460
        }
    }
    Component {
        id: aboutComponent
        AboutView {
            width: 320
            height: 340
        }
    }
    QtObject {
        id: keeper
    }

    property StoreFixture fixture
    property FakeActions actions
    property WindowSettings settings

    function init() {
        failOnWarning(/.?/)
        fixture = fixtureComponent.createObject(keeper)
        actions = actionsComponent.createObject(keeper)
        settings = settingsComponent.createObject(keeper)
    }
    function makeFloating() {
        const view = createTemporaryObject(floatingComponent, testCase, {
            store: fixture.store, viewModel: testViewModel, actions: actions,
            windowSettings: settings })
        verify(view)
        return view
    }
    function item(parent, name) {
        const found = findChild(parent, name)
        verify(found, name)
        return found
    }

    // The keyboard as in the panel: the focus starts on the first row, the arrows walk the
    // list, typing goes to the search and Escape clears it.
    function test_keyboard() {
        fixture.setConnected(true)
        fixture.post({ id: "m1", appName: "Mail", appPackage: "com.mail", title: "M", age: 20 })
        fixture.post({ id: "c1", appName: "Chat", appPackage: "com.chat", title: "C", age: 10 })
        const view = makeFloating()
        const focusedName = () => testCase.Window.activeFocusItem
                                  ? testCase.Window.activeFocusItem.objectName : ""
        tryVerify(() => focusedName() === "row:c1")
        keyClick(Qt.Key_Down)
        compare(focusedName(), "groupHeader")
        keyClick(Qt.Key_Down)
        compare(focusedName(), "row:m1")
        keyClick("m")
        compare(focusedName(), "searchField")
        compare(fixture.store.searchText, "m")
        keyClick(Qt.Key_Escape)
        compare(fixture.store.searchText, "")
    }

    function test_disconnectKeepsTheList() {
        const view = makeFloating()
        fixture.setListening(false)
        fixture.setConnected(true)
        fixture.post({ id: "a", appName: "Mail", title: "One" })
        fixture.post({ id: "b", appName: "Mail", title: "Two" })
        compare(item(view, "connectionDot").color, SystemColors.green)
        verify(item(view, "searchBar").visible)
        verify(item(view, "findPhoneButton").visible)
        fixture.setConnected(false)
        // Orange, never red, even with the server down.
        compare(item(view, "connectionDot").color, SystemColors.orange)
        compare(item(view, "searchBar").visible, false)
        compare(item(view, "findPhoneButton").visible, false)
        verify(item(view, "notificationList").visible)
        compare(findChild(view, "pairingScreen"), null)
    }

    function test_screenshotsWithoutNotifications() {
        const view = makeFloating()
        const panel = createTemporaryObject(panelComponent, testCase, {
            store: fixture.store, viewModel: testViewModel, actions: actions })
        fixture.setConnected(true)
        fixture.addScreenshot("a.png")
        fixture.addScreenshot("b.png")
        // The floating window lists the screenshots; the panel says "No notifications".
        verify(item(view, "notificationList").visible)
        compare(item(view, "emptyState").visible, false)
        verify(item(panel, "emptyState").visible)
    }

    function test_batteryIsCompact() {
        const view = makeFloating()
        fixture.setConnected(true)
        fixture.setBattery(30, true)
        const battery = item(view, "battery")
        compare(item(battery, "batteryIcon").size, 9)
        compare(item(battery, "trailingBolt").visible, true)
        compare(item(battery, "leadingBolt").visible, false)
    }

    function test_stylePickerAndSlider() {
        const view = makeFloating()
        const background = item(view, "background")
        const glassAlpha = background.color.a
        mouseClick(item(view, "style:Dark"))
        compare(settings.style, Theme.styleDark)
        mouseClick(item(view, "style:Light"))
        compare(settings.style, Theme.styleLight)
        const light = background.color.toString()
        settings.opacity = 0.5
        // Light and dark ignore the opacity; glass follows it.
        compare(background.color.toString(), light)
        mouseClick(item(view, "style:Glass"))
        compare(settings.style, Theme.styleGlass)
        verify(background.color.a < glassAlpha)

        const slider = item(view, "opacitySlider")
        compare(slider.from, 0.3)
        slider.forceActiveFocus()
        for (let i = 0; i < 30; ++i)
            keyClick(Qt.Key_Left)
        compare(settings.opacity, 0.3)
        settings.opacity = 0.1
        compare(settings.opacity, 0.3)
        compare(item(view, "style:Light").Accessible.name, "Light")
    }

    function test_footer() {
        const view = makeFloating()
        mouseClick(item(view, "dockBackButton"))
        compare(actions.calls, ["dockBack()"])
        compare(item(view, "dockBackButton").Accessible.name, "Dock back to the tray")
        compare(item(view, "closeButton").Accessible.name, "Close window")
        compare(findChild(view, "detachButton"), null)
        compare(findChild(view, "quitButton"), null)
    }

    // Headers and cards of the list on one grid, in both windows: the screenshots title,
    // the pinned group's name and an app group's name start on one line, and screenshot
    // rows share the notification cards' left edge.
    function test_listGrid_data() {
        return [
            { tag: "panel", floating: false },
            { tag: "floating window", floating: true },
        ]
    }
    function test_listGrid(data) {
        const view = data.floating ? makeFloating()
                                   : createTemporaryObject(panelComponent, testCase, {
                                       store: fixture.store, viewModel: testViewModel,
                                       actions: actions })
        fixture.setConnected(true)
        fixture.post({ id: "p", appName: "Mail", appPackage: "com.mail", title: "Pinned" })
        fixture.post({ id: "c", appName: "Chat", appPackage: "com.chat", title: "Hi" })
        fixture.togglePin("p")
        fixture.addScreenshot("Screenshot_1.png", 30)
        const x = (name) => {
            tryVerify(() => findChild(view, name) !== null, 5000, name)
            return findChild(view, name).mapToItem(view, 0, 0).x
        }
        const group = (key) => {
            tryVerify(() => findChild(view, "group:" + key) !== null, 5000, key)
            return findChild(view, "group:" + key)
        }
        const nameX = (key) => findChild(group(key), "groupName").mapToItem(view, 0, 0).x
        const titleX = x("screenshotsTitle")
        compare(nameX("__pinned__"), titleX)
        compare(nameX("com.chat"), titleX)
        compare(x("screenshotRow"), x("row:c"))
        compare(x("row:p"), x("row:c"))
    }

    // The dark style darkens the views of its own window only: an About window open beside
    // it keeps the desktop's palette.
    function test_aboutKeepsItsPaletteBesideTheDarkStyle() {
        makeFloating()
        settings.style = Theme.styleDark
        verify(Theme.darkStyleShown)
        const about = createTemporaryObject(aboutComponent, testCase, {
            actions: actions, version: "1", build: "2" })
        const background = item(about, "aboutBackground")
        compare(background.color, about.palette.window)
        verify(!Qt.colorEqual(background.color, Theme.window))
        verify(!Qt.colorEqual(item(about, "versionLine").color, Theme.secondary))
    }

    function test_searchPlaceholder() {
        const view = makeFloating()
        fixture.setConnected(true)
        fixture.post({ id: "a", appName: "Mail" })
        fixture.post({ id: "b", appName: "Mail" })
        compare(item(view, "searchField").placeholderText, "Search notifications...")
    }
}
