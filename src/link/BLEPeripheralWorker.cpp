/*
 * Runs the Bluetooth-thread side of the link. start creates the peripheral manager. Its poweredOn
 * state publishes the GATT service, and a successful didAddService then starts advertising.
 * Subscriptions to RX are tracked per central and mirrored into the shared atomic flag and the
 * notification store. Writes to TX go through a per-central InboundBuffer, and each completed text
 * goes to the dispatcher, whose replies are queued back to send. send frames a message, cuts it
 * into chunks and notifies them, and anything the stack refuses waits in outboundQueue until
 * isReadyToUpdateSubscribers drains it in order.
 */
#include "BLEPeripheralWorker.h"

#include "MessageDispatcher.h"

#include "platform/Log.h"
#include "store/NotificationStore.h"

#include <QPointer>
#include <QSysInfo>
#include <QtEndian>

#include <limits>

namespace {

QString canonical(const QUuid &uuid)
{
    // Used only in log lines, as upper-case text without braces.
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

// The name the phone sees while scanning.
QString localName()
{
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? QStringLiteral("Pelorn Computer") : host;
}

QList<QByteArray> chunksOf(const QByteArray &frame)
{
    QList<QByteArray> chunks;
    // A 400-byte frame gives chunks starting at 0, 180 and 360, of 180, 180 and 40 bytes; every
    // frame carries at least its 4-byte header, so none is empty.
    for (qsizetype at = 0; at < frame.size(); at += BLEPeripheralServer::chunkSize)
        chunks.append(frame.mid(at, BLEPeripheralServer::chunkSize));
    return chunks;
}

} // namespace

BLEPeripheralWorker::~BLEPeripheralWorker() = default;

void BLEPeripheralWorker::start(std::shared_ptr<const MessageDispatcher> dispatcher_,
                                BLEPeripheralServer::CloseStaleConnections closeStaleConnections_,
                                const QString &deviceIdentifier_,
                                const BLEPeripheralServer::PeripheralManagerFactory &factory)
{
    // A second start while a manager exists is ignored, so the first dispatcher, callback and
    // identifier stay.
    if (peripheralManager)
        return;
    dispatcher = std::move(dispatcher_);
    closeStaleConnections = std::move(closeStaleConnections_);
    deviceIdentifier = deviceIdentifier_;
    // The factory gets this worker as delegate; callbacks can arrive from here on, which is why
    // the fields above are set first.
    peripheralManager = factory(*this);
}

void BLEPeripheralWorker::stop()
{
    if (!peripheralManager)
        return;
    // The manager itself is kept: shutDown still has to release it, and until then guarded methods
    // still see a manager.
    peripheralManager->stopAdvertising();
    peripheralManager->removeAllServices();
    // The store is not told: the application is on its way out.
    subscribedCentrals.clear();
    publishSubscribed();
    inboundBuffers.clear();
    outboundQueue.clear();
}

void BLEPeripheralWorker::shutDown()
{
    // With the manager gone, every method that checks peripheralManager returns early.
    peripheralManager.reset();
}

void BLEPeripheralWorker::peripheralManagerDidUpdateState(PeripheralManagerState state)
{
    switch (state) {
    case PeripheralManagerState::resetting:
        Log::write(QStringLiteral("BLE: peripheral resetting"));
        // Every state but poweredOn and unknown clears the per-central state; the service is
        // published again only when poweredOn arrives.
        dropLinks();
        break;
    case PeripheralManagerState::unsupported:
        Log::write(QStringLiteral("BLE: Bluetooth LE unsupported on this computer"));
        dropLinks();
        break;
    case PeripheralManagerState::unauthorized:
        Log::write(QStringLiteral("BLE: Bluetooth permission denied — Travel Mode won't work "
                                  "on this computer"));
        dropLinks();
        break;
    case PeripheralManagerState::poweredOff:
        Log::write(QStringLiteral("BLE: peripheral powered off"));
        dropLinks();
        break;
    case PeripheralManagerState::poweredOn:
        Log::write(QStringLiteral("BLE: peripheral powered on, publishing service"));
        // Advertising does not start here: it waits for didAddService to report success.
        publishService();
        break;
    case PeripheralManagerState::unknown:
        break;
    }
}

void BLEPeripheralWorker::publishService()
{
    if (!peripheralManager)
        return;
    // TX takes writes with or without response and RX only notifies, both requiring encryption;
    // the device-id characteristic is a plain read of a fixed value.
    const GattCharacteristic tx{
        BLEPeripheralServer::txCharacteristicUUID,
        CharacteristicProperty::write | CharacteristicProperty::writeWithoutResponse,
        AttributePermission::writeable | AttributePermission::writeEncryptionRequired,
        std::nullopt};
    const GattCharacteristic rx{
        BLEPeripheralServer::rxCharacteristicUUID, CharacteristicProperty::notify,
        AttributePermission::readable | AttributePermission::readEncryptionRequired,
        std::nullopt};
    const GattCharacteristic deviceId{BLEPeripheralServer::deviceIdCharacteristicUUID,
                                      CharacteristicProperty::read,
                                      AttributePermission::readable,
                                      deviceIdentifier.toUtf8()};
    peripheralManager->addService(
        GattService{BLEPeripheralServer::serviceUUID, true, {tx, rx, deviceId}});
    // Until these are set, every write is answered requestNotSupported and send does nothing.
    txCharacteristic = tx;
    rxCharacteristic = rx;
    deviceIdCharacteristic = deviceId;
}

void BLEPeripheralWorker::didAddService(const std::optional<QString> &error)
{
    if (error) {
        Log::write(QStringLiteral("BLE: failed to add service: ") + *error);
        // On failure there is no advertising, and nothing here tries again.
        return;
    }
    if (!peripheralManager)
        return;
    peripheralManager->startAdvertising({BLEPeripheralServer::serviceUUID}, localName());
    Log::write(QStringLiteral("BLE: advertising started (service=")
               + canonical(BLEPeripheralServer::serviceUUID) + QStringLiteral(", id=")
               + deviceIdentifier + QLatin1Char(')'));
}

void BLEPeripheralWorker::didStartAdvertising(const std::optional<QString> &error)
{
    if (error)
        Log::write(QStringLiteral("BLE: advertising failed: ") + *error);
}

void BLEPeripheralWorker::centralDidSubscribe(const QUuid &central, const QUuid &characteristic)
{
    // Subscriptions to any other characteristic are ignored.
    if (characteristic != BLEPeripheralServer::rxCharacteristicUUID)
        return;
    // Read before the insert: a central subscribing again while others are subscribed never counts
    // as first.
    const bool first = subscribedCentrals.isEmpty();
    subscribedCentrals.insert(central);
    Log::write(QStringLiteral("BLE: central ") + canonical(central)
               + QStringLiteral(" subscribed to RX"));
    // The store hears true on every RX subscription, even when it already was connected.
    setStoreConnected(true);
    // The phone has moved to Bluetooth: its WebSocket connection is probably dead.
    if (first && closeStaleConnections)
        closeStaleConnections(BLEPeripheralServer::staleConnectionThreshold);
}

void BLEPeripheralWorker::centralDidUnsubscribe(const QUuid &central,
                                                const QUuid &characteristic)
{
    if (characteristic != BLEPeripheralServer::rxCharacteristicUUID)
        return;
    // A half-received frame is dropped with the subscription.
    subscribedCentrals.remove(central);
    inboundBuffers.remove(central);
    Log::write(QStringLiteral("BLE: central ") + canonical(central)
               + QStringLiteral(" unsubscribed from RX"));
    if (subscribedCentrals.isEmpty())
        setStoreConnected(false);
}

void BLEPeripheralWorker::centralDidDisconnect(const QUuid &central)
{
    // Its half-received frame can never be completed.
    inboundBuffers.remove(central);
    // A central that was not subscribed only loses its buffer; the store and the flag are left
    // alone.
    if (!subscribedCentrals.remove(central))
        return;
    Log::write(QStringLiteral("BLE: central ") + canonical(central)
               + QStringLiteral(" disconnected"));
    if (subscribedCentrals.isEmpty())
        setStoreConnected(false);
}

void BLEPeripheralWorker::didReceiveWriteRequests(const QList<AttWriteRequest> &requests)
{
    for (const AttWriteRequest &request : requests) {
        if (!peripheralManager)
            return;
        // Writes to another characteristic, or without a value, are refused one by one; the
        // remaining requests are still handled.
        if (!txCharacteristic || request.characteristic != txCharacteristic->uuid
            || !request.value) {
            peripheralManager->respond(request, AttResult::requestNotSupported);
            continue;
        }
        // A central's first write creates its empty buffer here.
        InboundBuffer &buffer = inboundBuffers[request.central];
        // Every frame the write completes is handed on now: the phone may not write again.
        const QStringList texts = buffer.feed(*request.value);
        // feed stops at a header over the limit and leaves expected set: a header announcing 40
        // MiB against the 32 MiB cap removes the buffer, and the central's next write starts a
        // fresh frame.
        if (buffer.expected && *buffer.expected > BLEPeripheralServer::maxFrameLength) {
            // Waiting for such a frame would let one phone hold any amount of memory.
            Log::write(QStringLiteral("BLE: central %1 announced a frame of %2 bytes, over the "
                                      "limit of %3; its buffer is discarded")
                           .arg(canonical(request.central))
                           .arg(*buffer.expected)
                           .arg(BLEPeripheralServer::maxFrameLength));
            inboundBuffers.remove(request.central);
        }
        // The write is answered success even when its buffer was just discarded.
        peripheralManager->respond(request, AttResult::success);
        for (const QString &text : texts) {
            if (!dispatcher)
                break;
            // The reply callback checks the worker still exists before queuing.
            const QPointer<BLEPeripheralWorker> self(this);
            dispatcher->handleMessage(text, [self](const OutgoingMessage &reply) {
                // Called on this thread, during the dispatch.
                if (self)
                    self->queueSend(reply);
            });
        }
    }
}

void BLEPeripheralWorker::queueSend(const OutgoingMessage &message)
{
    // Queued on this object, so the send runs after the current callback returns, and the call is
    // dropped if the worker is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, message] { send(message); }, Qt::QueuedConnection);
}

void BLEPeripheralWorker::send(const OutgoingMessage &message)
{
    // Without a subscriber the message is dropped, not kept for later.
    if (!peripheralManager || !rxCharacteristic || subscribedCentrals.isEmpty())
        return;
    const std::optional<QString> json = message.encode();
    if (!json)
        return;
    const QByteArray payload = json->toUtf8();
    // The length must fit the 4-byte header.
    if (payload.size() > qsizetype(std::numeric_limits<quint32>::max()))
        return;
    QByteArray frame(4, '\0');
    // A 300-byte payload gets the header bytes 00 00 01 2C, making a 304-byte frame sent as chunks
    // of 180 and 124.
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    frame.append(payload);

    const QList<QByteArray> chunks = chunksOf(frame);
    qsizetype next = 0;
    // Behind chunks that are still waiting, a new frame waits too, so frames stay whole.
    if (outboundQueue.empty()) {
        // updateValue returning false means the stack takes no more for now; the rest of the frame
        // waits in the queue.
        while (next < chunks.size()
               && peripheralManager->updateValue(chunks.at(next), rxCharacteristic->uuid)) {
            ++next;
        }
    }
    for (; next < chunks.size(); ++next)
        outboundQueue.push_back(chunks.at(next));
}

void BLEPeripheralWorker::isReadyToUpdateSubscribers()
{
    drainOutboundQueue();
}

void BLEPeripheralWorker::drainOutboundQueue()
{
    if (!peripheralManager || !rxCharacteristic)
        return;
    while (!outboundQueue.empty()) {
        // Stops at the first refusal, and a chunk is popped only once accepted, so the order holds
        // across calls.
        if (!peripheralManager->updateValue(outboundQueue.front(), rxCharacteristic->uuid))
            return;
        outboundQueue.pop_front();
    }
}

void BLEPeripheralWorker::dropLinks()
{
    // The store hears false only when someone was subscribed, so repeated adapter events do not
    // repeat it.
    const bool wasConnected = !subscribedCentrals.isEmpty();
    subscribedCentrals.clear();
    inboundBuffers.clear();
    outboundQueue.clear();
    if (wasConnected)
        setStoreConnected(false);
}

void BLEPeripheralWorker::publishSubscribed()
{
    // Release pairs with the acquire load in hasSubscribers.
    subscribedFlag.store(!subscribedCentrals.isEmpty(), std::memory_order_release);
}

void BLEPeripheralWorker::setStoreConnected(bool connected)
{
    // Every change of the subscriptions that the store hears of is one the senders need.
    publishSubscribed();
    // Before start there is no dispatcher, and only the flag changes.
    if (dispatcher) {
        dispatcher->updateStore(
            [connected](NotificationStore &store) { store.setBluetoothConnected(connected); });
    }
}
