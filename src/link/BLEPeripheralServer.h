#pragma once

#include "OutgoingMessage.h"

#include "platform/PeripheralManager.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class BLEPeripheralWorker;
class MessageDispatcher;
class Preferences;

// The phone's link over Bluetooth LE ("Travel Mode"): this computer is a GATT peripheral, the
// phone a central that writes length-prefixed frames into TX and receives frames on RX.
//
// All Bluetooth work runs on the thread "com.pelorn.ble", in a worker that owns every piece
// of link state; the operations below only queue work there and return at once.
class BLEPeripheralServer : public QObject
{
    Q_OBJECT

public:
    // Fixed identifiers; the phone app uses the same values.
    static constexpr QUuid serviceUUID{0x7b2c8e5a, 0x9f1d, 0x4a3b, 0xb6, 0xc7,
                                       0xd8, 0xe9, 0xf0, 0xa1, 0xb2, 0xc3};
    static constexpr QUuid txCharacteristicUUID{0x7b2c8e5b, 0x9f1d, 0x4a3b, 0xb6, 0xc7,
                                                0xd8, 0xe9, 0xf0, 0xa1, 0xb2, 0xc3};
    static constexpr QUuid rxCharacteristicUUID{0x7b2c8e5c, 0x9f1d, 0x4a3b, 0xb6, 0xc7,
                                                0xd8, 0xe9, 0xf0, 0xa1, 0xb2, 0xc3};
    static constexpr QUuid deviceIdCharacteristicUUID{0x7b2c8e5d, 0x9f1d, 0x4a3b, 0xb6, 0xc7,
                                                      0xd8, 0xe9, 0xf0, 0xa1, 0xb2, 0xc3};

    // Notifications are cut into chunks of this size whatever the negotiated MTU.
    static constexpr qsizetype chunkSize = 180;
    // The largest frame a phone may announce; the same cap as a WebSocket message.
    static constexpr qint64 maxFrameLength = 32 * 1024 * 1024;
    // When the first central subscribes, WebSocket connections idle longer than this go.
    static constexpr double staleConnectionThreshold = 10.0;

    // Creates the Bluetooth stack's peripheral manager on the Bluetooth thread, with the
    // delegate that receives its callbacks there.
    using PeripheralManagerFactory =
        std::function<std::unique_ptr<PeripheralManager>(PeripheralManagerDelegate &)>;
    // Asks the WebSocket link to close connections idle longer than the threshold (seconds).
    // Called on the Bluetooth thread; it must only queue the work.
    using CloseStaleConnections = std::function<void(double idleThreshold)>;

    // Reassembles the frames of one central: a 4-byte big-endian length, then that many
    // bytes of UTF-8 text. feed() returns every message the bytes complete, in order, so
    // what stays behind is at most the start of one frame. Reading stops at a header that
    // announces more than maxFrameLength; the owner then discards the buffer.
    class InboundBuffer
    {
    public:
        QStringList feed(const QByteArray &bytes);

        // The payload length of the current frame, once its header has been read.
        std::optional<qint64> expected;
        QByteArray data;
    };

    // Uses BlueZ on the system bus. `preferences` (device identifier) must outlive this.
    explicit BLEPeripheralServer(Preferences &preferences, QObject *parent = nullptr);
    BLEPeripheralServer(Preferences &preferences, PeripheralManagerFactory factory,
                        QObject *parent = nullptr);
    ~BLEPeripheralServer() override;

    // Main thread, once: brings the peripheral up. Complete messages go to `dispatcher`,
    // which the link holds until it ends; `closeStaleConnections` is called when the first
    // central subscribes.
    void startPeripheral(std::shared_ptr<const MessageDispatcher> dispatcher,
                         CloseStaleConnections closeStaleConnections = {});
    // Stops advertising and withdraws the service; returns at once.
    void stopPeripheral();
    // Any thread: frames the message and notifies it to every subscribed central. Reports
    // whether anyone was subscribed to take it; when nobody is, the message is dropped.
    bool send(const OutgoingMessage &message);
    // Any thread: whether a central is subscribed, as far as the Bluetooth thread has seen.
    bool hasSubscribers() const { return m_subscribed.load(std::memory_order_acquire); }

private:
    Preferences &m_preferences;
    PeripheralManagerFactory m_factory;
    QThread m_queue;
    BLEPeripheralWorker *m_worker = nullptr;
    std::atomic<bool> m_subscribed{false};
};
