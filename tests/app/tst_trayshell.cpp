/*
 * Tests the tray shell by building an AppDelegate around fake alert, notifier, file-manager and
 * status-item services, plus a real XDG autostart writer aimed at a temporary folder. The Shell
 * fixture hands ownership of each fake to AppServices, keeps raw pointers to inspect them, and
 * then finishes launching the delegate. Store changes reach the icon, tool tip and panel through
 * queued subscriptions, so tests call settle() before they check. The slots cover the icon and its
 * badge, the status menu and launch at login, the panel and floating window lifecycle, and the
 * actions the views call. Some tests use real windows, focus, the clipboard and external programs.
 */
#include "FakeSystemNotifier.h"
#include "fakes/FakeAlertPresenter.h"
#include "fakes/FakeFileManager.h"
#include "fakes/FakeStatusItem.h"
#include "fakes/LogCapture.h"
#include "fakes/MemoryPreferences.h"

#include "app/AppDelegate.h"
#include "app/ControlService.h"
#include "app/StatusIconPainter.h"
#include "platform/XdgAutostart.h"
#include "app/ShellWindows.h"
#include "app/WindowPlacement.h"
#include "store/NotificationStore.h"
#include "store/PeerApprovals.h"
#include "views/ViewActions.h"
#include "views/ViewHost.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QScreen>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using StatusIconPainter::Badge;

namespace {

// An AppDelegate with a fake tray icon and the real XDG autostart in a temporary folder.
struct Shell
{
    // Passed by reference to the AppDelegate. Because app is the last member, it is destroyed
    // first, so the preferences and the temporary folder outlive it.
    MemoryPreferences preferences;
    // Removed with the fixture, so each Shell starts with an empty autostart folder under a fresh
    // path.
    QTemporaryDir configDir;
    // These four raw pointers refer to objects owned by the services moved into app, so they are
    // only valid while app lives. statusItem stays null with Tray::none, because no factory is
    // installed in that case.
    FakeStatusItem *statusItem = nullptr;
    FakeAlertPresenter *alerts = nullptr;
    FakeSystemNotifier *notifier = nullptr;
    FakeFileManager *fileManager = nullptr;
    // Each URL handed to the openUrl service, in call order. The service always reports success.
    QList<QUrl> opened;
    std::unique_ptr<AppDelegate> app;

    // none installs no status item factory. shown gives an item whose shown flag is true. noHost
    // gives an item whose shown flag is false, the case of a desktop with no tray host.
    enum class Tray { none, shown, noHost };

    // true maps to Tray::shown and false to Tray::none, with no separate views program.
    explicit Shell(bool withStatusItem = true)
        : Shell(withStatusItem ? Tray::shown : Tray::none)
    {}

    // `viewsProgram`: the windows in a process of their own, started from it.
    explicit Shell(Tray tray, const QString &viewsProgram = {})
    {
        // Set before the delegate is built, so every test starts with hasLaunchedBeforeKey already
        // true.
        preferences.setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
        AppServices services;
        // Each fake keeps its raw pointer from get() before std::move, because the unique_ptr is
        // empty after the move.
        auto fakeAlerts = std::make_unique<FakeAlertPresenter>();
        alerts = fakeAlerts.get();
        services.alerts = std::move(fakeAlerts);
        auto fakeNotifier = std::make_unique<FakeSystemNotifier>();
        notifier = fakeNotifier.get();
        services.notifier = std::move(fakeNotifier);
        auto fakeFiles = std::make_unique<FakeFileManager>();
        fileManager = fakeFiles.get();
        services.fileManager = std::move(fakeFiles);
        // The real autostart writer works under the temporary folder with a fixed program path.
        // That path is what the TryExec= and Exec= lines checked in
        // launchAtLoginTogglesTheAutostartEntry contain.
        services.launchAtLogin = std::make_unique<XdgAutostart>(autostartDir(), "/opt/pelorn");
        // Captures this, so opened URLs land in this Shell's list. The fixture cannot be copied
        // because of its QTemporaryDir and unique_ptr members.
        services.openUrl = [this](const QUrl &url) {
            opened.append(url);
            return true;
        };
        if (tray != Tray::none) {
            // statusItem is filled in only when the delegate calls this factory. noHost creates
            // the item but reports no host through shown == false.
            services.makeStatusItem = [this, tray] {
                auto item = std::make_unique<FakeStatusItem>();
                item->shown = tray == Tray::shown;
                statusItem = item.get();
                return item;
            };
        }
        // Passed through unchanged; windowsStayHereWhenTheirProcessCannotStart gives a path that
        // cannot be started.
        services.viewsProgram = viewsProgram;
        app = std::make_unique<AppDelegate>(preferences, std::move(services));
        // A 5 ms frame interval lets the animation tests see several frames well within QTRY's
        // default timeout.
        app->setRingAnimationInterval(5ms);
        // Called last, once every service is in place, so the delegate starts with the complete
        // set.
        app->applicationDidFinishLaunching();
    }

    // Only the path is built here; the folder itself exists only once something creates it.
    QString autostartDir() const { return configDir.path() + "/autostart"; }
    NotificationStore &store() { return *app->store(); }

    // Lets the queued subscriptions run.
    void settle() { QCoreApplication::processEvents(); }

    // Renders the current tray icon at a given size for pixel and image comparisons.
    QImage icon(int size) const { return statusItem->icon.pixmap(size).toImage(); }
    // Samples the pixel at the centre of the badge rectangle for that size, where a coloured dot
    // would sit.
    QColor badgePixel(int size) const
    {
        const QPointF centre = StatusIconPainter::badgeRect(size).center();
        return icon(size).pixelColor(centre.toPoint());
    }
};

// Only id and title vary; every other field is fixed. Two notifications made here therefore differ
// only in what the caller passes.
PhoneNotification notification(const QString &id, const QString &title = "Ann")
{
    PhoneNotification n;
    n.id = id;
    n.appName = "Chat";
    n.appPackage = "com.chat";
    n.title = title;
    n.text = "Hi";
    n.timestamp = 1'700'000'000;
    n.actions = {{"reply", "Reply", true, "key"}};
    return n;
}

// Separators become "---", so a whole menu layout can be compared as one string list.
QStringList menuTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QString("---") : action->text());
    return texts;
}

// Matches when each RGB channel differs by less than 8 and the pixel is nearly opaque (alpha above
// 240). For example, (200,10,10) matches (205,3,12), but a transparent pixel never matches any
// badge colour, whatever its RGB.
bool sameColour(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8
           && qAbs(a.blue() - b.blue()) < 8 && a.alpha() > 240;
}

} // namespace

// QTEST_MAIN runs these slots in declaration order, and each _data slot feeds rows to the slot of
// the same name.
class TestTrayShell : public QObject
{
    Q_OBJECT

private slots:
    // The icon and its badge.
    void iconFollowsCallStateAndUnreadCount_data();
    void iconFollowsCallStateAndUnreadCount();
    void ringingAnimatesAndStopsWithPhaseReset();
    void repeatedRingingKeepsOneTimer();
    void drawnImagesDiffer();
    void iconSizes();
    void iconIsDrawnAgainOnlyWhenItsLookChanges();
    void toolTipNamesTheConnection();

    // The menu.
    void menuEntriesInOrder();
    void launchAtLoginTogglesTheAutostartEntry();
    void launchAtLoginFailureAlertsWithALinuxTip();
    void launchAtLoginOnTheControlInterface();
    void autostartExecQuoting_data();
    void autostartExecQuoting();
    void autostartEntryFollowsTheProgram_data();
    void autostartEntryFollowsTheProgram();
    void supportAlertButtons_data();
    void supportAlertButtons();
    void aboutOpensANewWindowEachTime();

    // The panel and the floating window.
    void panelOpensFreshAndMarksRead();
    void clickTogglesThePanel();
    void panelClosesOnEscapeAndFocusLossNotOnAClickInside();
    void escapeGoesToTheViewsBeforeThePanel();
    void focusLossJustBeforeAClickDoesNotReopen();
    void floatingWindowIsOneAndKeepsTheSettings();
    void dockBackReopensThePanelOnTheNextTurn();
    void darkStyleStaysWithTheFloatingWindow();
    void noDesktopNotificationWhileAWindowShows();
    void withoutTrayTheShellStillWorks();
    void windowsStayHereWhenTheirProcessCannotStart();
    void panelOpensByTheHostsClickNotThePointer();
    void withoutATrayHostTheLaunchOpensAnOrdinaryWindow();
    void trayHostComingAndGoing();
    void aboutClosesWithEscape();

    // What the views call.
    void viewActionsReachTheHandlers();
    void openUrlTakesOnlyWebAndMailAddresses_data();
    void openUrlTakesOnlyWebAndMailAddresses();
};

// The rows encode the badge priority. A ringing or off-hook call gives green, which outranks a
// waiting device (blue). Blue outranks a missed call (orange), and orange outranks unread
// notifications (red). Only ringing animates.
void TestTrayShell::iconFollowsCallStateAndUnreadCount_data()
{
    QTest::addColumn<QString>("callState");
    QTest::addColumn<int>("unread");
    QTest::addColumn<bool>("deviceWaiting");
    QTest::addColumn<int>("badge");
    QTest::addColumn<bool>("animating");

    QTest::newRow("idle, nothing unread") << "idle" << 0 << false << int(Badge::none) << false;
    QTest::newRow("idle, unread") << "idle" << 2 << false << int(Badge::red) << false;
    QTest::newRow("ringing") << "ringing" << 0 << false << int(Badge::green) << true;
    QTest::newRow("ringing, unread") << "ringing" << 3 << false << int(Badge::green) << true;
    QTest::newRow("offhook") << "offhook" << 0 << false << int(Badge::green) << false;
    QTest::newRow("missed") << "missed" << 0 << false << int(Badge::orange) << false;
    QTest::newRow("missed, unread") << "missed" << 1 << false << int(Badge::orange) << false;
    // A device waiting for approval outranks all but a call.
    QTest::newRow("device waiting") << "idle" << 0 << true << int(Badge::blue) << false;
    QTest::newRow("device waiting, unread, missed")
        << "missed" << 2 << true << int(Badge::blue) << false;
    QTest::newRow("device waiting, ringing") << "ringing" << 0 << true << int(Badge::green)
                                             << true;
}

// Builds each row's state: unread notifications, a call state and, optionally, a peer awaiting
// approval. It then checks the tool tip, the animation and the badge colour at every icon size,
// and finally resets everything and checks that no dot is left.
void TestTrayShell::iconFollowsCallStateAndUnreadCount()
{
    QFETCH(QString, callState);
    QFETCH(int, unread);
    QFETCH(bool, deviceWaiting);
    QFETCH(int, badge);
    QFETCH(bool, animating);

    Shell shell;
    // Distinct ids n0 to n(unread-1); unread = 3 gives n0, n1 and n2.
    for (int i = 0; i < unread; ++i)
        shell.store().addNotification(notification(QString("n%1").arg(i)));
    shell.store().updateCallState(callState, std::nullopt, std::nullopt);
    PeerApprovals *approvals = shell.app->peerApprovals();
    if (deviceWaiting) {
        approvals->setRequireApproval(true);
        // With approval required, the opened connection stays pending, which the next line
        // confirms before the icon is checked.
        approvals->connectionOpened(1, "192.168.1.20");
        QCOMPARE(approvals->pendingPeers(), QStringList{"192.168.1.20"});
    }
    // Lets the queued store subscriptions update the icon and tool tip before anything is read.
    shell.settle();
    QCOMPARE(shell.statusItem->toolTip.contains("waiting to connect"), deviceWaiting);

    QCOMPARE(shell.app->isRingAnimationRunning(), animating);
    for (const int size : StatusIconPainter::iconSizes) {
        const QColor pixel = shell.badgePixel(size);
        // With no badge expected, the check is only that the centre is not red, the colour unread
        // notifications would give.
        if (Badge(badge) == Badge::none) {
            QVERIFY2(!sameColour(pixel, StatusIconPainter::badgeColor(Badge::red)),
                     qPrintable(pixel.name()));
        } else {
            QVERIFY2(sameColour(pixel, StatusIconPainter::badgeColor(Badge(badge))),
                     qPrintable(QString("%1 px: %2").arg(size).arg(pixel.name())));
        }
    }
    // copy(0, 18, 32, 14) takes rows 18 to 31 of the 32 px icon, below the dot. Both images are
    // converted to ARGB32 so that a difference in pixel format alone cannot fail the comparison.
    if (callState == "missed") {
        const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
        const QImage expected = StatusIconPainter::missedCallImage(32, ink);
        QImage withoutBadge = shell.icon(32);
        // Away from the dot, the picture is the missed-call image.
        QCOMPARE(withoutBadge.copy(0, 18, 32, 14).convertToFormat(QImage::Format_ARGB32),
                 expected.copy(0, 18, 32, 14).convertToFormat(QImage::Format_ARGB32));
    }

    // Back to idle with nothing unread and nobody waiting: no dot, no animation.
    shell.store().markAllRead();
    shell.store().updateCallState("idle", std::nullopt, std::nullopt);
    // The denial removes the only pending peer, so the "waiting" text must leave the tool tip.
    if (deviceWaiting)
        approvals->deny("192.168.1.20");
    shell.settle();
    QVERIFY(!shell.app->isRingAnimationRunning());
    // Stopping the animation also resets the phase to 0, so the next ring starts from the first
    // frame.
    QCOMPARE(shell.app->ringAnimationPhase(), 0);
    QVERIFY(!shell.statusItem->toolTip.contains("waiting"));
    // None of the four badge colours may appear at 22 px once the state is idle.
    for (const Badge any : {Badge::red, Badge::green, Badge::orange, Badge::blue})
        QVERIFY(!sameColour(shell.badgePixel(22), StatusIconPainter::badgeColor(any)));
}

// Records the phase and a 32 px image on every icon update. The lists start with the state before
// the hook is installed. The expected 0,1,2,3,0,1 shows a four-frame cycle, with frame 4 equal to
// frame 0.
void TestTrayShell::ringingAnimatesAndStopsWithPhaseReset()
{
    Shell shell;
    shell.store().updateCallState("ringing", std::nullopt, std::nullopt);
    shell.settle();
    QVERIFY(shell.app->isRingAnimationRunning());

    // Four frames a cycle, each different from the one before.
    QList<int> phases{shell.app->ringAnimationPhase()};
    // The first frame is read before the hook so it matches phase 0 in the phases list.
    QList<QImage> frames{shell.icon(32)};
    // Captures the local lists by reference. The hook is cleared on the next lines, before the
    // lists go out of scope, while the timer is still running.
    shell.statusItem->onSetIcon = [&] {
        phases.append(shell.app->ringAnimationPhase());
        frames.append(shell.icon(32));
    };
    // At 5 ms per frame, six entries arrive in roughly 25 ms.
    QTRY_VERIFY(phases.size() >= 6);
    shell.statusItem->onSetIcon = nullptr;
    QCOMPARE(phases.mid(0, 6), (QList<int>{0, 1, 2, 3, 0, 1}));
    for (int i = 1; i < 6; ++i)
        QVERIFY(frames.at(i) != frames.at(i - 1));
    QCOMPARE(frames.at(4), frames.at(0));

    // Going off-hook stops the timer and resets the phase but keeps the green badge.
    shell.store().updateCallState("offhook", std::nullopt, std::nullopt);
    shell.settle();
    QVERIFY(!shell.app->isRingAnimationRunning());
    QCOMPARE(shell.app->ringAnimationPhase(), 0);
    QVERIFY(sameColour(shell.badgePixel(22), StatusIconPainter::badgeColor(Badge::green)));
    // A 30 ms wait is six 5 ms intervals; an unchanged update count shows the timer really
    // stopped.
    const int updates = shell.statusItem->iconUpdates;
    QTest::qWait(30);
    QCOMPARE(shell.statusItem->iconUpdates, updates);
}

// New call details and a new notification arrive during ringing. Reaching phase 2 and then
// lengthening the interval makes a restarted timer detectable, because it would show phase 0
// instead of 2.
void TestTrayShell::repeatedRingingKeepsOneTimer()
{
    Shell shell;
    shell.store().updateCallState("ringing", "+1", std::nullopt);
    shell.settle();
    QTRY_COMPARE(shell.app->ringAnimationPhase(), 2);
    // From here the test relies on the phase holding at 2, so only a restart could change it.
    shell.app->setRingAnimationInterval(1h);
    // More news while it rings: a second timer would start over at phase 0.
    shell.store().updateCallState("ringing", "+1", "Ann");
    shell.store().addNotification(notification("x"));
    shell.settle();
    QVERIFY(shell.app->isRingAnimationRunning());
    QCOMPARE(shell.app->ringAnimationPhase(), 2);
    // The expected image is built the same way the shell is expected to build it: ringing frame 2
    // at 24 px in the palette's WindowText ink, with the green badge drawn on top.
    const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
    QImage expected = StatusIconPainter::ringingFrame(2, 24, ink);
    StatusIconPainter::drawBadge(expected, Badge::green);
    QCOMPARE(shell.icon(24).convertToFormat(QImage::Format_ARGB32),
             expected.convertToFormat(QImage::Format_ARGB32));
}

// Checks the painter alone, without a shell. Frames 0, 1 and 2 differ pairwise, and the
// missed-call and fallback images differ from frame 1.
void TestTrayShell::drawnImagesDiffer()
{
    const QColor ink(Qt::black);
    const QImage fallback = StatusIconPainter::fallbackImage(18, ink);
    const QImage missed = StatusIconPainter::missedCallImage(18, ink);
    QList<QImage> frames;
    for (int phase = 0; phase < 4; ++phase)
        frames.append(StatusIconPainter::ringingFrame(phase, 18, ink));
    QVERIFY(frames[0] != frames[1]);
    QVERIFY(frames[0] != frames[2]);
    QVERIFY(frames[1] != frames[2]);
    // Phases 1 and 3 share rotation, lift and the absence of waves.
    QCOMPARE(frames[1], frames[3]);
    QVERIFY(missed != frames[1]);
    QVERIFY(fallback != frames[1]);

    // The glyphs take the ink colour given.
    const QImage white = StatusIconPainter::ringingFrame(1, 32, Qt::white);
    // Stops at the first exactly white pixel; one is enough to show the ink colour reached the
    // glyph.
    bool found = false;
    for (int y = 0; y < 32 && !found; ++y) {
        for (int x = 0; x < 32 && !found; ++x)
            found = white.pixelColor(x, y) == QColor(Qt::white);
    }
    QVERIFY(found);
}

// The icon holds one image per entry in StatusIconPainter::iconSizes. Widths are sorted first, so
// the comparison expects that list in ascending order.
void TestTrayShell::iconSizes()
{
    Shell shell;
    QList<int> sizes;
    for (const QSize &size : shell.statusItem->icon.availableSizes())
        sizes.append(size.width());
    // availableSizes() gives no guaranteed order, hence the sort.
    std::sort(sizes.begin(), sizes.end());
    QCOMPARE(sizes, StatusIconPainter::iconSizes);
}

// Counts icon updates and expects a new icon only when the badge or the ink colour changes. Fifty
// more unread notifications, a removal and a battery report leave the red dot, so the count must
// stay the same.
void TestTrayShell::iconIsDrawnAgainOnlyWhenItsLookChanges()
{
    Shell shell;
    shell.store().addNotification(notification("first"));
    shell.settle();
    QVERIFY(sameColour(shell.badgePixel(22), StatusIconPainter::badgeColor(Badge::red)));
    // Baseline taken after the first red dot appears; later checks count only from here.
    const int updates = shell.statusItem->iconUpdates;

    // A burst, removals, a battery report: the red dot stays, and so does the icon.
    for (int i = 0; i < 50; ++i)
        shell.store().addNotification(notification(QString("n%1").arg(i)));
    shell.store().removeNotification("n3");
    shell.store().updateBattery(40, false);
    shell.settle();
    QCOMPARE(shell.statusItem->iconUpdates, updates);

    // The dot goes: one new icon.
    shell.store().markAllRead();
    // Marking all read removes the dot: exactly one update.
    shell.settle();
    QCOMPARE(shell.statusItem->iconUpdates, updates + 1);
    QVERIFY(!sameColour(shell.badgePixel(22), StatusIconPainter::badgeColor(Badge::red)));

    // A palette change redraws only when the ink changes.
    const QPalette before = QGuiApplication::palette();
    // Re-applying the same palette leaves WindowText unchanged, so no redraw is expected.
    QGuiApplication::setPalette(before);
    shell.settle();
    QCOMPARE(shell.statusItem->iconUpdates, updates + 1);
    // Changing WindowText gives one redraw, and restoring the old palette gives another, for
    // updates + 3 in total.
    QPalette other = before;
    other.setColor(QPalette::WindowText, QColor(250, 250, 250));
    QGuiApplication::setPalette(other);
    shell.settle();
    QCOMPARE(shell.statusItem->iconUpdates, updates + 2);
    QGuiApplication::setPalette(before);
    shell.settle();
    QCOMPARE(shell.statusItem->iconUpdates, updates + 3);

    // Asked for a size it was not drawn at, the icon scales the nearest larger image.
    const QIcon &icon = shell.statusItem->icon;
    // Neither 40 nor 64 is expected to be among the drawn sizes, yet the test expects a pixmap of
    // exactly the size asked for.
    QCOMPARE(icon.pixmap(QSize(40, 40)).size(), QSize(40, 40));
    QCOMPARE(icon.pixmap(QSize(64, 64)).size(), QSize(64, 64));
}

// The tool tip starts with the application name and says "no phone" until the Bluetooth connection
// is reported.
void TestTrayShell::toolTipNamesTheConnection()
{
    Shell shell;
    QVERIFY(shell.statusItem->toolTip.startsWith("Pelorn"));
    QVERIFY(shell.statusItem->toolTip.contains("no phone"));
    shell.store().setBluetoothConnected(true);
    shell.settle();
    QVERIFY(shell.statusItem->toolTip.contains("Bluetooth"));
}

// Other tests use these positions: 0 is Show, 2 is Contact Support, 4 is Launch at Login and 5 is
// About. Only the last entry, Quit, has a shortcut (Ctrl+Q), and only entry 4 is checkable.
void TestTrayShell::menuEntriesInOrder()
{
    Shell shell;
    QMenu *menu = shell.statusItem->menu;
    QVERIFY(menu);
    QCOMPARE(menu, shell.app->statusBarMenu());
    // The fourth text ends in a real ellipsis character (U+2026), not three dots.
    QCOMPARE(menuTexts(menu),
             (QStringList{"Show Pelorn", "Share Pelorn...", "Contact Support",
                          QString::fromUtf8("Check for Updates\u2026"), "Launch at Login",
                          "About Pelorn", "---", "Quit Pelorn"}));
    QCOMPARE(menu->actions().last()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    for (int i = 0; i < menu->actions().size() - 1; ++i)
        QVERIFY(menu->actions().at(i)->shortcut().isEmpty());
    QVERIFY(menu->actions().at(4)->isCheckable());
}

// Triggering the item writes pelorn.desktop and checks the item; triggering it again removes the
// file. Then the file is written outside the app, and the menu's aboutToShow must re-read it. An
// entry with Hidden=true counts as off, and one without it counts as on. No alert may appear at
// any point.
void TestTrayShell::launchAtLoginTogglesTheAutostartEntry()
{
    Shell shell;
    QAction *item = shell.app->statusBarMenu()->actions().at(4);
    // The entry file name is fixed inside the autostart folder.
    const QString entry = shell.autostartDir() + "/pelorn.desktop";
    QVERIFY(!item->isChecked());

    item->trigger();
    QVERIFY(QFile::exists(entry));
    QVERIFY(item->isChecked());
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.startsWith("[Desktop Entry]\n"));
    // TryExec= holds the bare path and Exec= holds the same path in double quotes, on consecutive
    // lines.
    QVERIFY(text.contains("\nTryExec=/opt/pelorn\nExec=\"/opt/pelorn\"\n"));
    file.close();

    item->trigger();
    QVERIFY(!QFile::exists(entry));
    QVERIFY(!item->isChecked());

    // Changed behind Pelorn's back (a settings tool hid it): the menu shows the truth when
    // it opens.
    QVERIFY(QDir().mkpath(shell.autostartDir()));
    // mkpath succeeds whether or not the folder survived the removal, so the write cannot fail for
    // lack of it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nExec=pelorn\nHidden=true\n");
    file.close();
    // Emitting aboutToShow directly stands for the user opening the menu, which is when the
    // checked state is refreshed.
    emit shell.app->statusBarMenu()->aboutToShow();
    QVERIFY(!item->isChecked());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Desktop Entry]\nType=Application\nExec=pelorn\n");
    file.close();
    emit shell.app->statusBarMenu()->aboutToShow();
    QVERIFY(item->isChecked());
    QVERIFY(shell.alerts->shown.isEmpty());
}

// Writing the entry fails. The test expects exactly one log line naming the folder, and one
// warning alert with an OK button and a tip about the folder. Other-platform wording must be
// absent, and the item must stay unchecked.
void TestTrayShell::launchAtLoginFailureAlertsWithALinuxTip()
{
    Shell shell;
    // A file where the folder should be: even root cannot write the entry.
    QFile blocker(shell.autostartDir());
    // Opening for writing creates an empty regular file at the folder's path; its parent is the
    // temporary folder, which exists.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Created after the Shell, so only log lines from the toggle are captured.
    LogCapture log;

    shell.app->toggleLaunchAtLogin();

    // Exactly one failure line is expected, so a retry or a duplicated log call would also fail
    // the test.
    const QStringList lines = log.linesStartingWith("Launch at Login toggle failed: ");
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().contains(shell.autostartDir()));
    QCOMPARE(shell.alerts->shown.size(), 1);
    const Alert alert = shell.alerts->shown.first();
    QCOMPARE(alert.style, Alert::Style::warning);
    QCOMPARE(alert.messageText, "Couldn't update Launch at Login");
    QCOMPARE(alert.buttons, QStringList{"OK"});
    // The tip is the last paragraph, separated by a blank line, and names the very folder that
    // could not be written.
    QVERIFY(alert.informativeText.endsWith(
        "\n\nTip: make sure the folder " + shell.autostartDir() + " is writable, then try again."));
    QVERIFY(!alert.informativeText.contains("Applications"));
    QVERIFY(!shell.app->statusBarMenu()->actions().at(4)->isChecked());
}

// The control service's LaunchAtLogin property reads and writes the same autostart entry as the
// menu item. Writing true twice must succeed both times and leave the file in place.
void TestTrayShell::launchAtLoginOnTheControlInterface()
{
    Shell shell;
    // The control service is built around the delegate, not a copy of the settings, so the file
    // state it reports is the one the menu shows.
    ControlService control(*shell.app);
    QVERIFY(!control.property("LaunchAtLogin").toBool());
    QVERIFY(control.setProperty("LaunchAtLogin", true));
    QVERIFY(QFile::exists(shell.autostartDir() + "/pelorn.desktop"));
    QVERIFY(control.property("LaunchAtLogin").toBool());
    // Setting what already holds changes nothing.
    QVERIFY(control.setProperty("LaunchAtLogin", true));
    QVERIFY(QFile::exists(shell.autostartDir() + "/pelorn.desktop"));
    QVERIFY(control.setProperty("LaunchAtLogin", false));
    QVERIFY(!QFile::exists(shell.autostartDir() + "/pelorn.desktop"));
}

// Each expected value is the Exec= text as it appears in the file. The path goes inside double
// quotes; each ", $, ` and backslash gets a backslash, and that backslash is doubled again for the
// file's string escaping. For example, /x"y/pelorn becomes "/x\\"y/pelorn". A % is doubled to %%.
void TestTrayShell::autostartExecQuoting_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/usr/bin/pelorn" << "\"/usr/bin/pelorn\"";
    QTest::newRow("space") << "/home/a b/pelorn" << "\"/home/a b/pelorn\"";
    // In the C++ literal, \\\\\" yields two backslashes followed by a quote in the string itself.
    QTest::newRow("quote") << "/x\"y/pelorn" << "\"/x\\\\\"y/pelorn\"";
    QTest::newRow("dollar and backtick") << "/x$y`z" << "\"/x\\\\$y\\\\`z\"";
    QTest::newRow("backslash") << "/x\\y" << "\"/x\\\\\\\\y\"";
    QTest::newRow("percent") << "/100%/pelorn" << "\"/100%%/pelorn\"";
}

// execArgument is static, so the quoting is checked without writing any file.
void TestTrayShell::autostartExecQuoting()
{
    QFETCH(QString, path);
    QFETCH(QString, exec);
    QCOMPARE(XdgAutostart::execArgument(path), exec);
}

namespace {

// Reads the entry with GLib, as GNOME's and other session managers do: its TryExec, then
// "skipped" when GLib passes the entry over or "started" once it started the entry's program.
QStringList startWithGlib(const QString &entry)
{
    // The inline script prints TryExec and then one word: skipped, started or failed. "started"
    // means GLib really launched the program. A process that cannot start, runs past 30 s or exits
    // non-zero yields "error" plus its stderr, so the comparison shows why.
    QProcess python;
    python.start("/usr/bin/python3", {"-c", R"(
import sys, gi
gi.require_version("Gio", "2.0")
gi.require_version("GLib", "2.0")
from gi.repository import Gio, GLib
keys = GLib.KeyFile()
keys.load_from_file(sys.argv[1], GLib.KeyFileFlags.NONE)
print(keys.get_string("Desktop Entry", "TryExec"))
try:
    info = Gio.DesktopAppInfo.new_from_filename(sys.argv[1])
except TypeError:  # the constructor returned NULL
    info = None
print("skipped" if info is None else "started" if info.launch([], None) else "failed")
)",
                                      entry});
    // waitForFinished also returns false when the python3 process never started.
    if (!python.waitForFinished(30'000) || python.exitCode() != 0)
        return {"error", QString::fromUtf8(python.readAllStandardError())};
    // Trailing newlines would leave empty parts; SkipEmptyParts drops them so the list is just the
    // printed lines.
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

// Each name becomes a program file name. Together they cover a space, single and double quotes, $
// and backtick, a backslash and non-ASCII letters, so each escaping rule is exercised through a
// real launcher.
void TestTrayShell::autostartEntryFollowsTheProgram_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "pelorn";
    QTest::newRow("space") << "a b";
    QTest::newRow("quotes") << "x\"y'z";
    QTest::newRow("dollar and backtick") << "x$y`z";
    QTest::newRow("backslash") << "x\\y";
    // No "100%": GLib looks for the program of Exec= before it turns %% into %, so it starts
    // no such entry at all.
    QTest::newRow("not ASCII") << "Пелорн";
}

// The entry is valid, starts this very program while it is there and is passed over once the
// program is gone (removed package, deleted build tree) instead of failing at every login.
void TestTrayShell::autostartEntryFollowsTheProgram()
{
    // Writes an owner-executable shell script named after the row and enables autostart for it.
    // The entry is then validated, launched through GLib, and checked again once the script is
    // deleted, when GLib must skip it.
    QFETCH(QString, name);
    QTemporaryDir root;
    const QString program = root.path() + "/bin/" + name;
    const QString ranMarker = program + ".ran";
    QVERIFY(QDir().mkpath(root.path() + "/bin"));
    QFile file(program);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The script touches "$0.ran", its own path plus .ran, so the marker proves this exact file
    // ran. Quoting $0 keeps names with spaces intact.
    file.write("#!/bin/sh\ntouch \"$0.ran\"\n");
    file.close();
    // Owner read, write and execute only, which is enough for the launcher started as the same
    // user.
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    XdgAutostart autostart(root.path() + "/autostart", program);
    // enable() yields an empty optional on success; any value would be the failure.
    QCOMPARE(autostart.enable(), std::nullopt);

    // Merged channels let the tool's full output become the failure message.
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start("desktop-file-validate", {autostart.entryPath()});
    QVERIFY(validate.waitForFinished(30'000));
    QVERIFY2(validate.exitCode() == 0, validate.readAll().constData());

    // TryExec must equal the program path unchanged, and GLib must start it.
    QCOMPARE(startWithGlib(autostart.entryPath()), QStringList({program, "started"}));
    // The launched script runs asynchronously, so the marker is awaited rather than expected at
    // once.
    QTRY_VERIFY(QFile::exists(ranMarker));

    QVERIFY(QFile::remove(ranMarker));
    // With the program gone, TryExec no longer resolves and GLib passes the entry over.
    QVERIFY(file.remove());
    QCOMPARE(startWithGlib(autostart.entryPath()), QStringList({program, "skipped"}));
    // The entry file is still there, so the writer still reports launch at login as enabled; only
    // the launcher skips it.
    QVERIFY(autostart.isEnabled());
}

// Each row gives the button the fake alert answers, the URLs that must be opened and the clipboard
// text afterwards. Only Open in Mail opens a mailto URL with a subject, only Copy changes the
// clipboard, and Cancel leaves both untouched.
void TestTrayShell::supportAlertButtons_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QList<QUrl>>("opened");
    QTest::addColumn<QString>("clipboard");
    // The subject in the mailto URL is percent-encoded, so its space appears as %20.
    QTest::newRow("Open in Mail")
        << "Open in Mail"
        << QList<QUrl>{QUrl("mailto:support@pelorn.app?subject=Pelorn%20Support")} << "before";
    QTest::newRow("Copy Email Address") << "Copy Email Address" << QList<QUrl>{}
                                        << "support@pelorn.app";
    QTest::newRow("Cancel") << "Cancel" << QList<QUrl>{} << "before";
}

// The clipboard is set to a sentinel first, so a row that must not copy can show it was left
// alone.
void TestTrayShell::supportAlertButtons()
{
    QFETCH(QString, answer);
    QFETCH(QList<QUrl>, opened);
    QFETCH(QString, clipboard);
    Shell shell;
    // This is the session's real clipboard, shared with anything else running.
    QGuiApplication::clipboard()->setText("before");
    shell.alerts->answer = answer;

    // Entry 2 of the menu is Contact Support.
    shell.app->statusBarMenu()->actions().at(2)->trigger();

    QCOMPARE(shell.alerts->shown.size(), 1);
    const Alert alert = shell.alerts->shown.first();
    QCOMPARE(alert.messageText, "Contact Pelorn Support");
    QCOMPARE(alert.buttons,
             (QStringList{"Open in Mail", "Copy Email Address", "Cancel"}));
    QVERIFY(alert.informativeText.startsWith("Email us at support@pelorn.app and we'll get back"));
    QVERIFY(alert.informativeText.contains("Linux distribution and desktop"));
    // The alert text must ask for Linux details and must not carry the other platform's wording.
    QVERIFY(!alert.informativeText.contains("macOS"));
    QCOMPARE(shell.opened, opened);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

// Each trigger of entry 5 opens a new About window, so two triggers give two distinct visible
// windows. min == max size means the 320 by 340 window cannot be resized. Closing one leaves the
// other.
void TestTrayShell::aboutOpensANewWindowEachTime()
{
    Shell shell;
    // Finds visible top-level windows by title; qobject_cast gives null for a window that is not a
    // QQuickWindow.
    const auto aboutWindows = [] {
        QList<QQuickWindow *> found;
        for (QWindow *w : QGuiApplication::topLevelWindows()) {
            if (w->title() == "About Pelorn" && w->isVisible())
                found.append(qobject_cast<QQuickWindow *>(w));
        }
        return found;
    };
    shell.app->statusBarMenu()->actions().at(5)->trigger();
    shell.app->statusBarMenu()->actions().at(5)->trigger();
    const QList<QQuickWindow *> windows = aboutWindows();
    QCOMPARE(windows.size(), 2);
    QVERIFY(windows.first() != windows.last());
    QCOMPARE(windows.first()->size(), QSize(320, 340));
    QCOMPARE(windows.first()->minimumSize(), windows.first()->maximumSize());
    windows.first()->close();
    // The close takes effect asynchronously, so the count is polled until it drops to one.
    QTRY_COMPARE(aboutWindows().size(), 1);
    windows.last()->close();
}

// Opening the panel marks everything read, which also removes the red dot. Closing deletes the
// panel rather than hiding it. Each open builds a new panel, and opening again while one shows
// replaces it.
void TestTrayShell::panelOpensFreshAndMarksRead()
{
    Shell shell;
    shell.store().addNotification(notification("a"));
    QCOMPARE(shell.store().unreadCount(), 1);

    // A click on the tray icon toggles the panel; here it opens it.
    shell.statusItem->click();
    // QPointer turns null when the window is deleted, which lets the test wait for the deletion.
    QPointer<QQuickWindow> first = shell.app->menuPanel();
    QVERIFY(first && first->isVisible());
    QCOMPARE(shell.store().unreadCount(), 0);
    // The docked panel has a fixed 380 by 460 size.
    QCOMPARE(first->size(), QSize(380, 460));
    shell.settle();
    QVERIFY(!sameColour(shell.badgePixel(22), StatusIconPainter::badgeColor(Badge::red)));

    shell.statusItem->click();
    QVERIFY(!shell.app->menuPanel());
    // The deletion comes later than the close, hence QTRY.
    QTRY_VERIFY(!first); // gone, not kept for the next time

    shell.store().addNotification(notification("b"));
    // Opening it for a given app and notification also marks the new notification read.
    shell.app->showPanel("com.chat", "b");
    QVERIFY(shell.app->menuPanel());
    QCOMPARE(shell.store().unreadCount(), 0);
    // Opening it again replaces it; no second panel stays behind.
    QPointer<QQuickWindow> second = shell.app->menuPanel();
    // The replaced panel is deleted later, and the new one is a different window.
    shell.app->showPanel();
    QVERIFY(shell.app->menuPanel() != second);
    QTRY_VERIFY(!second);
}

// The windows' own process cannot be started (the program is gone): the click still opens the
// panel, here, and so does every later ask.
void TestTrayShell::windowsStayHereWhenTheirProcessCannotStart()
{
    // Created before the Shell, so lines logged during launch and the first click are both
    // captured.
    LogCapture log;
    Shell shell(Shell::Tray::shown, QStringLiteral("/nonexistent/pelorn"));
    // The first click tries the separate process. The panel is absent right after the click and
    // appears later, in this process. Later clicks toggle at once, with no second attempt.
    shell.statusItem->click();
    QVERIFY(!shell.app->menuPanel());
    QTRY_VERIFY(shell.app->menuPanel());
    QVERIFY(QTest::qWaitForWindowExposed(shell.app->menuPanel()));
    QVERIFY(log.contains("Pelorn's windows open in its own process from now on"));

    // Second and third clicks close and reopen synchronously, showing the fallback stays for the
    // rest of the run.
    shell.statusItem->click();
    QVERIFY(!shell.app->menuPanel());
    shell.statusItem->click();
    QVERIFY(shell.app->menuPanel());
}

// The Show entry toggles the panel the same way the tray click does.
void TestTrayShell::clickTogglesThePanel()
{
    Shell shell;
    shell.app->statusBarMenu()->actions().at(0)->trigger(); // Show Pelorn
    QVERIFY(shell.app->menuPanel());
    shell.app->statusBarMenu()->actions().at(0)->trigger();
    QVERIFY(!shell.app->menuPanel());
}

// Clicks inside the panel, near its centre and near a corner, keep it open. Escape, a press at a
// negative x left of its edge, and another window taking focus each close it.
void TestTrayShell::panelClosesOnEscapeAndFocusLossNotOnAClickInside()
{
    Shell shell;
    shell.statusItem->click();
    QQuickWindow *panel = shell.app->menuPanel();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    // Both points lie inside the 380 by 460 panel.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(190, 230));
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(shell.app->menuPanel(), panel);

    QTest::keyClick(panel, Qt::Key_Escape);
    QVERIFY(!shell.app->menuPanel());

    // A press outside it, which the panel sees while it holds the pointer (a click on the
    // bare desktop or a panel bar, where no window takes the focus).
    shell.app->togglePanel();
    // The toggle opens a fresh panel, so the pointer is fetched again.
    panel = shell.app->menuPanel();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    // x = -40 lies left of the panel, yet the event is delivered to the panel, as when it holds
    // the pointer.
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(-40, 200));
    QVERIFY(!shell.app->menuPanel());

    // Another application's window takes the focus.
    shell.app->togglePanel();
    // A second fresh panel for the focus case, which needs it active first.
    panel = shell.app->menuPanel();
    QVERIFY(panel);
    QTRY_VERIFY(panel->isActive());
    // A plain window on the stack; activating it takes the focus away from the panel.
    QWindow other;
    other.resize(50, 50);
    other.show();
    other.requestActivate();
    QTRY_VERIFY(!shell.app->menuPanel());
}

// Escape unwinds the panel one level at a time: the reply field (keeping what was typed), the
// search text, the filter popover, and only then the panel.
void TestTrayShell::escapeGoesToTheViewsBeforeThePanel()
{
    // Opening with notification b selects it and focuses its reply field, where seven characters
    // are typed. Each Escape is then checked to undo one level while the panel stays open, until
    // the last one closes it.
    Shell shell;
    // Sets the store's connected state before the notifications are added and the panel opens.
    shell.store().setWebSocketConnected(true);
    shell.store().addNotification(notification("a"));
    shell.store().addNotification(notification("b", "Bo"));
    shell.app->showPanel(QString(), "b");
    QQuickWindow *panel = shell.app->menuPanel();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    // Focus is set after the panel appears, so the test polls for the reply field.
    QTRY_VERIFY(panel->activeFocusItem()
                && panel->activeFocusItem()->objectName() == QLatin1String("replyField"));
    // QByteArray from a C string holds no terminating null, so exactly the seven visible
    // characters are sent.
    for (const char key : QByteArray("see you"))
        QTest::keyClick(panel, key);

    QTest::keyClick(panel, Qt::Key_Escape);
    QCOMPARE(shell.app->menuPanel(), panel);
    // The row has the focus back, and the draft.
    QQuickItem *row = panel->activeFocusItem();
    // After Escape the focus sits on the row named after the notification id, and the typed draft
    // is still in its replyText.
    QVERIFY(row);
    QCOMPARE(row->objectName(), "row:b");
    QCOMPARE(row->property("replyText").toString(), "see you");

    // The search text is set through the store, and Escape is expected to clear it there.
    shell.store().setSearchText("Hi");
    QTest::keyClick(panel, Qt::Key_Escape);
    QCOMPARE(shell.app->menuPanel(), panel);
    QCOMPARE(shell.store().searchText(), QString());

    // The first panel child that exposes showFilterSettings is the content item holding the
    // popover flag.
    QQuickItem *content = nullptr;
    for (QQuickItem *child : panel->contentItem()->childItems()) {
        if (child->property("showFilterSettings").isValid())
            content = child;
    }
    QVERIFY(content);
    // Opening the popover through the property moves the focus off the row, which is awaited
    // before Escape.
    content->setProperty("showFilterSettings", true);
    QTRY_VERIFY(panel->activeFocusItem() && panel->activeFocusItem() != row);
    QTest::keyClick(panel, Qt::Key_Escape);
    QTRY_VERIFY(!content->property("showFilterSettings").toBool());
    QCOMPARE(shell.app->menuPanel(), panel);

    // With nothing left to unwind, Escape closes the panel.
    QTest::keyClick(panel, Qt::Key_Escape);
    QVERIFY(!shell.app->menuPanel());
}

// When focus moves to the tray host just before a click, that focus loss closes the panel, and the
// click that follows must not reopen it. With a one-hour grace the test cannot outrun the window,
// and it shows that only the first click afterwards is swallowed.
void TestTrayShell::focusLossJustBeforeAClickDoesNotReopen()
{
    Shell shell;
    shell.app->setRefocusGrace(1h);
    shell.statusItem->click();
    QQuickWindow *panel = shell.app->menuPanel();
    QTRY_VERIFY(panel->isActive());
    // The tray host takes the focus as the user clicks the icon, then the click arrives.
    QWindow host;
    // A plain window stands in for the tray host taking the focus.
    host.show();
    host.requestActivate();
    QTRY_VERIFY(!shell.app->menuPanel());
    // This click arrives within the grace after the focus loss and is ignored.
    shell.statusItem->click();
    QVERIFY(!shell.app->menuPanel());
    // The next click opens it again.
    shell.statusItem->click();
    QVERIFY(shell.app->menuPanel());
}

// Detaching closes the panel, marks everything read and shows one floating window. Detaching again
// or clicking the tray brings that same window forward. Style and opacity changes reach it on a
// later event-loop turn, and a new window after it closes keeps them.
void TestTrayShell::floatingWindowIsOneAndKeepsTheSettings()
{
    Shell shell;
    shell.statusItem->click();
    shell.store().addNotification(notification("a"));
    // The notification is added while the panel shows; the detach still leaves nothing unread.
    shell.app->viewActions()->detach();
    QVERIFY(!shell.app->menuPanel());
    QCOMPARE(shell.store().unreadCount(), 0);
    QPointer<QQuickWindow> floating = shell.app->floatingWindow();
    QVERIFY(floating && floating->isVisible());

    // Detach again, and a click on the tray icon: the same window, brought forward; no panel.
    shell.app->detachToFloatingWindow();
    // With the floating window up, the tray click brings it forward instead of opening a panel.
    shell.statusItem->click();
    QCOMPARE(shell.app->floatingWindow(), floating.data());
    QVERIFY(!shell.app->menuPanel());
    // Visible top-level windows with a minimum size of 380 by 300 are counted as floating windows;
    // each bool adds 0 or 1.
    int floatingCount = 0;
    for (QWindow *w : QGuiApplication::topLevelWindows())
        floatingCount += w->isVisible() && w->minimumSize() == QSize(380, 300);
    QCOMPARE(floatingCount, 1);

    // The style arrives on the next turn of the event loop, and follows every change.
    shell.app->windowSettings().setStyle(WindowSettings::Style::dark);
    // With dark style and opacity 0.5 the test expects alpha qRound(0.45 * 255); 0.45 * 255 is
    // 114.75, so 115.
    shell.app->windowSettings().setOpacity(0.5);
    QTRY_COMPARE(floating->color().alpha(), qRound(0.45 * 255));

    // Closed by other means, it is forgotten; the next one has the settings as last set.
    floating->close();
    // Closing clears the delegate's pointer at once; the window object is deleted later.
    QVERIFY(!shell.app->floatingWindow());
    QTRY_VERIFY(!floating);
    // A new floating window must show the same alpha and style, so the settings live in the
    // delegate, not in the window.
    shell.app->detachToFloatingWindow();
    QQuickWindow *next = shell.app->floatingWindow();
    QVERIFY(next);
    QTRY_COMPARE(next->color().alpha(), qRound(0.45 * 255));
    QCOMPARE(shell.app->windowSettings().style(), WindowSettings::Style::dark);
}

// Docking back drops the floating window at once, but the panel appears only on a later event-loop
// turn and is absent right after the call.
void TestTrayShell::dockBackReopensThePanelOnTheNextTurn()
{
    Shell shell;
    shell.app->detachToFloatingWindow();
    QPointer<QQuickWindow> floating = shell.app->floatingWindow();
    QVERIFY(floating);
    // dockBack is the views' action, the counterpart of detach.
    shell.app->viewActions()->dockBack();
    QVERIFY(!shell.app->floatingWindow());
    // Neither window exists at this moment; the panel is awaited next.
    QVERIFY(!shell.app->menuPanel());
    QTRY_VERIFY(shell.app->menuPanel());
    QTRY_VERIFY(!floating);
}

// The style is the floating window's: the docked panel follows the desktop again once the
// window went, however it went.
void TestTrayShell::darkStyleStaysWithTheFloatingWindow()
{
    // A QML probe reads Theme.darkStyleShown through the views' own engine. The panel must not
    // show the dark style while the floating window must, whether the floating window leaves by
    // docking back or by being closed.
    Shell shell;
    shell.app->windowSettings().setStyle(WindowSettings::Style::dark);
    shell.statusItem->click();
    // What the views' colours follow, as they see it.
    QQmlComponent probeComponent(shell.app->viewHost()->engine());
    // Compiled in the views' engine, so Pelorn.Views resolves and the probe reads the same Theme
    // the views read.
    probeComponent.setData("import QtQml\nimport Pelorn.Views\n"
                           "QtObject { readonly property bool dark: Theme.darkStyleShown }",
                           QUrl(QStringLiteral("qrc:/ThemeProbe.qml")));
    // create() returns null when the component fails; the error string then becomes the failure
    // message.
    std::unique_ptr<QObject> probe(probeComponent.create());
    QVERIFY2(probe, qPrintable(probeComponent.errorString()));
    // A missing window counts as not dark, so the check fails if the window it names is absent.
    const auto darkStyleShown = [&probe](QQuickWindow *window) {
        return window && probe->property("dark").toBool();
    };
    // The dark style was set before the click, yet the docked panel still follows the desktop.
    QVERIFY(!darkStyleShown(shell.app->menuPanel()));

    shell.app->viewActions()->detach();
    QTRY_VERIFY(darkStyleShown(shell.app->floatingWindow()));
    shell.app->viewActions()->dockBack();
    QTRY_VERIFY(shell.app->menuPanel());
    QVERIFY(!darkStyleShown(shell.app->menuPanel()));

    // Detaching straight from the delegate, with no panel open, still gives a dark floating
    // window.
    shell.app->detachToFloatingWindow();
    QTRY_VERIFY(darkStyleShown(shell.app->floatingWindow()));
    // A close, not a dock back, must also return the panel to the desktop style.
    shell.app->floatingWindow()->close();
    shell.statusItem->click();
    QTRY_VERIFY(shell.app->menuPanel());
    QVERIFY(!darkStyleShown(shell.app->menuPanel()));
}

// A desktop notification is posted only while neither the panel nor the floating window shows:
// before the click and after the floating window closes.
void TestTrayShell::noDesktopNotificationWhileAWindowShows()
{
    Shell shell;
    // didReceiveNotification is fed directly, bypassing the store subscriptions, so no settle is
    // needed.
    shell.app->didReceiveNotification(notification("closed"));
    shell.statusItem->click();
    shell.app->didReceiveNotification(notification("panel"));
    shell.app->detachToFloatingWindow();
    shell.app->didReceiveNotification(notification("floating"));
    // Closing the floating window makes the next notification post again.
    shell.app->floatingWindow()->close();
    shell.app->didReceiveNotification(notification("after"));
    QStringList ids;
    for (const auto &posted : shell.notifier->posted)
        ids.append(posted.requestId);
    // Posted notifications are identified by their requestId, which is the notification id.
    QCOMPARE(ids, (QStringList{"closed", "after"}));
}

// With no status item there is no ring animation and no status menu, yet showPanel and closePanel
// still work synchronously.
void TestTrayShell::withoutTrayTheShellStillWorks()
{
    Shell shell(false);
    // A ringing call gets no animation when there is no status item.
    shell.store().updateCallState("ringing", std::nullopt, std::nullopt);
    shell.settle();
    QVERIFY(!shell.app->isRingAnimationRunning());
    QVERIFY(!shell.app->statusBarMenu());
    // Opened from elsewhere (a desktop notification's button), the panel still comes.
    shell.app->showPanel();
    // The panel opens synchronously even without a tray to anchor it.
    QVERIFY(shell.app->menuPanel());
    shell.app->closePanel();
    QVERIFY(!shell.app->menuPanel());
}

// The panel is placed by the point the host passes with the click, not by the pointer. That point
// is reused when the panel is opened from the menu or elsewhere. A host point of 0,0 makes the
// pointer position the anchor.
void TestTrayShell::panelOpensByTheHostsClickNotThePointer()
{
    Shell shell;
    // Placement is worked out against the primary screen's full and available geometry.
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // The host point is 100 px left of the available right edge and 5 px above its bottom.
    const QPoint host(area.right() - 100, area.bottom() - 5);
    // The expected position uses WindowPlacement::panelPosition with a 1 by 1 rectangle at the
    // anchor, so the test and the delegate share the placement rule.
    const auto expectedAt = [&](const QPoint &anchor) {
        return WindowPlacement::panelPosition(ShellWindows::panelSize, QRect(anchor, QSize(1, 1)),
                                              screen->geometry(), area);
    };
    // The pointer is elsewhere (under XWayland: where it last was over an X11 window).
    QCursor::setPos(area.center());
    // This click passes the host's own point, while the pointer sits at the centre of the screen.
    shell.statusItem->click(host);
    QQuickWindow *panel = shell.app->menuPanel();
    QVERIFY(panel);
    QCOMPARE(panel->position(), expectedAt(host));
    // A second click with the same point toggles the panel closed.
    shell.statusItem->click(host);
    QVERIFY(!shell.app->menuPanel());

    // "Show Pelorn" from the menu opens it by the icon, not where the pointer was on the
    // menu; so do later openings from elsewhere (a desktop notification's button).
    QCursor::setPos(area.right() - 300, area.bottom() - 40);
    // With the pointer moved elsewhere, the Show entry still places the panel by the host point
    // recorded from the last click.
    shell.app->statusBarMenu()->actions().at(0)->trigger();
    QVERIFY(shell.app->menuPanel());
    QCOMPARE(shell.app->menuPanel()->position(), expectedAt(host));
    shell.app->closePanel();
    // Opening for an app, away from the tray, reuses the same anchor.
    shell.app->showPanel("com.chat");
    QCOMPARE(shell.app->menuPanel()->position(), expectedAt(host));
    shell.app->closePanel();

    // A host that passes 0,0: the pointer, which is on the bar.
    const QPoint onBar(area.left() + 200, area.bottom() - 3);
    // onBar is 200 px from the left and 3 px above the bottom of the available area.
    QCursor::setPos(onBar);
    // A host point of 0,0 makes the pointer the anchor.
    shell.statusItem->click(QPoint(0, 0));
    QCOMPARE(shell.app->menuPanel()->position(), expectedAt(onBar));
}

// With an item but no tray host, launch opens the panel as an ordinary, opaque, titled, framed
// window. One log line and one desktop notification explain the missing tray. The window ignores
// focus loss and outside presses. Closing it drops it, and a later start shows a window again.
void TestTrayShell::withoutATrayHostTheLaunchOpensAnOrdinaryWindow()
{
    LogCapture log;
    // Tray::noHost leaves the item's shown flag false from the start.
    Shell shell(Shell::Tray::noHost);
    QVERIFY(!shell.app->hasTray());
    // The panel, with its pairing screen, as a window of the desktop: a title, a task bar
    // entry, not a frameless tool window.
    QPointer<QQuickWindow> window = shell.app->menuPanel();
    QVERIFY(window && window->isVisible());
    QVERIFY(!shell.app->floatingWindow());
    // Masking with WindowType_Mask compares only the window type, not the hint flags.
    QCOMPARE(window->flags() & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(!window->flags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(window->title(), "Pelorn");
    // Alpha 255 means a fully opaque window background.
    QCOMPARE(window->color().alpha(), 255);
    // One line at launch; trayHostComingAndGoing expects a second when a host leaves.
    QCOMPARE(log.linesStartingWith("No tray on this desktop").size(), 1);
    QVERIFY(log.linesStartingWith("No tray on this desktop")
                .first()
                .contains("gnome-shell-extension-appindicator"));
    // Exactly one desktop notification is posted at launch, with a fixed request id.
    QCOMPARE(shell.notifier->posted.size(), 1);
    QCOMPARE(shell.notifier->posted.first().requestId, "pelorn-no-tray");
    QVERIFY(shell.notifier->posted.first().body.contains("AppIndicator"));

    // It does not close when another window takes the focus, nor on a press outside it.
    QWindow other;
    // The other window takes focus; unlike the tray panel, this window must stay.
    other.resize(50, 50);
    other.show();
    other.requestActivate();
    // The press outside it, at a negative x, also leaves it open.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(-40, 200));
    // Lets the activation and the press be handled before the check.
    QCoreApplication::processEvents();
    QCOMPARE(shell.app->menuPanel(), window.data());

    // Closing hides Pelorn; a second start brings the window back.
    window->close();
    // Closing clears the pointer at once; the window is deleted later.
    QVERIFY(!shell.app->menuPanel());
    QTRY_VERIFY(!window);
    // showPelorn opens a window again when none is shown.
    shell.app->showPelorn();
    QVERIFY(shell.app->menuPanel() && shell.app->menuPanel()->isVisible());
    // Asked again while it is open: the same window, brought forward.
    QPointer<QQuickWindow> second = shell.app->menuPanel();
    // A second call while the window shows returns the same window.
    shell.app->showPelorn();
    QCOMPARE(shell.app->menuPanel(), second.data());
    // Detached, the floating window is an ordinary window as well.
    shell.app->detachToFloatingWindow();
    QVERIFY(shell.app->floatingWindow());
    QCOMPARE(shell.app->floatingWindow()->flags() & Qt::WindowType_Mask, Qt::Window);
}

// Starts with no host and closes the launch window. A host appearing brings back the frameless
// tool panel and frameless floating window. The host leaving closes the panel, logs the no-tray
// line again without a second desktop notification, and makes showPelorn open an ordinary window.
void TestTrayShell::trayHostComingAndGoing()
{
    LogCapture log;
    // The launch notification from this construction is the one post counted at the end.
    Shell shell(Shell::Tray::noHost);
    // Closes the window opened at launch, so the next opening starts from nothing.
    shell.app->closePanel();

    // A host appears: the icon is there, and a second start opens the panel by it.
    shell.statusItem->setShown(true);
    // The test expects hasTray to follow the item's shown flag immediately, with no settle.
    QVERIFY(shell.app->hasTray());
    QVERIFY(log.contains("A tray host appeared: Pelorn's icon is in the tray"));
    // With a host present, showPelorn opens the tray panel.
    shell.app->showPelorn();
    QPointer<QQuickWindow> panel = shell.app->menuPanel();
    QVERIFY(panel);
    // With a host, the panel is a frameless Tool window again.
    QCOMPARE(panel->flags() & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(panel->flags().testFlag(Qt::FramelessWindowHint));
    // Asked again, the open panel stays.
    shell.app->showPelorn();
    // The open panel is kept, not replaced.
    QCOMPARE(shell.app->menuPanel(), panel.data());
    // A detached window is a normal floating window again.
    shell.app->detachToFloatingWindow();
    // With a host, the floating window is frameless again.
    QVERIFY(shell.app->floatingWindow()->flags().testFlag(Qt::FramelessWindowHint));
    shell.app->floatingWindow()->close();

    // The host goes: the panel closes, the log says so again, the desktop notification
    // came once only.
    shell.app->showPanel();
    // The panel is open when the host leaves, so the close can be seen.
    shell.statusItem->setShown(false);
    // The host leaving closes the panel synchronously.
    QVERIFY(!shell.app->menuPanel());
    // Two lines: one from launch and one from this loss.
    QCOMPARE(log.linesStartingWith("No tray on this desktop").size(), 2);
    // The desktop notification is still the single one from launch.
    QCOMPARE(shell.notifier->posted.size(), 1);
    shell.app->showPelorn();
    QVERIFY(shell.app->menuPanel());
    QCOMPARE(shell.app->menuPanel()->flags() & Qt::WindowType_Mask, Qt::Window);
}

// The About window, found by its title, must be gone or hidden after Escape.
void TestTrayShell::aboutClosesWithEscape()
{
    Shell shell;
    // showAbout opens a new About window, the same as menu entry 5.
    shell.app->showAbout();
    // If several match, the last visible window with that title is kept.
    QQuickWindow *about = nullptr;
    for (QWindow *w : QGuiApplication::topLevelWindows()) {
        if (w->isVisible() && w->title() == "About Pelorn")
            about = qobject_cast<QQuickWindow *>(w);
    }
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    // Held by QPointer, so a deleted window reads as null instead of dangling.
    QPointer<QQuickWindow> held(about);
    QTest::keyClick(about, Qt::Key_Escape);
    // Either deletion or hiding counts as closed.
    QTRY_VERIFY(!held || !held->isVisible());
}

// Known actions log their label, the notification id and only the reply's length. Unknown actions
// and unknown notifications log no such line. Pin, missed-call dismissal and the file-manager
// calls are checked through the store and the fake.
void TestTrayShell::viewActionsReachTheHandlers()
{
    Shell shell;
    // Created after the Shell, so only lines from these actions are captured.
    LogCapture log;
    PhoneNotification n = notification("n1");
    // Adds a second action with the id "like" and the label "Like" to notification n1.
    n.actions.append({"like", "Like", false, std::nullopt});
    shell.store().addNotification(n);
    ViewActions *actions = shell.app->viewActions();

    // The last two calls use an action id and a notification id that do not exist, so only the
    // first two may log.
    actions->executeAction("n1", "like", QString());
    actions->executeAction("n1", "reply", "Yes");
    actions->executeAction("n1", "missing", QString());
    actions->executeAction("gone", "like", QString());
    // The reply "Yes" shows as 3 characters; its text never reaches the log line.
    QCOMPARE(log.linesStartingWith("Executing action: "),
             (QStringList{"Executing action: Like on notification: n1, reply: none",
                          "Executing action: Reply on notification: n1, reply: 3 characters"}));

    // togglePin on an unpinned id pins it.
    actions->togglePin("n1");
    QVERIFY(shell.store().pinnedIds().contains("n1"));
    // After dismissMissedCall the state must no longer be "missed".
    shell.store().updateCallState("missed", "+1", std::nullopt);
    actions->dismissMissedCall();
    QVERIFY(shell.store().incomingCallState() != std::optional<QString>("missed"));
    actions->dismiss("n1");
    // Paths pass through to the fake file manager unchanged.
    actions->showInFileManager("/pics/Pelorn/a.png");
    actions->openFolder("/pics/Pelorn");
    QCOMPARE(shell.fileManager->shownItems, QStringList{"/pics/Pelorn/a.png"});
    QCOMPARE(shell.fileManager->openedFolders, QStringList{"/pics/Pelorn"});
}

// Only http, https and mailto URLs may reach the openUrl service. A file URL, a custom scheme and
// a bare path are refused.
void TestTrayShell::openUrlTakesOnlyWebAndMailAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opens");
    // A query string does not stop a web address from opening.
    QTest::newRow("https") << "https://example.org/a?b=c" << true;
    QTest::newRow("http") << "http://example.org" << true;
    QTest::newRow("mailto") << "mailto:a@example.org" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("custom handler") << "steam://run/1" << false;
    QTest::newRow("no scheme") << "/usr/bin/xterm" << false;
}

// Each row builds a new Shell, so the opened list starts empty and the count is this call's alone.
void TestTrayShell::openUrlTakesOnlyWebAndMailAddresses()
{
    QFETCH(QString, url);
    QFETCH(bool, opens);
    // The URL arrives as a string, the way the views pass it.
    Shell shell;
    shell.app->viewActions()->openUrl(url);
    // A refused URL leaves the list empty; an accepted one appears exactly once.
    QCOMPARE(shell.opened.size(), opens ? 1 : 0);
}

// Generates main, which creates the application object and runs every slot. The moc include
// supplies the meta-object for the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(TestTrayShell)
#include "tst_trayshell.moc"
