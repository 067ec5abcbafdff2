#include "app/DisplayPlatform.h"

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
};

void TestDisplayPlatform::choose_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("qpaPlatform");
    QTest::addColumn<bool>("pluginInstalled");
    QTest::addColumn<bool>("socketExists");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("error");

    QTest::newRow("X11") << ":0" << "" << "" << false << false << "" << false;
    QTest::newRow("nothing: offscreen") << "" << "" << "" << true << false << "offscreen"
                                        << false;
    QTest::newRow("Wayland with XWayland: xcb")
        << ":0" << "wayland-0" << "" << true << true << "xcb" << false;
    QTest::newRow("Wayland with XWayland, no plugin: xcb")
        << ":0" << "wayland-0" << "" << false << true << "xcb" << false;
    QTest::newRow("Wayland only, plugin installed: native")
        << "" << "wayland-0" << "" << true << true << "wayland" << false;
    QTest::newRow("Wayland only, no plugin: error")
        << "" << "wayland-0" << "" << false << true << "" << true;
    QTest::newRow("Wayland only, no compositor: error")
        << "" << "wayland-0" << "" << true << false << "" << true;
    // The user's choice stands, unless it cannot load.
    QTest::newRow("user's xcb on Wayland")
        << ":0" << "wayland-0" << "xcb" << true << true << "" << false;
    QTest::newRow("user's wayland with XWayland")
        << ":0" << "wayland-0" << "wayland" << true << true << "" << false;
    QTest::newRow("user's wayland, no plugin")
        << ":0" << "wayland-0" << "wayland" << false << true << "" << true;
    QTest::newRow("user's wayland-egl, no plugin")
        << "" << "wayland-0" << "wayland-egl" << false << true << "" << true;
    QTest::newRow("user's offscreen with a display")
        << ":0" << "" << "offscreen" << false << false << "" << false;
}

void TestDisplayPlatform::choose()
{
    QFETCH(QString, display);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, qpaPlatform);
    QFETCH(bool, pluginInstalled);
    QFETCH(bool, socketExists);
    QFETCH(QString, platform);
    QFETCH(bool, error);

    const DisplayPlatform::Choice choice = DisplayPlatform::choose(
        {display, waylandDisplay, qpaPlatform}, [&] { return pluginInstalled; },
        [&] { return socketExists; });
    QCOMPARE(choice.platform, platform);
    QCOMPARE(choice.error.has_value(), error);
    // Each error says what to do about it.
    if (error && !pluginInstalled)
        QVERIFY(choice.error->contains("qt6-wayland"));
    if (error && pluginInstalled)
        QVERIFY(choice.error->contains(waylandDisplay));
}

void TestDisplayPlatform::describe()
{
    QCOMPARE(DisplayPlatform::describe("xcb", Environment{":0", "wayland-0", ""}),
             "xcb (XWayland)");
    QCOMPARE(DisplayPlatform::describe("xcb", Environment{":0", "", ""}), "xcb");
    QCOMPARE(DisplayPlatform::describe("wayland", Environment{"", "wayland-0", ""}), "wayland");
}

QTEST_APPLESS_MAIN(TestDisplayPlatform)
#include "tst_displayplatform.moc"
