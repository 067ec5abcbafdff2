#pragma once

#include "platform/PeripheralManager.h"

#include <QList>
#include <QMutex>
#include <QObject>

#include <memory>

// A Bluetooth stack in memory. It records what the link asks of it and lets a test play the
// stack's callbacks. It lives on the thread that created it (the link's thread); the
// simulate*() calls may come from any thread and return once the callback, and any work the
// link queued on its thread meanwhile, has run.
class FakePeripheralManager final : public PeripheralManager
{
public:
    struct Advertisement
    {
        QList<QUuid> serviceUuids;
        QString localName;
    };
    struct Update
    {
        QUuid characteristic;
        QByteArray value;
        bool accepted = true;
    };

    explicit FakePeripheralManager(PeripheralManagerDelegate &delegate);
    ~FakePeripheralManager() override;

    // PeripheralManager
    PeripheralManagerState state() const override;
    void addService(const GattService &service) override;
    void startAdvertising(const QList<QUuid> &serviceUuids, const QString &localName) override;
    void stopAdvertising() override;
    void removeAllServices() override;
    bool updateValue(const QByteArray &value, const QUuid &characteristic) override;
    void respond(const AttWriteRequest &request, AttResult result) override;

    // Playing the stack.
    void simulateState(PeripheralManagerState state);
    void simulateServiceAdded(const std::optional<QString> &error = std::nullopt);
    void simulateAdvertisingStarted(const std::optional<QString> &error);
    void simulateSubscribe(const QUuid &central, const QUuid &characteristic);
    void simulateUnsubscribe(const QUuid &central, const QUuid &characteristic);
    void simulateDisconnect(const QUuid &central);
    // One batch; returns the answer to each request in order (-1: not answered). The fake
    // numbers the requests itself.
    QList<int> simulateWrites(QList<AttWriteRequest> requests);
    int simulateWrite(const QUuid &central, const QUuid &characteristic,
                      const std::optional<QByteArray> &value);
    void simulateReadyToUpdate();
    // Returns once the work queued so far on the fake's thread has run.
    void settle();

    // The answers of the next updateValue() calls; every later call succeeds.
    void scriptUpdates(const QList<bool> &answers);

    // What the link did.
    QList<GattService> addedServices() const;
    QList<Advertisement> advertisements() const;
    int stopAdvertisingCount() const;
    int removeAllServicesCount() const;
    QList<Update> updates() const;
    // The values of the accepted updates, in order.
    QList<QByteArray> sentValues() const;
    // Whether every call of the link came on the fake's own thread.
    bool calledOnOwnThreadOnly() const;
    // The name of the thread the fake was created on.
    QString threadName() const { return m_threadName; }

private:
    template<typename Function>
    void onOwnThread(Function function);
    void recordCaller();

    PeripheralManagerDelegate &m_delegate;
    std::unique_ptr<QObject> m_context;
    const QString m_threadName;
    quint64 m_nextRequestId = 0;

    mutable QMutex m_mutex;
    PeripheralManagerState m_state = PeripheralManagerState::unknown;
    QList<GattService> m_services;
    QList<Advertisement> m_advertisements;
    int m_stopAdvertisingCount = 0;
    int m_removeAllServicesCount = 0;
    QList<bool> m_scriptedUpdates;
    QList<Update> m_updates;
    QList<QPair<quint64, AttResult>> m_responses;
    bool m_foreignCaller = false;
};
