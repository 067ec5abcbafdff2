#include "FakeNotificationServer.h"
#include "FakePhoneLinks.h"
#include "FakeSystemNotifier.h"
#include "TestBus.h"
#include "fakes/LogCapture.h"
#include "fakes/MemoryPreferences.h"

#include "app/AppDelegate.h"
#include "app/NotificationPopups.h"
#include "platform/DBusSystemNotifier.h"
#include "store/NotificationGroup.h"
#include "store/NotificationStore.h"

#include <QTest>

#include <algorithm>

namespace {

const NotificationAction replyAction{"reply", "Reply", true, "key"};
const NotificationAction quoteAction{"quote", "Quote", true, "key2"};

NotificationAction plain(const QString &id)
{
    return {id, "Label " + id, false, std::nullopt};
}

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

OutgoingMessage message(const QString &type, std::optional<QString> id = std::nullopt,
                        std::optional<QString> actionId = std::nullopt,
                        std::optional<QString> replyText = std::nullopt)
{
    return {type, id, actionId, replyText};
}

// The popups over a fake notifier, with the handlers recorded.
struct Popups
{
    struct Call
    {
        QString handler;
        QStringList arguments;
        bool operator==(const Call &) const = default;
    };

    MemoryPreferences preferences;
    NotificationStore store{preferences};
    FakeSystemNotifier notifier;
    QList<Call> calls;
    NotificationPopups popups{notifier, handlers()};

    Popups() { popups.setStore(&store); }

    NotificationPopups::Handlers handlers()
    {
        NotificationPopups::Handlers h;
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

    void show(const PhoneNotification &n)
    {
        store.addNotification(n);
        popups.post(n, [](const std::optional<QString> &) {});
    }
};

} // namespace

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

    // Through the shell and a notification server on a private bus.
    void serverShowsButtonsAndReplyField_data();
    void serverShowsButtonsAndReplyField();
    void buttonsAndRepliesMessageThePhone();
    void closingThePopupSendsNothing();
    void aRemovedNotificationClosesItsPopup();
    void lateAnswersSendNothing();

private:
    struct Shell
    {
        MemoryPreferences preferences;
        FakePhoneLinks *links = nullptr;
        std::unique_ptr<AppDelegate> app;
    };
    std::unique_ptr<Shell> launch(const QStringList &capabilities);
    // Posts like the dispatch: into the store, then the delegate; waits until it is shown.
    void receive(Shell &shell, const PhoneNotification &n);

    const QString appConnection = QStringLiteral("popups-app");
    const QString testConnection = QStringLiteral("popups-test");
    std::unique_ptr<TestBus> m_bus;
};

void TestPopups::initTestCase()
{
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
    TestBus::disconnect(appConnection);
    TestBus::disconnect(testConnection);
    m_bus.reset();
}

void TestPopups::contentPerKindOfNotification_data()
{
    QTest::addColumn<QList<NotificationAction>>("actions");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("replies");

    QTest::newRow("no actions") << QList<NotificationAction>{} << QStringList{"dismiss"}
                                << false;
    QTest::newRow("plain actions")
        << QList{plain("a"), plain("b")} << QStringList{"action:a", "action:b", "dismiss"}
        << false;
    QTest::newRow("reply actions only") << QList{replyAction, quoteAction}
                                        << QStringList{"dismiss"} << true;
    QTest::newRow("both, mixed: plain ones keep the phone's order")
        << QList{plain("b"), replyAction, plain("a")}
        << QStringList{"action:b", "action:a", "dismiss"} << true;
    QTest::newRow("more than three plain actions: the first three")
        << QList{plain("1"), replyAction, plain("2"), plain("3"), plain("4")}
        << QStringList{"action:1", "action:2", "action:3", "dismiss"} << true;
}

void TestPopups::contentPerKindOfNotification()
{
    QFETCH(QList<NotificationAction>, actions);
    QFETCH(QStringList, buttons);
    QFETCH(bool, replies);

    const SystemNotification content =
        NotificationPopups::content(notification("k1", actions));

    QStringList keys;
    for (const NotificationButton &button : content.buttons) {
        keys.append(button.key);
        if (button.key.startsWith("action:"))
            QCOMPARE(button.label, "Label " + button.key.mid(7));
    }
    QCOMPARE(keys, buttons);
    QCOMPARE(content.buttons.last().label, "Dismiss");
    QVERIFY(content.defaultAction);
    QCOMPARE(content.inlineReply.has_value(), replies);
    if (replies) {
        QCOMPARE(content.inlineReply->placeholder, "Reply...");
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

    const QString none = "<none>";
    QTest::newRow("click opens the group") << false << "default" << QString() << "showPanel"
                                           << QStringList{"com.chat", ""};
    QTest::newRow("click on a pinned one opens the pinned group")
        << true << "default" << QString() << "showPanel" << QStringList{"__pinned__", ""};
    QTest::newRow("reply button opens the row's reply field")
        << false << "reply" << QString() << "showPanel" << QStringList{"com.chat", "k1"};
    QTest::newRow("plain action, no reply") << false << "action:b" << QString()
                                            << "executeAction" << QStringList{"k1", "b", none};
    QTest::newRow("dismiss") << false << "dismiss" << QString() << "dismiss"
                             << QStringList{"k1"};
    QTest::newRow("inline reply, trimmed of spaces and tabs, on the first reply action")
        << false << QString() << " \t on my way\nsoon \t" << "executeAction"
        << QStringList{"k1", "reply", "on my way\nsoon"};
    QTest::newRow("blank inline reply sends nothing")
        << false << QString() << " \t " << QString() << QStringList{};
    QTest::newRow("a reply action is no plain button")
        << false << "action:reply" << QString() << QString() << QStringList{};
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
    p.show(notification("k1", {plain("a"), replyAction, plain("b"), quoteAction}));
    if (pinned)
        p.store.togglePinned("k1");

    if (key.isNull())
        p.notifier.reply("k1", replyText);
    else
        p.notifier.press("k1", key);

    QList<Popups::Call> expected;
    if (!handler.isEmpty())
        expected.append({handler, arguments});
    QCOMPARE(p.calls, expected);
}

void TestPopups::answersForAGoneNotificationAreDropped()
{
    Popups p;
    p.show(notification("k1", {plain("a"), replyAction}));
    p.store.removeNotification("k1");
    LogCapture log;

    p.notifier.press("k1", "action:a");
    p.notifier.press("k1", "default");
    p.notifier.reply("k1", "late");

    QVERIFY(p.calls.isEmpty());
    QCOMPARE(log.lines().size(), 3);
    QCOMPARE(log.lines().first(),
             "Desktop notification answered after notification k1 was gone; nothing sent");
}

std::unique_ptr<TestPopups::Shell> TestPopups::launch(const QStringList &capabilities)
{
    if (!m_bus->startMock("notification_daemon", DBusSystemNotifier::serviceName,
                          m_bus->connect(testConnection),
                          FakeNotificationServer::parameters(capabilities))) {
        return nullptr;
    }
    auto shell = std::make_unique<Shell>();
    shell->preferences.setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    AppServices services;
    services.notifier = std::make_unique<DBusSystemNotifier>(m_bus->connect(appConnection),
                                                             "Pelorn", "pelorn");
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

    const QStringList buttons{"body", "actions"};
    const QStringList field{"body", "actions", "inline-reply"};
    const QStringList open{"default", "Open"};
    const QStringList dismiss{"dismiss", "Dismiss"};
    const QStringList plainButtons{"action:a", "Label a", "action:b", "Label b"};
    const QList<NotificationAction> plainOnly{plain("a"), plain("b")};
    const QList<NotificationAction> replyOnly{replyAction};
    const QList<NotificationAction> both{plain("a"), replyAction, plain("b")};

    for (const auto &[name, caps] :
         {std::pair{"no buttons", QStringList{"body"}}, std::pair{"buttons", buttons},
          std::pair{"buttons and a reply field", field}}) {
        const bool hasButtons = caps.contains("actions");
        const bool hasField = caps.contains("inline-reply");
        const QStringList reply = hasField ? QStringList{"inline-reply", "Reply"}
                                           : QStringList{"reply", "Reply"};
        const QString placeholder = hasField ? "Reply..." : "";
        const auto row = [&](const char *kind) -> QTestData & {
            return QTest::addRow("%s: %s", name, kind);
        };
        row("no actions") << caps << QList<NotificationAction>{}
                          << (hasButtons ? open + dismiss : QStringList{}) << QString();
        row("plain actions") << caps << plainOnly
                             << (hasButtons ? open + plainButtons + dismiss : QStringList{})
                             << QString();
        row("a reply action") << caps << replyOnly
                              << (hasButtons ? open + dismiss + reply : QStringList{})
                              << (hasButtons ? placeholder : QString());
        row("both") << caps << both
                    << (hasButtons ? open + plainButtons + dismiss + reply : QStringList{})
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
    QCOMPARE(calls.last().hints.value("x-kde-reply-placeholder-text").toString(), placeholder);
    QCOMPARE(calls.last().body, "Ann: Hi");
}

void TestPopups::buttonsAndRepliesMessageThePhone()
{
    const auto shell = launch({"body", "actions", "inline-reply"});
    QVERIFY(shell);
    const FakeNotificationServer server(m_bus->connect(testConnection));
    const QList<NotificationAction> actions{plain("a"), replyAction, quoteAction};
    receive(*shell, notification("k1", actions));     // server id 1
    receive(*shell, notification("k2", actions));     // 2
    receive(*shell, notification("k3_sub_1", actions)); // 3
    receive(*shell, notification("k4", actions));     // 4

    server.invokeAction(1, "action:a");
    QTRY_COMPARE(shell->links->messages(),
                 QList<OutgoingMessage>{message("execute_action", "k1", "a")});
    QVERIFY(!shell->links->messages().first().encode()->contains("replyText"));

    server.reply(2, "  thanks\t");
    QTRY_COMPARE(shell->links->messages().size(), 2);
    QCOMPARE(shell->links->messages().at(1), message("execute_action", "k2", "reply", "thanks"));

    // Dismiss: the sub-notification goes from the list only; the other one is told once.
    server.invokeAction(3, "dismiss");
    server.invokeAction(4, "dismiss");
    QTRY_COMPARE(shell->links->messages().size(), 3);
    QCOMPARE(shell->links->messages().at(2), message("dismiss", "k4"));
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
    for (const QString id : {"k1", "k2", "k3", "k4"})
        receive(*shell, notification(id, {plain("a")}, id == "k4" ? "com.mail" : "com.chat"));

    // The phone removes k1; the user clears the chat app's group in the panel.
    shell->app->store()->removeNotification("k1");
    shell->app->didRemoveNotification("k1");
    shell->app->clearApp("com.chat");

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
    QCOMPARE(log.linesStartingWith("Desktop notification answered after notification k1").size(),
             2);
}

QTEST_MAIN(TestPopups)
#include "tst_popups.moc"
