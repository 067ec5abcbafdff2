#pragma once

#include "PeripheralManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QList>

#include <optional>

// The objects this process exports for BlueZ under one root: the GATT application (an
// ObjectManager with one GattService1 and its GattCharacteristic1 children) and the
// LEAdvertisement1. Incoming calls arrive on the thread this object lives in.
class BluezGattApplication : public QDBusVirtualObject
{
public:
    // What BlueZ asked of the tree; called during handleMessage().
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // `call` is answered later through the listener's own reply.
        virtual void characteristicWritten(const QUuid &characteristic, const QByteArray &value,
                                           const QString &devicePath,
                                           const QDBusMessage &call) = 0;
        virtual void notifyingChanged(const QUuid &characteristic, bool notifying) = 0;
        virtual void advertisementReleased() = 0;
    };

    static inline const QString rootPath = QStringLiteral("/com/pelorn/ble");
    static inline const QString servicePath = rootPath + QStringLiteral("/service0");
    static inline const QString advertisementPath = rootPath + QStringLiteral("/advertisement0");

    BluezGattApplication(const QDBusConnection &bus, Listener &listener);

    // Replaces the published service; values and subscriptions start afresh.
    void setService(const std::optional<GattService> &service);
    const std::optional<GattService> &service() const { return m_service; }
    void setAdvertisement(const QList<QUuid> &serviceUuids, const QString &localName);
    // BlueZ has forgotten every subscription (it went away).
    void forgetSubscriptions();
    // Sets the characteristic's value and tells BlueZ, which notifies the subscribers.
    // False when the notification could not be queued.
    bool updateValue(const QUuid &characteristic, const QByteArray &value);

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    int characteristicIndex(const QString &path) const;
    QString characteristicPath(int index) const;
    QVariantMap serviceProperties() const;
    QVariantMap characteristicProperties(int index) const;
    QVariantMap advertisementProperties() const;
    // The properties of `interface` at `path`, or nothing when there is no such object.
    std::optional<QVariantMap> propertiesOf(const QString &path, const QString &interface) const;

    void handleProperties(const QDBusMessage &message);
    void handleCharacteristic(int index, const QDBusMessage &message);
    void setNotifying(int index, bool notifying);
    void emitPropertiesChanged(const QString &path, const QString &interface,
                               const QVariantMap &changed);
    void reply(const QDBusMessage &message, const QVariantList &arguments = {});
    void replyError(const QDBusMessage &message, const QString &name, const QString &text);

    QDBusConnection m_bus;
    Listener &m_listener;
    std::optional<GattService> m_service;
    QList<QByteArray> m_values;
    QList<bool> m_notifying;
    QList<QUuid> m_advertisedUuids;
    QString m_localName;
};
