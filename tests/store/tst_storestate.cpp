// A store's state taken to another process and taken over there: the bytes carry all of it
// and nothing else, the receiving store changes only what differs, and the sender sends one
// state at a time, only when something changed.

#include "Builders.h"

#include "fakes/MemoryPreferences.h"
#include "store/NotificationStore.h"
#include "store/StoreState.h"
#include "store/StoreStatePublisher.h"

#include <QDataStream>
#include <QIODevice>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <map>
#include <memory>

Q_DECLARE_METATYPE(StoreState)

namespace {

// Every field set, with texts a careless encoding would lose: empty against absent, text
// outside the basic plane, right-to-left text, a lone surrogate.
StoreState fullState()
{
    StoreState state;
    PhoneNotification chat = makeNotification("0|org.chat|1|null|10", "org.chat", 1'700'000'123.5,
                                              "Chat");
    chat.text = QString::fromUtf8("Lunch? \xF0\x9F\x8D\x9C "
                                  "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7");
    chat.actions = {NotificationAction{"reply", "Reply", true, QStringLiteral("key_text")},
                    NotificationAction{"read", "Mark as read", false, std::nullopt},
                    NotificationAction{"empty", QString(), false, QString()}};
    chat.url = QStringLiteral("https://example.org/a?b=c");
    PhoneNotification mail = makeNotification("0|org.mail|2|null|10", "org.mail");
    mail.title = QString(QChar(0xD800)); // what a phone may send; kept as it came
    mail.url = QString();
    state.notifications = {chat, mail, makeNotification("3", "org.mail")};
    state.serverListening = true;
    state.serverEncrypted = true;
    state.webSocketConnected = true;
    state.bluetoothConnected = true;
    state.batteryLevel = 0;
    state.charging = true;
    state.blockedApps = {"org.games", "org.shop"};
    state.unreadCount = 7;
    state.findingPhone = true;
    state.callState = QStringLiteral("ringing");
    state.callNumber = QString();
    state.callContact = QStringLiteral("Ann");
    state.pinnedIds = {"3"};
    state.seenApps = {{"org.chat", "Chat"}, {"org.mail", "Mail"}, {"org.games", QString()}};
    const QUuid shot("{6f1c2a4e-0d3b-4c5a-9e8f-112233445566}");
    state.screenshots = {ReceivedScreenshot{shot, "a.png", "/tmp/a.png", 12.25},
                         ReceivedScreenshot{QUuid(), QString(), QString(), 0}};
    return state;
}

// The encoding's first bytes, then a count and what follows as the test writes it.
QByteArray withNotificationCount(quint32 count)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << quint32(0x50537431) << quint16(1) << count;
    return bytes;
}

// Counts the store's change signals by name.
class SignalLog
{
public:
    explicit SignalLog(NotificationStore &store)
    {
        const QMetaObject *meta = store.metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                m_spies.emplace(QString::fromLatin1(method.name()),
                                std::make_unique<QSignalSpy>(&store, method));
        }
    }
    // "name×count" of each signal that came, in name order.
    QStringList fired() const
    {
        QStringList list;
        for (const auto &[name, spy] : m_spies) {
            if (spy->count() == 1)
                list.append(name);
            else if (spy->count() > 1)
                list.append(QStringLiteral("%1x%2").arg(name).arg(spy->count()));
        }
        return list;
    }

private:
    std::map<QString, std::unique_ptr<QSignalSpy>> m_spies;
};

} // namespace

class TestStoreState : public QObject
{
    Q_OBJECT

private slots:
    void bytesCarryEveryField_data();
    void bytesCarryEveryField();
    void damagedBytesGiveNothing();
    void adoptingTakesTheStateOver();
    void adoptingSignalsOnlyWhatDiffers_data();
    void adoptingSignalsOnlyWhatDiffers();
    void publisherSendsOneStateAtATime();
};

void TestStoreState::bytesCarryEveryField_data()
{
    QTest::addColumn<StoreState>("state");
    QTest::newRow("empty") << StoreState{};
    QTest::newRow("every field") << fullState();
    StoreState full;
    for (int i = 0; i < NotificationStore::maxNotifications; ++i)
        full.notifications.append(makeNotification(QString::number(i)));
    QTest::newRow("a full list") << full;
}

void TestStoreState::bytesCarryEveryField()
{
    QFETCH(StoreState, state);
    const QByteArray bytes = encodeStoreState(state);
    const std::optional<StoreState> decoded = decodeStoreState(bytes);
    QVERIFY(decoded);
    QVERIFY(*decoded == state);
    // Texts exactly, not only as equivalent ones; absent stays apart from empty.
    for (qsizetype i = 0; i < state.notifications.size(); ++i) {
        const PhoneNotification &a = state.notifications.at(i);
        const PhoneNotification &b = decoded->notifications.at(i);
        QCOMPARE(b.title, a.title);
        QCOMPARE(b.text, a.text);
        QCOMPARE(b.url.has_value(), a.url.has_value());
        QCOMPARE(b.timestamp, a.timestamp);
        for (qsizetype k = 0; k < a.actions.size(); ++k)
            QCOMPARE(b.actions.at(k).remoteInputKey.has_value(),
                     a.actions.at(k).remoteInputKey.has_value());
    }
    QCOMPARE(decoded->callNumber.has_value(), state.callNumber.has_value());
    // The same state gives the same bytes, however its sets were filled.
    StoreState refilled = state;
    QStringList apps(state.blockedApps.cbegin(), state.blockedApps.cend());
    apps.sort();
    refilled.blockedApps = {};
    refilled.blockedApps.reserve(512);
    for (auto it = apps.crbegin(); it != apps.crend(); ++it)
        refilled.blockedApps.insert(*it);
    QCOMPARE(encodeStoreState(refilled), bytes);
}

void TestStoreState::damagedBytesGiveNothing()
{
    const QByteArray bytes = encodeStoreState(fullState());
    // Cut short anywhere.
    for (qsizetype size = 0; size < bytes.size(); ++size)
        QVERIFY2(!decodeStoreState(bytes.left(size)), qPrintable(QString::number(size)));
    // Followed by more.
    QVERIFY(!decodeStoreState(bytes + '\0'));
    // Another format, another version.
    QByteArray otherMark = bytes;
    otherMark[0] = 'X';
    QVERIFY(!decodeStoreState(otherMark));
    QByteArray otherVersion = bytes;
    otherVersion[5] = char(2);
    QVERIFY(!decodeStoreState(otherVersion));
    // More notifications than a store holds, or a count no list could have: refused before
    // anything is made for them.
    QVERIFY(!decodeStoreState(withNotificationCount(NotificationStore::maxNotifications + 1)));
    QVERIFY(!decodeStoreState(withNotificationCount(0xFFFFFFFF)));
    // A text said to be longer than what follows.
    QByteArray longText = withNotificationCount(1);
    QDataStream(&longText, QIODevice::Append) << quint32(0x7FFFFFFE);
    QVERIFY(!decodeStoreState(longText));
}

void TestStoreState::adoptingTakesTheStateOver()
{
    MemoryPreferences preferences;
    NotificationStore store(preferences);
    store.setSearchText("lunch");
    const StoreState state = fullState();
    store.adopt(state);
    QVERIFY(store.state() == state);
    QVERIFY(store.isPhoneConnected());
    QCOMPARE(store.activeTransport(), PhoneTransport::websocket);
    // The derived lists follow, with the search text that was typed here.
    QCOMPARE(idsOf(store.filteredNotifications()), QStringList{"0|org.chat|1|null|10"});
    QCOMPARE(store.searchText(), QStringLiteral("lunch"));
    // Pins and hidden apps are the sender's to save.
    QCOMPARE(preferences.writes(NotificationStore::pinnedIdsKey), 0);
    QCOMPARE(preferences.writes(NotificationStore::blockedAppsKey), 0);

    // And back to nothing: the phone gone, the battery and call with it.
    store.adopt(StoreState{});
    QVERIFY(store.state() == StoreState{});
    QVERIFY(!store.isPhoneConnected());
    QCOMPARE(store.activeTransport(), PhoneTransport::none);
    QCOMPARE(store.notificationCount(), 0);
}

void TestStoreState::adoptingSignalsOnlyWhatDiffers_data()
{
    QTest::addColumn<StoreState>("next");
    QTest::addColumn<QStringList>("expected");
    const StoreState base = fullState();
    const auto changed = [&base](auto change) {
        StoreState state = base;
        change(state);
        return state;
    };
    QTest::newRow("nothing") << base << QStringList{};
    QTest::newRow("a text") << changed([](StoreState &s) { s.notifications[1].text += "!"; })
                            << QStringList{"listsChanged", "notificationsChanged"};
    QTest::newRow("the order")
        << changed([](StoreState &s) { s.notifications.swapItemsAt(0, 1); })
        << QStringList{"listsChanged", "notificationsChanged"};
    QTest::newRow("pins and hidden apps together")
        << changed([](StoreState &s) {
               s.pinnedIds = {};
               s.blockedApps.insert("org.more");
           })
        << QStringList{"blockedAppsChanged", "listsChanged", "pinnedIdsChanged"};
    QTest::newRow("an app's name")
        << changed([](StoreState &s) { s.seenApps["org.chat"] = "Chat 2"; })
        << QStringList{"listsChanged", "seenAppsChanged"};
    QTest::newRow("battery") << changed([](StoreState &s) { s.batteryLevel = 5; })
                             << QStringList{"batteryLevelChanged"};
    QTest::newRow("battery unknown") << changed([](StoreState &s) { s.batteryLevel.reset(); })
                                     << QStringList{"batteryLevelChanged"};
    QTest::newRow("over Bluetooth only")
        << changed([](StoreState &s) { s.webSocketConnected = false; })
        << QStringList{"activeTransportChanged"};
    QTest::newRow("disconnected")
        << changed([](StoreState &s) { s.webSocketConnected = s.bluetoothConnected = false; })
        << QStringList{"activeTransportChanged", "isPhoneConnectedChanged"};
    QTest::newRow("the call over")
        << changed([](StoreState &s) { s.callState = s.callNumber = s.callContact = {}; })
        << QStringList{"incomingCallContactChanged", "incomingCallNumberChanged",
                       "incomingCallStateChanged"};
    QTest::newRow("number known, was empty")
        << changed([](StoreState &s) { s.callNumber = QStringLiteral("+1 555"); })
        << QStringList{"incomingCallNumberChanged"};
    QTest::newRow("everything else")
        << changed([](StoreState &s) {
               s.serverListening = s.serverEncrypted = s.charging = s.findingPhone = false;
               s.unreadCount = 0;
               s.screenshots.removeLast();
           })
        << QStringList{"isChargingChanged",         "isFindingPhoneChanged",
                       "isServerEncryptedChanged",  "isServerListeningChanged",
                       "recentScreenshotsChanged", "unreadCountChanged"};
}

void TestStoreState::adoptingSignalsOnlyWhatDiffers()
{
    QFETCH(StoreState, next);
    QFETCH(QStringList, expected);
    MemoryPreferences preferences;
    NotificationStore store(preferences);
    store.adopt(fullState());
    const SignalLog log(store);
    store.adopt(next);
    QCOMPARE(log.fired(), expected);
    QVERIFY(store.state() == next);
}

void TestStoreState::publisherSendsOneStateAtATime()
{
    MemoryPreferences preferences;
    NotificationStore store(preferences);
    StoreStatePublisher publisher(&store);
    QSignalSpy sent(&publisher, &StoreStatePublisher::published);
    const auto lastSent = [&sent] {
        return decodeStoreState(sent.constLast().at(0).toByteArray()).value_or(StoreState{});
    };

    // A burst is one state, sent once the burst is through.
    for (int i = 0; i < 50; ++i)
        store.addNotification(makeNotification(QString::number(i)));
    store.updateBattery(40, false);
    QCOMPARE(sent.count(), 0);
    QTRY_COMPARE(sent.count(), 1);
    QCOMPARE(lastSent().notifications.size(), 50);
    QCOMPARE(lastSent().batteryLevel, std::optional<qint64>(40));

    // Nothing more until the other side took it; then the newest state at once.
    store.removeNotification("0");
    store.removeNotification("1");
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QCOMPARE(sent.count(), 1);
    publisher.acknowledge();
    QCOMPARE(sent.count(), 2);
    QCOMPARE(lastSent().notifications.size(), 48);

    // A change that leaves the state as it was, or one of the search text alone, sends nothing.
    publisher.acknowledge();
    store.updateBattery(40, false);
    store.setSearchText("x");
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(sent.count(), 2);

    // A side that has just come gets the state as it is, whatever was sent before.
    publisher.republish();
    QCOMPARE(sent.count(), 3);
    QVERIFY(lastSent() == store.state());
}

QTEST_GUILESS_MAIN(TestStoreState)
#include "tst_storestate.moc"
