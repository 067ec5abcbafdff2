/*
 * Tests DBusSystemNotifier, the client of the desktop notification service, against a mock
 * notification daemon started on a private test bus (TestBus) and inspected through
 * FakeNotificationServer. Each case starts a server if it needs one, posts notifications under
 * string keys such as k1, and waits for each completion through Outcome. It then reads back the
 * Notify calls the server received, or makes the server emit actions, replies and close signals to
 * see which handlers they reach. cleanup() stops the mock after every case, so each case begins
 * with no server, and a fresh server numbers its notifications from 1, which the expected
 * replacesId values rely on.
 */
#include "fakes/FakeAlertPresenter.h"
#include "FakeNotificationServer.h"
#include "TestBus.h"
#include "fakes/LogCapture.h"
#include "fakes/MemoryPreferences.h"

#include "app/AppDelegate.h"
#include "platform/DBusSystemNotifier.h"
#include "store/PhoneNotification.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace {


// Waits for a completion and hands over its error.
struct Outcome
{
    // Set by the completion and polled with QTRY_VERIFY, which spins the event loop so the D-Bus
    // reply can arrive and the completion can run.
    bool done = false;
    std::optional<QString> error;

    // The completion captures this, so the Outcome must stay at one address until the notifier
    // calls it. The vector of Outcomes in missingServerIsNotAskedForEveryNotification is sized
    // once and never grows, which keeps its elements in place.
    SystemNotifier::Completion completion()
    {
        return [this](const std::optional<QString> &e) {
            done = true;
            error = e;
        };
    }
};

} // namespace

class TestSystemNotifier : public QObject
{
    Q_OBJECT

signals:
    // Receives the server's NotificationClosed D-Bus signal in closedNotificationIsNotReplaced,
    // where it is connected through the same named connection the notifier uses.
    void closedSeen();

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void postShowsTitleBodyAndTheDefaultSound();
    void sameIdReplacesTheEarlierNotification();
    void quickRepostWaitsForTheServersId();
    void closedNotificationIsNotReplaced();
    void authorizationAsksTheServer();
    void withoutServerOnlyTheFailureLineIsLogged();
    void missingServerIsNotAskedForEveryNotification();
    void withoutBusTheBusErrorIsReported();
    void contentFollowsTheServersCapabilities_data();
    void contentFollowsTheServersCapabilities();
    void markupEscapesOnlyWhatStartsATagOrAnEntity_data();
    void markupEscapesOnlyWhatStartsATagOrAnEntity();
    void buttonsFitTheServer_data();
    void buttonsFitTheServer();
    void urgencyExpiryAndCategoryAreSent_data();
    void urgencyExpiryAndCategoryAreSent();
    void answersReachTheirOwnNotification();
    void closeTakesThePopupOffTheServer();
    void aNewServerStartsAfresh();
    void onlyTheNewestAreFollowed();

private:
    // Starts the mock daemon under the notifications service name on the shared connection. An
    // empty capability list passes an empty parameter string; otherwise FakeNotificationServer
    // turns the list into the mock's parameters. A false result fails the calling case through
    // QVERIFY.
    bool startServer(const QStringList &capabilities = {})
    {
        return m_bus->startMock("notification_daemon", DBusSystemNotifier::serviceName,
                                m_bus->connect(connectionName),
                                capabilities.isEmpty()
                                    ? QString()
                                    : FakeNotificationServer::parameters(capabilities));
    }

    // Every case gets its bus connection from m_bus->connect with this one name, so the notifier,
    // the fake server and the signal spy all share it.
    const QString connectionName = QStringLiteral("notifier-test");
    std::unique_ptr<TestBus> m_bus;
};

void TestSystemNotifier::initTestCase()
{
    m_bus = std::make_unique<TestBus>();
    QVERIFY(m_bus->isRunning());
    QVERIFY(m_bus->connect(connectionName).isConnected());
}

void TestSystemNotifier::cleanup()
{
    // Every case starts without a server; a new one numbers its notifications from 1.
    m_bus->stopMocks(DBusSystemNotifier::serviceName, m_bus->connect(connectionName));
}

// The named connection is dropped before the TestBus that serves it is destroyed.
void TestSystemNotifier::cleanupTestCase()
{
    TestBus::disconnect(connectionName);
    m_bus.reset();
}

void TestSystemNotifier::postShowsTitleBodyAndTheDefaultSound()
{
    QVERIFY(startServer());
    QDBusConnection bus = m_bus->connect(connectionName);
    DBusSystemNotifier notifier(bus, "Pelorn", "pelorn");
    Outcome outcome;

    notifier.post("k1", "Chat", "Ann: Hi", outcome.completion());

    QTRY_VERIFY(outcome.done);
    QCOMPARE(outcome.error, std::nullopt);
    const auto calls = FakeNotificationServer(bus).notifyCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().appName, "Pelorn");
    // Under the notification protocol, 0 asks the server for a new notification rather than a
    // replacement.
    QCOMPARE(calls.first().replacesId, 0u);
    QCOMPARE(calls.first().summary, "Chat");
    QCOMPARE(calls.first().body, "Ann: Hi");
    QCOMPARE(calls.first().hints.value("sound-name").toString(),
             "message-new-instant");
    QCOMPARE(calls.first().hints.value("desktop-entry").toString(), "pelorn");
    QCOMPARE(calls.first().appIcon, "pelorn");
}

void TestSystemNotifier::sameIdReplacesTheEarlierNotification()
{
    QVERIFY(startServer());
    QDBusConnection bus = m_bus->connect(connectionName);
    DBusSystemNotifier notifier(bus, "Pelorn", "pelorn");

    for (const QString id : {"k1", "k2", "k1"}) {
        Outcome outcome;
        notifier.post(id, "Chat", "text of " + id, outcome.completion());
        QTRY_VERIFY(outcome.done);
        QCOMPARE(outcome.error, std::nullopt);
    }

    const auto calls = FakeNotificationServer(bus).notifyCalls();
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls.at(0).replacesId, 0u);
    QCOMPARE(calls.at(1).replacesId, 0u);
    // The server numbered k1's notification 1; the repost names it.
    QCOMPARE(calls.at(2).replacesId, 1u);
    QCOMPARE(calls.at(2).body, "text of k1");
}

void TestSystemNotifier::quickRepostWaitsForTheServersId()
{
    QVERIFY(startServer());
    QDBusConnection bus = m_bus->connect(connectionName);
    DBusSystemNotifier notifier(bus, "Pelorn", "pelorn");
    Outcome first, second, third;

    // Three posts before the server has answered the first one.
    notifier.post("k1", "Chat", "one", first.completion());
    notifier.post("k1", "Chat", "two", second.completion());
    notifier.post("k1", "Chat", "three", third.completion());

    QTRY_VERIFY(first.done && second.done && third.done);
    const auto calls = FakeNotificationServer(bus).notifyCalls();
    // Only two Notify calls reach the server: the first, and then the newest text once the
    // server's id for k1 is known. "two" is superseded before it is ever sent, yet its completion
    // still runs, as the QTRY above requires.
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.at(0).body, "one");
    QCOMPARE(calls.at(1).body, "three");
    // The newest text replaces the notification the server numbered 1 for "one".
    QCOMPARE(calls.at(1).replacesId, 1u);
}

void TestSystemNotifier::closedNotificationIsNotReplaced()
{
    QVERIFY(startServer());
    QDBusConnection bus = m_bus->connect(connectionName);
    DBusSystemNotifier notifier(bus, "Pelorn", "pelorn");
    Outcome posted;
    notifier.post("k1", "Chat", "one", posted.completion());
    QTRY_VERIFY(posted.done);

    // Watched on the same connection, so the notifier has seen the signal once this has.
    QSignalSpy closed(this, SIGNAL(closedSeen()));
    QVERIFY(bus.connect(DBusSystemNotifier::serviceName, DBusSystemNotifier::objectPath,
                        "org.freedesktop.Notifications", "NotificationClosed", this,
                        SIGNAL(closedSeen())));
    // Id 1 is k1's, the first notification on this fresh server.
    FakeNotificationServer(bus).closeFromServer(1);
    QTRY_COMPARE(closed.size(), 1);

    Outcome reposted;
    notifier.post("k1", "Chat", "two", reposted.completion());
    QTRY_VERIFY(reposted.done);
    const auto calls = FakeNotificationServer(bus).notifyCalls();
    QCOMPARE(calls.size(), 2);
    // The server's close made the notifier forget id 1, so the repost asks for a new notification
    // instead of naming a closed one.
    QCOMPARE(calls.at(1).replacesId, 0u);
}

void TestSystemNotifier::authorizationAsksTheServer()
{
    QDBusConnection bus = m_bus->connect(connectionName);
    DBusSystemNotifier notifier(bus, "Pelorn", "pelorn");

    Outcome withoutServer;
    notifier.requestAuthorization(withoutServer.completion());
    QTRY_VERIFY(withoutServer.done);
    // With no server, authorization fails with a bus error that names the notifications service.
    QVERIFY(withoutServer.error);
    QVERIFY2(withoutServer.error->contains("org.freedesktop.Notifications"),
             qPrintable(*withoutServer.error));

    QVERIFY(startServer());
    Outcome withServer;
    notifier.requestAuthorization(withServer.completion());
    QTRY_VERIFY(withServer.done);
    QCOMPARE(withServer.error, std::nullopt);
}

void TestSystemNotifier::withoutServerOnlyTheFailureLineIsLogged()
{
    QDBusConnection bus = m_bus->connect(connectionName);
    MemoryPreferences preferences;
    AppServices services;
    services.notifier = std::make_unique<DBusSystemNotifier>(bus, "Pelorn", "pelorn");
    AppDelegate app(preferences, std::move(services));
    LogCapture log;

    PhoneNotification n;
    n.id = "k1";
    n.appName = "Chat";
    n.text = "Hi";
    app.didReceiveNotification(n);

    // Exactly one line, and after the 100 ms wait it is still one, so the failure is logged once
    // and nothing else follows it.
    QTRY_COMPARE(log.lines().size(), 1);
    QTest::qWait(100);
    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines().first().startsWith(
                 "Failed to schedule notification: The name org.freedesktop.Notifications"),
             qPrintable(log.lines().first()));
}

void TestSystemNotifier::missingServerIsNotAskedForEveryNotification()
{
    QDBusConnection bus = m_bus->connect(connectionName);
    DBusSystemNotifier notifier(bus, "Pelorn", "pelorn");
    // Counts QDBusPendingCallWatcher children of the notifier, that is, D-Bus calls still waiting
    // for a reply; watchers parented elsewhere would not be seen.
    const auto callsOnTheirWay = [&notifier] {
        return notifier.findChildren<QDBusPendingCallWatcher *>().size();
    };

    // The first asks the bus (its answer may come back before a watcher is needed).
    Outcome first;
    notifier.post("k0", "Chat", "Hi", first.completion());
    QTRY_VERIFY(first.done);
    QVERIFY(first.error);

    // Known missing: the next ones fail as the first did, later, without a call over the bus.
    std::vector<Outcome> more(20);
    // Each post of k(i+1) is followed by a close of k(i), so a close aimed at a notification whose
    // post failed is exercised too; neither may start a bus call.
    for (size_t i = 0; i < more.size(); ++i) {
        notifier.post(QString("k%1").arg(i + 1), "Chat", "Hi", more[i].completion());
        notifier.close(QString("k%1").arg(i));
        QCOMPARE(callsOnTheirWay(), 0);
    }
    // A known failure is still reported later, not inside post(): the first completion has not run
    // when the loop ends, yet all twenty run afterwards with the first call's error.
    QVERIFY(!more.front().done);
    QTRY_VERIFY(more.back().done);
    for (const Outcome &outcome : more)
        QCOMPARE(outcome.error, first.error);

    // A server that appears is used as soon as the bus has told of it.
    QVERIFY(startServer());
    bool shown = false;
    for (int attempt = 0; attempt < 200 && !shown; ++attempt) {
        Outcome outcome;
        notifier.post("k99", "Chat", "Hi", outcome.completion());
        QVERIFY(QTest::qWaitFor([&] { return outcome.done; }, 20'000));
        shown = !outcome.error;
        if (!shown)
            QTest::qWait(50);
    }
    QVERIFY(shown);
    // Failed attempts never reached the server, so it saw only the one successful Notify.
    QCOMPARE(FakeNotificationServer(bus).notifyCalls().size(), 1);
}

void TestSystemNotifier::withoutBusTheBusErrorIsReported()
{
    const QString deadName = "dead-bus";
    {
        // A bus address whose socket path doesn't exist, so the connection never connects and
        // holds a lastError whose message the notifier must pass on.
        QDBusConnection dead = QDBusConnection::connectToBus(
            "unix:path=" + QDir::homePath() + "/no-such-bus", deadName);
        QVERIFY(!dead.isConnected());
        DBusSystemNotifier notifier(dead, "Pelorn", "pelorn");
        Outcome authorization, post;
        notifier.requestAuthorization(authorization.completion());
        notifier.post("k1", "Chat", "Hi", post.completion());
        // Answered later, like a call that went over the bus.
        QVERIFY(!authorization.done && !post.done);
        QTRY_VERIFY(authorization.done && post.done);
        QCOMPARE(authorization.error, dead.lastError().message());
        QCOMPARE(post.error, dead.lastError().message());
        QVERIFY(!post.error->isEmpty());
    }
    // The named connection is removed only after the block has destroyed the notifier that used
    // it.
    QDBusConnection::disconnectFromBus(deadName);
}

namespace {

// A notification with everything a popup can offer, and a record of what came back.
struct Answers
{
    // Action keys, reply texts and close reasons, each in the order the notifier delivered them.
    QStringList actions;
    QStringList replies;
    QList<NotificationCloseReason> closes;

    // The handlers capture this, so an Answers must outlive every signal its notification can
    // receive. onlyTheNewestAreFollowed keeps its Answers in unique_ptrs so that growing the
    // vector doesn't move them.
    SystemNotification notification(const QString &body = "Ann: Hi")
    {
        SystemNotification n;
        n.title = "Chat";
        n.body = body;
        n.buttons = {{"a1", "Like"}, {"dismiss", "Dismiss"}};
        n.defaultAction = "Open";
        // A reply field with its label and placeholder, and a "reply" button that the notifier
        // sends instead when the server has no reply field.
        n.inlineReply = SystemNotification::InlineReply{
            "Reply", "Reply...", NotificationButton{"reply", "Reply"}};
        n.onAction = [this](const QString &key) { actions.append(key); };
        n.onReply = [this](const QString &text) { replies.append(text); };
        n.onClosed = [this](NotificationCloseReason reason) { closes.append(reason); };
        return n;
    }
};

} // namespace

// Actions go out as a flat list of key and label pairs, beginning with the default action under
// the key "default". Without the "actions" capability nothing is sent, not even the reply field.
// With "actions" but not "inline-reply", the reply becomes a "reply" button right after the
// default one. With both, it is sent under the key "inline-reply", together with the placeholder
// hint.
void TestSystemNotifier::contentFollowsTheServersCapabilities_data()
{
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QString>("shownBody");

    // Holds a tag, a lone <, an ampersand and both kinds of quote, so the rows show exactly which
    // characters markup escaping changes.
    const QString typed = R"(<a href='x'>a<b & "c"</a>)";
    const QStringList open{"default", "Open"};
    const QStringList buttons{"a1", "Like", "dismiss", "Dismiss"};
    QTest::newRow("plain server: no buttons, text as is")
        << QStringList{"body"} << typed << QStringList{} << QString() << typed;
    QTest::newRow("markup server: text escaped")
        << QStringList{"body", "body-markup"} << typed << QStringList{} << QString()
        << R"(&lt;a href='x'&gt;a&lt;b &amp; "c"&lt;/a&gt;)";
    QTest::newRow("buttons: the reply falls back to a button, first")
        << QStringList{"body", "actions"} << "Ann: Hi"
        << open + QStringList{"reply", "Reply"} + buttons << QString() << "Ann: Hi";
    QTest::newRow("buttons and a reply field")
        << QStringList{"body", "actions", "inline-reply"} << "Ann: Hi"
        << open + QStringList{"inline-reply", "Reply"} + buttons << "Reply..." << "Ann: Hi";
    QTest::newRow("a reply field but no buttons: nothing to press")
        << QStringList{"body", "inline-reply"} << "Ann: Hi" << QStringList{} << QString()
        << "Ann: Hi";
}

void TestSystemNotifier::contentFollowsTheServersCapabilities()
{
    QFETCH(QStringList, capabilities);
    QFETCH(QString, body);
    QFETCH(QStringList, actions);
    QFETCH(QString, placeholder);
    QFETCH(QString, shownBody);

    QVERIFY(startServer(capabilities));
    QDBusConnection bus = m_bus->connect(connectionName);
    DBusSystemNotifier notifier(bus, "Pelorn", "pelorn");
    Answers answers;
    Outcome outcome;

    // Posted before the capabilities were asked for: the notifier learns them first.
    notifier.post("k1", answers.notification(body), outcome.completion());

    QTRY_VERIFY(outcome.done);
    QCOMPARE(outcome.error, std::nullopt);
    const auto calls = FakeNotificationServer(bus).notifyCalls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().summary, "Chat");
    QCOMPARE(calls.first().body, shownBody);
    QCOMPARE(calls.first().actions, actions);
    QCOMPARE(calls.first().hints.value("x-kde-reply-placeholder-text").toString(), placeholder);
    QCOMPARE(calls.first().hints.contains("x-kde-reply-placeholder-text"),
             !placeholder.isEmpty());
    // The flags the notifier exposes must match the capability list the mock was started with.
    QCOMPARE(notifier.capabilities().actions, capabilities.contains("actions"));
    QCOMPARE(notifier.capabilities().inlineReply, capabilities.contains("inline-reply"));
    QCOMPARE(notifier.capabilities().bodyMarkup, capabilities.contains("body-markup"));
}

// Only &, < and > are replaced; quotes and apostrophes pass unchanged. An entity the sender typed
// is escaped again so that it shows literally: &amp; becomes &amp;amp;.
void TestSystemNotifier::markupEscapesOnlyWhatStartsATagOrAnEntity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");

    QTest::newRow("plain") << "On my way" << "On my way";
    QTest::newRow("apostrophes stay") << "Don't forget, it's Dad's birthday"
                                      << "Don't forget, it's Dad's birthday";
    QTest::newRow("double quotes stay") << R"(He said "now")" << R"(He said "now")";
    QTest::newRow("ampersand") << "Tom & Jerry" << "Tom &amp; Jerry";
    QTest::newRow("angle brackets") << "a < b > c" << "a &lt; b &gt; c";
    QTest::newRow("a tag is shown, not applied") << "<b>bold</b>" << "&lt;b&gt;bold&lt;/b&gt;";
    QTest::newRow("an image is shown, not fetched")
        << R"(<img src="http://x/y.png"/>)" << R"(&lt;img src="http://x/y.png"/&gt;)";
    QTest::newRow("an entity typed by the sender stays as typed")
        << "&amp; &#39; &lt;" << "&amp;amp; &amp;#39; &amp;lt;";
    QTest::newRow("line breaks and non-ASCII stay") << "Grüße\n— 🙂" << "Grüße\n— 🙂";
    QTest::newRow("empty") << "" << "";
}

void TestSystemNotifier::markupEscapesOnlyWhatStartsATagOrAnEntity()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(DBusSystemNotifier::escapedForMarkup(text), escaped);
}

// The gnome rows get a limit of three buttons, which covers every action except the default. With
// a reply and three phone actions the ordered candidates are reply, a1, a2, a3 and dismiss, so
// only reply, a1 and a2 are sent. Every other identity gets no limit (nullopt) and every button.
void TestSystemNotifier::buttonsFitTheServer_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<int>("phoneActions");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<std::optional<int>>("maxButtons");

    // As GNOME Shell 43 and Plasma 5.27 answer.
    const QStringList gnome{"actions", "body", "body-markup", "icon-static", "persistence",
                            "sound"};
    const QStringList plasma{"body", "body-hyperlinks", "body-images", "body-markup",
                             "icon-static", "actions", "persistence", "inline-reply",
                             "x-kde-urls", "x-kde-origin-name", "x-kde-display-appname"};
    const QStringList open{"default", "Open"};
    const QStringList reply{"reply", "Reply"};
    const QStringList field{"inline-reply", "Reply"};
    const QStringList dismiss{"dismiss", "Dismiss"};
    // actions(2) gives a1, Action 1, a2, Action 2, the same pairs that buttonsFitTheServer adds to
    // the notification.
    const auto actions = [](int count) {
        QStringList sent;
        for (int i = 1; i <= count; ++i)
            sent << QString("a%1").arg(i) << QString("Action %1").arg(i);
        return sent;
    };

    // GNOME Shell draws three buttons: the reply and what is worth most go first.
    QTest::newRow("GNOME, reply and one action: all")
        << "gnome" << gnome << 1 << open + reply + actions(1) + dismiss << std::optional(3);
    QTest::newRow("GNOME, reply and two actions: Dismiss is left out")
        << "gnome" << gnome << 2 << open + reply + actions(2) << std::optional(3);
    QTest::newRow("GNOME, reply and three actions: the third action and Dismiss")
        << "gnome" << gnome << 3 << open + reply + actions(2) << std::optional(3);
    QTest::newRow("GNOME, no reply: three of four")
        << "gnome-noreply" << gnome << 3 << open + actions(3) << std::optional(3);
    QTest::newRow("Plasma: a reply field and every button")
        << "plasma" << plasma << 3 << open + field + actions(3) + dismiss
        << std::optional<int>();
    QTest::newRow("unknown server: every button")
        << "mock" << QStringList{"body", "actions"} << 3
        << open + reply + actions(3) + dismiss << std::optional<int>();
}

void TestSystemNotifier::buttonsFitTheServer()
{
    QFETCH(QString, server);
    QFETCH(QStringList, capabilities);
    QFETCH(int, phoneActions);
    QFETCH(QStringList, sent);
    QFETCH(std::optional<int>, maxButtons);

    QVERIFY(startServer(capabilities));
    QDBusConnection bus = m_bus->connect(connectionName);
    // The identity is set before the notifier exists, and the checks at the end show that the
    // notifier reports the same name, vendor and version as its server's.
    const FakeNotificationServer fake(bus);
    const FakeNotificationServer::Identity identity =
        server.startsWith("gnome") ? FakeNotificationServer::gnomeShell
        : server == "plasma"       ? FakeNotificationServer::plasma
                                   : FakeNotificationServer::Identity{"mock-notify", "test vendor", "1.0"};
    fake.setIdentity(identity);
    DBusSystemNotifier notifier(bus, "Pelorn", "pelorn");

    SystemNotification n;
    n.title = "Chat";
    n.body = "Ann: Hi";
    n.defaultAction = "Open";
    for (int i = 1; i <= phoneActions; ++i)
        n.buttons.append(NotificationButton{QString("a%1").arg(i), QString("Action %1").arg(i)});
    // Dismiss is always added last, so it is the first button a button limit leaves out.
    n.buttons.append(NotificationButton{"dismiss", "Dismiss"});
    if (server != "gnome-noreply") {
        n.inlineReply = SystemNotification::InlineReply{"Reply", "Reply...",
                                                        NotificationButton{"reply", "Reply"}};
    }
    Outcome outcome;
    notifier.post("k1", n, outcome.completion());
    QTRY_VERIFY(outcome.done);
    QCOMPARE(outcome.error, std::nullopt);

    QCOMPARE(fake.notifyCalls().first().actions, sent);
    QCOMPARE(notifier.capabilities().maxButtons, maxButtons);
    QCOMPARE(notifier.capabilities().server.name, identity.name);
    QCOMPARE(notifier.capabilities().server.vendor, identity.vendor);
    QCOMPARE(notifier.capabilities().server.version, identity.version);
}

// Urgency 0, 1 and 2 are the protocol's low, normal and critical. The expiry becomes the Notify
// timeout: -1 for the server's default and 0 for never.
void TestSystemNotifier::urgencyExpiryAndCategoryAreSent_data()
{
    QTest::addColumn<int>("urgency");
    QTest::addColumn<bool>("never");
    QTest::addColumn<bool>("resident");
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("timeout");

    QTest::newRow("a message: as the server likes") << 1 << false << false << "" << -1;
    QTest::newRow("a call: critical, until answered")
        << 2 << true << false << "call.incoming" << 0;
    QTest::newRow("a request: stays after its buttons") << 2 << true << true << "device" << 0;
    QTest::newRow("low") << 0 << false << false << "im.received" << -1;
}

void TestSystemNotifier::urgencyExpiryAndCategoryAreSent()
{
    QFETCH(int, urgency);
    QFETCH(bool, never);
    QFETCH(bool, resident);
    QFETCH(QString, category);
    QFETCH(int, timeout);

    QVERIFY(startServer({"body", "actions"}));
    QDBusConnection bus = m_bus->connect(connectionName);
    DBusSystemNotifier notifier(bus, "Pelorn", "pelorn");
    SystemNotification n;
    n.title = "Chat";
    n.body = "Hi";
    n.urgency = NotificationUrgency(urgency);
    n.expiry = never ? NotificationExpiry::never : NotificationExpiry::serverDefault;
    n.resident = resident;
    n.category = category;
    Outcome outcome;
    notifier.post("k1", n, outcome.completion());
    QTRY_VERIFY(outcome.done);

    const auto call = FakeNotificationServer(bus).notifyCalls().first();
    QCOMPARE(call.appIcon, "pelorn");
    QCOMPARE(call.hints.value("desktop-entry").toString(), "pelorn");
    // A byte, as the notification protocol has it: servers ignore the hint otherwise.
    QCOMPARE(call.hints.value("urgency").typeId(), QMetaType::UChar);
    QCOMPARE(call.hints.value("urgency").toInt(), urgency);
    QCOMPARE(call.expireTimeout, timeout);
    QCOMPARE(call.hints.contains("resident"), resident);
    QCOMPARE(call.hints.value("resident").toBool(), resident);
    QCOMPARE(call.hints.contains("category"), !category.isEmpty());
    QCOMPARE(call.hints.value("category").toString(), category);
}

void TestSystemNotifier::answersReachTheirOwnNotification()
{
    QVERIFY(startServer({"body", "actions", "inline-reply"}));
    QDBusConnection bus = m_bus->connect(connectionName);
    DBusSystemNotifier notifier(bus, "Pelorn", "pelorn");
    const FakeNotificationServer server(bus);
    Answers first, second;
    Outcome posted1, posted2;
    notifier.post("k1", first.notification(), posted1.completion());
    notifier.post("k2", second.notification(), posted2.completion());
    QTRY_VERIFY(posted1.done && posted2.done);

    // Server ids 1 and 2; 7 belongs to some other program on the desktop.
    server.invokeAction(7, "a1");
    server.invokeAction(2, "a1");
    server.reply(7, "not ours");
    server.reply(1, "on my way");
    QTRY_COMPARE(first.replies, QStringList{"on my way"});
    QCOMPARE(second.actions, QStringList{"a1"});
    QVERIFY(first.actions.isEmpty());
    QVERIFY(second.replies.isEmpty());

    // Closed by the user: its handlers are done; a late signal for it goes nowhere.
    server.closeFromServer(1, 2);
    server.invokeAction(1, "a1");
    server.invokeAction(2, "default");
    QTRY_COMPARE(second.actions, (QStringList{"a1", "default"}));
    // closeFromServer(1, 2) sent close reason 2, which the notifier passes to onClosed as
    // dismissedByUser.
    QCOMPARE(first.closes, QList{NotificationCloseReason::dismissedByUser});
    QVERIFY(first.actions.isEmpty());
    QVERIFY(second.closes.isEmpty());

    // A repost of k1 starts afresh and answers again.
    Answers again;
    Outcome reposted;
    notifier.post("k1", again.notification(), reposted.completion());
    QTRY_VERIFY(reposted.done);
    // The repost is the third Notify on this server, so the server numbered it 3.
    server.invokeAction(3, "dismiss");
    QTRY_COMPARE(again.actions, QStringList{"dismiss"});
}

void TestSystemNotifier::closeTakesThePopupOffTheServer()
{
    QVERIFY(startServer({"body", "actions"}));
    QDBusConnection bus = m_bus->connect(connectionName);
    DBusSystemNotifier notifier(bus, "Pelorn", "pelorn");
    const FakeNotificationServer server(bus);
    Answers shown, closedEarly;
    Outcome posted;
    notifier.post("k1", shown.notification(), posted.completion());
    QTRY_VERIFY(posted.done);

    notifier.close("k1");
    // A key that was never posted makes no CloseNotification call, as the two-id list expected
    // below shows.
    notifier.close("never-posted");
    // Closed before the server even answered the Notify call: closed once it has.
    Outcome early;
    notifier.post("k2", closedEarly.notification(), early.completion());
    notifier.close("k2");

    // Ids 1 and 2 in that order, because k2's close waited for the id its Notify returned.
    QTRY_COMPARE(server.closeCalls(), (QList<uint>{1, 2}));
    QVERIFY(early.done);
    // The server confirms with NotificationClosed, which ends the handlers.
    QTRY_COMPARE(shown.closes.size(), 1);
    QTRY_COMPARE(closedEarly.closes.size(), 1);
}

void TestSystemNotifier::aNewServerStartsAfresh()
{
    QVERIFY(startServer({"body"}));
    QDBusConnection bus = m_bus->connect(connectionName);
    DBusSystemNotifier notifier(bus, "Pelorn", "pelorn");
    Answers old, fresh;
    Outcome posted;
    notifier.post("k1", old.notification(), posted.completion());
    QTRY_VERIFY(posted.done);

    // The desktop's notification server is replaced, by one that shows buttons.
    m_bus->stopMocks(DBusSystemNotifier::serviceName, bus);
    QVERIFY(startServer({"body", "actions"}));
    // When the server disappears, the old notification's handlers end with reason undefined,
    // without any close coming from a server.
    QTRY_COMPARE(old.closes, QList{NotificationCloseReason::undefined});

    Outcome reposted;
    notifier.post("k2", fresh.notification(), reposted.completion());
    QTRY_VERIFY(reposted.done);
    const FakeNotificationServer server(bus);
    const auto calls = server.notifyCalls();
    QCOMPARE(calls.size(), 1);
    // The new server knows none of the old ids, so nothing is replaced.
    QCOMPARE(calls.first().replacesId, 0u);
    // The capabilities were asked for again: the old server had no actions and the new one has, so
    // the dismiss button is now sent.
    QVERIFY(calls.first().actions.contains("dismiss"));

    // The new server numbers k2 as 1, which was k1's number on the old one.
    server.invokeAction(1, "a1");
    QTRY_COMPARE(fresh.actions, QStringList{"a1"});
    QVERIFY(old.actions.isEmpty());
}

// Supplies main() for this test; the slot defined below is declared in the class, so it runs like
// the others.
QTEST_MAIN(TestSystemNotifier)
// A server that keeps its notifications in a history never reports them closed: Pelorn
// follows only the newest, however many the phone sends.
void TestSystemNotifier::onlyTheNewestAreFollowed()
{
    QVERIFY(startServer({"body", "actions"}));
    QDBusConnection bus = m_bus->connect(connectionName);
    DBusSystemNotifier notifier(bus, "Pelorn", "pelorn");
    const FakeNotificationServer server(bus);
    // Two more than the notifier follows, so exactly the two oldest, k0 and k1, must be dropped.
    const int count = int(DBusSystemNotifier::maxFollowed) + 2;
    // unique_ptr keeps each Answers at a fixed address while the vector grows, because each
    // notification's handlers captured that address.
    std::vector<std::unique_ptr<Answers>> answers;
    int done = 0;
    QStringList errors;
    // In rounds: the bus limits how many calls one connection may have waiting for replies.
    while (int(answers.size()) < count) {
        // At most 32 posts per round, and each round waits for all its completions before the next
        // one starts.
        for (int round = 0; round < 32 && int(answers.size()) < count; ++round) {
            answers.push_back(std::make_unique<Answers>());
            // The key index is the new vector size minus one, so keys run from k0 to k(count − 1),
            // and the server numbers them 1 to count.
            notifier.post(QString("k%1").arg(answers.size() - 1), answers.back()->notification(),
                          [&done, &errors](const std::optional<QString> &error) {
                              ++done;
                              if (error)
                                  errors.append(*error);
                          });
        }
        QTRY_COMPARE(done, int(answers.size()));
    }
    QVERIFY2(errors.isEmpty(), qPrintable(errors.value(0)));

    // The server numbered them 1, 2, … in order: the two oldest are no longer followed.
    server.invokeAction(1, "a1");
    server.invokeAction(3, "a1");
    // count is the server id of the newest notification, k(count − 1).
    server.invokeAction(uint(count), "a1");
    QTRY_COMPARE(answers.back()->actions, QStringList{"a1"});
    QCOMPARE(answers.at(2)->actions, QStringList{"a1"});
    QVERIFY(answers.at(0)->actions.isEmpty());
    // A notification that is no longer followed ends with reason undefined, without any close from
    // the server.
    QCOMPARE(answers.at(0)->closes, QList{NotificationCloseReason::undefined});
    QCOMPARE(answers.at(1)->closes, QList{NotificationCloseReason::undefined});
    QVERIFY(answers.at(2)->closes.isEmpty());

    // A repost of a forgotten one shows anew; one still followed replaces its popup.
    server.clearCalls();
    int reposted = 0;
    Answers again;
    notifier.post("k0", again.notification(), [&](const std::optional<QString> &) {
        ++reposted;
    });
    notifier.post(QString("k%1").arg(count - 1), again.notification(),
                  [&](const std::optional<QString> &) { ++reposted; });
    QTRY_COMPARE(reposted, 2);
    const auto calls = server.notifyCalls();
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.at(0).replacesId, 0u);
    // k(count − 1) is still followed under server id count, so its repost replaces that popup,
    // while the forgotten k0 gets replacesId 0.
    QCOMPARE(calls.at(1).replacesId, uint(count));
}

#include "tst_systemnotifier.moc"
