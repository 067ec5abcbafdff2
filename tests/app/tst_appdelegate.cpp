/*
 * Exercises the application delegate against fakes. Each case builds a Shell, which hands the
 * delegate a fake notifier, a fake alert presenter, a phone-link factory, a content view model
 * factory and recording callbacks. The case then drives launch, termination, phone actions,
 * desktop notifications or URL handling, and checks what reached the fakes. Most cases mark the
 * preferences as already launched so no welcome alert interferes. They also launch before touching
 * links, since the links pointer is only set when the delegate calls the factory. init gives every
 * case, and every data row, fresh preferences.
 */
#include "fakes/FakeAlertPresenter.h"
#include "FakePhoneLinks.h"
#include "FakeSystemNotifier.h"
#include "fakes/LogCapture.h"
#include "fakes/MemoryPreferences.h"

#include "app/AppDelegate.h"
#include "app/ReferralSharing.h"
#include "store/NotificationStore.h"

#include <QSignalSpy>
#include <QTest>

#include <thread>

using namespace std::chrono_literals;
using Route = FakePhoneLinks::Route;

namespace {

// An AppDelegate over fakes; the fakes stay reachable through the raw pointers.
struct Shell
{
    // Held by reference, so the MemoryPreferences must outlive the Shell; the fixture's
    // m_preferences or a local in the case owns it.
    MemoryPreferences &preferences;
    // These observers point into objects whose unique_ptrs were moved into the services and then
    // into the delegate, so they stay valid only while app lives.
    FakeSystemNotifier *notifier = nullptr;
    FakeAlertPresenter *alerts = nullptr;
    // Stays null until the delegate calls makeLinks; a Shell built with withLinks false never sets
    // the factory at all.
    FakePhoneLinks *links = nullptr;
    // Every URL the delegate asked to open, in call order.
    QList<QUrl> opened;
    // Counts calls of the automatic update-check starter, kept apart from manualUpdateChecks so a
    // case can tell the two paths apart.
    int updateCheckStarts = 0;
    int manualUpdateChecks = 0;
    // Declared last so it is destroyed first: its service callbacks capture this and write to
    // opened and the counters, which must still exist while the delegate tears down.
    std::unique_ptr<AppDelegate> app;

    explicit Shell(MemoryPreferences &prefs, bool withLinks = true)
        : preferences(prefs)
    {
        AppServices services;
        auto fakeNotifier = std::make_unique<FakeSystemNotifier>();
        notifier = fakeNotifier.get();
        services.notifier = std::move(fakeNotifier);
        auto fakeAlerts = std::make_unique<FakeAlertPresenter>();
        alerts = fakeAlerts.get();
        services.alerts = std::move(fakeAlerts);
        if (withLinks) {
            // The factory captures this, so the Shell must stay at one address while app lives; a
            // moved or copied Shell would leave links written through a stale pointer.
            services.makeLinks = [this] {
                auto made = std::make_unique<FakePhoneLinks>();
                links = made.get();
                return made;
            };
        }
        // The view model reads the shared preferences and gets fixed address and computer-name
        // sources, so its output does not depend on the test machine.
        services.makeContentViewModel = [this] {
            ContentViewModel::Sources sources;
            sources.localIPAddress = [] { return std::optional<QString>("192.0.2.7"); };
            sources.computerName = [] { return QString("desk"); };
            return std::make_unique<ContentViewModel>(preferences, sources, std::chrono::hours(1));
        };
        services.startUpdateChecks = [this] { ++updateCheckStarts; };
        services.checkForUpdates = [this] { ++manualUpdateChecks; };
        // Always reports success, so the delegate treats every URL as opened and only the recorded
        // list is checked.
        services.openUrl = [this](const QUrl &url) {
            opened.append(url);
            return true;
        };
        // Built only after every service is filled in, because the services are moved into the
        // delegate and cannot be changed afterwards.
        app = std::make_unique<AppDelegate>(preferences, std::move(services));
    }

    // Dereferences the delegate's store pointer with no check; the cases that use it either launch
    // first or rely on the store existing from construction.
    NotificationStore &store() { return *app->store(); }
};

// Defaults give a chat notification with a fixed timestamp and two actions: "reply" takes typed
// input under the phone's key "key", and "read" takes none.
PhoneNotification notification(const QString &id, const QString &package = "com.chat",
                               const QString &title = "Ann", const QString &text = "Hi")
{
    PhoneNotification n;
    n.id = id;
    n.appName = "Chat";
    n.appPackage = package;
    n.title = title;
    n.text = text;
    n.timestamp = 1'700'000'000;
    n.actions = {{"reply", "Reply", true, "key"}, {"read", "Mark read", false, std::nullopt}};
    return n;
}

// Fields go in order type, id, actionId, replyText; expectations compare whole OutgoingMessage
// values, so an unset optional must stay unset.
OutgoingMessage message(const QString &type, std::optional<QString> id = std::nullopt,
                        std::optional<QString> actionId = std::nullopt,
                        std::optional<QString> replyText = std::nullopt)
{
    return {type, id, actionId, replyText};
}

// Builds one dismiss per id in the order given, so every expectation built with it also pins down
// the sending order.
QList<OutgoingMessage> dismisses(const QStringList &ids)
{
    QList<OutgoingMessage> result;
    for (const QString &id : ids)
        result.append(message("dismiss", id));
    return result;
}

} // namespace

class TestAppDelegate : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before each test function and each data row, so preference writes such as
    // the launched flag never carry into another case.
    void init() { m_preferences = std::make_unique<MemoryPreferences>(); }

    // Launch and termination.
    void launchStartsLinksWithoutWaitingForTheWelcome();
    void welcomeTexts();
    void terminationDuringTheWelcomeStartsNothing();
    void launchLogsNotificationPermissionError_data();
    void launchLogsNotificationPermissionError();
    void terminationStopsLinksAndKeepsServingTheMainThread();

    // Routing and phone actions.
    void routing_data();
    void routing();
    void dismissSendsOneMessageExceptForSubNotifications_data();
    void dismissSendsOneMessageExceptForSubNotifications();
    void clearAllSendsUnpinnedIdsInListOrder();
    void clearAppSendsTheRemovedIds();
    void executeActionLogsAndSends_data();
    void executeActionLogsAndSends();
    void findPhoneEndsSilentlyAfterTheTimeout();
    void findPhoneAgainRestartsTheTimeout();
    void findPhoneWithoutAPhoneDoesNotClaimItRings();
    void stopFindPhoneSendsAndStopsTheTimer();
    void callAndPinHandlers();

    // Desktop notifications.
    void systemNotificationTitleAndBody_data();
    void systemNotificationTitleAndBody();
    void hiddenAppsRaiseNoSystemNotification();
    void schedulingErrorIsLogged();

    // pelorn: links and referral sharing.
    void handleURL_data();
    void handleURL();
    void showReferralOpensTheInvitationPage();
    void checkForUpdatesIsManual();

private:
    std::unique_ptr<MemoryPreferences> m_preferences;
};

// A first launch on empty preferences shows the welcome, and a second Shell over the same
// preferences then launches silently.
void TestAppDelegate::launchStartsLinksWithoutWaitingForTheWelcome()
{
    {
        Shell shell(*m_preferences);
        bool writtenBeforeShown = false;
        bool linksStartedBeforeShown = false;
        bool modelsMadeBeforeShown = false;
        // The hook runs while the delegate presents the alert inside
        // applicationDidFinishLaunching. Its three flags record what had already happened at that
        // moment: the launched key written, models made, links started.
        shell.alerts->onShow = [&](const Alert &) {
            writtenBeforeShown =
                m_preferences->boolean(AppDelegate::hasLaunchedBeforeKey) == true;
            linksStartedBeforeShown = shell.links && shell.links->starts == 1;
            modelsMadeBeforeShown = shell.app->store() && shell.app->contentViewModel();
        };
        shell.app->applicationDidFinishLaunching();

        // The welcome only tells: the server, its TLS identity and the announcement do not
        // wait for "Got it".
        QCOMPARE(shell.alerts->shown.size(), 1);
        QCOMPARE(shell.alerts->shownWithoutWaiting, 1);
        QVERIFY(writtenBeforeShown);
        QVERIFY(modelsMadeBeforeShown);
        QVERIFY(linksStartedBeforeShown);
        QVERIFY(shell.links);
        QCOMPARE(shell.links->starts, 1);
        QCOMPARE(shell.links->startedStore, shell.app->store());
        QCOMPARE(shell.links->startedDelegate, shell.app.get());
        // Launch asks the notifier for permission once and starts the automatic update checks
        // once.
        QCOMPARE(shell.notifier->authorizationRequests, 1);
        QCOMPARE(shell.updateCheckStarts, 1);
    }
    // These preferences now hold the launched flag written by the first Shell, so no alert is
    // shown, yet the links still start exactly once.
    Shell second(*m_preferences);
    second.app->applicationDidFinishLaunching();
    QVERIFY(second.alerts->shown.isEmpty());
    QCOMPARE(second.links->starts, 1);
}

void TestAppDelegate::terminationDuringTheWelcomeStartsNothing()
{
    // The session ends while Pelorn is still launching: nothing is started only to be
    // stopped at once.
    Shell shell(*m_preferences);
    // Termination begins before launch, so the launch must skip starting links and update checks
    // altogether.
    shell.app->beginTermination();
    LogCapture log;
    shell.app->applicationDidFinishLaunching();

    // The factory was never called, so the Shell's links pointer is still null.
    QVERIFY(!shell.links); // no TLS identity made, no port opened
    QCOMPARE(shell.updateCheckStarts, 0);
    QVERIFY(log.lines().contains(
        "Pelorn was asked to quit during the launch; the phone links do not start"));
    // The termination sequence still runs without links.
    shell.app->setTerminationWait(0ms);
    shell.app->applicationWillTerminate();

    // The welcome no longer waits for a click before the links start, so a signal that comes
    // while it shows finds the links running, and the usual termination ends them.
    MemoryPreferences firstLaunch;
    Shell welcomed(firstLaunch);
    // Checked inside the alert hook: the links must already exist and have started once while the
    // welcome is on screen.
    welcomed.alerts->onShow = [&](const Alert &) {
        QVERIFY(welcomed.links);
        QCOMPARE(welcomed.links->starts, 1);
    };
    welcomed.app->applicationDidFinishLaunching();
    QCOMPARE(welcomed.alerts->shownWithoutWaiting, 1);
    welcomed.app->setTerminationWait(0ms);
    welcomed.app->applicationWillTerminate();
}

void TestAppDelegate::welcomeTexts()
{
    // The welcome alert is built statically, without a delegate; its informative text is expected
    // to split on one blank line into exactly two paragraphs.
    const Alert alert = AppDelegate::welcomeAlert();
    QCOMPARE(alert.messageText, "Welcome to Pelorn!");
    QCOMPARE(alert.buttons, QStringList{"Got it"});
    const QStringList paragraphs = alert.informativeText.split("\n\n");
    QCOMPARE(paragraphs.size(), 2);
    QCOMPARE(paragraphs.first(),
             "Pelorn creates a secure, encrypted connection between your Android phone and "
             "this computer so your notifications stay private.");
    QVERIFY(!paragraphs.last().contains("keychain"));
}

// A refusal message yields exactly one prefixed log line; a nil error yields none.
void TestAppDelegate::launchLogsNotificationPermissionError_data()
{
    QTest::addColumn<std::optional<QString>>("error");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("refused") << std::optional<QString>("Access denied")
                             << QStringList{"Notification permission error: Access denied"};
    QTest::newRow("allowed") << std::optional<QString>() << QStringList{};
}

void TestAppDelegate::launchLogsNotificationPermissionError()
{
    QFETCH(std::optional<QString>, error);
    QFETCH(QStringList, expected);
    // Marks the app as launched so no welcome alert runs during this launch.
    m_preferences->setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    Shell shell(*m_preferences);
    // Set before launch, because the launch is where the notifier is asked for authorization.
    shell.notifier->authorizationError = error;
    LogCapture log;
    shell.app->applicationDidFinishLaunching();
    QCOMPARE(log.linesStartingWith("Notification permission"), expected);
}

void TestAppDelegate::terminationStopsLinksAndKeepsServingTheMainThread()
{
    m_preferences->setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    Shell shell(*m_preferences);
    // A 300 ms termination wait gives the closing link thread time to hand its work back to the
    // main thread.
    shell.app->setTerminationWait(300ms);
    shell.app->applicationDidFinishLaunching();

    // A link thread that hands its last work to the main thread while closing must get it
    // done within the wait, not after the process is gone.
    bool closingWorkRan = false;
    std::thread linkThread;
    // The fake calls this when the delegate stops the links. The spawned thread posts work to the
    // application object with BlockingQueuedConnection, so it blocks until the main thread's event
    // loop runs that work.
    shell.links->onStop = [&] {
        linkThread = std::thread([&] {
            QMetaObject::invokeMethod(
                qApp, [&] { closingWorkRan = true; }, Qt::BlockingQueuedConnection);
        });
    };
    LogCapture log;
    shell.app->applicationWillTerminate();
    // Snapshot taken right after return, before QTRY_VERIFY spins the event loop, which would run
    // the queued work anyway. Only this value proves the delegate served events during its own
    // wait.
    const bool ranDuringWait = closingWorkRan;
    // Either way, let the link thread finish before it is joined.
    QTRY_VERIFY(closingWorkRan);
    // A joinable std::thread that is destroyed without join calls std::terminate, so the thread
    // must have finished and be joined here.
    linkThread.join();

    // The termination notice is expected as the first captured log line.
    QCOMPARE(log.lines().value(0),
             "Pelorn terminating — sending graceful close frames before exit");
    QCOMPARE(shell.links->stops, 1);
    QVERIFY(ranDuringWait);
}

// Rows encode the route choice. A connected WebSocket wins even when Bluetooth is present and
// subscribed. Bluetooth is used only when present and subscribed. Anything else drops the message,
// so routes is empty.
void TestAppDelegate::routing_data()
{
    QTest::addColumn<bool>("webSocket");
    QTest::addColumn<bool>("bluetooth");
    QTest::addColumn<bool>("subscribed");
    QTest::addColumn<QList<Route>>("routes");
    QTest::newRow("both links: WebSocket")
        << true << true << true << QList<Route>{Route::webSocket};
    QTest::newRow("only WebSocket") << true << false << false << QList<Route>{Route::webSocket};
    QTest::newRow("only Bluetooth") << false << true << true << QList<Route>{Route::bluetooth};
    QTest::newRow("Bluetooth, nobody subscribed: dropped")
        << false << true << false << QList<Route>{};
    QTest::newRow("neither: dropped") << false << false << false << QList<Route>{};
}

void TestAppDelegate::routing()
{
    QFETCH(bool, webSocket);
    QFETCH(bool, bluetooth);
    QFETCH(bool, subscribed);
    QFETCH(QList<Route>, routes);
    m_preferences->setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    Shell shell(*m_preferences);
    shell.app->applicationDidFinishLaunching();
    // Link flags are set only after launch, because the fake links exist only once the factory has
    // run.
    shell.links->webSocketConnected = webSocket;
    shell.links->bluetoothPresent = bluetooth;
    shell.links->bluetoothSubscribed = subscribed;
    // Captures only what follows, so launch-time lines do not disturb the comparison.
    LogCapture log;

    // acceptCall reports whether the message went out; with an empty routes list it must return
    // false.
    QCOMPARE(shell.app->acceptCall(), !routes.isEmpty());

    // A message that went nowhere says so, once.
    QCOMPARE(log.lines(), routes.isEmpty()
                              ? QStringList{"No phone connected, message not sent: accept_call"}
                              : QStringList{});

    QList<Route> taken;
    // Each recorded send must carry accept_call, and the collected routes must equal the expected
    // list, so a routed case sends exactly once.
    for (const FakePhoneLinks::Sent &s : std::as_const(shell.links->sent)) {
        taken.append(s.route);
        QCOMPARE(s.message, message("accept_call"));
    }
    QCOMPARE(taken, routes);
}

// Any id containing "_sub_" anywhere, even at the start, is removed locally only. A pinned
// notification stays listed, but the phone is still sent the dismiss.
void TestAppDelegate::dismissSendsOneMessageExceptForSubNotifications_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("pinned");
    QTest::addColumn<QList<OutgoingMessage>>("sent");
    QTest::addColumn<bool>("staysListed");
    QTest::newRow("plain") << "k1" << false << dismisses({"k1"}) << false;
    QTest::newRow("pinned: stays but the phone is told") << "k1" << true << dismisses({"k1"})
                                                         << true;
    QTest::newRow("sub-notification: Mac only") << "k1_sub_2" << false
                                                << QList<OutgoingMessage>{} << false;
    QTest::newRow("_sub_ at the start") << "_sub_k" << false << QList<OutgoingMessage>{}
                                        << false;
}

void TestAppDelegate::dismissSendsOneMessageExceptForSubNotifications()
{
    QFETCH(QString, id);
    QFETCH(bool, pinned);
    QFETCH(QList<OutgoingMessage>, sent);
    QFETCH(bool, staysListed);
    m_preferences->setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    Shell shell(*m_preferences);
    shell.app->applicationDidFinishLaunching();
    shell.links->webSocketConnected = true;
    // The extra "other" notification lets the size check tell one removal apart from a wider
    // clear: 1 left for a plain dismiss, 2 when pinned.
    shell.store().addNotification(notification(id));
    shell.store().addNotification(notification("other"));
    if (pinned)
        shell.app->togglePin(id);

    shell.app->dismissNotification(id);

    QCOMPARE(shell.links->messages(), sent);
    const auto listed = std::any_of(shell.store().notifications().cbegin(),
                                    shell.store().notifications().cend(),
                                    [&](const PhoneNotification &n) { return n.id == id; });
    QCOMPARE(listed, staysListed);
    QCOMPARE(shell.store().notifications().size(), staysListed ? 2 : 1);
}

void TestAppDelegate::clearAllSendsUnpinnedIdsInListOrder()
{
    m_preferences->setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    Shell shell(*m_preferences);
    shell.app->applicationDidFinishLaunching();
    shell.links->webSocketConnected = true;
    // Newest first: e, d, c, b, a. "_sub_" ids are dismissed like any other here.
    for (const QString id : {"a", "b_sub_1", "c", "d", "e"})
        shell.store().addNotification(notification(id));
    shell.app->togglePin("a");
    shell.app->togglePin("d");

    // The list runs newest first: e, d, c, b_sub_1, a. Pinned a and d are skipped, so dismisses go
    // out for e, c and b_sub_1 in that order and two stay listed.
    shell.app->clearAllNotifications();

    QCOMPARE(shell.links->messages(), dismisses({"e", "c", "b_sub_1"}));
    QCOMPARE(shell.store().notifications().size(), 2);
}

void TestAppDelegate::clearAppSendsTheRemovedIds()
{
    m_preferences->setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    Shell shell(*m_preferences);
    shell.app->applicationDidFinishLaunching();
    shell.links->webSocketConnected = true;
    shell.store().addNotification(notification("m1", "com.mail"));
    shell.store().addNotification(notification("c1", "com.chat"));
    shell.store().addNotification(notification("m2", "com.mail"));
    shell.store().addNotification(notification("m3", "com.mail"));
    shell.app->togglePin("m2");

    // Newest first the list is m3, m2, c1, m1. m2 is pinned and c1 belongs to another package, so
    // m3 and then m1 are dismissed, and c1 and m2 remain.
    shell.app->clearApp("com.mail");

    QCOMPARE(shell.links->messages(), dismisses({"m3", "m1"}));
    QCOMPARE(shell.store().notifications().size(), 2);
}

void TestAppDelegate::executeActionLogsAndSends_data()
{
    QTest::addColumn<std::optional<QString>>("reply");
    QTest::addColumn<QString>("logged");
    // What the user typed is not logged, only how long it is.
    QTest::newRow("with reply") << std::optional<QString>("On my way")
                                << "Executing action: Reply on notification: k1, reply: "
                                   "9 characters";
    QTest::newRow("without reply") << std::optional<QString>()
                                   << "Executing action: Reply on notification: k1, reply: none";
}

void TestAppDelegate::executeActionLogsAndSends()
{
    QFETCH(std::optional<QString>, reply);
    QFETCH(QString, logged);
    m_preferences->setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    Shell shell(*m_preferences);
    shell.app->applicationDidFinishLaunching();
    shell.links->webSocketConnected = true;
    const PhoneNotification n = notification("k1");
    shell.store().addNotification(n);
    LogCapture log;

    // The first action of the helper's notification is "reply", so the sent message carries
    // actionId "reply".
    shell.app->executeAction("k1", n.actions.first(), reply);

    QCOMPARE(log.lines(), QStringList{logged});
    QCOMPARE(shell.links->messages(),
             QList<OutgoingMessage>{message("execute_action", "k1", "reply", reply)});
    // Running an action leaves the notification listed.
    QCOMPARE(shell.store().notifications().size(), 1);
    if (!reply) {
        // Without a reply, the encoded message must leave out the replyText key entirely, not send
        // it empty or null.
        QVERIFY(!shell.links->messages().first().encode()->contains("replyText"));
    }
}

void TestAppDelegate::findPhoneEndsSilentlyAfterTheTimeout()
{
    m_preferences->setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    Shell shell(*m_preferences);
    // A 50 ms timeout keeps the wait short; QTRY_VERIFY then polls until the timer clears the
    // state.
    shell.app->setFindPhoneTimeout(50ms);
    shell.app->applicationDidFinishLaunching();
    shell.links->webSocketConnected = true;

    shell.app->findPhone();
    QVERIFY(shell.store().isFindingPhone());
    QCOMPARE(shell.links->messages(), QList<OutgoingMessage>{message("find_phone")});

    QTRY_VERIFY(!shell.store().isFindingPhone());
    // The timeout ends finding locally without sending anything to the phone.
    QCOMPARE(shell.links->messages().size(), 1);
}

void TestAppDelegate::findPhoneAgainRestartsTheTimeout()
{
    m_preferences->setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    Shell shell(*m_preferences);
    // The timings: the first period would end at 400 ms, and the second call at 250 ms restarts it
    // to end near 650 ms. So at about 500 ms the state must still be true.
    shell.app->setFindPhoneTimeout(400ms);
    shell.app->applicationDidFinishLaunching();
    shell.links->webSocketConnected = true;
    QSignalSpy changes(&shell.store(), &NotificationStore::isFindingPhoneChanged);

    shell.app->findPhone();
    QTest::qWait(250);
    shell.app->findPhone();
    // Past the first period but within the second: still finding.
    QTest::qWait(250);
    QVERIFY(shell.store().isFindingPhone());
    QTRY_VERIFY(!shell.store().isFindingPhone());
    QCOMPARE(shell.links->messages(),
             (QList<OutgoingMessage>{message("find_phone"), message("find_phone")}));
    // The spy counts three finding-state change signals across the two calls and the one expiry.
    QCOMPARE(changes.size(), 3);
}

void TestAppDelegate::findPhoneWithoutAPhoneDoesNotClaimItRings()
{
    m_preferences->setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    Shell shell(*m_preferences);
    shell.app->applicationDidFinishLaunching();
    // Bluetooth is marked unsubscribed, and the WebSocket flag is left as the fake made it; the
    // case expects no route.
    shell.links->bluetoothSubscribed = false;
    QSignalSpy changes(&shell.store(), &NotificationStore::isFindingPhoneChanged);

    // findPhone returns false when nothing was sent, and the finding state must not change or
    // signal.
    QVERIFY(!shell.app->findPhone());

    QVERIFY(!shell.store().isFindingPhone());
    QCOMPARE(changes.size(), 0);
    QVERIFY(shell.links->sent.isEmpty());
}

void TestAppDelegate::stopFindPhoneSendsAndStopsTheTimer()
{
    m_preferences->setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    Shell shell(*m_preferences);
    shell.app->setFindPhoneTimeout(50ms);
    shell.app->applicationDidFinishLaunching();
    shell.links->webSocketConnected = true;

    shell.app->findPhone();
    shell.app->stopFindPhone();
    QVERIFY(!shell.store().isFindingPhone());
    QCOMPARE(shell.links->messages(),
             (QList<OutgoingMessage>{message("find_phone"), message("stop_find_phone")}));

    // The stopped timer never fires: finding again later is not cut short by it.
    QSignalSpy changes(&shell.store(), &NotificationStore::isFindingPhoneChanged);
    // The wait is three times the 50 ms timeout; no change signal proves the timer was stopped and
    // not merely outlived.
    QTest::qWait(150);
    QCOMPARE(changes.size(), 0);
}

void TestAppDelegate::callAndPinHandlers()
{
    m_preferences->setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    Shell shell(*m_preferences);
    shell.app->applicationDidFinishLaunching();
    shell.links->webSocketConnected = true;
    shell.store().addNotification(notification("k1"));
    // Arguments are state, number and contact; the store reports the state back before the
    // handlers run.
    shell.store().updateCallState("missed", QString("+100"), QString("Ann"));
    QCOMPARE(shell.store().incomingCallState(), std::optional<QString>("missed"));

    shell.app->acceptCall();
    shell.app->rejectCall();
    shell.app->dismissMissedCall();
    shell.app->togglePin("k1");

    // Only the two call answers reach the phone. Dismissing a missed call clears the three call
    // fields locally, and pinning stays on this side.
    QCOMPARE(shell.links->messages(),
             (QList<OutgoingMessage>{message("accept_call"), message("reject_call")}));
    QCOMPARE(shell.store().incomingCallState(), std::nullopt);
    QCOMPARE(shell.store().incomingCallNumber(), std::nullopt);
    QCOMPARE(shell.store().incomingCallContact(), std::nullopt);
    QVERIFY(shell.store().pinnedIds().contains("k1"));
}

void TestAppDelegate::systemNotificationTitleAndBody_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("body");
    // The body joins title and text with ": ", or is the text alone when the title is empty.
    QTest::newRow("title and text") << "Ann" << "See you" << "Ann: See you";
    QTest::newRow("no title") << "" << "See you" << "See you";
}

void TestAppDelegate::systemNotificationTitleAndBody()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, body);
    // No launch here: posting a desktop notification does not wait for the links.
    Shell shell(*m_preferences);
    LogCapture log;

    shell.app->didReceiveNotification(notification("k1", "com.chat", title, text));

    QCOMPARE(shell.notifier->posted.size(), 1);
    QCOMPARE(shell.notifier->posted.first().requestId, "k1");
    // The popup's title is the app name, and its request id is the notification id.
    QCOMPARE(shell.notifier->posted.first().title, "Chat");
    QCOMPARE(shell.notifier->posted.first().body, body);
    QVERIFY(log.lines().isEmpty());
}

void TestAppDelegate::hiddenAppsRaiseNoSystemNotification()
{
    m_preferences->setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    Shell shell(*m_preferences);
    shell.app->applicationDidFinishLaunching();
    // Toggling a package that is not blocked blocks it.
    shell.store().toggleBlockedApp("com.hidden");

    // As the dispatch does it: into the store first, then the delegate.
    for (const PhoneNotification &n : {notification("h1", "com.hidden"),
                                       notification("c1", "com.chat")}) {
        shell.store().addNotification(n);
        shell.app->didReceiveNotification(n);
    }

    // The store keeps both notifications, but only the unblocked app's one becomes a desktop
    // notification.
    QCOMPARE(shell.notifier->posted.size(), 1);
    QCOMPARE(shell.notifier->posted.first().requestId, "c1");
    QCOMPARE(shell.store().notifications().size(), 2);
}

void TestAppDelegate::schedulingErrorIsLogged()
{
    Shell shell(*m_preferences);
    // Makes the fake notifier report this failure for the post; the delegate logs it with a fixed
    // prefix.
    shell.notifier->postError = "The name is not owned";
    LogCapture log;

    shell.app->didReceiveNotification(notification("k1"));

    QCOMPARE(log.lines(), QStringList{"Failed to schedule notification: The name is not owned"});
}

// Scheme and host match regardless of case, but the code keeps its case. The code is the first
// non-empty path component, percent-decoded. Other hosts or schemes, a missing code, a URL that
// does not parse because its port is out of range, and a decoded line break all store nothing.
void TestAppDelegate::handleURL_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("code");
    QTest::newRow("refer link") << "pelorn://refer/AB12" << "AB12";
    QTest::newRow("capitals: code unchanged") << "PELORN://REFER/AbC" << "AbC";
    QTest::newRow("first component only") << "pelorn://refer//AB12/more" << "AB12";
    QTest::newRow("escaped slash stays in the code") << "pelorn://refer/A%2FB" << "A/B";
    QTest::newRow("no code") << "pelorn://refer" << "";
    QTest::newRow("only a slash") << "pelorn://refer/" << "";
    QTest::newRow("other host") << "pelorn://share/AB12" << "";
    QTest::newRow("other scheme") << "https://refer/AB12" << "";
    QTest::newRow("no scheme") << "refer/AB12" << "";
    QTest::newRow("not a URL") << "pelorn://refer:99999999/AB" << "";
    QTest::newRow("line break in code") << "pelorn://refer/AB%0AEvil" << "";
}

void TestAppDelegate::handleURL()
{
    QFETCH(QString, url);
    QFETCH(QString, code);
    Shell shell(*m_preferences);
    LogCapture log;

    shell.app->handleURL(url);

    // An empty expected code means the key must be absent and nothing logged.
    if (code.isEmpty()) {
        QVERIFY(!m_preferences->contains(ReferralSharing::codeKey));
        QVERIFY(log.lines().isEmpty());
    } else {
        QCOMPARE(m_preferences->text(ReferralSharing::codeKey), code);
        QCOMPARE(log.lines(), QStringList{"Referral code received: " + code});
    }
}

void TestAppDelegate::showReferralOpensTheInvitationPage()
{
    Shell shell(*m_preferences);
    shell.app->showReferral();
    // showReferral goes through the openUrl service, so the page URL shows up in the Shell's list.
    QCOMPARE(shell.opened, QList<QUrl>{ReferralSharing::pageUrl});
    QCOMPARE(ReferralSharing::pageUrl.scheme(), "https");
}

void TestAppDelegate::checkForUpdatesIsManual()
{
    Shell shell(*m_preferences);
    // A manual check must call checkForUpdates only and never the automatic starter.
    shell.app->checkForUpdates();
    QCOMPARE(shell.manualUpdateChecks, 1);
    QCOMPARE(shell.updateCheckStarts, 0);
}

// QTEST_MAIN creates the application object the event-loop based cases need; the moc include is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestAppDelegate)
#include "tst_appdelegate.moc"
