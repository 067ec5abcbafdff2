#pragma once

#include "BluezTypes.h"
#include "PeripheralManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

// The objects this process exports for BlueZ under one root: the GATT application (an
// ObjectManager with one GattService1 and its GattCharacteristic1 children) and the
// LEAdvertisement1. Each is a QObject with a Qt adaptor (BluezGattAdaptors.h), so QtDBus
// answers Introspect and the Properties interface. Incoming calls arrive on the thread this
// object lives in.
class BluezGattApplication : public QObject
{
public:
    // What BlueZ asked of the tree; called while the call is being handled.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // `call` is answered later through the listener's own reply. `devicePath` is the
        // writing device's object path, empty when BlueZ does not say.
        virtual void characteristicWritten(const QUuid &characteristic, const QByteArray &value,
                                           const QString &devicePath,
                                           const QDBusMessage &call) = 0;
        virtual void characteristicRead(const QUuid &characteristic,
                                        const QString &devicePath) = 0;
        virtual void notifyingChanged(const QUuid &characteristic, bool notifying) = 0;
        virtual void advertisementReleased() = 0;
    };

    static inline const QString rootPath = QStringLiteral("/com/pelorn/ble");
    static inline const QString servicePath = rootPath + QStringLiteral("/service0");
    static inline const QString advertisementPath = rootPath + QStringLiteral("/advertisement0");

    // Exports the root and the advertisement on `bus` at once; the service follows
    // setService().
    BluezGattApplication(const QDBusConnection &bus, Listener &listener);
    ~BluezGattApplication() override;

    // Replaces the published service; values and subscriptions start afresh.
    void setService(const std::optional<GattService> &service);
    const std::optional<GattService> &service() const { return m_service; }
    void setAdvertisement(const QList<QUuid> &serviceUuids, const QString &localName);
    // BlueZ has forgotten every subscription (it went away).
    void forgetSubscriptions();
    // Sets the characteristic's value and tells BlueZ, which notifies the subscribers.
    // False when the notification could not be queued.
    bool updateValue(const QUuid &characteristic, const QByteArray &value);

    // For the adaptors.
    Listener &listener() { return m_listener; }
    static QString characteristicPath(int index);
    const GattCharacteristic &characteristic(int index) const;
    QByteArray value(int index) const { return m_values.value(index); }
    bool isNotifying(int index) const { return m_notifying.value(index); }
    // Records the state and announces it with PropertiesChanged.
    void setNotifying(int index, bool notifying);
    const QList<QUuid> &advertisedUuids() const { return m_advertisedUuids; }
    const QString &localName() const { return m_localName; }
    BluezManagedObjects managedObjects() const;

private:
    QVariantMap serviceProperties() const;
    QVariantMap characteristicProperties(int index) const;
    void exportService();
    void withdrawService();
    void emitPropertiesChanged(const QString &path, const QString &interface,
                               const QVariantMap &changed);

    QDBusConnection m_bus;
    Listener &m_listener;
    std::unique_ptr<QObject> m_root;
    std::unique_ptr<QObject> m_advertisement;
    std::unique_ptr<QObject> m_serviceObject;
    std::vector<std::unique_ptr<QObject>> m_characteristicObjects;
    std::optional<GattService> m_service;
    QList<QByteArray> m_values;
    QList<bool> m_notifying;
    QList<QUuid> m_advertisedUuids;
    QString m_localName;
};
