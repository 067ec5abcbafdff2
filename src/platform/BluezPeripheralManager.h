#pragma once

#include "BluezGattApplication.h"
#include "PeripheralManager.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>

class QDBusServiceWatcher;

// The peripheral role over BlueZ's D-Bus API on the system bus (DBUS_SYSTEM_BUS_ADDRESS
// is honoured). Must be created on the thread that is to receive the delegate's callbacks;
// it uses a private bus connection of its own.
//
// How BlueZ's world maps onto the peripheral manager:
// - State: no system bus, no BlueZ on it, or no adapter with a GATT manager → unsupported;
//   adapter not powered → powered off; powered → powered on; an AccessDenied answer from
//   BlueZ → unauthorized; BlueZ leaving the bus → resetting, then whatever it reports when
//   it is back. The first adapter in object-path order is used.
// - Service: the tree of BluezGattApplication, registered with
//   GattManager1.RegisterApplication; the call is asynchronous because BlueZ calls back
//   GetManagedObjects before it answers. Advertising: LEAdvertisingManager1.
// - Writes: WriteValue; the writing central is its `device` option, named by a UUID derived
//   from the device's object path. The answer is the method reply, NotSupported for 0x06.
// - Subscriptions: BlueZ calls StartNotify when the first central enables notifications and
//   StopNotify when the last one leaves, without saying who; that shared subscription is
//   reported under one central named after the adapter. A central that wrote to us and
//   then disconnects is reported as unsubscribed, so its half-received frame is dropped.
// - Notifications: PropertiesChanged on the characteristic's Value. D-Bus queues them
//   without a flow-control signal, so an update fails only when the message cannot be
//   queued at all, and "ready to update" is never reported.
class BluezPeripheralManager : public QObject,
                               public PeripheralManager,
                               private BluezGattApplication::Listener
{
    Q_OBJECT

public:
    explicit BluezPeripheralManager(PeripheralManagerDelegate &delegate,
                                    QObject *parent = nullptr);
    ~BluezPeripheralManager() override;

    PeripheralManagerState state() const override { return m_state; }
    void addService(const GattService &service) override;
    void startAdvertising(const QList<QUuid> &serviceUuids, const QString &localName) override;
    void stopAdvertising() override;
    void removeAllServices() override;
    bool updateValue(const QByteArray &value, const QUuid &characteristic) override;
    void respond(const AttWriteRequest &request, AttResult result) override;

private slots:
    void onPropertiesChanged(const QDBusMessage &message);
    void onInterfacesAdded(const QDBusMessage &message);
    void onInterfacesRemoved(const QDBusMessage &message);

private:
    // BluezGattApplication::Listener
    void characteristicWritten(const QUuid &characteristic, const QByteArray &value,
                               const QString &devicePath, const QDBusMessage &call) override;
    void notifyingChanged(const QUuid &characteristic, bool notifying) override;
    void advertisementReleased() override;

    void refresh();
    void onBluezVanished();
    void adapterGone();
    void setState(PeripheralManagerState state);
    void deviceDisconnected(const QString &devicePath);
    QUuid centralFor(const QString &objectPath) const;
    void callBluez(const QString &path, const QString &interface, const QString &method,
                   const QVariantList &arguments,
                   std::function<void(const QDBusMessage &reply)> done);
    // A call whose answer does not matter.
    void sendToBluez(const QString &path, const QString &interface, const QString &method,
                     const QVariantList &arguments);
    void registerApplication();
    void registerAdvertisement();

    PeripheralManagerDelegate &m_delegate;
    const QString m_connectionName;
    QDBusConnection m_bus;
    std::unique_ptr<BluezGattApplication> m_application;
    QDBusServiceWatcher *m_watcher = nullptr;
    PeripheralManagerState m_state = PeripheralManagerState::unknown;
    QString m_adapterPath;
    // Counters that make answers to superseded calls harmless.
    quint64 m_refreshGeneration = 0;
    quint64 m_applicationGeneration = 0;
    quint64 m_advertisementGeneration = 0;
    bool m_applicationRegistered = false;
    bool m_advertisementRegistered = false;
    quint64 m_nextRequestId = 0;
    QHash<quint64, QDBusMessage> m_pendingWrites;
    // Devices that wrote to us, by object path.
    QSet<QString> m_writers;
};
