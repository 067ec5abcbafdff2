// The tray icon as a tray host sees it: on an X server of its own (Xvfb) and a private
// session bus with a fake StatusNotifierWatcher and host (fake_tray_host.py). The test
// process first starts those, then runs itself again inside them.

#include "FakeSystemNotifier.h"
#include "fakes/FakeAlertPresenter.h"
#include "fakes/FakeSwayIpc.h"
#include "fakes/MemoryPreferences.h"
#include "fakes/PrivateBus.h"
#include "fakes/XServer.h"

#include "app/AppDelegate.h"
#include "app/ControlService.h"
#include "app/ShellWindows.h"
#include "app/StatusIconPainter.h"
#include "app/TrayIcon.h"
#include "app/WindowPlacement.h"
#include "platform/DesktopStatusItem.h"
#include "platform/XdgAutostart.h"
#include "store/NotificationStore.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QScreen>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace std::chrono_literals;
using StatusIconPainter::Badge;

namespace {

constexpr char stageVariable[] = "PELORN_TRAY_STAGE";

// Asks the fake host without blocking the event loop, which serves the tray icon the host
// asks in turn.
QVariant askHost(const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        "org.pelorn.TestTrayHost", "/TestTrayHost", "org.pelorn.TestTrayHost", method);
    call.setArguments(arguments);
    QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call, 20'000);
    QDeadlineTimer deadline(25'000);
    while (!pending.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QDBusMessage reply = pending.reply();
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qWarning() << method << reply.errorMessage();
        return {};
    }
    return reply.arguments().value(0);
}

struct Pixmap
{
    QImage image;
};

// The item's IconPixmap, one image per size (ARGB32 in network byte order on the bus).
QMap<int, QImage> iconPixmaps(const QString &item)
{
    QMap<int, QImage> images;
    const QJsonArray list =
        QJsonDocument::fromJson(askHost("IconPixmaps", {item}).toString().toUtf8()).array();
    for (const QJsonValue &value : list) {
        const QJsonObject o = value.toObject();
        const int w = o["width"].toInt();
        const int h = o["height"].toInt();
        const QByteArray argb = QByteArray::fromBase64(o["argb"].toString().toLatin1());
        if (argb.size() != w * h * 4)
            continue;
        QImage image(w, h, QImage::Format_ARGB32);
        for (int i = 0; i < w * h; ++i) {
            const auto *p = reinterpret_cast<const uchar *>(argb.constData()) + 4 * i;
            image.setPixel(i % w, i / w, qRgba(p[1], p[2], p[3], p[0]));
        }
        images.insert(w, image);
    }
    return images;
}

QColor badgePixel(const QImage &image)
{
    return image.pixelColor(StatusIconPainter::badgeRect(image.width()).center().toPoint());
}

bool sameColour(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8
           && qAbs(a.blue() - b.blue()) < 8 && a.alpha() > 240;
}

bool hasBadge(const QImage &image)
{
    for (const Badge b : {Badge::red, Badge::green, Badge::orange}) {
        if (sameColour(badgePixel(image), StatusIconPainter::badgeColor(b)))
            return true;
    }
    return false;
}

// Starts Xvfb, a private session bus and the fake host, and runs this test inside them.
int runInsideTrayEnvironment(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    PrivateBus bus(PrivateBus::Kind::session);
    if (!bus.start()) {
        std::fprintf(stderr, "No private bus: %s\n", qPrintable(bus.error()));
        return 1;
    }
    const XServer xServer;
    const QString display = xServer.display();
    if (display.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(xServer.error()));
        return 1;
    }
    QProcess host;
    // Whatever happens, the host ends with this stage.
    const auto stop = qScopeGuard([&] {
        host.terminate();
        if (!host.waitForFinished(5000))
            host.kill();
        host.waitForFinished();
    });

    QProcessEnvironment env = xServer.environment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
    env.remove("XDG_CURRENT_DESKTOP");

    PrivateBus::endWithParent(host);
    host.setProcessEnvironment(env);
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.start("/usr/bin/python3",
               {qEnvironmentVariable("PELORN_SOURCE_DIR") + "/tests/app/fake_tray_host.py"});
    host.waitForStarted(20'000);
    QDeadlineTimer deadline(30'000);
    while (!host.canReadLine() && !deadline.hasExpired() && host.state() == QProcess::Running)
        host.waitForReadyRead(500);
    if (host.readLine().trimmed() != "ready") {
        std::fprintf(stderr, "The fake tray host did not start\n");
        return 1;
    }

    return XServer::runInside(env, stageVariable, app.arguments().mid(1));
}

} // namespace

class TestTrayHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void itemIsRegisteredWithEverySize();
    void iconStates_data();
    void iconStates();
    void ringingFramesChangeOverTime();
    void menuLayout();
    void activateTogglesThePanel();
    void activateFarFromThePointerOpensThePanelByTheClick();
    void contextMenuShowsTheMenuForHostsThatDrawNone();
    void hostOpeningTheMenuClosesThePanel();
    void swayIsAskedToPutThePanelByTheIcon();
    void swayBarsCountWhereTheHostGivesNoScreenPosition();
    void menuEntryClickedInTheHostsMenu();
    void trayGoingAndComingBack();
    void windowsAskForNoStaysOnTopState();

private:
    QString item() const { return m_item; }

    QTemporaryDir m_config;
    MemoryPreferences m_preferences;
    FakeSwayIpc m_sway;
    std::unique_ptr<AppDelegate> m_app;
    QString m_item;
};

void TestTrayHost::initTestCase()
{
    m_preferences.setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    AppServices services;
    services.alerts = std::make_unique<FakeAlertPresenter>();
    services.notifier = std::make_unique<FakeSystemNotifier>();
    services.launchAtLogin =
        std::make_unique<XdgAutostart>(m_config.path() + "/autostart", "/usr/bin/pelorn");
    // No XEmbed tray on this X server: without the watcher there is no tray at all.
    services.makeStatusItem = [] {
        return std::make_unique<DesktopStatusItem>(QDBusConnection::sessionBus(),
                                                   [] { return false; });
    };
    // sway's workspace covers the screen (no bar) unless a test says otherwise.
    m_sway.workspaces = R"([{"focused":true,"rect":{"x":0,"y":0,"width":1280,"height":800}}])";
    services.windowMover = std::make_unique<SwayWindowMover>(m_sway.path());
    m_app = std::make_unique<AppDelegate>(m_preferences, std::move(services));
    m_app->setRingAnimationInterval(100ms);
    QCOMPARE(m_app->registerURLHandler(QDBusConnection::sessionBus()),
             AppDelegate::Registration::registered);
    m_app->applicationDidFinishLaunching();
    QVERIFY(m_app->hasTray());
    // With a tray the launch opens nothing.
    QVERIFY(!m_app->floatingWindow());

    QTRY_VERIFY_WITH_TIMEOUT(!askHost("Items").toStringList().isEmpty(), 20'000);
    const QStringList items = askHost("Items").toStringList();
    QCOMPARE(items.size(), 1);
    m_item = items.first();
}

void TestTrayHost::init()
{
    m_app->store()->clearAll();
    m_app->store()->markAllRead();
    m_app->store()->updateCallState("idle", std::nullopt, std::nullopt);
    QTRY_VERIFY(!hasBadge(iconPixmaps(item()).value(22)));
}

void TestTrayHost::cleanup()
{
    TrayIcon::setUsableAreaHint(std::nullopt);
    m_app->closePanel();
    if (m_app->floatingWindow())
        m_app->floatingWindow()->close();
    m_app->statusBarMenu()->hide();
    QFile::remove(m_config.path() + "/autostart/pelorn.desktop");
}

void TestTrayHost::itemIsRegisteredWithEverySize()
{
    const QMap<int, QImage> pixmaps = iconPixmaps(item());
    for (const int size : StatusIconPainter::iconSizes) {
        QVERIFY2(pixmaps.contains(size), qPrintable(QString::number(size)));
        QCOMPARE(pixmaps.value(size).height(), size);
    }
    const QString id = QJsonDocument::fromJson(
                           ("[" + askHost("ItemProperty", {item(), "Id"}).toString() + "]")
                               .toUtf8())
                           .array()
                           .first()
                           .toString();
    QVERIFY(!id.isEmpty());
    const QString toolTip = askHost("ItemProperty", {item(), "ToolTip"}).toString();
    QVERIFY2(toolTip.contains("Pelorn") && toolTip.contains("no phone"), qPrintable(toolTip));
}

void TestTrayHost::iconStates_data()
{
    QTest::addColumn<QString>("callState");
    QTest::addColumn<int>("unread");
    QTest::addColumn<int>("badge");
    QTest::addColumn<bool>("animating");
    QTest::newRow("idle") << "idle" << 0 << int(Badge::none) << false;
    QTest::newRow("unread") << "idle" << 1 << int(Badge::red) << false;
    QTest::newRow("ringing") << "ringing" << 0 << int(Badge::green) << true;
    QTest::newRow("offhook") << "offhook" << 0 << int(Badge::green) << false;
    QTest::newRow("missed") << "missed" << 0 << int(Badge::orange) << false;
}

void TestTrayHost::iconStates()
{
    QFETCH(QString, callState);
    QFETCH(int, unread);
    QFETCH(int, badge);
    QFETCH(bool, animating);

    for (int i = 0; i < unread; ++i) {
        PhoneNotification n;
        n.id = QString("n%1").arg(i);
        n.appName = "Chat";
        n.appPackage = "com.chat";
        n.text = "Hi";
        m_app->store()->addNotification(n);
    }
    m_app->store()->updateCallState(callState, std::nullopt, std::nullopt);

    const auto badgeShown = [&](const QImage &image) {
        if (Badge(badge) == Badge::none)
            return !hasBadge(image);
        return sameColour(badgePixel(image), StatusIconPainter::badgeColor(Badge(badge)));
    };
    QTRY_VERIFY(badgeShown(iconPixmaps(item()).value(22)));
    const QMap<int, QImage> pixmaps = iconPixmaps(item());
    for (const int size : StatusIconPainter::iconSizes) {
        QVERIFY2(badgeShown(pixmaps.value(size)), qPrintable(QString::number(size)));
        // Something is drawn besides the dot.
        int opaque = 0;
        const QImage &image = pixmaps.value(size);
        const QRectF dot = StatusIconPainter::badgeRect(size).adjusted(-1, -1, 1, 1);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x)
                opaque += !dot.contains(x, y) && qAlpha(image.pixel(x, y)) > 128;
        }
        QVERIFY2(opaque > size, qPrintable(QString::number(size)));
    }
    QCOMPARE(m_app->isRingAnimationRunning(), animating);
    if (callState == "missed") {
        const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
        const QImage expected = StatusIconPainter::missedCallImage(32, ink)
                                    .convertToFormat(QImage::Format_ARGB32);
        const QImage shown = pixmaps.value(32);
        // The lower half, away from the dot, is the missed-call image.
        for (int y = 18; y < 32; ++y) {
            for (int x = 0; x < 32; ++x)
                QVERIFY(qAbs(qAlpha(shown.pixel(x, y)) - qAlpha(expected.pixel(x, y))) < 4);
        }
    }
}

void TestTrayHost::ringingFramesChangeOverTime()
{
    m_app->store()->updateCallState("ringing", std::nullopt, std::nullopt);
    QList<QImage> seen;
    QDeadlineTimer deadline(20'000);
    while (seen.size() < 3 && !deadline.hasExpired()) {
        const QImage frame = iconPixmaps(item()).value(32);
        if (!frame.isNull() && !seen.contains(frame))
            seen.append(frame);
        QTest::qWait(30);
    }
    // Phases 1 and 3 look alike; 0, 1 and 2 differ.
    QCOMPARE(seen.size(), 3);
    for (const QImage &frame : seen)
        QVERIFY(sameColour(badgePixel(frame), StatusIconPainter::badgeColor(Badge::green)));

    // Answered: the animation stops on the normal icon.
    m_app->store()->updateCallState("offhook", std::nullopt, std::nullopt);
    QTRY_VERIFY(!m_app->isRingAnimationRunning());
    QCOMPARE(m_app->ringAnimationPhase(), 0);
    const QImage first = iconPixmaps(item()).value(32);
    QTest::qWait(250);
    QCOMPARE(iconPixmaps(item()).value(32), first);
}

void TestTrayHost::menuLayout()
{
    const auto entries = [&] {
        return QJsonDocument::fromJson(askHost("Menu", {item()}).toString().toUtf8()).array();
    };
    QJsonArray menu = entries();
    QStringList labels;
    for (const QJsonValue &entry : menu) {
        const QJsonObject o = entry.toObject();
        labels.append(o["type"].toString() == "separator" ? "---" : o["label"].toString());
    }
    QCOMPARE(labels,
             (QStringList{"Show Pelorn", "Share Pelorn...", "Contact Support",
                          QString::fromUtf8("Check for Updates\u2026"), "Launch at Login",
                          "About Pelorn", "---", "Quit Pelorn"}));
    const QJsonObject launch = menu.at(4).toObject();
    QCOMPARE(launch["toggle-type"].toString(), "checkmark");
    QCOMPARE(launch["toggle-state"].toInt(), 0);
    QCOMPARE(menu.at(7).toObject()["shortcut"].toArray(),
             QJsonArray({QJsonArray({"Control", "Q"})}));

    // Enabled behind Pelorn's back: the next time the menu opens it says so.
    QVERIFY(QDir().mkpath(m_config.path() + "/autostart"));
    QFile entry(m_config.path() + "/autostart/pelorn.desktop");
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nExec=/usr/bin/pelorn\n");
    entry.close();
    menu = entries();
    QCOMPARE(menu.at(4).toObject()["toggle-state"].toInt(), 1);
}

void TestTrayHost::activateTogglesThePanel()
{
    PhoneNotification n;
    n.id = "a";
    n.appName = "Chat";
    n.appPackage = "com.chat";
    n.text = "Hi";
    m_app->store()->addNotification(n);
    QCOMPARE(m_app->store()->unreadCount(), 1);

    askHost("Activate", {item(), 600, 10});
    QTRY_VERIFY(m_app->menuPanel() && m_app->menuPanel()->isVisible());
    QCOMPARE(m_app->store()->unreadCount(), 0);
    QVERIFY(QTest::qWaitForWindowExposed(m_app->menuPanel()));
    const QRect frame = m_app->menuPanel()->geometry();
    QCOMPARE(frame.size(), QSize(380, 460));
    QVERIFY(QRect(0, 0, 1280, 800).contains(frame));

    askHost("Activate", {item(), 600, 10});
    QTRY_VERIFY(!m_app->menuPanel());
}

namespace {

QPoint expectedPanelAt(const QPoint &click)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return WindowPlacement::panelPosition(ShellWindows::panelSize, QRect(click, QSize(1, 1)),
                                          screen->geometry(), screen->availableGeometry());
}

// Calls Pelorn's control interface the way a second start of Pelorn does.
bool callControl(const QString &method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        ControlService::serviceName, ControlService::objectPath, ControlService::interfaceName,
        method);
    QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call, 10'000);
    QDeadlineTimer deadline(15'000);
    while (!pending.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return pending.isFinished() && !pending.isError();
}

} // namespace

void TestTrayHost::activateFarFromThePointerOpensThePanelByTheClick()
{
    // The pointer rests mid-screen (under XWayland: where it last was over an X11 window);
    // the host passes where the click on its bar was.
    QCursor::setPos(640, 400);
    askHost("Activate", {item(), 1100, 790});
    QTRY_VERIFY(m_app->menuPanel() && m_app->menuPanel()->isVisible());
    QCOMPARE(m_app->menuPanel()->position(), expectedPanelAt({1100, 790}));
    QVERIFY(QTest::qWaitForWindowExposed(m_app->menuPanel()));
    QTRY_COMPARE(m_app->menuPanel()->geometry().topLeft(), expectedPanelAt({1100, 790}));

    // A host that passes 0,0 or a position relative to its bar, with the pointer elsewhere
    // too: the panel goes to the tray's corner, not mid-screen.
    askHost("Activate", {item(), 1100, 790});
    QTRY_VERIFY(!m_app->menuPanel());
    askHost("Activate", {item(), 0, 0});
    QTRY_VERIFY(m_app->menuPanel());
    QCOMPARE(m_app->menuPanel()->position(), expectedPanelAt({1279, 0}));
}

void TestTrayHost::contextMenuShowsTheMenuForHostsThatDrawNone()
{
    QCursor::setPos(100, 100);
    QMenu *menu = m_app->statusBarMenu();
    QVERIFY(!menu->isVisible());
    askHost("ContextMenu", {item(), 1200, 790});
    QTRY_VERIFY(menu->isVisible());
    // By the click, above it (the screen's bottom edge is nearest), not over it: a release
    // there would choose an entry.
    const QRect frame = menu->geometry();
    QVERIFY2(frame.bottom() < 790 && frame.bottom() >= 780 && frame.right() >= 1150
                 && frame.left() <= 1200,
             qPrintable(QString("%1,%2 %3x%4").arg(frame.x()).arg(frame.y())
                            .arg(frame.width()).arg(frame.height())));
    // Its entries work as ever; "Show Pelorn" opens the panel by the icon.
    menu->actions().at(0)->trigger();
    menu->hide();
    QTRY_VERIFY(m_app->menuPanel());
    QCOMPARE(m_app->menuPanel()->position(), expectedPanelAt({1200, 790}));

    // A middle click does what a click does.
    askHost("SecondaryActivate", {item(), 1200, 790});
    QTRY_VERIFY(!m_app->menuPanel());
}

// GNOME's AppIndicator extension opens the menu on a single click and leaves the keyboard
// focus with the panel: the menu's opening closes it.
void TestTrayHost::hostOpeningTheMenuClosesThePanel()
{
    askHost("Activate", {item(), 600, 10});
    QTRY_VERIFY(m_app->menuPanel() && m_app->menuPanel()->isVisible());
    askHost("Menu", {item()});
    QTRY_VERIFY(!m_app->menuPanel());
}

// sway centres a floating window whatever position it asks for; its IPC moves it.
void TestTrayHost::swayIsAskedToPutThePanelByTheIcon()
{
    m_sway.commands.clear();
    askHost("Activate", {item(), 300, 795});
    QTRY_VERIFY(m_app->menuPanel());
    const QPoint at = expectedPanelAt({300, 795});
    QTRY_COMPARE(m_sway.commands.value(0),
                 QStringLiteral("[id=%1] move absolute position %2 %3")
                     .arg(m_app->menuPanel()->winId())
                     .arg(at.x())
                     .arg(at.y())
                     .toLatin1());
}

// waybar passes the click's position inside the icon, not on the screen, and sits at the
// bottom of a screen X11 clients see no work area on: sway's workspace tells where the bar
// is, and the panel opens in that corner rather than by the top left one.
void TestTrayHost::swayBarsCountWhereTheHostGivesNoScreenPosition()
{
    m_sway.workspaces = R"([{"focused":true,"rect":{"x":0,"y":0,"width":1280,"height":770}}])";
    askHost("Activate", {item(), 300, 795});
    QTRY_VERIFY(m_app->menuPanel());
    QScreen *screen = QGuiApplication::primaryScreen();
    QTRY_COMPARE(TrayIcon::availableArea(screen), QRect(0, 0, 1280, 770));
    m_app->closePanel();

    QCursor::setPos(640, 400);
    askHost("Activate", {item(), 8, 15});
    QTRY_VERIFY(m_app->menuPanel());
    const QPoint at = m_app->menuPanel()->position();
    QCOMPARE(at, WindowPlacement::panelPosition(ShellWindows::panelSize,
                                                QRect(1279, 799, 1, 1), screen->geometry(),
                                                QRect(0, 0, 1280, 770)));
    QCOMPARE(at.y() + ShellWindows::panelSize.height() <= 770, true);
    m_sway.workspaces = R"([{"focused":true,"rect":{"x":0,"y":0,"width":1280,"height":800}}])";
}

void TestTrayHost::menuEntryClickedInTheHostsMenu()
{
    askHost("Activate", {item(), 300, 795});
    QTRY_VERIFY(m_app->menuPanel());
    askHost("Activate", {item(), 300, 795});
    QTRY_VERIFY(!m_app->menuPanel());
    // The pointer is where the host drew the menu, far above the bar.
    QCursor::setPos(320, 500);
    QVERIFY(askHost("ClickMenuEntry", {item(), "Show Pelorn"}).toBool());
    QTRY_VERIFY(m_app->menuPanel());
    QCOMPARE(m_app->menuPanel()->position(), expectedPanelAt({300, 795}));
}

void TestTrayHost::trayGoingAndComingBack()
{
    askHost("Activate", {item(), 600, 10});
    QTRY_VERIFY(m_app->menuPanel());

    // The tray goes: the panel closes, and a second start (ShowPanel) opens it again as an
    // ordinary window.
    askHost("ReleaseWatcher");
    QTRY_VERIFY(!m_app->hasTray());
    QVERIFY(!m_app->menuPanel());
    QVERIFY(callControl("ShowPanel"));
    QTRY_VERIFY(m_app->menuPanel() && m_app->menuPanel()->isVisible());
    QCOMPARE(m_app->menuPanel()->flags() & Qt::WindowType_Mask, Qt::Window);
    m_app->closePanel();

    // It comes back: the icon registers again and shows its state; ShowPanel opens the
    // panel.
    askHost("TakeWatcher");
    QTRY_VERIFY(m_app->hasTray());
    QTRY_COMPARE(askHost("Items").toStringList().size(), 1);
    m_item = askHost("Items").toStringList().first();
    QVERIFY(!iconPixmaps(item()).isEmpty());
    QVERIFY(callControl("ShowPanel"));
    QTRY_VERIFY(m_app->menuPanel() && m_app->menuPanel()->isVisible());
    QCOMPARE(m_app->menuPanel()->flags() & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(!m_app->floatingWindow());
}

namespace {

// The window's _NET_WM_STATE as xprop prints it.
QString netWmState(QWindow *window)
{
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window->winId()), "_NET_WM_STATE"});
    xprop.waitForFinished(10'000);
    return QString::fromUtf8(xprop.readAllStandardOutput());
}

} // namespace

void TestTrayHost::windowsAskForNoStaysOnTopState()
{
    // The floating window asks the window manager to keep it above others with the standard
    // request once it is shown (no window manager runs here to grant it); the panel, raised
    // and closed on focus loss, asks for nothing of the kind.
    m_app->detachToFloatingWindow();
    QQuickWindow *floating = m_app->floatingWindow();
    QVERIFY(floating);
    QVERIFY(!floating->flags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(QTest::qWaitForWindowExposed(floating));
    const QString floatingState = netWmState(floating);
    QVERIFY2(!floatingState.contains("STAYS_ON_TOP"), qPrintable(floatingState));
    floating->close();

    askHost("Activate", {item(), 600, 10});
    QTRY_VERIFY(m_app->menuPanel());
    QVERIFY(QTest::qWaitForWindowExposed(m_app->menuPanel()));
    const QString panelState = netWmState(m_app->menuPanel());
    QVERIFY2(!panelState.contains("STAYS_ON_TOP") && !panelState.contains("ABOVE"),
             qPrintable(panelState));
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariable(stageVariable) != "inside")
        return runInsideTrayEnvironment(argc, argv);
    QApplication app(argc, argv);
    TestTrayHost test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_trayhost.moc"
