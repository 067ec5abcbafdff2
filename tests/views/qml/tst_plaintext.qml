import QtQuick
import QtTest
import Pelorn.Views
import Pelorn.Views.Testing

// Every text from the phone shows as it came: markup in it is neither drawn nor followed.
TestCase {
    id: testCase

    name: "PlainText"
    when: windowShown
    visible: true
    width: 420
    height: 500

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
        id: appsComponent
        SeenAppsModel {}
    }
    Component {
        id: panelComponent
        NotificationListView {
            width: 380
            height: 1200
        }
    }
    Component {
        id: floatingComponent
        FloatingWindowContent {
            width: 400
            height: 1200
        }
    }
    Component {
        id: filterComponent
        FilterSettingsView {
            width: 380
            height: 400
        }
    }
    Component {
        id: bannerComponent
        CallBanner {
            width: 380
        }
    }
    // What a rich-text view would do with the same text: it fetches the image.
    Component {
        id: richComponent
        Text {
            textFormat: Text.RichText
        }
    }
    QtObject {
        id: keeper
    }

    property StoreFixture fixture
    property FakeActions actions
    property WindowSettings settings

    // An image from the network and bold text, distinct for each field.
    function hostile(field) {
        return '<img src="http://127.0.0.1:9/' + field + '.png"><b>' + field + '</b>'
    }
    // The fields each view shows.
    readonly property var notificationFields: ["appName", "title", "text", "label"]
    readonly property var callFields: ["contactName", "phoneNumber"]

    function init() {
        failOnWarning(/.?/)
        testNetwork.clear()
        fixture = fixtureComponent.createObject(keeper)
        actions = actionsComponent.createObject(keeper)
        settings = settingsComponent.createObject(keeper)
        fixture.setConnected(true)
        fixture.setBattery(50, true)
        fixture.post({ id: hostile("id"), appName: hostile("appName"),
                       appPackage: hostile("appPackage"), title: hostile("title"),
                       text: hostile("text"), url: "https://example.com/",
                       actions: [{ id: hostile("actionId"), label: hostile("label"),
                                   reply: true }] })
        fixture.addScreenshot(hostile("fileName"))
    }

    // Every item below `root` that draws a text of its own.
    function textItems(root) {
        const found = []
        const visit = item => {
            if (typeof item.text === "string" && item.textFormat !== undefined)
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                visit(item.children[i])
        }
        visit(root)
        return found
    }
    function describe(item) {
        return (item.objectName || String(item)) + ": " + item.text
    }
    // Each field shows somewhere verbatim, and nothing with markup is drawn as rich text.
    function verifyPlain(root, fields) {
        const items = textItems(root)
        for (const item of items) {
            if (item.text.indexOf("<b>") >= 0)
                compare(item.textFormat, Text.PlainText, describe(item))
        }
        for (const field of fields) {
            verify(items.some(item => item.text === hostile(field) && item.visible),
                   field + " is not shown as it came")
        }
    }
    // Images are fetched on a loader thread: a rich text made after the views shows when
    // their fetches, had there been any, were done.
    // (Each probe has an address of its own: a fetched image is kept and not fetched again.)
    property int probes: 0
    function verifyNothingFetched() {
        const probe = "probe" + (++probes)
        const rich = createTemporaryObject(richComponent, testCase, { text: hostile(probe) })
        verify(rich)
        tryVerify(() => testNetwork.requestedUrls().length > 0, 5000)
        compare(testNetwork.requestedUrls(), ["http://127.0.0.1:9/" + probe + ".png"])
    }
    function rowOf(view) {
        tryVerify(() => findChild(view, "row:" + hostile("id")) !== null, 5000)
        const row = findChild(view, "row:" + hostile("id"))
        row.expanded = true
        tryVerify(() => findChild(row, "replyButton") !== null, 5000)
        // The action bar fades in.
        tryVerify(() => findChild(row, "actionBar").opacity === 1, 5000)
        return row
    }

    function test_views_data() {
        return [
            { tag: "panel, ringing", view: panelComponent, call: "ringing" },
            { tag: "panel, missed", view: panelComponent, call: "missed" },
            { tag: "floating window, ringing", view: floatingComponent, call: "ringing" },
            { tag: "floating window, missed", view: floatingComponent, call: "missed" },
        ]
    }
    function test_views(data) {
        fixture.setCall(data.call, hostile("phoneNumber"), hostile("contactName"))
        const properties = { store: fixture.store, viewModel: testViewModel, actions: actions }
        if (data.view === floatingComponent)
            properties.windowSettings = settings
        const view = createTemporaryObject(data.view, testCase, properties)
        verify(view)
        rowOf(view)
        tryVerify(() => findChild(view, "fileNameLabel") !== null, 5000)
        waitForRendering(view)
        verifyPlain(view, notificationFields.concat(callFields, ["fileName"]))
        verifyNothingFetched()
    }

    function test_callBanners_data() {
        return [
            { tag: "ringing, name and number", call: "ringing", number: true, name: true },
            { tag: "ringing, number only", call: "ringing", number: true, name: false },
            { tag: "missed, name and number", call: "missed", number: true, name: true },
            { tag: "missed, number only", call: "missed", number: true, name: false },
        ]
    }
    function test_callBanners(data) {
        fixture.setCall(data.call, data.number ? hostile("phoneNumber") : undefined,
                        data.name ? hostile("contactName") : undefined)
        const banner = createTemporaryObject(bannerComponent, testCase, {
            store: fixture.store, actions: actions })
        verify(banner)
        waitForRendering(banner)
        verifyPlain(banner, (data.number ? ["phoneNumber"] : [])
                            .concat(data.name ? ["contactName"] : []))
        verifyNothingFetched()
    }

    function test_appFilter() {
        const apps = appsComponent.createObject(keeper, { store: fixture.store })
        const view = createTemporaryObject(filterComponent, testCase, { apps: apps })
        verify(view)
        const list = findChild(view, "appList")
        tryVerify(() => list.itemAtIndex(0) !== null, 5000)
        waitForRendering(view)
        verifyPlain(view, ["appName"])
        verifyNothingFetched()
    }
}
