import QtQuick
import QtTest
import Pelorn.Views
import Pelorn.Views.Testing

// Every top-level view loads in each of its main states without a QML warning.
TestCase {
    id: testCase

    name: "Smoke"
    when: windowShown
    // The test case is the window's root: its children must show to be clicked.
    visible: true
    width: 600
    height: 800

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
        NotificationListView {}
    }
    Component {
        id: floatingComponent
        FloatingWindowContent {}
    }
    Component {
        id: aboutComponent
        AboutView {}
    }
    Component {
        id: settingsComponent
        WindowSettings {}
    }

    // Stores outlive the views made from them: they are only freed with the test engine.
    QtObject {
        id: keeper
    }

    function init() {
        failOnWarning(/.?/)
    }

    function test_views() {
        const fixture = fixtureComponent.createObject(keeper)
        const actions = actionsComponent.createObject(keeper)
        const settings = settingsComponent.createObject(keeper)
        const panel = createTemporaryObject(panelComponent, testCase, {
            store: fixture.store, viewModel: testViewModel, actions: actions })
        verify(panel)
        fixture.setConnected(true)
        fixture.setBattery(40, false)
        fixture.post({ id: "n1", appName: "Mail", title: "Hello", text: "World", age: 120,
                       actions: [{ id: "r", label: "Reply", reply: true }],
                       url: "https://example.com" })
        fixture.post({ id: "n2", appName: "Chat", appPackage: "com.chat", title: "Hi" })
        fixture.addScreenshot("shot.png")
        fixture.setCall("ringing", "+1 555 0100", "Ada")
        wait(0)
        fixture.setCall("missed", "+1 555 0100", undefined)
        fixture.setCall("offhook")
        fixture.togglePin("n1")
        wait(0)
        const floating = createTemporaryObject(floatingComponent, testCase, {
            store: fixture.store, viewModel: testViewModel, actions: actions,
            windowSettings: settings })
        verify(floating)
        settings.style = 2
        fixture.setConnected(false)
        wait(0)
        const about = createTemporaryObject(aboutComponent, testCase, {
            actions: actions, version: "1.4", build: "27" })
        verify(about)
        wait(0)
    }
}
