/*
 * Drives BLEPeripheralServer against FakePeripheralManager, an in-memory stack that the server
 * creates through the factory given to its constructor. Link bundles preferences, store,
 * dispatcher, a record of stale-connection checks and the server, and starts the peripheral when
 * constructed. Tests simulate state reports, subscriptions, writes, disconnects and
 * ready-to-update callbacks on the fake. They then inspect which services and advertisements were
 * added, which notification chunks were attempted and sent, what was logged, and what reached the
 * store. In these tests writes are answered 0x00 when accepted and 0x06 when refused.
 */
#include "fakes/FakePeripheralManager.h"
#include "fakes/LogCapture.h"
#include "fakes/MemoryPreferences.h"

#include "link/BLEPeripheralServer.h"
#include "link/DeviceIdentifier.h"
#include "link/MessageDispatcher.h"
#include "store/NotificationStore.h"

#include <QSysInfo>
#include <QTest>
#include <QtEndian>

#include <atomic>

namespace {

using State = PeripheralManagerState;

const QUuid tx = BLEPeripheralServer::txCharacteristicUUID;
const QUuid rx = BLEPeripheralServer::rxCharacteristicUUID;
const QUuid deviceId = BLEPeripheralServer::deviceIdCharacteristicUUID;
// Fixed ids for two centrals, so log lines can be compared exactly.
const QUuid phoneA{QStringLiteral("{0000000a-0000-4000-8000-00000000000a}")};
const QUuid phoneB{QStringLiteral("{0000000b-0000-4000-8000-00000000000b}")};

// Same framing as the link's: a 4-byte big-endian payload length, then the payload.
QByteArray frame(const QByteArray &payload)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(quint32(payload.size()), bytes.data());
    return bytes + payload;
}

// 4 + 15 bytes = 19, which the tests cut at 6 and 9 to leave partial frames behind.
const QByteArray pingFrame = frame(R"({"type":"ping"})");
const QByteArray pongFrame = frame(R"({"type":"pong"})");

// The last chunk may be shorter; an empty input gives an empty list.
QList<QByteArray> chunks(const QByteArray &bytes, qsizetype size)
{
    QList<QByteArray> result;
    for (qsizetype at = 0; at < bytes.size(); at += size)
        result.append(bytes.mid(at, size));
    // For example, 19 bytes in chunks of 7 give 7, 7 and 5.
    return result;
}

QByteArray joined(const QList<QByteArray> &parts)
{
    QByteArray all;
    for (const QByteArray &part : parts)
        all += part;
    return all;
}

// A "dismiss" whose frame is exactly `frameSize` bytes long.
OutgoingMessage dismissOfFrameSize(qsizetype frameSize)
{
    // Measures the encoded frame with an empty id, then pads the id with one 'x' per missing byte.
    // For 400 the id gets 400 - base characters. frameSize must be at least base.
    OutgoingMessage message{QStringLiteral("dismiss"), QString(), {}, {}};
    const qsizetype base = message.encode()->size() + 4;
    message.id = QString(frameSize - base, QLatin1Char('x'));
    return message;
}

QString canonical(const QUuid &uuid)
{
    // The form the link uses in log lines, e.g. 0000000A-0000-4000-8000-00000000000A for phoneA.
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

// Lets the tests see when the link asks to close idle WebSocket connections.
class StaleCheckRecord
{
public:
    // Records each idle threshold the link passes. The mutex lets the link call this from any
    // thread while tests read the list.
    BLEPeripheralServer::CloseStaleConnections function()
    {
        return [this](double idleThreshold) {
            QMutexLocker lock(&m_mutex);
            m_staleChecks.append(idleThreshold);
        };
    }
    QList<double> staleChecks() const
    {
        QMutexLocker lock(&m_mutex);
        return m_staleChecks;
    }

private:
    mutable QMutex m_mutex;
    QList<double> m_staleChecks;
};

// The link over an in-memory stack, with a real dispatch and store behind it.
struct Link
{
    MemoryPreferences preferences;
    NotificationStore store{preferences};
    std::shared_ptr<MessageDispatcher> dispatcher = std::make_shared<MessageDispatcher>();
    StaleCheckRecord webSocket;
    // Set from inside the factory and polled from the test thread, hence atomic; declared before
    // ble so it is initialised before the factory can run.
    std::atomic<FakePeripheralManager *> fake = nullptr;
    // Every manager the factory creates is owned by the link; the fake keeps only a raw pointer to
    // the latest one.
    BLEPeripheralServer ble{preferences,
                            [this](PeripheralManagerDelegate &delegate) {
                                auto manager = std::make_unique<FakePeripheralManager>(delegate);
                                fake = manager.get();
                                return manager;
                            }};

    Link()
    {
        dispatcher->setStore(&store);
        ble.startPeripheral(dispatcher, webSocket.function());
        // qWaitFor keeps the event loop running up to its default timeout; if the factory has
        // still not been called by then, the test run stops.
        if (!QTest::qWaitFor([this] { return fake.load() != nullptr; }))
            qFatal("the link never created its peripheral manager");
    }

    // Valid only once the constructor has returned.
    FakePeripheralManager &stack() { return *fake.load(); }

    void powerOn()
    {
        stack().simulateState(State::poweredOn);
        // Confirming the service is what lets advertising start.
        stack().simulateServiceAdded();
    }

    // Powered on, with `central` subscribed to RX.
    void connect(const QUuid &central = phoneA)
    {
        powerOn();
        // A subscription to RX is what counts as a connected central; subscribing to TX does not
        // count (see subscriptionsDriveTheStoreAndTheStaleCheck).
        stack().simulateSubscribe(central, rx);
    }

    void sendFromMainThread(const OutgoingMessage &message)
    {
        ble.send(message);
        // Settles the fake stack after the send, so tests then read every update it produced.
        stack().settle();
    }

    // Writes `bytes` to TX in chunks of `size`; returns the answers.
    QList<int> write(const QUuid &central, const QByteArray &bytes, qsizetype size = 7)
    {
        // One answer per chunk; a 19-byte ping with the default size gives three answers.
        QList<int> answers;
        for (const QByteArray &chunk : chunks(bytes, size))
            answers.append(stack().simulateWrite(central, tx, chunk));
        return answers;
    }

    // Counts over all sent bytes joined together, so a pong cut across two updates still counts
    // once.
    int pongsReceived() { return int(joined(stack().sentValues()).count(pongFrame)); }

    // Lets the blocks queued on the main thread run.
    static void drainMainThread() { QCoreApplication::processEvents(); }
};

} // namespace

class BlePeripheral : public QObject
{
    Q_OBJECT

private slots:
    // Every poweredOn report publishes the service, and advertising waits for the stack's
    // confirmation.
    void everyPoweredOnReportPublishesTheService()
    {
        LogCapture log;
        Link link;
        link.stack().simulateState(State::poweredOn);

        QCOMPARE(link.stack().addedServices().size(), 1);
        const GattService service = link.stack().addedServices().first();
        QCOMPARE(service.uuid, BLEPeripheralServer::serviceUUID);
        QVERIFY(service.isPrimary);
        const QString identifier = DeviceIdentifier::read(link.preferences);
        // TX takes writes and RX sends notifications, both with encryption required. The device id
        // characteristic can be read without encryption and carries the identifier as a fixed
        // value.
        const QList<GattCharacteristic> expected{
            {tx, CharacteristicProperty::write | CharacteristicProperty::writeWithoutResponse,
             AttributePermission::writeable | AttributePermission::writeEncryptionRequired,
             std::nullopt},
            {rx, CharacteristicProperty::notify,
             AttributePermission::readable | AttributePermission::readEncryptionRequired,
             std::nullopt},
            {deviceId, CharacteristicProperty::read, AttributePermission::readable,
             identifier.toUtf8()},
        };
        QCOMPARE(service.characteristics, expected);
        // Advertising waits until the stack confirms the service.
        QVERIFY(link.stack().advertisements().isEmpty());

        link.stack().simulateServiceAdded();
        QCOMPARE(link.stack().advertisements().size(), 1);
        QCOMPARE(link.stack().advertisements().first().serviceUuids,
                 QList<QUuid>{BLEPeripheralServer::serviceUUID});
        QCOMPARE(link.stack().advertisements().first().localName, QSysInfo::machineHostName());
        QVERIFY(log.contains(
            QStringLiteral("BLE: advertising started (service=7B2C8E5A-9F1D-4A3B-B6C7-"
                           "D8E9F0A1B2C3, id=%1)").arg(identifier)));

        // Off and on again adds the service a second time. Every call reached the fake on the
        // link's own thread, named com.pelorn.ble.
        link.stack().simulateState(State::poweredOff);
        link.stack().simulateState(State::poweredOn);
        QCOMPARE(link.stack().addedServices().size(), 2);
        QVERIFY(link.stack().calledOnOwnThreadOnly());
        QCOMPARE(link.stack().threadName(), QStringLiteral("com.pelorn.ble"));
    }

    void stateReports_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("publishes");

        QTest::newRow("resetting") << State::resetting
                                   << QStringLiteral("BLE: peripheral resetting") << false;
        QTest::newRow("unsupported")
            << State::unsupported
            << QStringLiteral("BLE: Bluetooth LE unsupported on this computer") << false;
        QTest::newRow("unauthorized")
            << State::unauthorized
            << QStringLiteral("BLE: Bluetooth permission denied — Travel Mode won't work on "
                              "this computer")
            << false;
        QTest::newRow("powered off") << State::poweredOff
                                     << QStringLiteral("BLE: peripheral powered off") << false;
        QTest::newRow("powered on")
            << State::poweredOn << QStringLiteral("BLE: peripheral powered on, publishing service")
            << true;
        // An unknown state logs nothing and publishes nothing.
        QTest::newRow("unknown") << State::unknown << QString() << false;
    }

    void stateReports()
    {
        QFETCH(State, state);
        QFETCH(QString, line);
        QFETCH(bool, publishes);

        LogCapture log;
        Link link;
        link.stack().simulateState(state);
        QCOMPARE(log.linesStartingWith(QStringLiteral("BLE: ")),
                 line.isEmpty() ? QStringList() : QStringList{line});
        // Only poweredOn adds the service.
        QCOMPARE(link.stack().addedServices().size(), publishes ? 1 : 0);
    }

    // Failures are logged once and never retried: after both errors there is still one added
    // service and one advertisement.
    void stackErrorsAreLoggedWithoutRetry()
    {
        LogCapture log;
        Link link;
        link.stack().simulateState(State::poweredOn);
        link.stack().simulateServiceAdded(QStringLiteral("org.bluez.Error.Failed: no room"));
        QVERIFY(log.contains(
            QStringLiteral("BLE: failed to add service: org.bluez.Error.Failed: no room")));
        QVERIFY(link.stack().advertisements().isEmpty());

        // This time the service is confirmed, so advertising is attempted, and it fails.
        link.stack().simulateServiceAdded();
        link.stack().simulateAdvertisingStarted(QStringLiteral("too many advertisements"));
        QVERIFY(log.contains(QStringLiteral("BLE: advertising failed: too many advertisements")));
        QCOMPARE(link.stack().addedServices().size(), 1);
        QCOMPARE(link.stack().advertisements().size(), 1);
    }

    void pingIsAnsweredWithAFramedPong()
    {
        Link link;
        link.connect();
        // Three-byte chunks; every one is accepted, and the one pong goes out on RX.
        const QList<int> answers = link.write(phoneA, pingFrame, 3);
        QCOMPARE(answers, QList<int>(answers.size(), 0x00));
        QCOMPARE(link.stack().sentValues(), QList<QByteArray>{pongFrame});
        QCOMPARE(link.stack().updates().first().characteristic, rx);
    }

    // 19 + 19 + 6 bytes in a single write.
    void everyFrameOfAWriteIsDispatchedAtOnce()
    {
        Link link;
        link.connect();
        // Two whole frames and the start of a third: both pongs go out now, not when the
        // phone happens to write again.
        QCOMPARE(link.stack().simulateWrite(phoneA, tx, pingFrame + pingFrame + pingFrame.left(6)),
                 0x00);
        // Both whole frames are answered at once.
        QCOMPARE(link.pongsReceived(), 2);
        // The remaining 13 bytes complete the third ping.
        link.stack().simulateWrite(phoneA, tx, pingFrame.mid(6));
        QCOMPARE(link.pongsReceived(), 3);
    }

    // Writes to RX, to the device id, to an unknown characteristic, or to TX without a value are
    // all refused.
    void rejectedWritesLeaveBuffersAlone_data()
    {
        QTest::addColumn<QUuid>("characteristic");
        QTest::addColumn<bool>("hasValue");

        QTest::newRow("RX") << rx << true;
        QTest::newRow("device id") << deviceId << true;
        QTest::newRow("another characteristic")
            << QUuid(QStringLiteral("{00002a00-0000-1000-8000-00805f9b34fb}")) << true;
        QTest::newRow("TX without a value") << tx << false;
    }

    void rejectedWritesLeaveBuffersAlone()
    {
        QFETCH(QUuid, characteristic);
        QFETCH(bool, hasValue);

        Link link;
        link.connect();
        const std::optional<QByteArray> value =
            hasValue ? std::optional(pingFrame.left(6)) : std::nullopt;
        // The refused write is answered 0x06.
        QCOMPARE(link.stack().simulateWrite(phoneA, characteristic, value), 0x06);

        // Had the bytes reached the buffer, this frame would be misread.
        link.write(phoneA, pingFrame);
        // Exactly one pong shows that the refused bytes never reached phone A's buffer.
        QCOMPARE(link.pongsReceived(), 1);
    }

    // The two refusals between the two halves of the ping neither break it nor change the order of
    // the answers.
    void eachRequestOfABatchIsAnsweredInOrder()
    {
        Link link;
        link.connect();
        const QList<int> answers = link.stack().simulateWrites({
            {0, phoneA, tx, pingFrame.left(5)},
            {0, phoneA, rx, QByteArray("zz")},
            {0, phoneA, tx, std::nullopt},
            {0, phoneA, tx, pingFrame.mid(5)},
        });
        QCOMPARE(answers, (QList<int>{0x00, 0x06, 0x06, 0x00}));
        QCOMPARE(link.pongsReceived(), 1);
    }

    void centralsKeepSeparateBuffers()
    {
        Link link;
        link.connect(phoneA);
        link.stack().simulateSubscribe(phoneB, rx);

        const QByteArray posted = frame(
            R"({"type":"notification_posted","id":"n1","appName":"Chat","appPackage":"a.chat",)"
            R"("title":"Hi","text":"there","timestamp":1500})");
        const QList<QByteArray> fromA = chunks(pingFrame, 4);
        const QList<QByteArray> fromB = chunks(posted, 9);
        // Four-byte chunks from A and nine-byte chunks from B alternate, so a shared buffer would
        // mix the two.
        for (qsizetype i = 0; i < std::max(fromA.size(), fromB.size()); ++i) {
            if (i < fromA.size())
                QCOMPARE(link.stack().simulateWrite(phoneA, tx, fromA.at(i)), 0x00);
            if (i < fromB.size())
                QCOMPARE(link.stack().simulateWrite(phoneB, tx, fromB.at(i)), 0x00);
        }

        QCOMPARE(link.pongsReceived(), 1);
        // Polled with QTRY: the notification reaches the store only once events queued on the main
        // thread have run.
        QTRY_COMPARE(link.store.notifications().size(), 1);
        QCOMPARE(link.store.notifications().first().id, QStringLiteral("n1"));
    }

    // Both phones hold the first 9 bytes of a ping.
    void unsubscribingDropsOnlyThatCentralsPartialFrame()
    {
        Link link;
        link.connect(phoneA);
        link.stack().simulateSubscribe(phoneB, rx);
        link.stack().simulateWrite(phoneA, tx, pingFrame.left(9));
        link.stack().simulateWrite(phoneB, tx, pingFrame.left(9));

        // Unsubscribing drops A's partial frame: its next whole ping is read from a clean start.
        link.stack().simulateUnsubscribe(phoneA, rx);
        link.stack().simulateSubscribe(phoneA, rx);
        link.write(phoneA, pingFrame);
        QCOMPARE(link.pongsReceived(), 1);

        // B's 10 remaining bytes still complete its ping.
        link.stack().simulateWrite(phoneB, tx, pingFrame.mid(9));
        QCOMPARE(link.pongsReceived(), 2);
    }

    void aDisconnectEndsThatCentralsSubscriptionAndFrame()
    {
        LogCapture log;
        Link link;
        link.connect(phoneA);
        link.stack().simulateSubscribe(phoneB, rx);
        link.stack().simulateWrite(phoneA, tx, pingFrame.left(9));
        link.stack().simulateWrite(phoneB, tx, pingFrame.left(9));
        QTRY_VERIFY(link.store.bleConnected());

        // No unsubscription comes first: the stack only says the phone has gone.
        link.stack().simulateDisconnect(phoneA);
        QVERIFY(log.contains(QStringLiteral("BLE: central %1 disconnected")
                                 .arg(canonical(phoneA))));
        // Phone B still subscribes, so the store stays connected.
        Link::drainMainThread();
        QVERIFY(link.store.bleConnected());
        // Phone B's frame goes on where it stopped.
        link.stack().simulateWrite(phoneB, tx, pingFrame.mid(9));
        // B's frame finishes from where it stopped, and A's dropped bytes did not spoil it.
        QCOMPARE(link.pongsReceived(), 1);

        link.stack().simulateDisconnect(phoneB);
        // The last subscriber has gone.
        QTRY_VERIFY(!link.store.bleConnected());
        QCOMPARE(link.store.activeTransport(), PhoneTransport::none);

        // Back again, phone A starts with an empty buffer, and counts as a first central.
        link.stack().simulateSubscribe(phoneA, rx);
        link.write(phoneA, pingFrame);
        QCOMPARE(link.pongsReceived(), 2);
        // Two stale checks: one for the first central at the start, one for A coming back after
        // everybody had left.
        QCOMPARE(link.webSocket.staleChecks().size(), 2);
        QTRY_VERIFY(link.store.bleConnected());
    }

    void aCentralThatNeverSubscribedLeavesQuietly()
    {
        LogCapture log;
        Link link;
        link.connect(phoneA);
        // Phone B writes without ever subscribing.
        link.stack().simulateWrite(phoneB, tx, pingFrame.left(9));
        link.stack().simulateDisconnect(phoneB);
        // A central that never subscribed leaves without a "disconnected" line.
        QCOMPARE(log.linesStartingWith(QStringLiteral("BLE: central ")).filter(
                     QStringLiteral("disconnected")),
                 QStringList());
        Link::drainMainThread();
        QVERIFY(link.store.bleConnected());
        // Its partial frame went with it.
        link.write(phoneB, pingFrame);
        // B's stale 9 bytes were dropped, so its new ping is read cleanly.
        QCOMPARE(link.pongsReceived(), 1);
    }

    void announcedLengthIsCapped_data()
    {
        QTest::addColumn<quint32>("announced");
        QTest::addColumn<bool>("discarded");

        // maxFrameLength itself is accepted; anything above it is discarded.
        QTest::newRow("at the cap") << quint32(BLEPeripheralServer::maxFrameLength) << false;
        QTest::newRow("one above the cap")
            << quint32(BLEPeripheralServer::maxFrameLength + 1) << true;
        QTest::newRow("largest length") << quint32(0xffffffff) << true;
    }

    void announcedLengthIsCapped()
    {
        QFETCH(quint32, announced);
        QFETCH(bool, discarded);

        LogCapture log;
        Link link;
        link.connect();
        QByteArray header(4, '\0');
        qToBigEndian(announced, header.data());
        // The write is accepted either way; only the buffer's fate differs.
        QCOMPARE(link.stack().simulateWrite(phoneA, tx, header + "abc"), 0x00);

        const QStringList lines = log.linesStartingWith(QStringLiteral("BLE: central ")).filter(
            QStringLiteral("announced"));
        // A discarded length is logged once, and the line includes the announced number.
        QCOMPARE(lines.size(), discarded ? 1 : 0);
        if (discarded)
            QVERIFY(lines.first().contains(QString::number(announced)));
        // A discarded buffer starts afresh; a frame within the cap swallows what follows.
        link.write(phoneA, pingFrame);
        // At the cap, the buffer waits for maxFrameLength bytes and swallows the ping, so no pong
        // comes.
        QCOMPARE(link.pongsReceived(), discarded ? 1 : 0);
    }

    void subscriptionsDriveTheStoreAndTheStaleCheck()
    {
        LogCapture log;
        Link link;
        link.powerOn();

        // A subscription to TX does not count as a phone.
        link.stack().simulateSubscribe(phoneA, tx);
        Link::drainMainThread();
        QVERIFY(!link.store.bleConnected());
        QVERIFY(link.webSocket.staleChecks().isEmpty());

        link.stack().simulateSubscribe(phoneA, rx);
        QTRY_VERIFY(link.store.bleConnected());
        QCOMPARE(link.store.activeTransport(), PhoneTransport::bluetooth);
        // The first RX subscriber asks to close WebSocket connections idle for 10.0.
        QCOMPARE(link.webSocket.staleChecks(), QList<double>{10.0});
        QVERIFY(log.contains(QStringLiteral("BLE: central %1 subscribed to RX")
                                 .arg(canonical(phoneA))));

        link.stack().simulateSubscribe(phoneB, rx);
        // A second subscriber asks nothing more.
        QCOMPARE(link.webSocket.staleChecks(), QList<double>{10.0});

        link.stack().simulateUnsubscribe(phoneA, rx);
        Link::drainMainThread();
        // Phone B still subscribes, so the store stays connected.
        QVERIFY(link.store.bleConnected());
        QVERIFY(log.contains(QStringLiteral("BLE: central %1 unsubscribed from RX")
                                 .arg(canonical(phoneA))));

        link.stack().simulateUnsubscribe(phoneB, rx);
        QTRY_VERIFY(!link.store.bleConnected());
        QCOMPARE(link.store.activeTransport(), PhoneTransport::none);

        // A new first central checks for stale connections again.
        link.stack().simulateSubscribe(phoneB, rx);
        // After everyone has left, the next subscriber is a first central again.
        QCOMPARE(link.webSocket.staleChecks(), (QList<double>{10.0, 10.0}));
    }

    void sendCutsFramesIntoChunksOf180()
    {
        Link link;
        link.connect();
        // 400 bytes are sent as 180, 180 and 40.
        const OutgoingMessage message = dismissOfFrameSize(400);
        link.sendFromMainThread(message);

        const QList<QByteArray> sent = link.stack().sentValues();
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent.at(0).size(), 180);
        QCOMPARE(sent.at(1).size(), 180);
        QCOMPARE(sent.at(2).size(), 40);
        // Joined back together, the chunks are exactly the frame.
        QCOMPARE(joined(sent), frame(message.encode()->toUtf8()));
        QVERIFY(link.stack().calledOnOwnThreadOnly());
    }

    void aFullQueueWaitsForTheReadyCallback()
    {
        Link link;
        link.connect();
        const QByteArray expected = frame(dismissOfFrameSize(400).encode()->toUtf8());
        // The fake accepts the first update and refuses the second.
        link.stack().scriptUpdates({true, false});
        link.sendFromMainThread(dismissOfFrameSize(400));
        // updates() records both attempts, but sentValues() holds only the accepted chunk.
        QCOMPARE(link.stack().updates().size(), 2);
        QCOMPARE(link.stack().sentValues(), QList<QByteArray>{expected.left(180)});

        link.stack().simulateReadyToUpdate();
        // The ready callback resends the refused chunk and sends the rest, in order.
        QCOMPARE(link.stack().sentValues(), chunks(expected, 180));
    }

    void drainingStopsAtTheFirstRefusal()
    {
        Link link;
        link.connect();
        const QByteArray expected = frame(dismissOfFrameSize(400).encode()->toUtf8());
        // The very first chunk is refused.
        link.stack().scriptUpdates({false});
        link.sendFromMainThread(dismissOfFrameSize(400));
        QVERIFY(link.stack().sentValues().isEmpty());

        link.stack().scriptUpdates({true, false});
        link.stack().simulateReadyToUpdate();
        // Sending resumes from the refused chunk and stops again at the next refusal.
        QCOMPARE(link.stack().sentValues(), QList<QByteArray>{expected.left(180)});

        link.stack().simulateReadyToUpdate();
        // The next callback sends the remaining two chunks.
        QCOMPARE(link.stack().sentValues(), chunks(expected, 180));
    }

    void framesWaitBehindQueuedChunks()
    {
        Link link;
        link.connect();
        // A 200-byte frame is two chunks, 180 and 20.
        const OutgoingMessage first = dismissOfFrameSize(200);
        const OutgoingMessage second{QStringLiteral("find_phone"), {}, {}, {}};
        link.stack().scriptUpdates({true, false});
        link.sendFromMainThread(first);
        // The second message is queued behind the 20 bytes the fake refused.
        link.sendFromMainThread(second);
        // The second frame must not overtake the rest of the first.
        QCOMPARE(link.stack().updates().size(), 2);

        link.stack().simulateReadyToUpdate();
        // After the callback, the bytes run in the order the messages were sent.
        QCOMPARE(joined(link.stack().sentValues()),
                 frame(first.encode()->toUtf8()) + frame(second.encode()->toUtf8()));
    }

    void sendingWithoutASubscriberDoesNothing_data()
    {
        QTest::addColumn<bool>("poweredOn");
        QTest::addColumn<bool>("subscribed");

        QTest::newRow("nobody subscribed") << true << false;
        // Subscribed before power-on, so no service exists yet.
        QTest::newRow("service not built yet") << false << true;
    }

    void sendingWithoutASubscriberDoesNothing()
    {
        QFETCH(bool, poweredOn);
        QFETCH(bool, subscribed);

        Link link;
        if (poweredOn)
            link.powerOn();
        if (subscribed)
            link.stack().simulateSubscribe(phoneA, rx);
        link.stack().scriptUpdates({false});
        link.sendFromMainThread(dismissOfFrameSize(400));
        // Nothing is even attempted.
        QVERIFY(link.stack().updates().isEmpty());

        // Nothing was queued either.
        link.connect();
        // Once connected, the ready callback finds nothing queued.
        link.stack().simulateReadyToUpdate();
        QVERIFY(link.stack().updates().isEmpty());
    }

    // send() reports whether any central subscribes to RX.
    void sendReportsWhetherACentralCanTakeIt()
    {
        Link link;
        link.powerOn();
        // Powered on, but nobody has subscribed yet.
        QVERIFY(!link.ble.hasSubscribers());
        QVERIFY(!link.ble.send(dismissOfFrameSize(100)));

        link.stack().simulateSubscribe(phoneA, rx);
        QVERIFY(link.ble.send(dismissOfFrameSize(100)));
        link.stack().simulateSubscribe(phoneB, rx);
        link.stack().simulateUnsubscribe(phoneA, rx);
        // Phone B still takes it after phone A leaves.
        QVERIFY(link.ble.send(dismissOfFrameSize(100)));
        link.stack().simulateUnsubscribe(phoneB, rx);
        QVERIFY(!link.ble.send(dismissOfFrameSize(100)));

        // The adapter going away ends every subscription.
        link.connect(phoneA);
        QVERIFY(link.ble.hasSubscribers());
        // Power-off ends the subscription without any unsubscribe report.
        link.stack().simulateState(State::poweredOff);
        QVERIFY(!link.ble.send(dismissOfFrameSize(100)));
        link.stack().settle();
        // Only the two sends that had a subscriber produced updates, one 100-byte chunk each.
        QCOMPARE(link.stack().updates().size(), 2);
    }

    void losingTheAdapterClearsTheLink_data()
    {
        QTest::addColumn<State>("state");

        QTest::newRow("powered off") << State::poweredOff;
        QTest::newRow("resetting") << State::resetting;
        QTest::newRow("unsupported") << State::unsupported;
        QTest::newRow("unauthorized") << State::unauthorized;
    }

    void losingTheAdapterClearsTheLink()
    {
        QFETCH(State, state);

        Link link;
        link.connect(phoneA);
        // Leaves a 6-byte partial frame, and below a queued frame whose first chunk is refused.
        link.stack().simulateWrite(phoneA, tx, pingFrame.left(6));
        link.stack().scriptUpdates({false});
        link.sendFromMainThread(dismissOfFrameSize(400));
        QTRY_VERIFY(link.store.bleConnected());

        link.stack().simulateState(state);
        QTRY_VERIFY(!link.store.bleConnected());

        link.connect(phoneA);
        link.stack().simulateReadyToUpdate();
        // The queued chunks were dropped together with the subscription.
        QCOMPARE(link.stack().sentValues(), QList<QByteArray>());
        link.write(phoneA, pingFrame);
        // The partial 6 bytes were dropped too, so the whole ping is read cleanly.
        QCOMPARE(link.stack().sentValues(), QList<QByteArray>{pongFrame});
        // The next first central counts as first again.
        QCOMPARE(link.webSocket.staleChecks().size(), 2);
    }

    // Stopping withdraws the advertisement and all services once each; queued chunks and later
    // sends go nowhere.
    void stopWithdrawsTheServiceButLeavesTheStore()
    {
        Link link;
        link.connect();
        QTRY_VERIFY(link.store.bleConnected());
        link.stack().scriptUpdates({false});
        link.sendFromMainThread(dismissOfFrameSize(400));

        link.ble.stopPeripheral();
        link.stack().settle();
        QCOMPARE(link.stack().stopAdvertisingCount(), 1);
        QCOMPARE(link.stack().removeAllServicesCount(), 1);

        link.stack().simulateReadyToUpdate();
        link.sendFromMainThread(dismissOfFrameSize(100));
        // The one refused attempt from before the stop is the only update.
        QCOMPARE(link.stack().updates().size(), 1);
        Link::drainMainThread();
        // The store still counts the phone as connected after the stop.
        QVERIFY(link.store.bleConnected());
    }
};

QTEST_GUILESS_MAIN(BlePeripheral)
#include "tst_bleperipheral.moc"
