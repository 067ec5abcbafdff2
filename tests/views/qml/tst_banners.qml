import QtQuick
import QtTest
import Pelorn.Views
import Pelorn.Views.Testing

// The call banners: which one shows, what it says, and what its buttons ask for.
TestCase {
    id: testCase

    name: "CallBanners"
    when: windowShown
    // The test case is the window's root: its children must show to be clicked.
    visible: true
    width: 380
    height: 300

    Component {
        id: fixtureComponent
        StoreFixture {}
    }
    Component {
        id: actionsComponent
        FakeActions {}
    }
    Component {
        id: bannerComponent
        CallBanner {
            width: 380
        }
    }
    Component {
        id: backdropComponent
        // An opaque ground under the banner, so that a grab shows the tint as drawn.
        Rectangle {
            width: 380
            height: 200
            color: "white"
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
    }
    function makeBanner() {
        const banner = createTemporaryObject(bannerComponent, testCase, {
            store: fixture.store, actions: actions })
        verify(banner)
        return banner
    }
    function shown(banner, name) {
        const found = findChild(banner, name)
        return found !== null && found.visible
    }
    function text(banner, name) {
        const found = findChild(banner, name)
        verify(found, name)
        return found.text
    }

    // Under the panel's rounded top the tint is one even layer from the top to the line at
    // the bottom: a second layer that squares the lower corners would show as a band.
    function test_roundedTintIsEven_data() {
        return [
            { tag: "ringing", state: "ringing" },
            { tag: "offhook", state: "offhook" },
            { tag: "missed", state: "missed" },
        ]
    }
    function test_roundedTintIsEven(data) {
        const backdrop = createTemporaryObject(backdropComponent, testCase)
        const banner = bannerComponent.createObject(backdrop, {
            store: fixture.store, actions: actions, topRadius: 12 })
        fixture.setCall(data.state, "123", "Ada")
        tryVerify(() => banner.height > 20)
        const image = grabImage(backdrop)
        // The tint at the top, in the padding above the content.
        const first = image.pixel(banner.width / 2, 1)
        // Down the right edge, past the rounded corner and right of the content, to the
        // line in the last pixel row.
        const x = banner.width - 3
        const bottom = banner.height - 2
        for (let y = 12; y <= bottom; ++y)
            verify(Qt.colorEqual(image.pixel(x, y), first),
                   "row " + y + ": " + image.pixel(x, y) + " against " + first)
        // Square lower corners, of the same tint.
        verify(Qt.colorEqual(image.pixel(1, bottom), first), "lower left corner")
        // Round upper corners.
        compare(Qt.colorEqual(image.pixel(0, 0), "white"), true)
        banner.destroy()
    }

    function test_whichBanner_data() {
        return [
            { tag: "ringing", state: "ringing", banner: "declineButton" },
            { tag: "offhook", state: "offhook", banner: "" },
            { tag: "missed", state: "missed", banner: "dismissMissedCall" },
            { tag: "Ringing", state: "Ringing", banner: null },
            { tag: "idle", state: "idle", banner: null },
            { tag: "other", state: "dialing", banner: null },
        ]
    }
    function test_whichBanner(data) {
        const banner = makeBanner()
        compare(banner.visible, false)
        fixture.setCall(data.state, "123", "Ada")
        compare(banner.visible, data.banner !== null)
        compare(banner.height > 0, data.banner !== null)
        if (data.banner)
            verify(shown(banner, data.banner))
    }

    function test_incomingTexts_data() {
        return [
            { tag: "name and number", number: "+1 555", name: "Ada",
              lines: ["callerName", "callerNumber"], nameText: "Ada" },
            { tag: "neither", number: undefined, name: undefined, lines: ["unknownCaller"] },
            { tag: "number only", number: "+1 555", name: undefined, lines: ["callerNumber"] },
            // Only absence counts here: an empty name takes its line and hides the fallback.
            { tag: "empty name", number: undefined, name: "", lines: ["callerName"],
              nameText: "" },
        ]
    }
    function test_incomingTexts(data) {
        const banner = makeBanner()
        fixture.setCall("ringing", data.number, data.name)
        compare(text(banner, "callLabel"), "Incoming Call")
        for (const line of ["callerName", "callerNumber", "unknownCaller"])
            compare(shown(banner, line), data.lines.indexOf(line) >= 0, line)
        if (shown(banner, "callerNumber")) {
            compare(findChild(banner, "callerNumber").font.family, "monospace")
            compare(findChild(banner, "callerNumber").font.pixelSize, 12)
        }
        if (data.nameText !== undefined)
            compare(text(banner, "callerName"), data.nameText)
        if (shown(banner, "unknownCaller"))
            compare(text(banner, "unknownCaller"), "Unknown Caller")
    }

    function test_incomingButtons() {
        const banner = makeBanner()
        fixture.setCall("ringing", "1", "A")
        mouseClick(findChild(banner, "declineButton"))
        mouseClick(findChild(banner, "acceptButton"))
        compare(actions.calls, ["rejectCall()", "acceptCall()"])
        // The banner stays until the phone reports otherwise.
        verify(banner.visible)
    }

    function test_missedTexts_data() {
        return [
            { tag: "name and number", number: "+1 555", name: "Ada", line: "Ada",
              mono: false, third: true },
            { tag: "empty name, number", number: "+1 555", name: "", line: "+1 555",
              mono: true, third: false },
            { tag: "empty both", number: "", name: "", line: "Unknown caller", mono: false,
              third: false },
            { tag: "absent both", number: undefined, name: undefined, line: "Unknown caller",
              mono: false, third: false },
            { tag: "name only", number: undefined, name: "Ada", line: "Ada", mono: false,
              third: false },
        ]
    }
    function test_missedTexts(data) {
        const banner = makeBanner()
        fixture.setCall("missed", data.number, data.name)
        const line = findChild(banner, "callerLine")
        compare(line.text, data.line)
        compare(line.font.family === "monospace", data.mono)
        compare(shown(banner, "numberLine"), data.third)
        const dismiss = findChild(banner, "dismissMissedCall")
        compare(dismiss.Accessible.name, "Dismiss missed call")
        mouseClick(dismiss)
        compare(actions.calls, ["dismissMissedCall()"])
    }
}
