#pragma once

#include <QByteArray>
#include <QFlags>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The Bluetooth LE peripheral role, reduced to what the phone link needs: publish one GATT
// service, advertise it, notify subscribers and answer writes. Implementations deliver every
// callback on the thread that created them.

enum class PeripheralManagerState { unknown, resetting, unsupported, unauthorized, poweredOff,
                                    poweredOn };

// Characteristic properties, with the bit values the ATT protocol uses.
enum class CharacteristicProperty : unsigned {
    read = 0x02,
    writeWithoutResponse = 0x04,
    write = 0x08,
    notify = 0x10,
};
Q_DECLARE_FLAGS(CharacteristicProperties, CharacteristicProperty)
Q_DECLARE_OPERATORS_FOR_FLAGS(CharacteristicProperties)

enum class AttributePermission : unsigned {
    readable = 0x01,
    writeable = 0x02,
    readEncryptionRequired = 0x04,
    writeEncryptionRequired = 0x08,
};
Q_DECLARE_FLAGS(AttributePermissions, AttributePermission)
Q_DECLARE_OPERATORS_FOR_FLAGS(AttributePermissions)

struct GattCharacteristic
{
    QUuid uuid;
    CharacteristicProperties properties;
    AttributePermissions permissions;
    // A fixed value; empty for a value that changes.
    std::optional<QByteArray> value;

    friend bool operator==(const GattCharacteristic &, const GattCharacteristic &) = default;
};

struct GattService
{
    QUuid uuid;
    bool isPrimary = true;
    QList<GattCharacteristic> characteristics;
};

struct AttWriteRequest
{
    // Chosen by the manager; names the request when it is answered.
    quint64 id = 0;
    QUuid central;
    QUuid characteristic;
    std::optional<QByteArray> value;
};

// ATT result codes used to answer writes.
enum class AttResult : quint8 { success = 0x00, requestNotSupported = 0x06 };

class PeripheralManagerDelegate
{
public:
    virtual ~PeripheralManagerDelegate() = default;

    virtual void peripheralManagerDidUpdateState(PeripheralManagerState state) = 0;
    virtual void didAddService(const std::optional<QString> &error) = 0;
    virtual void didStartAdvertising(const std::optional<QString> &error) = 0;
    virtual void centralDidSubscribe(const QUuid &central, const QUuid &characteristic) = 0;
    virtual void centralDidUnsubscribe(const QUuid &central, const QUuid &characteristic) = 0;
    // The central's connection ended: its subscriptions and anything it was sending end too.
    // Reported for every central the manager named before, subscribed or not.
    virtual void centralDidDisconnect(const QUuid &central) = 0;
    virtual void didReceiveWriteRequests(const QList<AttWriteRequest> &requests) = 0;
    // The transmit queue has room again after updateValue() answered false.
    virtual void isReadyToUpdateSubscribers() = 0;
};

class PeripheralManager
{
public:
    virtual ~PeripheralManager() = default;

    virtual PeripheralManagerState state() const = 0;
    virtual void addService(const GattService &service) = 0;
    virtual void startAdvertising(const QList<QUuid> &serviceUuids, const QString &localName) = 0;
    virtual void stopAdvertising() = 0;
    virtual void removeAllServices() = 0;
    // Sends `value` to every subscribed central; false when the transmit queue is full.
    virtual bool updateValue(const QByteArray &value, const QUuid &characteristic) = 0;
    virtual void respond(const AttWriteRequest &request, AttResult result) = 0;
};
