#pragma once

#include "BluezGattApplication.h"
#include "BluezSubscriptions.h"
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
//   A write from a device that is not bonded (BluezSubscriptions::countsAsBonded(), read
//   from Device1's Paired, Trusted and Bonded), or that names no device, is answered
//   NotAuthorized and goes no further.
// - Centrals: the devices of the adapter, named by UUIDs derived from their object paths,
//   the same for writes, subscriptions and disconnects. Device1.Connected going false (or
//   the device object going away) reports the central disconnected.
// - Subscriptions: BlueZ calls StartNotify and StopNotify without saying who, and not at
//   all when a bonded device leaves or comes back; BluezSubscriptions works out who counts,
//   and only bonded devices do.
// - Notifications: PropertiesChanged on the characteristic's Value. D-Bus queues them
//   without a flow-control signal, so an update fails only when the message cannot be
//   queued at all, and "ready to update" is never reported.
class BluezPeripheralManager : public QObject,
                               public PeripheralManager,
                               private BluezGattApplication::Listener,
                               private BluezSubscriptions::Listener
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
    void characteristicRead(const QUuid &characteristic, const QString &devicePath) override;
    void notifyingChanged(const QUuid &characteristic, bool notifying) override;
    void advertisementReleased() override;

    // BluezSubscriptions::Listener
    void subscribed(const QString &device, const QUuid &characteristic) override;
    void unsubscribed(const QString &device, const QUuid &characteristic) override;
    void disconnected(const QString &device) override;

    // Device1 properties of `path` changed (or were read): its bond is looked at again.
    void deviceChanged(const QString &path, const QVariantMap &changed);
    void refresh();
    void onBluezVanished();
    void adapterGone();
    void setState(PeripheralManagerState state);
    // Whether `path` names a device of the adapter in use.
    bool isOurDevice(const QString &path) const;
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
    // The bond properties (Paired, Trusted, Bonded) known per device.
    QHash<QString, QVariantMap> m_devices;
    // Devices whose refused write was logged, until they disconnect.
    QSet<QString> m_refusedDevices;
    BluezSubscriptions m_subscriptions{static_cast<BluezSubscriptions::Listener &>(*this)};
};
