/*
 * Checks, as a table, the Qt platform that DisplayPlatform::choose picks from a display, a Wayland
 * display and a platform the user asked for. Each row of choose_data also gives fixed answers for
 * three probes, and choose hands them to the function as lambdas, then compares the chosen
 * platform and whether an error came back. An empty expected platform means the choice names none,
 * as for a plain X session or whenever the user's own choice stands. describe checks the label
 * shown for a choice, and probesTheXServer runs the real X probe.
 */
#include "app/DisplayPlatform.h"
#include "platform/X11Windows.h"

#include <QTest>

using DisplayPlatform::Environment;

// Which Qt platform Pelorn picks for a session, as a table.
class TestDisplayPlatform : public QObject
{
    Q_OBJECT

private slots:
    void choose_data();
    void choose();
    void describe();
    void probesTheXServer();
};

void TestDisplayPlatform::choose_data()
{
    // The three boolean probe columns are handed to choose in this order, as the plugin, socket
    // and X server probes.
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("qpaPlatform");
    QTest::addColumn<bool>("pluginInstalled");
    QTest::addColumn<bool>("socketExists");
    QTest::addColumn<bool>("x11Reachable");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("error");

    // Without a Wayland display the plugin and socket answers do not matter: nothing is chosen and
    // there is no error.
    QTest::newRow("X11") << ":0" << "" << "" << false << false << true << "" << false;
    // With neither display set the choice falls back to offscreen.
    QTest::newRow("nothing: offscreen") << "" << "" << "" << true << false << true << "offscreen"
                                        << false;
    QTest::newRow("Wayland with XWayland: xcb")
        << ":0" << "wayland-0" << "" << true << true << true << "xcb" << false;
    QTest::newRow("Wayland with XWayland, no plugin: xcb")
        << ":0" << "wayland-0" << "" << false << true << true << "xcb" << false;
    QTest::newRow("Wayland only, plugin installed: native")
        << "" << "wayland-0" << "" << true << true << true << "wayland" << false;
    // Wayland alone can only work natively, so a missing plugin or a missing socket ends in an
    // error rather than a fallback.
    QTest::newRow("Wayland only, no plugin: error")
        << "" << "wayland-0" << "" << false << true << true << "" << true;
    QTest::newRow("Wayland only, no compositor: error")
        << "" << "wayland-0" << "" << true << false << true << "" << true;
    // The user's choice stands, unless it cannot load.
    QTest::newRow("user's xcb on Wayland")
        << ":0" << "wayland-0" << "xcb" << true << true << true << "" << false;
    QTest::newRow("user's wayland with XWayland")
        << ":0" << "wayland-0" << "wayland" << true << true << true << "" << false;
    QTest::newRow("user's wayland, no plugin")
        << ":0" << "wayland-0" << "wayland" << false << true << true << "" << true;
    QTest::newRow("user's wayland-egl, no plugin")
        << "" << "wayland-0" << "wayland-egl" << false << true << true << "" << true;
    // A DISPLAY no X server answers on (a stale variable, XWayland switched off).
    QTest::newRow("Wayland, X display gone: native")
        << ":5" << "wayland-0" << "" << true << true << false << "wayland" << false;
    // With the X server gone, the Wayland plugin is the only way left, so its absence is an error.
    QTest::newRow("Wayland, X display gone, no plugin: error")
        << ":5" << "wayland-0" << "" << false << true << false << "" << true;
    QTest::newRow("X11 display gone: error")
        << ":5" << "" << "" << true << false << false << "" << true;
    // A requested offscreen is kept without the Wayland plugin, unlike a requested wayland in the
    // rows above.
    QTest::newRow("user's offscreen with a display")
        << ":0" << "" << "offscreen" << false << false << true << "" << false;
}

void TestDisplayPlatform::choose()
{
    QFETCH(QString, display);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, qpaPlatform);
    QFETCH(bool, pluginInstalled);
    QFETCH(bool, socketExists);
    QFETCH(bool, x11Reachable);
    QFETCH(QString, platform);
    QFETCH(bool, error);

    // The lambdas capture the fetched row values by reference and return them unchanged, so no
    // real probe runs here.
    const DisplayPlatform::Choice choice = DisplayPlatform::choose(
        {display, waylandDisplay, qpaPlatform}, [&] { return pluginInstalled; },
        [&] { return socketExists; }, [&] { return x11Reachable; });
    QCOMPARE(choice.platform, platform);
    QCOMPARE(choice.error.has_value(), error);
    // Each error says what to do about it.
    if (error && !pluginInstalled)
        QVERIFY(choice.error->contains("qt6-wayland"));
    if (error && pluginInstalled)
        QVERIFY(choice.error->contains(waylandDisplay.isEmpty() ? display : waylandDisplay));
}

void TestDisplayPlatform::describe()
{
    // Both displays set with xcb chosen is labelled as XWayland; xcb alone or wayland keeps the
    // bare name.
    QCOMPARE(DisplayPlatform::describe("xcb", Environment{":0", "wayland-0", ""}),
             "xcb (XWayland)");
    QCOMPARE(DisplayPlatform::describe("xcb", Environment{":0", "", ""}), "xcb");
    QCOMPARE(DisplayPlatform::describe("wayland", Environment{"", "wayland-0", ""}), "wayland");
}

// The probe itself: nothing listens on a display number no test server uses.
void TestDisplayPlatform::probesTheXServer()
{
    // An empty display name must also count as unreachable rather than falling back to some
    // default server.
    QVERIFY(!X11Windows::serverReachable(":4097"));
    QVERIFY(!X11Windows::serverReachable(""));
}

QTEST_APPLESS_MAIN(TestDisplayPlatform)
#include "tst_displayplatform.moc"
