#include "ControlClient.h"
#include "PelornProcess.h"
#include "PhoneSimulator.h"
#include "TestBus.h"

#include "fakes/XServer.h"

#include "app/AppDelegate.h"
#include "app/DisplayPlatform.h"
#include "app/ReferralSharing.h"
#include "platform/SettingsPreferences.h"

#include <QDir>
#include <QTest>

namespace {
const QString running = QStringLiteral("Pelorn 1.0.0 running; press Ctrl-C to quit");
const QString terminating =
    QStringLiteral("Pelorn terminating — sending graceful close frames before exit");

} // namespace

// The program as a whole: started without a display, on a session bus of the test's own.
class TestProcess : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void runsHeadlessWelcomesOnceAndEndsCleanlyOnSigterm();
    void secondStartHandsItsLinkToTheRunningOne();
    void withoutSessionBusItStillRuns();
    void sigtermClosesThePhoneLinkProperly();
    void withoutTrayHostTheWindowIsTheWayIn();
    void sigtermWhileTheWelcomeWaitsEndsPelorn();
    void commandLineHelpVersionAndQuit();
    void waylandWithoutXWaylandEndsWithAnErrorNotAnAbort();

private:
    std::unique_ptr<TestBus> m_bus;
};

void TestProcess::init()
{
    m_bus = std::make_unique<TestBus>();
    QVERIFY(m_bus->isRunning());
}

void TestProcess::cleanup()
{
    m_bus.reset();
}

void TestProcess::runsHeadlessWelcomesOnceAndEndsCleanlyOnSigterm()
{
    const Alert welcome = AppDelegate::welcomeAlert();
    {
        PelornProcess first(m_bus->address());
        QVERIFY(first.start());
        QVERIFY(first.waitForLine(running));
        const QStringList lines = first.lines();
        QVERIFY(lines.first().startsWith("Pelorn runs headless"));
        QVERIFY(lines.contains(welcome.messageText));
        QCOMPARE(first.terminate(), 0);
        QVERIFY(first.lines().contains(terminating));
    }
    PelornProcess second(m_bus->address());
    QVERIFY(second.start());
    QVERIFY(second.waitForLine(running));
    QVERIFY(!second.lines().contains(welcome.messageText));
    QCOMPARE(second.terminate(), 0);
}

void TestProcess::secondStartHandsItsLinkToTheRunningOne()
{
    PelornProcess first(m_bus->address());
    QVERIFY(first.start());
    QVERIFY(first.waitForLine(running));

    PelornProcess second(m_bus->address());
    QVERIFY(second.start({"pelorn://refer/CODE42"}));
    QCOMPARE(second.waitForExit(), 0);
    QVERIFY(second.lines().contains("Pelorn is already running; the link was handed to it"));
    QVERIFY(!second.lines().contains(running));

    QVERIFY(first.waitForLine("Referral code received: CODE42"));
    QCOMPARE(first.terminate(), 0);
    // Kept in the preferences, where the next start finds it.
    QCOMPARE(SettingsPreferences().text(ReferralSharing::codeKey), "CODE42");
}

void TestProcess::withoutSessionBusItStillRuns()
{
    PelornProcess lonely("unix:path=" + QDir::homePath() + "/no-bus-here");
    QVERIFY(lonely.start({"pelorn://refer/ALONE"}));
    QVERIFY(lonely.waitForLine(running));
    // The notification check is answered after the "running" line; wait for it rather than
    // read the log once.
    QVERIFY(lonely.waitForLineStartingWith("Notification permission error: "));
    const QStringList lines = lonely.lines();
    QVERIFY(std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) {
        return line.startsWith("No session bus");
    }));
    // The link on its own command line still counts.
    QVERIFY(lines.contains("Referral code received: ALONE"));
    QCOMPARE(lonely.terminate(), 0);
}

void TestProcess::sigtermClosesThePhoneLinkProperly()
{
    PelornProcess pelorn(m_bus->address());
    QVERIFY(pelorn.start());
    // The first start makes the TLS identity with openssl.
    QVERIFY(pelorn.waitForLineStartingWith("WebSocket server listening on port 9876", 60'000));
    PhoneSimulator phone(9876, PhoneSimulator::Security::tls);
    QVERIFY(phone.connect());

    QCOMPARE(pelorn.terminate(), 0);

    // A close frame (code 1000), not a dropped connection (1006), reached the phone before
    // the process ended.
    QVERIFY(phone.waitForExit());
    QVERIFY2(phone.errorOutput().contains("the desktop closed the connection (code 1000)"),
             qPrintable(phone.errorOutput()));
    QCOMPARE(phone.exitCode(), 0);
}

namespace {

// Whether one of Pelorn's windows titled `title` is on the X server's screen.
bool windowShown(const QString &display, const QString &title)
{
    QProcess tree;
    tree.start("xwininfo", {"-display", display, "-root", "-tree"});
    if (!tree.waitForFinished(10'000))
        return false;
    const QString marker = "\"" + title + "\": (\"pelorn\" \"Pelorn\")";
    for (const QString &line : QString::fromUtf8(tree.readAllStandardOutput()).split('\n')) {
        if (!line.contains(marker))
            continue;
        QProcess info;
        info.start("xwininfo", {"-display", display, "-id", line.trimmed().section(' ', 0, 0)});
        if (info.waitForFinished(10'000)
            && info.readAllStandardOutput().contains("Map State: IsViewable")) {
            return true;
        }
    }
    return false;
}

} // namespace

void TestProcess::withoutTrayHostTheWindowIsTheWayIn()
{
    // A display whose desktop has no tray: no StatusNotifierWatcher on the bus, no XEmbed
    // tray on the screen.
    const XServer xServer;
    const QString display = xServer.display();
    QVERIFY(!display.isEmpty());

    // Not the first launch: no welcome window to wait for a click.
    SettingsPreferences().setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    PelornProcess pelorn(m_bus->address(), display);
    QVERIFY(pelorn.start());
    QVERIFY(pelorn.waitForLine(running));
    const QString noTray = QStringLiteral("No tray on this desktop");
    const auto noTrayLines = [&] {
        const QStringList lines = pelorn.lines();
        return std::count_if(lines.cbegin(), lines.cend(),
                             [&](const QString &line) { return line.startsWith(noTray); });
    };
    QCOMPARE(noTrayLines(), 1);
    QVERIFY(pelorn.lines().contains("Display platform: xcb"));
    // The launch opened the window: the way in without a tray.
    QTRY_VERIFY_WITH_TIMEOUT(windowShown(display, "Pelorn"), 20'000);

    const QDBusConnection bus = m_bus->connect(QStringLiteral("no-tray-client"));
    QCOMPARE(ControlClient::property(bus, "Transport").toString(), "none");
    QCOMPARE(ControlClient::call(bus, "ClearAll").type(), QDBusMessage::ReplyMessage);
    QCOMPARE(ControlClient::call(bus, "FindPhone").errorName(),
             "app.pelorn.Pelorn.Error.NoPhoneConnected");
    TestBus::disconnect(QStringLiteral("no-tray-client"));

    // Started again (the menu entry, a terminal): the running one is asked to show itself.
    PelornProcess second(m_bus->address(), display);
    QVERIFY(second.start());
    QCOMPARE(second.waitForExit(), 0);
    QVERIFY(second.lines().contains("Pelorn is already running; it was asked to show itself"));
    QVERIFY(windowShown(display, "Pelorn"));
    QCOMPARE(noTrayLines(), 1);

    // pelorn --quit ends it through its termination sequence.
    PelornProcess quit(m_bus->address());
    QVERIFY(quit.start({"--quit"}));
    QCOMPARE(quit.waitForExit(), 0);
    QVERIFY(quit.lines().contains("Pelorn was asked to quit"));
    QCOMPARE(pelorn.waitForExit(), 0);
    QVERIFY(pelorn.lines().contains(terminating));
}

void TestProcess::commandLineHelpVersionAndQuit()
{
    PelornProcess version(m_bus->address());
    QVERIFY(version.start({"--version"}));
    QCOMPARE(version.waitForExit(), 0);
    QCOMPARE(version.lines(), QStringList{"Pelorn 1.0.0"});

    PelornProcess help(m_bus->address());
    QVERIFY(help.start({"--help"}));
    QCOMPARE(help.waitForExit(), 0);
    const QString text = help.lines().join('\n');
    QVERIFY2(text.contains("--show") && text.contains("--quit") && text.contains("url"),
             qPrintable(text));

    // Nothing to quit: said so, and nothing starts.
    PelornProcess quit(m_bus->address());
    QVERIFY(quit.start({"--quit"}));
    QCOMPARE(quit.waitForExit(), 0);
    QCOMPARE(quit.lines(), QStringList{"Pelorn is not running"});

    PelornProcess unknown(m_bus->address());
    QVERIFY(unknown.start({"--frobnicate"}));
    QCOMPARE(unknown.waitForExit(), 1);
}

void TestProcess::waylandWithoutXWaylandEndsWithAnErrorNotAnAbort()
{
    // A Wayland session without XWayland, whose compositor is not there.
    PelornProcess pelorn(m_bus->address());
    pelorn.setVariable("WAYLAND_DISPLAY", "wayland-test-none");
    QVERIFY(pelorn.start());
    // Not Qt's abort (134): a plain error exit that says what is wrong. Without qt6-wayland,
    // what to install.
    QCOMPARE(pelorn.waitForExit(), 1);
    const QStringList lines = pelorn.lines();
    const QString expected = DisplayPlatform::waylandPluginInstalled()
                                 ? "cannot reach the Wayland compositor"
                                 : "Install the package qt6-wayland";
    QVERIFY2(!lines.isEmpty() && lines.first().contains(expected),
             qPrintable(lines.join('\n')));
}

// The first launch's welcome shows without waiting; the session ending (SIGTERM at logout)
// while it is on screen ends Pelorn cleanly.
void TestProcess::sigtermWhileTheWelcomeWaitsEndsPelorn()
{
    const XServer xServer;
    const QString display = xServer.display();
    QVERIFY(!display.isEmpty());

    SettingsPreferences().setBoolean(AppDelegate::hasLaunchedBeforeKey, false);
    PelornProcess pelorn(m_bus->address(), display);
    QVERIFY(pelorn.start());
    // Noted just before the welcome shows.
    QTRY_VERIFY_WITH_TIMEOUT(
        SettingsPreferences().boolean(AppDelegate::hasLaunchedBeforeKey).value_or(false),
        20'000);
    // The welcome does not hold up the links: they run while it shows.
    QTRY_VERIFY_WITH_TIMEOUT(!pelorn.lines().filter("9876").isEmpty(), 30'000);
    QCOMPARE(pelorn.terminate(), 0);
    QVERIFY(pelorn.lines().contains(terminating));
}

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
