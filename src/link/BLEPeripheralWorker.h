#pragma once

#include "BLEPeripheralServer.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <atomic>
#include <deque>
#include <memory>
#include <optional>

// The state and logic of the Bluetooth LE link. Lives on the thread "com.pelorn.ble" and is
// touched only there: the stack's callbacks arrive there and BLEPeripheralServer queues its
// operations there.
class BLEPeripheralWorker : public QObject, public PeripheralManagerDelegate
{
public:
    using InboundBuffer = BLEPeripheralServer::InboundBuffer;

    // `subscribed` mirrors whether any central is subscribed, for other threads to read;
    // it must outlive the worker.
    explicit BLEPeripheralWorker(std::atomic<bool> &subscribed)
        : subscribedFlag(subscribed)
    {}
    ~BLEPeripheralWorker() override;

    void start(std::shared_ptr<const MessageDispatcher> dispatcher,
               BLEPeripheralServer::CloseStaleConnections closeStaleConnections,
               const QString &deviceIdentifier,
               const BLEPeripheralServer::PeripheralManagerFactory &factory);
    void stop();
    void send(const OutgoingMessage &message);
    // Releases the stack before the thread ends.
    void shutDown();

    // PeripheralManagerDelegate
    void peripheralManagerDidUpdateState(PeripheralManagerState state) override;
    void didAddService(const std::optional<QString> &error) override;
    void didStartAdvertising(const std::optional<QString> &error) override;
    void centralDidSubscribe(const QUuid &central, const QUuid &characteristic) override;
    void centralDidUnsubscribe(const QUuid &central, const QUuid &characteristic) override;
    void centralDidDisconnect(const QUuid &central) override;
    void didReceiveWriteRequests(const QList<AttWriteRequest> &requests) override;
    void isReadyToUpdateSubscribers() override;

private:
    void publishService();
    void drainOutboundQueue();
    // The adapter went away: nobody can be subscribed any more.
    void dropLinks();
    void setStoreConnected(bool connected);
    void publishSubscribed();
    void queueSend(const OutgoingMessage &message);

    std::unique_ptr<PeripheralManager> peripheralManager;
    std::optional<GattCharacteristic> txCharacteristic;
    std::optional<GattCharacteristic> rxCharacteristic;
    std::optional<GattCharacteristic> deviceIdCharacteristic;
    QSet<QUuid> subscribedCentrals;
    QHash<QUuid, InboundBuffer> inboundBuffers;
    std::deque<QByteArray> outboundQueue;
    // Shared with the WebSocket link; held here until the worker goes.
    std::shared_ptr<const MessageDispatcher> dispatcher;
    BLEPeripheralServer::CloseStaleConnections closeStaleConnections;
    QString deviceIdentifier;
    std::atomic<bool> &subscribedFlag;
};
