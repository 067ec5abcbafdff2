import QtQuick
import QtTest
import Pelorn.Views
import Pelorn.Views.Testing

// The app filter list and the About view.
TestCase {
    id: testCase

    name: "FilterAndAbout"
    when: windowShown
    // The test case is the window's root: its children must show to be clicked.
    visible: true
    width: 400
    height: 400

    Component {
        id: fixtureComponent
        StoreFixture {}
    }
    Component {
        id: actionsComponent
        FakeActions {}
    }
    Component {
        id: appsComponent
        SeenAppsModel {}
    }
    Component {
        id: filterComponent
        FilterSettingsView {}
    }
    Component {
        id: aboutComponent
        AboutView {}
    }
    QtObject {
        id: keeper
    }

    function init() {
        failOnWarning(/.?/)
    }

    function test_filterListOrderAndSwitch() {
        const fixture = fixtureComponent.createObject(keeper)
        const apps = appsComponent.createObject(keeper, { store: fixture.store })
        const view = createTemporaryObject(filterComponent, testCase, { apps: apps })
        verify(findChild(view, "noApps").visible)
        for (const [id, name] of [["z", "zebra"], ["b", "Bank"], ["a", "alpha"]])
            fixture.post({ id: id, appName: name, appPackage: "com." + id })
        compare(findChild(view, "noApps").visible, false)
        const list = findChild(view, "appList")
        tryVerify(() => list.itemAtIndex(2) !== null)
        const names = []
        for (let i = 0; i < list.count; ++i)
            names.push(list.itemAtIndex(i).appName)
        compare(names, ["Bank", "alpha", "zebra"])

        const alpha = list.itemAtIndex(1)
        const toggle = findChild(alpha, "appSwitch")
        verify(toggle.checked)
        mouseClick(toggle)
        compare(fixture.store.blockedApps, ["com.a"])
        compare(toggle.checked, false)
        // Still listed with nothing left to show.
        fixture.remove("a")
        compare(list.count, 3)
        mouseClick(toggle)
        compare(fixture.store.blockedApps, [])
    }

    function test_about_data() {
        return [
            { tag: "given", version: "1.4", build: "27", line: "Version 1.4 (27)" },
            { tag: "empty", version: "", build: "", line: "Version  ()" },
        ]
    }
    function test_about(data) {
        const actions = actionsComponent.createObject(keeper)
        const view = createTemporaryObject(aboutComponent, testCase, {
            actions: actions, version: data.version, build: data.build })
        compare(findChild(view, "versionLine").text, data.line)
        mouseClick(findChild(view, "websiteLink"))
        mouseClick(findChild(view, "supportLink"))
        compare(actions.calls.length, 2)
        verify(actions.calls[0].startsWith("openUrl(https://"))
        verify(actions.calls[1].startsWith("openUrl(mailto:"))
        tryCompare(findChild(view, "appIcon"), "status", Image.Ready)
    }
}
