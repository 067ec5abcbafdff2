/*
 * Drives the delegate's control interface end to end over D-Bus on a private test bus. In init, a
 * delegate registers the service name on the app connection. A client connection then calls
 * methods and reads properties, and its PropertiesChanged signals are collected by
 * onPropertiesChanged. The bus and its named connections last for the whole run, while every case
 * gets a fresh delegate, fresh preferences and fake links with a connected WebSocket. cleanup
 * destroys the delegate so the next init can take the name again. Cases check sent messages, store
 * changes, exported values, argument bounds, oversized announcements and peer approval.
 */
#include "ControlClient.h"
#include "fakes/FakeAlertPresenter.h"
#include "FakePhoneLinks.h"
#include "FakeSystemNotifier.h"
#include "TestBus.h"
#include "fakes/LogCapture.h"
#include "fakes/MemoryPreferences.h"

#include "app/AppDelegate.h"
#include "app/ControlService.h"
#include "app/ReferralSharing.h"
#include "link/MessageDispatcher.h"
#include "store/PeerApprovals.h"
#include "store/NotificationStore.h"

#include <QDBusMessage>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {


// Fields go in order type, id, actionId, replyText; unset optionals must stay unset for the
// equality checks.
OutgoingMessage message(const QString &type, std::optional<QString> id = std::nullopt,
                        std::optional<QString> actionId = std::nullopt,
                        std::optional<QString> replyText = std::nullopt)
{
    return {type, id, actionId, replyText};
}

// Non-string values give an empty QString instead of letting get throw, so a wrong type shows up
// as a failed comparison.
QString text(const nlohmann::json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// The fractional timestamp checks that the JSON export keeps it as a double. The single reply
// action carries the phone's input key, which the export must drop.
PhoneNotification notification(const QString &id, const QString &package)
{
    PhoneNotification n;
    n.id = id;
    n.appName = "Chat";
    n.appPackage = package;
    n.title = "Ann";
    n.text = "Hi";
    n.timestamp = 1'700'000'000.5;
    n.actions = {{"reply", "Reply", true, "key"}};
    return n;
}

} // namespace

class TestControlService : public QObject
{
    Q_OBJECT

public slots:
    // Signals from other interfaces are ignored. changed and invalidated are appended together, so
    // the same index in both lists belongs to one signal.
    void onPropertiesChanged(const QString &interface, const QVariantMap &changed,
                             const QStringList &invalidated)
    {
        if (interface == ControlService::interfaceName) {
            m_changes.append(changed);
            m_invalidated.append(invalidated);
        }
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void secondInstanceFindsTheNameTakenAndForwardsLinks();
    void methodsRunThePhoneActions_data();
    void methodsRunThePhoneActions();
    void unknownActionIsAnError();
    // Reuses the same table, so every phone action is also tried with no route to a phone.
    void withoutAPhoneSendingMethodsFail_data() { methodsRunThePhoneActions_data(); }
    void withoutAPhoneSendingMethodsFail();
    void propertiesFollowTheStore();
    void changeSignalCarriesOnlyChangedProperties();
    void batteryLevelKeepsEveryBit();
    void notificationsAndScreenshotsAsJson();
    void devicesAskingToConnect();
    void peerMethodsRefuseWhatIsNoAddress_data();
    void peerMethodsRefuseWhatIsNoAddress();
    void oversizedArgumentsAreRefused_data();
    void oversizedArgumentsAreRefused();
    void oversizedNotificationsLeaveTheBusUp_data();
    void oversizedNotificationsLeaveTheBusUp();

private:
    // Both helpers go through the client connection, looked up by its fixed name on each call.
    QDBusMessage call(const QString &method, const QVariantList &arguments = {});
    QVariant property(const QString &name);

    // One bus and one connection per side for all cases.
    const QString appConnection = QStringLiteral("app");
    // Named connections are reused across cases; asking the bus for a connection under one of
    // these names gives back the same connection.
    const QString clientConnection = QStringLiteral("client");
    const QString secondConnection = QStringLiteral("second");
    std::unique_ptr<TestBus> m_bus;
    std::unique_ptr<MemoryPreferences> m_preferences;
    std::unique_ptr<AppDelegate> m_app;
    // Set by the links factory when init launches the delegate; it points into the current
    // delegate and changes each case.
    FakePhoneLinks *m_links = nullptr;
    int m_manualUpdateChecks = 0;
    QList<QVariantMap> m_changes;
    QList<QStringList> m_invalidated;
};

// The client subscribes once for the whole run, matching by service name and path. Signals
// therefore arrive from whichever delegate currently owns the name.
void TestControlService::initTestCase()
{
    m_bus = std::make_unique<TestBus>();
    QVERIFY(m_bus->isRunning());
    QVERIFY(m_bus->connect(appConnection).isConnected());
    QVERIFY(m_bus->connect(clientConnection)
                .connect(ControlService::serviceName, ControlService::objectPath,
                         "org.freedesktop.DBus.Properties", "PropertiesChanged", this,
                         SLOT(onPropertiesChanged(QString,QVariantMap,QStringList))));
}

// A new delegate must see the name free and register it. That works only because cleanup destroyed
// the previous case's delegate.
void TestControlService::init()
{
    m_preferences = std::make_unique<MemoryPreferences>();
    m_preferences->setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    m_manualUpdateChecks = 0;

    AppServices services;
    services.notifier = std::make_unique<FakeSystemNotifier>();
    services.alerts = std::make_unique<FakeAlertPresenter>();
    services.makeLinks = [this] {
        auto links = std::make_unique<FakePhoneLinks>();
        links->webSocketConnected = true;
        m_links = links.get();
        return links;
    };
    services.checkForUpdates = [this] { ++m_manualUpdateChecks; };
    m_app = std::make_unique<AppDelegate>(*m_preferences, std::move(services));
    QCOMPARE(m_app->registerURLHandler(m_bus->connect(appConnection)),
             AppDelegate::Registration::registered);
    m_app->applicationDidFinishLaunching();

    // A round trip: whatever an earlier case announced has arrived before its answer.
    QVERIFY(property("Transport").isValid());
    // Cleared only after the round trip above, so each case starts with no leftover signals from
    // the one before.
    m_changes.clear();
    m_invalidated.clear();
}

void TestControlService::cleanup()
{
    // Gives the name up again for the next case.
    m_app.reset();
}

void TestControlService::cleanupTestCase()
{
    // The named connections are closed before the bus itself is torn down.
    for (const QString &name : {appConnection, clientConnection, secondConnection})
        TestBus::disconnect(name);
    m_bus.reset();
}

QDBusMessage TestControlService::call(const QString &method, const QVariantList &arguments)
{
    return ControlClient::call(m_bus->connect(clientConnection), method, arguments);
}

QVariant TestControlService::property(const QString &name)
{
    return ControlClient::property(m_bus->connect(clientConnection), name);
}

void TestControlService::secondInstanceFindsTheNameTakenAndForwardsLinks()
{
    MemoryPreferences otherPreferences;
    // A delegate with empty services: registering on a name already owned reports alreadyRunning.
    AppDelegate second(otherPreferences, AppServices{});
    QCOMPARE(second.registerURLHandler(m_bus->connect(secondConnection)),
             AppDelegate::Registration::alreadyRunning);

    // The link is handled by the registered delegate and stored in its preferences, not in those
    // of the second one.
    const QDBusMessage reply = call("OpenURL", {"pelorn://refer/CODE7"});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(m_preferences->text(ReferralSharing::codeKey), "CODE7");
}

// Setup lists c1, c2_sub_1, p1 (pinned) and m1, newest last. ClearAll skips p1 and dismisses m1,
// c2_sub_1 and c1 newest first, leaving 1. ClearApp "com.chat" removes c2_sub_1 and c1, leaving 2.
// An empty reply text is sent as no reply, and TogglePin sends nothing.
void TestControlService::methodsRunThePhoneActions_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QList<OutgoingMessage>>("sent");
    QTest::addColumn<int>("listedAfter");

    QTest::newRow("Dismiss") << "Dismiss" << QVariantList{"c1"}
                             << QList<OutgoingMessage>{message("dismiss", "c1")} << 3;
    QTest::newRow("Dismiss sub-notification") << "Dismiss" << QVariantList{"c2_sub_1"}
                                              << QList<OutgoingMessage>{} << 3;
    QTest::newRow("ClearAll") << "ClearAll" << QVariantList{}
                              << QList<OutgoingMessage>{message("dismiss", "m1"),
                                                        message("dismiss", "c2_sub_1"),
                                                        message("dismiss", "c1")}
                              << 1;
    QTest::newRow("ClearApp") << "ClearApp" << QVariantList{"com.chat"}
                              << QList<OutgoingMessage>{message("dismiss", "c2_sub_1"),
                                                        message("dismiss", "c1")}
                              << 2;
    QTest::newRow("ExecuteAction with reply")
        << "ExecuteAction" << QVariantList{"c1", "reply", "On my way"}
        << QList<OutgoingMessage>{message("execute_action", "c1", "reply", "On my way")} << 4;
    QTest::newRow("ExecuteAction without reply")
        << "ExecuteAction" << QVariantList{"c1", "reply", ""}
        << QList<OutgoingMessage>{message("execute_action", "c1", "reply")} << 4;
    QTest::newRow("FindPhone") << "FindPhone" << QVariantList{}
                               << QList<OutgoingMessage>{message("find_phone")} << 4;
    QTest::newRow("StopFindPhone") << "StopFindPhone" << QVariantList{}
                                   << QList<OutgoingMessage>{message("stop_find_phone")} << 4;
    QTest::newRow("AcceptCall") << "AcceptCall" << QVariantList{}
                                << QList<OutgoingMessage>{message("accept_call")} << 4;
    QTest::newRow("RejectCall") << "RejectCall" << QVariantList{}
                                << QList<OutgoingMessage>{message("reject_call")} << 4;
    QTest::newRow("TogglePin") << "TogglePin" << QVariantList{"c1"} << QList<OutgoingMessage>{}
                               << 4;
}

void TestControlService::methodsRunThePhoneActions()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(QList<OutgoingMessage>, sent);
    QFETCH(int, listedAfter);
    NotificationStore &store = *m_app->store();
    store.addNotification(notification("c1", "com.chat"));
    store.addNotification(notification("c2_sub_1", "com.chat"));
    store.addNotification(notification("p1", "com.mail"));
    store.addNotification(notification("m1", "com.mail"));
    // Pinned through the store directly, so the pin itself sends nothing.
    store.togglePinned("p1");

    const QDBusMessage reply = call(method, arguments);

    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(m_links->messages(), sent);
    QCOMPARE(store.notifications().size(), listedAfter);
}

void TestControlService::withoutAPhoneSendingMethodsFail()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(QList<OutgoingMessage>, sent);
    QFETCH(int, listedAfter);
    NotificationStore &store = *m_app->store();
    store.addNotification(notification("c1", "com.chat"));
    store.addNotification(notification("c2_sub_1", "com.chat"));
    store.addNotification(notification("p1", "com.mail"));
    store.addNotification(notification("m1", "com.mail"));
    store.togglePinned("p1");
    // Bluetooth is up, but no phone is subscribed to it.
    m_links->webSocketConnected = false;
    // With both routes down, every method that sends must fail, while its local effect still
    // happens.
    m_links->bluetoothSubscribed = false;
    LogCapture log;

    const QDBusMessage reply = call(method, arguments);

    QVERIFY(m_links->sent.isEmpty());
    QVERIFY(!store.isFindingPhone());
    // What changes on this side changes all the same.
    QCOMPARE(store.notifications().size(), listedAfter);
    const QStringList unsent = log.linesStartingWith("No phone connected, message not sent: ");
    if (sent.isEmpty()) {
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QVERIFY(unsent.isEmpty());
    } else {
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), ControlService::noPhoneError);
        QCOMPARE(reply.errorMessage(), "no phone connected");
        // Exactly one line is expected, named after the first message type, even for ClearAll,
        // which would have sent three dismisses.
        QCOMPARE(unsent, QStringList{"No phone connected, message not sent: "
                                     + sent.first().type});
    }
}

void TestControlService::unknownActionIsAnError()
{
    m_app->store()->addNotification(notification("c1", "com.chat"));

    // An action id the notification lacks and a notification id that is not listed are both
    // rejected as invalid arguments, and nothing is sent.
    for (const QVariantList &arguments : {QVariantList{"c1", "archive", ""},
                                          QVariantList{"gone", "reply", "text"}}) {
        const QDBusMessage reply = call("ExecuteAction", arguments);
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
    }
    QVERIFY(m_links->sent.isEmpty());
}

void TestControlService::propertiesFollowTheStore()
{
    NotificationStore &store = *m_app->store();
    // Before any update the exported values are a battery level of -1, the transport "none", an
    // empty call state and not encrypted.
    QCOMPARE(property("BatteryLevel").toInt(), -1);
    QCOMPARE(property("Transport").toString(), "none");
    QCOMPARE(property("CallState").toString(), "");

    QCOMPARE(property("Encrypted").toBool(), false);
    store.updateBattery(64, true);
    store.setServerEncrypted(true);
    store.setWebSocketConnected(true);
    store.updateCallState("ringing", QString("+100"), QString("Ann"));
    store.addNotification(notification("c1", "com.chat"));
    // FindPhone, TogglePin and ToggleBlockedApp go over the bus so their effects on the store are
    // read back through properties.
    call("FindPhone");
    call("TogglePin", {"c1"});
    call("ToggleBlockedApp", {"com.spam"});

    QCOMPARE(property("BatteryLevel").toInt(), 64);
    QCOMPARE(property("Charging").toBool(), true);
    QCOMPARE(property("Encrypted").toBool(), true);
    QCOMPARE(property("Connected").toBool(), true);
    QCOMPARE(property("Transport").toString(), "websocket");
    QCOMPARE(property("CallState").toString(), "ringing");
    QCOMPARE(property("CallNumber").toString(), "+100");
    QCOMPARE(property("CallContact").toString(), "Ann");
    QCOMPARE(property("UnreadCount").toLongLong(), 1);
    QCOMPARE(property("FindingPhone").toBool(), true);
    QCOMPARE(property("PinnedIds").toStringList(), QStringList{"c1"});
    QCOMPARE(property("BlockedApps").toStringList(), QStringList{"com.spam"});

    // Clearing the missed call also clears a ringing state, leaving an empty call state.
    call("DismissMissedCall");
    QCOMPARE(property("CallState").toString(), "");
    call("CheckForUpdates");
    QCOMPARE(m_manualUpdateChecks, 1);
}

void TestControlService::changeSignalCarriesOnlyChangedProperties()
{
    NotificationStore &store = *m_app->store();
    store.updateBattery(50, false);
    QTRY_COMPARE(m_changes.size(), 1);
    // Only BatteryLevel is listed, since charging stays false as before and unchanged properties
    // are left out.
    QCOMPARE(m_changes.first().keys(), (QStringList{"BatteryLevel"}));
    QCOMPARE(m_changes.first().value("BatteryLevel").toInt(), 50);

    // Assignments that leave every exported value as it was announce nothing.
    store.updateBattery(50, false);
    // The search text is not exported, so it announces nothing.
    store.setSearchText("abc");
    store.addNotification(notification("c1", "com.chat"));
    QTRY_COMPARE(m_changes.size(), 2);
    // The list goes out by name only; whoever wants it reads it.
    QCOMPARE(m_changes.at(1).keys(), (QStringList{"UnreadCount"}));
    QCOMPARE(m_invalidated.at(1), (QStringList{"Notifications"}));
    QTest::qWait(50);
    QCOMPARE(m_changes.size(), 2);

    // So does any other value past the inline size; small ones stay inline.
    QStringList packages;
    // Package names of more than 100 characters are added until the space-joined list exceeds the
    // inline bound. That guarantees the exported BlockedApps value is over the size.
    for (int i = 0; packages.join(' ').size() <= ControlService::maxInlineValueSize; ++i)
        packages.append(QStringLiteral("com.example.app%1.").arg(i) + QString(100, 'x'));
    // Sorted because the property's list is compared to this one in order.
    packages.sort();
    for (const QString &package : std::as_const(packages))
        store.toggleBlockedApp(package);
    // All those toggles are expected to show up together as the third signal, carrying BlockedApps
    // by name only.
    QTRY_COMPARE(m_changes.size(), 3);
    QVERIFY(!m_changes.at(2).contains("BlockedApps"));
    QCOMPARE(m_invalidated.at(2), (QStringList{"BlockedApps"}));
    QCOMPARE(property("BlockedApps").toStringList(), packages);
    // Toggling each package again unblocks it; the empty list is small, so it goes inline again
    // with nothing invalidated.
    for (const QString &package : std::as_const(packages))
        store.toggleBlockedApp(package);
    QTRY_COMPARE(m_changes.size(), 4);
    QCOMPARE(m_changes.at(3).value("BlockedApps").toStringList(), QStringList{});
    QCOMPARE(m_invalidated.at(3), QStringList{});
}

void TestControlService::batteryLevelKeepsEveryBit()
{
    // The phone's level is a JSON number; a value past 32 bits must not wrap on the bus.
    constexpr qint64 level = (qint64(1) << 32) + 64;
    m_app->store()->updateBattery(level, false);
    const QVariant value = property("BatteryLevel");
    QCOMPARE(value.typeId(), QMetaType::LongLong);
    QCOMPARE(value.toLongLong(), level);
    QTRY_COMPARE(m_changes.size(), 1);
    QCOMPARE(m_changes.first().value("BatteryLevel").toLongLong(), level);
}

void TestControlService::notificationsAndScreenshotsAsJson()
{
    NotificationStore &store = *m_app->store();
    PhoneNotification n = notification("c1", "com.chat");
    n.url = "https://example.org/x";
    store.addNotification(n);
    store.addNotification(notification("c2", "com.chat"));
    store.togglePinned("c1");
    store.addScreenshot("shot.png", "/home/u/Pictures/Pelorn/shot.png");

    // The list comes newest first, so c2 is at index 0 and c1 at index 1. A url key appears only
    // when the notification has one.
    const auto list = nlohmann::json::parse(property("Notifications").toString().toStdString());
    QCOMPARE(list.size(), size_t(2));
    QCOMPARE(text(list[0]["id"]), "c2");
    QCOMPARE(list[0]["pinned"].get<bool>(), false);
    QVERIFY(!list[0].contains("url"));
    const auto &first = list[1];
    QCOMPARE(text(first["id"]), "c1");
    QCOMPARE(text(first["appName"]), "Chat");
    QCOMPARE(text(first["appPackage"]), "com.chat");
    QCOMPARE(text(first["title"]), "Ann");
    QCOMPARE(text(first["text"]), "Hi");
    // The fractional part of the timestamp must come back exactly.
    QCOMPARE(first["timestamp"].get<double>(), 1'700'000'000.5);
    QCOMPARE(first["pinned"].get<bool>(), true);
    QCOMPARE(text(first["url"]), "https://example.org/x");
    QCOMPARE(text(first["actions"][0]["id"]), "reply");
    QCOMPARE(text(first["actions"][0]["label"]), "Reply");
    QCOMPARE(first["actions"][0]["hasRemoteInput"].get<bool>(), true);
    // The phone's key for typed text stays on this side.
    QVERIFY(!first["actions"][0].contains("remoteInputKey"));

    const auto shots = nlohmann::json::parse(property("Screenshots").toString().toStdString());
    QCOMPARE(shots.size(), size_t(1));
    QCOMPARE(text(shots[0]["fileName"]), "shot.png");
    QCOMPARE(text(shots[0]["filePath"]), "/home/u/Pictures/Pelorn/shot.png");
    // The store stamps the screenshot when it is added, so only a positive value is checked.
    QVERIFY(shots[0]["timestamp"].get<double>() > 0);
}


void TestControlService::devicesAskingToConnect()
{
    // The link reports a device it holds back, as it does from its own thread.
    PeerApprovals &approvals = *m_app->peerApprovals();
    QList<quint64> admitted;
    QList<quint64> refused;
    connect(&approvals, &PeerApprovals::admitted, this,
            [&](const QList<quint64> &ids) { admitted += ids; });
    connect(&approvals, &PeerApprovals::refused, this,
            [&](const QList<quint64> &ids) { refused += ids; });
    // Connections 1 and 2 are held back. Their addresses are listed as pending in the order they
    // arrived, and the change is announced.
    approvals.connectionOpened(1, "192.168.1.20");
    approvals.connectionOpened(2, "192.168.1.30");

    QCOMPARE(property("PendingPeers").toStringList(),
             QStringList({"192.168.1.20", "192.168.1.30"}));
    QTRY_VERIFY(!m_changes.isEmpty());
    QCOMPARE(m_changes.last().value("PendingPeers").toStringList(),
             QStringList({"192.168.1.20", "192.168.1.30"}));

    // Approving admits connection 1 and denying refuses connection 2. Afterwards neither address
    // is pending, and only the approved one is listed.
    QCOMPARE(call("ApprovePeer", {"192.168.1.20"}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(call("DenyPeer", {"192.168.1.30"}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(admitted, QList<quint64>{1});
    QCOMPARE(refused, QList<quint64>{2});
    QCOMPARE(property("PendingPeers").toStringList(), QStringList{});
    QCOMPARE(property("ApprovedPeers").toStringList(), QStringList{"192.168.1.20"});
    QTRY_VERIFY(std::any_of(m_changes.cbegin(), m_changes.cend(), [](const QVariantMap &c) {
        return c.value("ApprovedPeers").toStringList() == QStringList{"192.168.1.20"};
    }));

    QCOMPARE(call("ForgetPeer", {"192.168.1.20"}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(property("ApprovedPeers").toStringList(), QStringList{});
    // Forgetting disconnects it.
    QCOMPARE(refused, QList<quint64>({2, 1}));

    // Denying the connected phone takes its approval back and closes it: it is not left
    // listed as approved while refused.
    approvals.connectionClosed(1);
    // Approving an address with no pending connection records it, so connection 3 from that
    // address is admitted as soon as it opens.
    QCOMPARE(call("ApprovePeer", {"192.168.1.20"}).type(), QDBusMessage::ReplyMessage);
    approvals.connectionOpened(3, "192.168.1.20");
    QCOMPARE(admitted, QList<quint64>({1, 3}));
    QCOMPARE(call("DenyPeer", {"192.168.1.20"}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(refused.last(), 3u);
    QCOMPARE(property("ApprovedPeers").toStringList(), QStringList{});
}

// é is two UTF-8 bytes, so 128 characters make the 256-byte bound, which is accepted; a mebibyte
// is refused.
void TestControlService::oversizedArgumentsAreRefused_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("app package at the bound") << "ToggleBlockedApp" << 256 << true;
    QTest::newRow("app package of a megabyte") << "ToggleBlockedApp" << (1 << 20) << false;
    QTest::newRow("link of a megabyte") << "OpenURL" << (1 << 20) << false;
}

void TestControlService::oversizedArgumentsAreRefused()
{
    QFETCH(QString, method);
    QFETCH(int, bytes);
    QFETCH(bool, accepted);
    // Multi-byte characters: the bound is in bytes, not characters.
    const QString argument = QString(bytes / 2, QChar(0x00e9));
    const QDBusMessage reply = call(method, {argument});
    QCOMPARE(reply.type(), accepted ? QDBusMessage::ReplyMessage : QDBusMessage::ErrorMessage);
    if (!accepted)
        QCOMPARE(reply.errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
    // A refused package must not be blocked, and an accepted one must be.
    if (method == "ToggleBlockedApp")
        QCOMPARE(m_app->store()->blockedApps().contains(argument), accepted);
}

// Host names, empty strings, addresses never seen, the unspecified, broadcast and multicast
// addresses, link-local addresses scoped to loopback or to an unknown interface, and oversized
// strings are all refused.
void TestControlService::peerMethodsRefuseWhatIsNoAddress_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("argument");
    QTest::newRow("approve a name") << "ApprovePeer" << "phone.local";
    QTest::newRow("deny nothing") << "DenyPeer" << "";
    QTest::newRow("forget a stranger") << "ForgetPeer" << "192.168.1.99";
    QTest::newRow("approve any IPv4") << "ApprovePeer" << "0.0.0.0";
    QTest::newRow("approve any IPv6") << "ApprovePeer" << "::";
    QTest::newRow("approve everyone on the link") << "ApprovePeer" << "255.255.255.255";
    QTest::newRow("approve a group") << "ApprovePeer" << "ff02::1";
    QTest::newRow("approve link-local on loopback") << "ApprovePeer" << "fe80::1%lo";
    QTest::newRow("approve link-local on no interface") << "ApprovePeer" << "fe80::1%nosuch0";
    QTest::newRow("approve a megabyte") << "ApprovePeer" << QString(1 << 20, '1');
}

void TestControlService::peerMethodsRefuseWhatIsNoAddress()
{
    QFETCH(QString, method);
    QFETCH(QString, argument);
    const QDBusMessage reply = call(method, {argument});
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(reply.errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
    // No refused call may leave anything approved.
    QCOMPARE(property("ApprovedPeers").toStringList(), QStringList{});
}

void TestControlService::oversizedNotificationsLeaveTheBusUp_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("mebibytes");
    // The field that carries the size; the phone's message sets it, or the store is handed
    // the notification directly (past the cuts made on arrival).
    QTest::addColumn<QString>("field");
    // keptBytes is the stored size, in UTF-8 bytes, of the cut field: 64 KiB for text, 1024 for
    // the title, and 256 for the app name, the package and an action label.
    QTest::addColumn<bool>("fromPhone");
    QTest::addColumn<int>("keptBytes");

    // Three times 22 MiB is 66 MiB, more than the 64 MiB the bus accepts in one message, so the
    // export must not carry the raw values.
    QTest::newRow("3 x 22 MiB text, phone") << 3 << 22 << "text" << true << 64 * 1024;
    QTest::newRow("8 x 8 MiB text, phone") << 8 << 8 << "text" << true << 64 * 1024;
    // Past every field's limit; a phone's message is read at some MB/s in a sanitized build.
    QTest::newRow("3 x 1 MiB title, phone") << 3 << 1 << "title" << true << 1024;
    QTest::newRow("3 x 1 MiB app name, phone") << 3 << 1 << "appName" << true << 256;
    QTest::newRow("3 x 1 MiB package, phone") << 3 << 1 << "appPackage" << true << 256;
    QTest::newRow("3 x 1 MiB action label, phone") << 3 << 1 << "label" << true << 256;
    QTest::newRow("3 x 22 MiB text, store") << 3 << 22 << "text" << false << 64 * 1024;
}

void TestControlService::oversizedNotificationsLeaveTheBusUp()
{
    QFETCH(int, count);
    QFETCH(int, mebibytes);
    QFETCH(QString, field);
    QFETCH(bool, fromPhone);
    QFETCH(int, keptBytes);
    NotificationStore &store = *m_app->store();
    MessageDispatcher dispatcher;
    dispatcher.setStore(&store);
    const QByteArray big(mebibytes * 1024 * 1024, 'x');
    LogCapture log;

    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("n%1").arg(i);
        if (fromPhone) {
            // A phone message with its timestamp in milliseconds; the chosen field's value is
            // swapped for the large payload below.
            QByteArray message = R"({"type":"notification_posted","id":")" + id.toUtf8()
                                 + R"(","appName":"Chat","appPackage":"com.chat","title":"Ann",)"
                                   R"("text":"Hi","timestamp":1700000000000,"actions":[)"
                                   R"({"id":"reply","label":"Reply","hasRemoteInput":true}]})";
            // Finds the field's `"name":"` key and replaces its value, up to the next quote, with
            // the payload. For "text" it replaces "Hi"; for "label" it replaces the action label
            // "Reply".
            const QByteArray key = '"' + field.toUtf8() + "\":\"";
            const qsizetype at = message.indexOf(key) + key.size();
            message.replace(at, message.indexOf('"', at) - at, big);
            // The dispatcher parses the message and adds the notification to the store, cutting
            // fields on arrival.
            dispatcher.handleUtf8(std::move(message), {});
        } else {
            PhoneNotification n = notification(id, "com.chat");
            // This path skips the dispatcher's cuts, so the store or the export must bound the
            // text itself.
            n.text = QString::fromLatin1(big);
            store.addNotification(n);
        }
        // Lets the store and the control service handle each addition before the next large one
        // arrives.
        QCoreApplication::processEvents();
    }
    // The generous timeout allows for slow parsing of many megabytes in instrumented builds.
    QTRY_COMPARE_WITH_TIMEOUT(store.unreadCount(), count, 30'000);
    // The change went out, and the connection that sent it is still there: a round trip
    // answers through it.
    QTRY_VERIFY_WITH_TIMEOUT(!m_changes.isEmpty(), 30'000);
    QVERIFY(m_bus->connect(appConnection).isConnected());
    QCOMPARE(property("UnreadCount").toLongLong(), count);
    // No "bus was lost" line means the app's connection was never dropped and reconnected.
    QVERIFY(log.lines().filter("bus was lost").isEmpty());

    const auto list = nlohmann::json::parse(property("Notifications").toString().toStdString());
    QCOMPARE(list.size(), size_t(count));
    for (const auto &item : list) {
        const std::string value = field == QLatin1String("label")
                                      ? item["actions"][0]["label"].get<std::string>()
                                      : item[field.toStdString()].get<std::string>();
        // Each value must be exactly keptBytes long in UTF-8 and end with U+2026, the ellipsis
        // that marks the cut.
        QCOMPARE(qsizetype(value.size()), qsizetype(keptBytes));
        QVERIFY(QString::fromStdString(value).endsWith(QChar(0x2026)));
    }
}

// QTEST_MAIN creates the application object the bus and event loop need; the moc include is
// required for the Q_OBJECT class defined in this file.
QTEST_MAIN(TestControlService)
#include "tst_controlservice.moc"
