/*
 * Checks how phone notifications and call states turn into desktop popups, at three depths. Popups
 * runs NotificationPopups alone over a recording notifier and records which shell handler each
 * answer reaches. FakeShell runs the whole AppDelegate over the fake notifier and fake phone
 * links. launch and receive run it over the real D-Bus notifier against a mock notification server
 * on a private bus. Each helper puts a notification into the store before posting it, because
 * answers for ids no longer in the store are dropped. The bus cases share the two connections
 * opened in initTestCase.
 */
#include "FakeNotificationServer.h"
#include "FakePhoneLinks.h"
#include "FakeSystemNotifier.h"
#include "TestBus.h"
#include "fakes/LogCapture.h"
#include "fakes/MemoryPreferences.h"

#include "app/AppDelegate.h"
#include "app/CallPopup.h"
#include "app/NotificationPopups.h"
#include "app/Translations.h"
#include "platform/DBusSystemNotifier.h"
#include "store/NotificationGroup.h"
#include "store/NotificationStore.h"

#include <QQuickWindow>
#include <QTest>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// The true third field makes these reply actions. They feed the reply field and the single reply
// button rather than becoming plain buttons; replyAction is listed before quoteAction wherever
// both appear, so it is the one an inline reply runs on.
const NotificationAction replyAction{"reply", "Reply", true, "key"};
const NotificationAction quoteAction{"quote", "Quote", true, "key2"};

// A non-reply action labelled "Label " plus its id, which lets the content test derive each
// button's expected label from its key.
NotificationAction plain(const QString &id)
{
    return {id, "Label " + id, false, std::nullopt};
}

// Every notification comes from the "Chat" app with the same title and text. The package defaults
// to com.chat, which is the group a click opens and the key that burst limits and summaries count
// by.
PhoneNotification notification(const QString &id, const QList<NotificationAction> &actions,
                               const QString &package = "com.chat")
{
    PhoneNotification n;
    n.id = id;
    n.appName = "Chat";
    n.appPackage = package;
    n.title = "Ann";
    n.text = "Hi";
    n.timestamp = 1'700'000'000;
    n.actions = actions;
    return n;
}

// Unset fields stay nullopt, so comparing against a built message also checks that nothing extra,
// such as reply text, was sent.
OutgoingMessage message(const QString &type, std::optional<QString> id = std::nullopt,
                        std::optional<QString> actionId = std::nullopt,
                        std::optional<QString> replyText = std::nullopt)
{
    return {type, id, actionId, replyText};
}

// The popups over a fake notifier, with the handlers recorded.
struct Popups
{
    // One recorded handler call; the defaulted equality lets whole lists of calls be compared with
    // QCOMPARE.
    struct Call
    {
        QString handler;
        QStringList arguments;
        bool operator==(const Call &) const = default;
    };

    // Members are built in declaration order: the store needs the preferences, and popups needs
    // the notifier and the handlers, so these must stay above it.
    MemoryPreferences preferences;
    NotificationStore store{preferences};
    FakeSystemNotifier notifier;
    QList<Call> calls;
    // handlers() captures this; its lambdas only append to calls, and only when the notifier
    // delivers an answer, which is after construction has finished.
    NotificationPopups popups{notifier, handlers()};

    // With the store set, the popups can tell whether an answered notification still exists and
    // which group (its package or the pinned one) a click opens.
    Popups() { popups.setStore(&store); }

    NotificationPopups::Handlers handlers()
    {
        NotificationPopups::Handlers h;
        // The second argument is empty for a plain click and the notification id when the reply
        // button asks the panel to open that row's reply field.
        h.showPanel = [this](const QString &group, const QString &reply) {
            calls.append({"showPanel", {group, reply}});
        };
        h.dismiss = [this](const QString &id) { calls.append({"dismiss", {id}}); };
        h.executeAction = [this](const QString &id, const NotificationAction &action,
                                 const std::optional<QString> &reply) {
            calls.append({"executeAction", {id, action.id, reply.value_or("<none>")}});
        };
        return h;
    }

    // Store first, then post, in the order the dispatch uses; the completion callback is ignored
    // here.
    void show(const PhoneNotification &n)
    {
        store.addNotification(n);
        popups.post(n, [](const std::optional<QString> &) {});
    }
};

// The shell over a fake notifier and fake links (a phone on the network).
struct FakeShell
{
    MemoryPreferences preferences;
    FakeSystemNotifier *notifier = nullptr;
    FakePhoneLinks *links = nullptr;
    std::unique_ptr<AppDelegate> app;

    // The launched-before flag starts the delegate as on a later launch; headless is passed
    // through to the services unchanged.
    explicit FakeShell(bool headless = false)
    {
        preferences.setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
        AppServices services;
        services.headless = headless;
        auto fake = std::make_unique<FakeSystemNotifier>();
        notifier = fake.get();
        services.notifier = std::move(fake);
        // The delegate calls this factory and owns the links it returns; the raw pointer is kept
        // so cases can read the messages sent to the phone. webSocketConnected set to true makes
        // the links report a connected phone.
        services.makeLinks = [this] {
            auto made = std::make_unique<FakePhoneLinks>();
            made->webSocketConnected = true;
            links = made.get();
            return made;
        };
        app = std::make_unique<AppDelegate>(preferences, std::move(services));
        app->applicationDidFinishLaunching();
    }
    // Closes any panel or floating window a case left open before the delegate goes away.
    ~FakeShell()
    {
        app->closePanel();
        if (QQuickWindow *floating = app->floatingWindow())
            floating->close();
    }

    NotificationStore &store() { return *app->store(); }
    // Mirrors the dispatch: the store learns of the notification first, then the delegate.
    void receive(const PhoneNotification &n)
    {
        store().addNotification(n);
        app->didReceiveNotification(n);
    }
    // Request ids in posting order, repeats included, so a replaced summary shows up twice.
    QStringList postedIds() const
    {
        QStringList ids;
        for (const auto &posted : notifier->posted)
            ids.append(posted.requestId);
        return ids;
    }
    // Lets the queued reactions to the store run.
    static void settle() { QCoreApplication::processEvents(); }
};

} // namespace

// Needed so QList<NotificationAction> can serve as a QTest data column.
Q_DECLARE_METATYPE(QList<NotificationAction>)

class TestPopups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    // What a popup offers and where its answers go.
    void contentPerKindOfNotification_data();
    void contentPerKindOfNotification();
    void answersEndInTheShellsHandlers_data();
    void answersEndInTheShellsHandlers();
    void answersForAGoneNotificationAreDropped();

    // Bursts.
    void burstsAreSummedUp_data();
    void burstsAreSummedUp();
    void aBurstGoesOnUntilAQuietWindow();
    void aNotificationRemovedWhileHeldIsNotShown();

    // Pelorn's windows and the popups.
    void aWindowClosesThePopupsAndReadsWhatArrives_data();
    void aWindowClosesThePopupsAndReadsWhatArrives();

    // The call.
    void callPopupContent_data();
    void callPopupContent();
    void callPopupFollowsTheCall();
    void callPopupGivesWayToAWindow();
    void headlessTheButtonsOpenNoWindow();

    // Through the shell and a notification server on a private bus.
    void serverShowsButtonsAndReplyField_data();
    void serverShowsButtonsAndReplyField();
    void gnomeAndPlasmaShowTheMostUsefulButtons_data();
    void gnomeAndPlasmaShowTheMostUsefulButtons();
    void buttonsAndRepliesMessageThePhone();
    void closingThePopupSendsNothing();
    void aRemovedNotificationClosesItsPopup();
    void lateAnswersSendNothing();
    void aBurstOfThousandsMakesAFewNotifyCalls();

private:
    // Unlike FakeShell it keeps no notifier pointer: the Notify calls are read from the mock
    // server on the bus instead.
    struct Shell
    {
        MemoryPreferences preferences;
        FakePhoneLinks *links = nullptr;
        std::unique_ptr<AppDelegate> app;
    };
    // Returns nullptr when the mock server does not start; every caller checks this with QVERIFY.
    std::unique_ptr<Shell> launch(
        const QStringList &capabilities,
        const std::optional<FakeNotificationServer::Identity> &identity = std::nullopt);
    // Posts like the dispatch: into the store, then the delegate; waits until it is shown.
    void receive(Shell &shell, const PhoneNotification &n);

    const QString appConnection = QStringLiteral("popups-app");
    const QString testConnection = QStringLiteral("popups-test");
    std::unique_ptr<TestBus> m_bus;
};

void TestPopups::initTestCase()
{
    // The counted texts ("1 new notification") take their English forms from it.
    Translations::install(QLocale(QLocale::English, QLocale::UnitedStates));
    // The bus and both connections live for the whole run: the app connection carries the shell's
    // notifier, the test connection inspects and drives the mock server.
    m_bus = std::make_unique<TestBus>();
    QVERIFY(m_bus->isRunning());
    QVERIFY(m_bus->connect(appConnection).isConnected());
    QVERIFY(m_bus->connect(testConnection).isConnected());
}

void TestPopups::cleanup()
{
    // Each case starts its own server, which numbers its notifications from 1.
    m_bus->stopMocks(DBusSystemNotifier::serviceName, m_bus->connect(testConnection));
}

void TestPopups::cleanupTestCase()
{
    // The connections are dropped before the bus itself is reset.
    TestBus::disconnect(appConnection);
    TestBus::disconnect(testConnection);
    m_bus.reset();
}

void TestPopups::contentPerKindOfNotification_data()
{
    QTest::addColumn<QList<NotificationAction>>("actions");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("replies");

    // Dismiss closes every button list, even when the phone offers no actions at all.
    QTest::newRow("no actions") << QList<NotificationAction>{} << QStringList{"dismiss"}
                                << false;
    QTest::newRow("plain actions")
        << QList{plain("a"), plain("b")} << QStringList{"action:a", "action:b", "dismiss"}
        << false;
    // Reply actions become no button of their own here; they show up only as the inline reply
    // field.
    QTest::newRow("reply actions only") << QList{replyAction, quoteAction}
                                        << QStringList{"dismiss"} << true;
    // Plain buttons follow the phone's order with the reply action left out: b, a.
    QTest::newRow("both, mixed: plain ones keep the phone's order")
        << QList{plain("b"), replyAction, plain("a")}
        << QStringList{"action:b", "action:a", "dismiss"} << true;
    // At most three plain buttons; the reply action in between does not count toward the three, so
    // 4 is the one dropped.
    QTest::newRow("more than three plain actions: the first three")
        << QList{plain("1"), replyAction, plain("2"), plain("3"), plain("4")}
        << QStringList{"action:1", "action:2", "action:3", "dismiss"} << true;
}

void TestPopups::contentPerKindOfNotification()
{
    QFETCH(QList<NotificationAction>, actions);
    QFETCH(QStringList, buttons);
    QFETCH(bool, replies);

    // content is static: the popup is derived from the notification alone, without a notifier or
    // store.
    const SystemNotification content =
        NotificationPopups::content(notification("k1", actions));

    QStringList keys;
    for (const NotificationButton &button : content.buttons) {
        keys.append(button.key);
        // mid(7) drops the seven characters of "action:", so "action:b" must carry the label
        // "Label b".
        if (button.key.startsWith("action:"))
            QCOMPARE(button.label, "Label " + button.key.mid(7));
    }
    QCOMPARE(keys, buttons);
    QCOMPARE(content.buttons.last().label, "Dismiss");
    // Every row has a default action, so a click anywhere on any popup does something.
    QVERIFY(content.defaultAction);
    QCOMPARE(content.inlineReply.has_value(), replies);
    if (replies) {
        QCOMPARE(content.inlineReply->placeholder, "Reply...");
        // The fallback button stands in for the field where the server has no inline reply, as the
        // bus rows with key "reply" show.
        QCOMPARE(content.inlineReply->fallback, (NotificationButton{"reply", "Reply"}));
    }
}

void TestPopups::answersEndInTheShellsHandlers_data()
{
    QTest::addColumn<bool>("pinned");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("replyText");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QStringList>("arguments");

    // Matches the text the recorded executeAction handler writes for an absent reply.
    const QString none = "<none>";
    // showPanel receives the group to open, then the notification whose reply field should open; a
    // plain click leaves the second empty.
    QTest::newRow("click opens the group") << false << "default" << QString() << "showPanel"
                                           << QStringList{"com.chat", ""};
    // Pinning moves the click's target from the package to the "__pinned__" group.
    QTest::newRow("click on a pinned one opens the pinned group")
        << true << "default" << QString() << "showPanel" << QStringList{"__pinned__", ""};
    QTest::newRow("reply button opens the row's reply field")
        << false << "reply" << QString() << "showPanel" << QStringList{"com.chat", "k1"};
    QTest::newRow("plain action, no reply") << false << "action:b" << QString()
                                            << "executeAction" << QStringList{"k1", "b", none};
    QTest::newRow("dismiss") << false << "dismiss" << QString() << "dismiss"
                             << QStringList{"k1"};
    // Only the ends are trimmed: the inner newline stays. The text goes to the first reply action,
    // "reply", not to "quote".
    QTest::newRow("inline reply, trimmed of spaces and tabs, on the first reply action")
        << false << QString() << " \t on my way\nsoon \t" << "executeAction"
        << QStringList{"k1", "reply", "on my way\nsoon"};
    // Blank after trimming, so no handler is called.
    QTest::newRow("blank inline reply sends nothing")
        << false << QString() << " \t " << QString() << QStringList{};
    // A reply action addressed through a plain-button key is ignored.
    QTest::newRow("a reply action is no plain button")
        << false << "action:reply" << QString() << QString() << QStringList{};
    // A key this layer does not handle is dropped without a call.
    QTest::newRow("unknown key") << false << "inline-reply" << QString() << QString()
                                 << QStringList{};
}

void TestPopups::answersEndInTheShellsHandlers()
{
    QFETCH(bool, pinned);
    QFETCH(QString, key);
    QFETCH(QString, replyText);
    QFETCH(QString, handler);
    QFETCH(QStringList, arguments);
    Popups p;
    // Two plain and two reply actions, so the rows can show which reply action is picked and that
    // "action:b" resolves to b.
    p.show(notification("k1", {plain("a"), replyAction, plain("b"), quoteAction}));
    if (pinned)
        p.store.togglePinned("k1");

    // A null key marks an inline-reply row; every other row presses a button.
    if (key.isNull())
        p.notifier.reply("k1", replyText);
    else
        p.notifier.press("k1", key);

    QList<Popups::Call> expected;
    // An empty handler column means no call at all is expected.
    if (!handler.isEmpty())
        expected.append({handler, arguments});
    QCOMPARE(p.calls, expected);
}

void TestPopups::answersForAGoneNotificationAreDropped()
{
    Popups p;
    p.show(notification("k1", {plain("a"), replyAction}));
    // Removed from the store while its popup stays up, so the answers below arrive for a
    // notification that is gone.
    p.store.removeNotification("k1");
    LogCapture log;

    p.notifier.press("k1", "action:a");
    p.notifier.press("k1", "default");
    p.notifier.reply("k1", "late");

    QVERIFY(p.calls.isEmpty());
    // One log line for each of the three answers.
    QCOMPARE(log.lines().size(), 3);
    QCOMPARE(log.lines().first(),
             "Desktop notification answered after notification k1 was gone; nothing sent");
}

void TestPopups::burstsAreSummedUp_data()
{
    QTest::addColumn<QStringList>("apps");
    QTest::addColumn<QStringList>("shownAtOnce");
    QTest::addColumn<QStringList>("shownAfterTheWindow");
    QTest::addColumn<QStringList>("bodies");

    // The prefix alone is the id of the summary for many apps; with a package appended it is one
    // app's summary.
    const QString summary = NotificationPopups::summaryIdPrefix;
    const auto repeated = [](const QString &app, int count) {
        return QList<QString>(count, app);
    };
    // Below every limit, so all three pop up and nothing is held.
    QTest::newRow("a few: one by one") << QStringList{"chat", "chat", "mail"}
                                       << QStringList{"n0", "n1", "n2"} << QStringList{}
                                       << QStringList{};
    // At most three of one app pop up at once; the other 20 − 3 = 17 are summed in one popup after
    // the burst window.
    QTest::newRow("one app, 20 at once: three, then the sum")
        << repeated("chat", 20) << QStringList{"n0", "n1", "n2"}
        << QStringList{summary + "chat"} << QStringList{"17 new notifications from App chat"};
    // The fourth is held, but a single held notification is shown as itself, not summed, hence the
    // body "Ann: Hi".
    QTest::newRow("one more than an app may show: it comes on its own, later")
        << repeated("chat", 4) << QStringList{"n0", "n1", "n2"} << QStringList{"n3"}
        << QStringList{"Ann: Hi"};
    // Five pop up in all: n0 to n4 are three chat and two mail. Held are n5 (mail), n6 and n7
    // (chat), n8 and n9 (mail): mail 3, chat 2, and mail comes first because n5 was held first.
    QTest::newRow("two apps: five at once, then one sum each, in the order held")
        << QStringList{"chat", "mail", "chat", "mail", "chat", "mail", "chat", "chat", "mail",
                       "mail"}
        << QStringList{"n0", "n1", "n2", "n3", "n4"}
        << QStringList{summary + "mail", summary + "chat"}
        << QStringList{"3 new notifications from App mail", "2 new notifications from App chat"};
    // Twelve notifications across six apps, two each. n0 to n4 pop up; the seven held (app5, then
    // app0 to app5) span six apps, so one summary covers them all.
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << QString("app%1").arg(i % 6);
    QTest::newRow("many apps: one sum for all")
        << many << QStringList{"n0", "n1", "n2", "n3", "n4"} << QStringList{summary}
        << QStringList{"7 new notifications from 6 apps"};
    // A thousand distinct apps: five pop up and 995 are held across 995 apps, summed under "many
    // apps".
    QStringList madeUp;
    for (int i = 0; i < 1000; ++i)
        madeUp << QString("made.up%1").arg(i);
    QTest::newRow("a thousand made-up apps: counted, not kept")
        << madeUp << QStringList{"n0", "n1", "n2", "n3", "n4"} << QStringList{summary}
        << QStringList{"995 new notifications from many apps"};
}

void TestPopups::burstsAreSummedUp()
{
    QFETCH(QStringList, apps);
    QFETCH(QStringList, shownAtOnce);
    QFETCH(QStringList, shownAfterTheWindow);
    QFETCH(QStringList, bodies);
    Popups p;
    // A short window keeps the QTRY wait below brief.
    p.popups.setBurstWindow(20ms);
    int completions = 0;

    for (int i = 0; i < apps.size(); ++i) {
        PhoneNotification n = notification(QString("n%1").arg(i), {}, apps.at(i));
        n.appName = "App " + apps.at(i);
        p.store.addNotification(n);
        p.popups.post(n, [&completions](const std::optional<QString> &error) {
            // Adds 1 for each completion without an error; held notifications complete as well.
            completions += !error;
        });
    }
    // Each is answered, shown or held.
    QCOMPARE(completions, apps.size());
    const auto ids = [&p] {
        QStringList posted;
        for (const auto &n : p.notifier.posted)
            posted.append(n.requestId);
        return posted;
    };
    QCOMPARE(ids(), shownAtOnce);

    // Once the window passes, the held ones follow those shown at once, in this order.
    QTRY_COMPARE(ids(), shownAtOnce + shownAfterTheWindow);
    for (int i = 0; i < bodies.size(); ++i) {
        const auto &shown = p.notifier.posted.at(shownAtOnce.size() + i);
        QCOMPARE(shown.body, bodies.at(i));
        if (shown.requestId.startsWith(NotificationPopups::summaryIdPrefix)) {
            // A click opens the panel at the app's group, or at the top for many apps.
            p.notifier.press(shown.requestId, SystemNotifier::defaultActionKey);
            // For the many-apps summary nothing is left after the prefix, so the panel opens at
            // the top with an empty group.
            const QString group = shown.requestId.mid(NotificationPopups::summaryIdPrefix.size());
            QCOMPARE(p.calls.last(), (Popups::Call{"showPanel", {group, ""}}));
            // Summary popups carry no buttons.
            QVERIFY(shown.notification.buttons.isEmpty());
        }
    }
}

void TestPopups::aBurstGoesOnUntilAQuietWindow()
{
    Popups p;
    // Long enough for the test to post the second part within the window after the first.
    p.popups.setBurstWindow(1s);
    int next = 0;
    const auto post = [&](int count) {
        for (int i = 0; i < count; ++i, ++next)
            p.show(notification(QString("n%1").arg(next), {}));
    };
    // One app's summary id; a replaced summary keeps this id.
    const QString summary = NotificationPopups::summaryIdPrefix + "com.chat";

    // Ten of one app: three pop up, seven are summed, so four posts in all.
    post(10);
    QTRY_COMPARE(p.notifier.posted.size(), 4);
    QCOMPARE(p.notifier.posted.last().requestId, summary);
    QCOMPARE(p.notifier.posted.last().body, "7 new notifications from Chat");
    // The first summary plays a sound.
    QVERIFY(p.notifier.posted.last().notification.playsSound);

    // Still in the burst: nothing pops up on its own, the sum is replaced, quietly.
    post(5);
    // Five more within the window: none pops up on its own.
    QCOMPARE(p.notifier.posted.size(), 4);
    QTRY_COMPARE(p.notifier.posted.size(), 5);
    QCOMPARE(p.notifier.posted.last().requestId, summary);
    // 7 + 5 = 12 in a replaced summary, posted without a sound.
    QCOMPARE(p.notifier.posted.last().body, "12 new notifications from Chat");
    QVERIFY(!p.notifier.posted.last().notification.playsSound);

    // A window without anything new ends the burst: the next one pops up itself.
    QTRY_VERIFY(!p.popups.isGathering());
    // The burst ends without posting anything.
    QCOMPARE(p.notifier.posted.size(), 5);
    post(1);
    // n15 is the sixteenth after 10 + 5 and pops up at once now that the burst is over.
    QCOMPARE(p.notifier.posted.size(), 6);
    QCOMPARE(p.notifier.posted.last().requestId, "n15");
}

void TestPopups::aNotificationRemovedWhileHeldIsNotShown()
{
    Popups p;
    p.popups.setBurstWindow(20ms);
    // Four of one app: n0 to n2 pop up and n3 is held.
    for (int i = 0; i < 4; ++i)
        p.show(notification(QString("n%1").arg(i), {}));
    QCOMPARE(p.notifier.posted.size(), 3);
    // The phone takes n3 back before the window ends: nothing is left to show.
    p.store.removeNotification("n3");
    // close drops n3 from what is held, so the window's end has nothing left to show for it.
    p.popups.close("n3");
    // Another app's first notification pops up directly: 3 + 1 = 4 posts.
    p.show(notification("n4", {}, "com.mail"));
    QCOMPARE(p.notifier.posted.size(), 4);
    QCOMPARE(p.notifier.posted.last().requestId, "n4");
    QTRY_VERIFY(!p.popups.isGathering());
    // The burst ends without a post, since n3 was dropped.
    QCOMPARE(p.notifier.posted.size(), 4);
}

void TestPopups::aWindowClosesThePopupsAndReadsWhatArrives_data()
{
    QTest::addColumn<bool>("floating");
    QTest::newRow("panel") << false;
    QTest::newRow("floating window") << true;
}

void TestPopups::aWindowClosesThePopupsAndReadsWhatArrives()
{
    QFETCH(bool, floating);
    FakeShell shell;
    // Long enough for n5 to come within the window after the first.
    shell.app->setPopupBurstWindow(1s);
    // n0 to n3 come from chat and n4 from mail; n3 is held and so is n4, since it comes after a
    // held one.
    for (int i = 0; i < 5; ++i)
        shell.receive(notification(QString("n%1").arg(i), {}, i < 4 ? "com.chat" : "com.mail"));
    // The fourth of one app is held, and what comes after it: both show after the window.
    QCOMPARE(shell.notifier->posted.size(), 3);
    // After the window both held ones appear, each as itself.
    QTRY_COMPARE(shell.notifier->posted.size(), 5);
    // Closed by the user: the window must not close it again.
    shell.notifier->closeByUser("n1");
    // Closing a popup does not mark it read: all five are still unread.
    QCOMPARE(shell.store().unreadCount(), 5);
    // One more is held when the window opens.
    shell.receive(notification("n5", {}));

    if (floating)
        shell.app->detachToFloatingWindow();
    else
        shell.app->showPanel();

    // Every popup still on screen goes; the one the user closed is not asked again.
    QStringList closed = shell.notifier->closed;
    // Sorted because the order in which popups are closed is not part of the contract.
    std::sort(closed.begin(), closed.end());
    // n5 was only held, never shown, so there is no popup of it to close.
    QCOMPARE(closed, (QStringList{"n0", "n2", "n3", "n4"}));
    for (const QString &id : shell.postedIds())
        QVERIFY(!shell.notifier->isOnScreen(id));

    // What arrives while the window shows is seen: neither the tray nor the bus ever hear of
    // it as unread, and it pops up nowhere.
    const qsizetype posted = shell.notifier->posted.size();
    // Opening the window marks everything read.
    QCOMPARE(shell.store().unreadCount(), 0);
    QList<qint64> heard;
    // Records every change of the unread count, to prove it never passes through 1 while the
    // window shows.
    const auto listener = connect(&shell.store(), &NotificationStore::unreadCountChanged, this,
                                  [&] { heard.append(shell.store().unreadCount()); });
    shell.receive(notification("seen", {}));
    disconnect(listener);
    QCOMPARE(shell.store().unreadCount(), 0);
    // The store did signal, so the check below tests real changes.
    QVERIFY(!heard.isEmpty());
    QVERIFY2(!heard.contains(1), "the unread count was heard as 1");
    QCOMPARE(shell.notifier->posted.size(), posted);

    // Once it is closed, new ones count again.
    if (floating)
        shell.app->floatingWindow()->close();
    else
        shell.app->closePanel();
    // The burst went with the popups (the window showed n5): "later" pops up at once.
    shell.receive(notification("later", {}));
    // After the window closes, new notifications count as unread again.
    QCOMPARE(shell.store().unreadCount(), 1);
    QCOMPARE(shell.postedIds().last(), "later");
    // Opening the window dropped the held n5, so it never pops up.
    QVERIFY(!shell.postedIds().contains("n5"));
}

void TestPopups::callPopupContent_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<std::optional<QString>>("number");
    QTest::addColumn<std::optional<QString>>("contact");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("buttons");

    // An absent contact (none) and an empty one ("") are distinct inputs.
    const std::optional<QString> none;
    const QStringList answer{"accept", "decline"};
    QTest::newRow("ringing, name and number")
        << "ringing" << std::optional<QString>("+1 555 0100") << std::optional<QString>("Ann")
        << "Incoming call" << "Ann\n+1 555 0100" << answer;
    QTest::newRow("ringing, number only") << "ringing" << std::optional<QString>("+1 555 0100")
                                          << none << "Incoming call" << "+1 555 0100" << answer;
    // No number and an empty name give "Unknown caller".
    QTest::newRow("ringing, withheld") << "ringing" << none << std::optional<QString>("")
                                       << "Incoming call" << "Unknown caller" << answer;
    QTest::newRow("ringing, markup in the name stays text")
        << "ringing" << none << std::optional<QString>("<img src=http://x/>")
        << "Incoming call" << "<img src=http://x/>" << answer;
    // 500 characters are cut to 200 followed by an ellipsis, U+2026.
    QTest::newRow("ringing, a name too long is cut")
        << "ringing" << none << std::optional<QString>(QString(500, 'A')) << "Incoming call"
        << QString(200, 'A') + QChar(0x2026) << answer;
    QTest::newRow("missed") << "missed" << std::optional<QString>("+1 555 0100")
                            << std::optional<QString>("Ann") << "Missed call"
                            << "Ann\n+1 555 0100" << QStringList{"dismiss"};
    // Offhook and idle give no popup; the empty title marks that.
    QTest::newRow("offhook: none") << "offhook" << none << none << "" << "" << QStringList{};
    QTest::newRow("idle: none") << "" << none << none << "" << "" << QStringList{};
}

void TestPopups::callPopupContent()
{
    QFETCH(QString, state);
    QFETCH(std::optional<QString>, number);
    QFETCH(std::optional<QString>, contact);
    QFETCH(QString, title);
    QFETCH(QString, body);
    QFETCH(QStringList, buttons);

    // An empty state in the data stands for no state at all.
    const std::optional<SystemNotification> popup = CallPopup::content(
        state.isEmpty() ? std::nullopt : std::optional(state), number, contact);
    // A popup must exist exactly when a title is expected.
    QCOMPARE(popup.has_value(), !title.isEmpty());
    if (!popup)
        return;
    QCOMPARE(popup->title, title);
    QCOMPARE(popup->body, body);
    QStringList keys;
    for (const NotificationButton &button : popup->buttons)
        keys.append(button.key);
    QCOMPARE(keys, buttons);
    QVERIFY(popup->defaultAction);
    const bool ringing = state == "ringing";
    // A missed call uses the unanswered category, normal urgency and the server's default expiry;
    // only a ringing one stays until answered.
    QCOMPARE(popup->category, ringing ? "call.incoming" : "call.unanswered");
    QCOMPARE(popup->urgency,
             ringing ? NotificationUrgency::critical : NotificationUrgency::normal);
    QCOMPARE(popup->expiry,
             ringing ? NotificationExpiry::never : NotificationExpiry::serverDefault);
}

void TestPopups::callPopupFollowsTheCall()
{
    FakeShell shell;
    const QString call = CallPopup::requestId;
    // settle lets the queued reactions to the store run before the checks.
    const auto ringing = [&] {
        shell.store().updateCallState("ringing", QString("+1 555 0100"), QString("Ann"));
        shell.settle();
    };

    ringing();
    QCOMPARE(shell.postedIds(), QStringList{call});
    QCOMPARE(shell.notifier->posted.last().title, "Incoming call");
    // The number and the name come after the state, in the same report: shown together.
    QCOMPARE(shell.notifier->posted.last().body, "Ann\n+1 555 0100");
    QVERIFY(shell.notifier->isOnScreen(call));
    // The phone says it again: nothing new to show.
    ringing();
    // The same state twice is not posted again.
    QCOMPARE(shell.notifier->posted.size(), 1);

    // The buttons reach the phone as the banner's do.
    shell.notifier->press(call, CallPopup::acceptKey);
    shell.notifier->press(call, CallPopup::declineKey);
    // Both buttons send their message, neither carrying an id.
    QCOMPARE(shell.links->messages(),
             (QList<OutgoingMessage>{message("accept_call"), message("reject_call")}));
    // A click opens the panel, which is closed again because an open panel keeps later call popups
    // away.
    shell.notifier->press(call, SystemNotifier::defaultActionKey);
    QVERIFY(shell.app->menuPanel());
    shell.app->closePanel();

    // Answered: the popup goes.
    shell.store().updateCallState("offhook", std::nullopt, std::nullopt);
    // Offhook takes the popup off the screen.
    shell.settle();
    QVERIFY(!shell.notifier->isOnScreen(call));

    // Missed: the ringing popup turns into the missed one, whose Dismiss ends it.
    ringing();
    // Missed replaces the ringing popup under the same request id.
    shell.store().updateCallState("missed", QString("+1 555 0100"), QString("Ann"));
    shell.settle();
    QCOMPARE(shell.notifier->posted.last().requestId, call);
    QCOMPARE(shell.notifier->posted.last().title, "Missed call");
    // Accept on a missed popup sends nothing: the count stays 2.
    shell.notifier->press(call, CallPopup::acceptKey); // too late
    QCOMPARE(shell.links->messages().size(), 2);
    // Dismiss clears the call state in the store at once, before any settle; the popup goes once
    // the queued reaction runs.
    shell.notifier->press(call, CallPopup::dismissKey);
    QCOMPARE(shell.store().incomingCallState(), std::nullopt);
    shell.settle();
    QVERIFY(!shell.notifier->isOnScreen(call));
    QCOMPARE(shell.links->messages().size(), 2);
}

void TestPopups::callPopupGivesWayToAWindow()
{
    FakeShell shell;
    const QString call = CallPopup::requestId;
    shell.store().updateCallState("ringing", QString("+1 555 0100"), std::nullopt);
    shell.settle();
    QVERIFY(shell.notifier->isOnScreen(call));

    // The panel shows the call's banner: the popup goes, and stays gone after it closes.
    shell.app->showPanel();
    QVERIFY(!shell.notifier->isOnScreen(call));
    shell.app->closePanel();
    // After the panel has shown the call, ringing again does not post the popup anew.
    shell.store().updateCallState("ringing", QString("+1 555 0100"), std::nullopt);
    shell.settle();
    QCOMPARE(shell.notifier->posted.size(), 1);

    // A call that starts while the panel shows pops up nowhere; its end neither.
    shell.store().updateCallState("idle", std::nullopt, std::nullopt);
    // The call state is reset to idle first, so the next ringing is a new call.
    shell.app->showPanel();
    shell.store().updateCallState("ringing", QString("+1 555 0199"), std::nullopt);
    shell.settle();
    shell.store().updateCallState("missed", QString("+1 555 0199"), std::nullopt);
    shell.settle();
    // Neither the call that started under the panel nor its missed end was posted.
    QCOMPARE(shell.notifier->posted.size(), 1);
}

std::unique_ptr<TestPopups::Shell>
TestPopups::launch(const QStringList &capabilities,
                   const std::optional<FakeNotificationServer::Identity> &identity)
{
    // The mock answers GetCapabilities with the list given, which decides what the shell sends.
    if (!m_bus->startMock("notification_daemon", DBusSystemNotifier::serviceName,
                          m_bus->connect(testConnection),
                          FakeNotificationServer::parameters(capabilities))) {
        return nullptr;
    }
    // The optional identity is set on the running server before the shell is built.
    if (identity)
        FakeNotificationServer(m_bus->connect(testConnection)).setIdentity(*identity);
    auto shell = std::make_unique<Shell>();
    shell->preferences.setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    AppServices services;
    services.notifier = std::make_unique<DBusSystemNotifier>(m_bus->connect(appConnection),
                                                             "Pelorn", "pelorn");
    // Captures the Shell, not this, so each launched shell records its own links.
    services.makeLinks = [s = shell.get()] {
        auto links = std::make_unique<FakePhoneLinks>();
        links->webSocketConnected = true;
        s->links = links.get();
        return links;
    };
    shell->app = std::make_unique<AppDelegate>(shell->preferences, std::move(services));
    shell->app->applicationDidFinishLaunching();
    return shell;
}

void TestPopups::receive(Shell &shell, const PhoneNotification &n)
{
    // The notifier talks to the server asynchronously over the bus, so the count before is taken
    // and the call waits for one more.
    const FakeNotificationServer server(m_bus->connect(testConnection));
    const qsizetype before = server.notifyCalls().size();
    shell.app->store()->addNotification(n);
    shell.app->didReceiveNotification(n);
    QTRY_COMPARE(server.notifyCalls().size(), before + 1);
}

void TestPopups::serverShowsButtonsAndReplyField_data()
{
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QList<NotificationAction>>("actions");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("placeholder");

    // Expected action lists are flat key and label pairs, in the form the Notify call sends them.
    const QStringList buttons{"body", "actions"};
    const QStringList field{"body", "actions", "inline-reply"};
    const QStringList open{"default", "Open"};
    const QStringList dismiss{"dismiss", "Dismiss"};
    const QStringList plainButtons{"action:a", "Label a", "action:b", "Label b"};
    const QList<NotificationAction> plainOnly{plain("a"), plain("b")};
    const QList<NotificationAction> replyOnly{replyAction};
    const QList<NotificationAction> both{plain("a"), replyAction, plain("b")};

    // Three servers times four kinds of actions give twelve rows.
    for (const auto &[name, caps] :
         {std::pair{"no buttons", QStringList{"body"}}, std::pair{"buttons", buttons},
          std::pair{"buttons and a reply field", field}}) {
        const bool hasButtons = caps.contains("actions");
        const bool hasField = caps.contains("inline-reply");
        // With the inline-reply capability the reply key is "inline-reply"; otherwise the fallback
        // "reply" button is sent.
        const QStringList reply = hasField ? QStringList{"inline-reply", "Reply"}
                                           : QStringList{"reply", "Reply"};
        const QString placeholder = hasField ? "Reply..." : "";
        const auto row = [&](const char *kind) -> QTestData & {
            return QTest::addRow("%s: %s", name, kind);
        };
        // Without the "actions" capability no actions are sent, not even the default.
        row("no actions") << caps << QList<NotificationAction>{}
                          << (hasButtons ? open + dismiss : QStringList{}) << QString();
        row("plain actions") << caps << plainOnly
                             << (hasButtons ? open + plainButtons + dismiss : QStringList{})
                             << QString();
        // The reply comes first, Dismiss last: a server that shows few keeps the best.
        row("a reply action") << caps << replyOnly
                              << (hasButtons ? open + reply + dismiss : QStringList{})
                              << (hasButtons ? placeholder : QString());
        // The full order: Open, then the reply, the plain buttons, and Dismiss.
        row("both") << caps << both
                    << (hasButtons ? open + reply + plainButtons + dismiss : QStringList{})
                    << (hasButtons ? placeholder : QString());
    }
}

void TestPopups::serverShowsButtonsAndReplyField()
{
    QFETCH(QStringList, capabilities);
    QFETCH(QList<NotificationAction>, actions);
    QFETCH(QStringList, sent);
    QFETCH(QString, placeholder);
    const auto shell = launch(capabilities);
    QVERIFY(shell);

    receive(*shell, notification("k1", actions));

    const auto calls = FakeNotificationServer(m_bus->connect(testConnection)).notifyCalls();
    QCOMPARE(calls.last().actions, sent);
    // The placeholder hint appears only where a reply is offered and the server has an inline
    // reply.
    QCOMPARE(calls.last().hints.value("x-kde-reply-placeholder-text").toString(), placeholder);
    // The body joins title and text as "title: text".
    QCOMPARE(calls.last().body, "Ann: Hi");
}

void TestPopups::gnomeAndPlasmaShowTheMostUsefulButtons_data()
{
    QTest::addColumn<bool>("gnome");
    QTest::addColumn<QList<NotificationAction>>("actions");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("body");

    // Both servers report body-markup, so & and the angle brackets are escaped as entities;
    // apostrophes stay as they are.
    const QString shown = "Ann: Don't forget, it's Dad's birthday &amp; &lt;b&gt;cake&lt;/b&gt;";
    const QStringList open{"default", "Open"};
    // Without an inline reply only three buttons besides Open go out: reply, a and b; c and
    // Dismiss are left to the panel.
    QTest::newRow("GNOME: reply, two actions; the rest in the panel")
        << true << QList{plain("a"), replyAction, plain("b"), plain("c")}
        << open + QStringList{"reply", "Reply", "action:a", "Label a", "action:b", "Label b"}
        << shown;
    // Reply missing and one plain action leave room for Dismiss.
    QTest::newRow("GNOME: one action, Dismiss fits")
        << true << QList{plain("a")}
        << open + QStringList{"action:a", "Label a", "dismiss", "Dismiss"} << shown;
    // With an inline reply every plain action and Dismiss are sent.
    QTest::newRow("Plasma: a reply field and every button")
        << false << QList{plain("a"), replyAction, plain("b"), plain("c")}
        << open
               + QStringList{"inline-reply", "Reply", "action:a", "Label a", "action:b",
                             "Label b", "action:c", "Label c", "dismiss", "Dismiss"}
        << shown;
}

void TestPopups::gnomeAndPlasmaShowTheMostUsefulButtons()
{
    QFETCH(bool, gnome);
    QFETCH(QList<NotificationAction>, actions);
    QFETCH(QStringList, sent);
    QFETCH(QString, body);
    // As GNOME Shell 43 and Plasma 5.27 answer GetCapabilities.
    const QStringList gnomeCapabilities{"actions", "body", "body-markup", "icon-static",
                                        "persistence", "sound"};
    const QStringList plasmaCapabilities{"body", "body-hyperlinks", "body-images",
                                         "body-markup", "icon-static", "actions",
                                         "persistence", "inline-reply", "x-kde-urls",
                                         "x-kde-origin-name", "x-kde-display-appname"};
    // The identity matching each capability list is set on the server as well.
    const auto shell = launch(gnome ? gnomeCapabilities : plasmaCapabilities,
                              gnome ? FakeNotificationServer::gnomeShell
                                    : FakeNotificationServer::plasma);
    QVERIFY(shell);

    PhoneNotification n = notification("k1", actions);
    n.text = "Don't forget, it's Dad's birthday & <b>cake</b>";
    receive(*shell, n);

    const auto call = FakeNotificationServer(m_bus->connect(testConnection)).notifyCalls().last();
    QCOMPARE(call.actions, sent);
    QCOMPARE(call.body, body);
    // The icon and the desktop-entry hint both come from the name given to the notifier.
    QCOMPARE(call.appIcon, "pelorn");
    QCOMPARE(call.hints.value("desktop-entry").toString(), "pelorn");
}

void TestPopups::buttonsAndRepliesMessageThePhone()
{
    const auto shell = launch({"body", "actions", "inline-reply"});
    QVERIFY(shell);
    const FakeNotificationServer server(m_bus->connect(testConnection));
    const QList<NotificationAction> actions{plain("a"), replyAction, quoteAction};
    // The server numbers its notifications from 1 in the order received, since cleanup stops each
    // case's server.
    receive(*shell, notification("k1", actions));     // server id 1
    receive(*shell, notification("k2", actions));     // 2
    receive(*shell, notification("k3_sub_1", actions)); // 3
    receive(*shell, notification("k4", actions));     // 4

    server.invokeAction(1, "action:a");
    QTRY_COMPARE(shell->links->messages(),
                 QList<OutgoingMessage>{message("execute_action", "k1", "a")});
    // With no reply text the encoded message leaves out the replyText field entirely.
    QVERIFY(!shell->links->messages().first().encode()->contains("replyText"));

    // The reply is trimmed of its spaces and tab before it goes out.
    server.reply(2, "  thanks\t");
    QTRY_COMPARE(shell->links->messages().size(), 2);
    QCOMPARE(shell->links->messages().at(1), message("execute_action", "k2", "reply", "thanks"));

    // Dismiss: the sub-notification goes from the list only; the other one is told once.
    server.invokeAction(3, "dismiss");
    // k3_sub_1 sends nothing; only k4 sends a dismiss.
    server.invokeAction(4, "dismiss");
    QTRY_COMPARE(shell->links->messages().size(), 3);
    QCOMPARE(shell->links->messages().at(2), message("dismiss", "k4"));
    // Four less the two dismissed leaves two in the store.
    QCOMPARE(shell->app->store()->notifications().size(), 2);
    // Both dismissed popups are taken off the desktop.
    QTRY_COMPARE(server.closeCalls(), (QList<uint>{3, 4}));
}

void TestPopups::closingThePopupSendsNothing()
{
    const auto shell = launch({"body", "actions"});
    QVERIFY(shell);
    const FakeNotificationServer server(m_bus->connect(testConnection));
    receive(*shell, notification("k1", {plain("a")}));
    receive(*shell, notification("k2", {plain("a")}));

    // The server closes k1's popup: nothing is sent and the store still holds both.
    server.closeFromServer(1, 2);
    // Signals arrive in order: once k2's action is in, k1's close has been handled.
    server.invokeAction(2, "action:a");
    QTRY_COMPARE(shell->links->messages().size(), 1);
    QCOMPARE(shell->links->messages().first(), message("execute_action", "k2", "a"));
    QCOMPARE(shell->app->store()->notifications().size(), 2);
}

void TestPopups::aRemovedNotificationClosesItsPopup()
{
    const auto shell = launch({"body", "actions"});
    QVERIFY(shell);
    const FakeNotificationServer server(m_bus->connect(testConnection));
    // k4 belongs to com.mail, so clearing com.chat must leave its popup alone.
    for (const QString id : {"k1", "k2", "k3", "k4"})
        receive(*shell, notification(id, {plain("a")}, id == "k4" ? "com.mail" : "com.chat"));

    // The phone removes k1; the user clears the chat app's group in the panel.
    shell->app->store()->removeNotification("k1");
    // k1 removed by the phone, k2 and k3 cleared with their group: server ids 1 to 3 close, and 4
    // stays.
    shell->app->didRemoveNotification("k1");
    shell->app->clearApp("com.chat");

    // Sorted because the closes come from two separate paths in no fixed order.
    const auto closed = [&server] {
        QList<uint> ids = server.closeCalls();
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    QTRY_COMPARE(closed(), (QList<uint>{1, 2, 3}));
}

void TestPopups::lateAnswersSendNothing()
{
    const auto shell = launch({"body", "actions", "inline-reply"});
    QVERIFY(shell);
    const FakeNotificationServer server(m_bus->connect(testConnection));
    receive(*shell, notification("k1", {plain("a"), replyAction}));
    receive(*shell, notification("k2", {plain("a")}));
    // Gone from the list without its popup being closed, as when the list outgrows its cap.
    shell->app->store()->removeNotification("k1");
    LogCapture log;

    server.invokeAction(1, "action:a");
    server.reply(1, "too late");
    server.invokeAction(2, "action:a");

    QTRY_COMPARE(shell->links->messages().size(), 1);
    QCOMPARE(shell->links->messages().first(), message("execute_action", "k2", "a"));
    // Both answers for k1, the action and the reply, are logged and dropped.
    QCOMPARE(log.linesStartingWith("Desktop notification answered after notification k1").size(),
             2);
}

void TestPopups::headlessTheButtonsOpenNoWindow()
{
    // Without a display a panel would count as shown without being seen: every later popup
    // would be held back.
    FakeShell shell(true);
    shell.receive(notification("k1", {replyAction}));
    LogCapture log;
    // Each of the three attempts to open a window below logs once and opens nothing.
    shell.notifier->press("k1", NotificationPopups::replyKey);
    shell.notifier->press("k1", SystemNotifier::defaultActionKey);
    shell.app->detachToFloatingWindow();
    QVERIFY(!shell.app->menuPanel());
    QVERIFY(!shell.app->floatingWindow());
    QCOMPARE(log.linesStartingWith("Pelorn runs headless").size(), 3);

    shell.receive(notification("k2", {}));
    // k2 still pops up and both stay unread, since no panel counted as shown.
    QCOMPARE(shell.postedIds(), (QStringList{"k1", "k2"}));
    QCOMPARE(shell.store().unreadCount(), 2);
}

void TestPopups::aBurstOfThousandsMakesAFewNotifyCalls()
{
    const auto shell = launch({"body", "actions"});
    QVERIFY(shell);
    // A short window keeps the wait for the summary brief.
    shell->app->setPopupBurstWindow(50ms);
    const FakeNotificationServer server(m_bus->connect(testConnection));
    // The server's answer to the first Notify: the capabilities are known from here on.
    receive(*shell, notification("first", {}, "com.first"));

    // 3,000 small notifications of one app as fast as the phone can send them.
    for (int i = 0; i < 3000; ++i) {
        // Store, then delegate, without waiting on the server between posts.
        PhoneNotification n = notification(QString("k%1").arg(i), {});
        shell->app->store()->addNotification(n);
        shell->app->didReceiveNotification(n);
    }
    // Three pop up, and after the window one sums up the rest.
    QTRY_COMPARE(server.notifyCalls().size(), 1 + 3 + 1);
    // One for "first", three for the chat app, one summary.
    const auto calls = server.notifyCalls();
    // 3000 − 3 = 2997 are summed.
    QCOMPARE(calls.last().body, "2997 new notifications from Chat");
    // The summary popup takes the app's name as its summary.
    QCOMPARE(calls.last().summary, "Chat");
}

QTEST_MAIN(TestPopups)
#include "tst_popups.moc"
