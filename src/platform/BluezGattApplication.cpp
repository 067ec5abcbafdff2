/*
 * Builds the objects BlueZ reads from this process and exports them on one D-Bus connection: a
 * root that answers GetManagedObjects, an advertisement object, and, after setService(), one
 * service object plus one object per characteristic under servicePath. Each exported QObject
 * carries an adaptor that reads back into this class. This class keeps each characteristic's
 * current value and notifying flag in lists indexed like the service's characteristics. Calls from
 * BlueZ reach the Listener through the adaptors, and value and notifying changes go out as
 * PropertiesChanged signals. setService() withdraws the old objects before exporting new ones, so
 * no exported path points at an index of a previous service.
 */
#include "BluezGattApplication.h"

#include "BluezGattAdaptors.h"

#include <QDBusObjectPath>

namespace {

// Gives the braceless text form, e.g. 12345678-1234-1234-1234-123456789abc rather than
// {12345678-...}; every UUID string in the exported properties goes through here.
QString uuidText(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces);
}

// BlueZ's flag words for a characteristic. The encrypt- flags imply the plain access.
QStringList flagsOf(const GattCharacteristic &characteristic)
{
    // Each bit is tested on its own and adds one word, in the order of these tests; a
    // characteristic with read and notify and no encryption permission yields read, notify.
    QStringList flags;
    if (characteristic.properties & CharacteristicProperty::read)
        flags << QStringLiteral("read");
    if (characteristic.properties & CharacteristicProperty::write)
        flags << QStringLiteral("write");
    if (characteristic.properties & CharacteristicProperty::writeWithoutResponse)
        flags << QStringLiteral("write-without-response");
    if (characteristic.properties & CharacteristicProperty::notify)
        flags << QStringLiteral("notify");
    if (characteristic.permissions & AttributePermission::readEncryptionRequired)
        flags << QStringLiteral("encrypt-read");
    if (characteristic.permissions & AttributePermission::writeEncryptionRequired)
        flags << QStringLiteral("encrypt-write");
    return flags;
}

// Only the adaptors' slots and properties are exported, not the plain QObject's own members; every
// registerObject call in this file uses it.
constexpr QDBusConnection::RegisterOptions exported = QDBusConnection::ExportAdaptors;

} // namespace

BluezGattApplication::BluezGattApplication(const QDBusConnection &bus, Listener &listener)
    : m_bus(bus)
    , m_listener(listener)
    , m_root(std::make_unique<QObject>())
    , m_advertisement(std::make_unique<QObject>())
{
    Bluez::registerTypes();
    // The adaptor's parent is the object it serves, so destroying m_root or m_advertisement also
    // destroys its adaptor; no pointer to the adaptor is kept.
    new BluezObjectManagerAdaptor(m_root.get(), *this);
    new BluezAdvertisementAdaptor(m_advertisement.get(), *this);
    // Root and advertisement are exported before any service exists; until setService() provides
    // one, GetManagedObjects answers an empty map.
    m_bus.registerObject(rootPath, m_root.get(), exported);
    m_bus.registerObject(advertisementPath, m_advertisement.get(), exported);
}

BluezGattApplication::~BluezGattApplication()
{
    // Characteristic and service paths go first; the unique_ptr members delete the objects and
    // their adaptors after this body has run.
    withdrawService();
    m_bus.unregisterObject(advertisementPath);
    m_bus.unregisterObject(rootPath);
}

void BluezGattApplication::setService(const std::optional<GattService> &service)
{
    // Withdrawing first removes every old characteristic path, also when the new service has fewer
    // characteristics than the old one, and frees the paths for re-registration.
    withdrawService();
    m_service = service;
    // The value and notifying lists are rebuilt in step with the characteristics, so index i means
    // the same characteristic in all three; with no service both lists stay empty.
    m_values.clear();
    m_notifying.clear();
    if (!m_service)
        return;
    for (const GattCharacteristic &characteristic : m_service->characteristics) {
        // A characteristic with no initial value starts as an empty byte array, so it reads as
        // zero bytes until updateValue() sets it.
        m_values.append(characteristic.value.value_or(QByteArray()));
        m_notifying.append(false);
    }
    exportService();
}

void BluezGattApplication::exportService()
{
    // Dereferences m_service below, so it is called only after setService() has stored a service.
    m_serviceObject = std::make_unique<QObject>();
    new BluezServiceAdaptor(m_serviceObject.get(), *this);
    m_bus.registerObject(servicePath, m_serviceObject.get(), exported);
    // Each characteristic gets its own BluezCallContext so its adaptor can reach the message it is
    // handling; index i is fixed in the adaptor and in the path ending /char<i>.
    for (int i = 0; i < m_service->characteristics.size(); ++i) {
        auto object = std::make_unique<BluezCallContext>();
        new BluezCharacteristicAdaptor(object.get(), *this, i);
        m_bus.registerObject(characteristicPath(i), object.get(), exported);
        m_characteristicObjects.push_back(std::move(object));
    }
}

void BluezGattApplication::withdrawService()
{
    // Paths are rebuilt from indices 0 to size-1, the numbering exportService used; clearing the
    // vector then deletes the objects and their adaptors.
    for (std::size_t i = 0; i < m_characteristicObjects.size(); ++i)
        m_bus.unregisterObject(characteristicPath(int(i)));
    m_characteristicObjects.clear();
    // Guarded so that a call with no service exported, as on the first setService() or in the
    // destructor, does nothing for the service path.
    if (m_serviceObject) {
        m_bus.unregisterObject(servicePath);
        m_serviceObject.reset();
    }
}

void BluezGattApplication::setAdvertisement(const QList<QUuid> &serviceUuids,
                                            const QString &localName)
{
    // Only stored; the advertisement adaptor reads these when BlueZ asks for its properties, so
    // they are set before the advertisement is registered.
    m_advertisedUuids = serviceUuids;
    m_localName = localName;
}

void BluezGattApplication::forgetSubscriptions()
{
    // Clears the flags without sending PropertiesChanged, unlike setNotifying().
    for (bool &notifying : m_notifying)
        notifying = false;
}

bool BluezGattApplication::updateValue(const QUuid &characteristic, const QByteArray &value)
{
    if (!m_service)
        return false;
    // Linear search by UUID; if two characteristics shared a UUID, only the first would be
    // updated.
    for (int i = 0; i < m_service->characteristics.size(); ++i) {
        if (m_service->characteristics.at(i).uuid != characteristic)
            continue;
        m_values[i] = value;
        // The body follows the PropertiesChanged layout: interface name, a map of changed
        // properties (here Value alone) and an empty list of invalidated names.
        QDBusMessage signal = QDBusMessage::createSignal(
            characteristicPath(i), Bluez::propertiesInterface,
            QStringLiteral("PropertiesChanged"));
        signal << Bluez::gattCharacteristicInterface
               << QVariantMap{{QStringLiteral("Value"), value}} << QStringList();
        // The result only says whether the message was queued on the connection, not whether any
        // central received it.
        return m_bus.send(signal);
    }
    return false;
}

QString BluezGattApplication::characteristicPath(int index)
{
    // Index 2 gives servicePath followed by /char2; being static, the adaptors can build the same
    // paths without going through the instance.
    return servicePath + QStringLiteral("/char") + QString::number(index);
}

const GattCharacteristic &BluezGattApplication::characteristic(int index) const
{
    // at() requires a valid index for the current service, and m_service must be set; adaptors
    // exist only while both hold.
    return m_service->characteristics.at(index);
}

void BluezGattApplication::setNotifying(int index, bool notifying)
{
    // The index is used unchecked, so it must belong to the exported service; the signal lets
    // BlueZ see the new Notifying value.
    m_notifying[index] = notifying;
    emitPropertiesChanged(characteristicPath(index), Bluez::gattCharacteristicInterface,
                          {{QStringLiteral("Notifying"), notifying}});
}

QVariantMap BluezGattApplication::serviceProperties() const
{
    QList<QDBusObjectPath> characteristics;
    // Paths are listed in index order, the same paths exportService registered.
    for (int i = 0; i < m_service->characteristics.size(); ++i)
        characteristics.append(QDBusObjectPath(characteristicPath(i)));
    return {
        {QStringLiteral("UUID"), uuidText(m_service->uuid)},
        {QStringLiteral("Primary"), m_service->isPrimary},
        {QStringLiteral("Characteristics"), QVariant::fromValue(characteristics)},
    };
}

QVariantMap BluezGattApplication::characteristicProperties(int index) const
{
    const GattCharacteristic &characteristic = m_service->characteristics.at(index);
    QVariantMap properties{
        {QStringLiteral("UUID"), uuidText(characteristic.uuid)},
        {QStringLiteral("Service"), QVariant::fromValue(QDBusObjectPath(servicePath))},
        {QStringLiteral("Flags"), flagsOf(characteristic)},
        {QStringLiteral("Value"), m_values.at(index)},
    };
    // BlueZ takes a Notifying property as the promise of notifications.
    if (characteristic.properties & CharacteristicProperty::notify)
        properties.insert(QStringLiteral("Notifying"), m_notifying.at(index));
    return properties;
}

BluezManagedObjects BluezGattApplication::managedObjects() const
{
    BluezManagedObjects objects;
    // Without a service the map is empty, so BlueZ finds an application with no objects.
    if (!m_service)
        return objects;
    // Each entry maps an object path to its interfaces and their properties; the root object
    // itself is not listed.
    objects.insert(QDBusObjectPath(servicePath),
                   {{Bluez::gattServiceInterface, serviceProperties()}});
    for (int i = 0; i < m_service->characteristics.size(); ++i) {
        objects.insert(QDBusObjectPath(characteristicPath(i)),
                       {{Bluez::gattCharacteristicInterface, characteristicProperties(i)}});
    }
    return objects;
}

void BluezGattApplication::emitPropertiesChanged(const QString &path, const QString &interface,
                                                 const QVariantMap &changed)
{
    // Same signal layout that updateValue() builds inline.
    QDBusMessage signal = QDBusMessage::createSignal(path, Bluez::propertiesInterface,
                                                     QStringLiteral("PropertiesChanged"));
    signal << interface << changed << QStringList();
    m_bus.send(signal);
}

// Adaptors

BluezObjectManagerAdaptor::BluezObjectManagerAdaptor(QObject *object,
                                                     const BluezGattApplication &application)
    : QDBusAbstractAdaptor(object)
    , m_application(application)
{}

BluezManagedObjects BluezObjectManagerAdaptor::GetManagedObjects() const
{
    return m_application.managedObjects();
}

BluezAdvertisementAdaptor::BluezAdvertisementAdaptor(QObject *object,
                                                     BluezGattApplication &application)
    : QDBusAbstractAdaptor(object)
    , m_application(application)
{}

// The same fixed type is reported for every advertisement.
QString BluezAdvertisementAdaptor::type() const
{
    return QStringLiteral("peripheral");
}

QStringList BluezAdvertisementAdaptor::serviceUuids() const
{
    QStringList uuids;
    for (const QUuid &uuid : m_application.advertisedUuids())
        uuids.append(uuidText(uuid));
    return uuids;
}

QString BluezAdvertisementAdaptor::localName() const
{
    return m_application.localName();
}

void BluezAdvertisementAdaptor::Release()
{
    // BlueZ calls Release when it drops the advertisement on its own; the listener then stops
    // treating it as registered.
    m_application.listener().advertisementReleased();
}

BluezServiceAdaptor::BluezServiceAdaptor(QObject *object,
                                         const BluezGattApplication &application)
    : QDBusAbstractAdaptor(object)
    , m_application(application)
{}

QString BluezServiceAdaptor::uuid() const
{
    // Dereferences service() unchecked; the service object and this adaptor exist only while a
    // service is set.
    return uuidText(m_application.service()->uuid);
}

bool BluezServiceAdaptor::primary() const
{
    return m_application.service()->isPrimary;
}

QList<QDBusObjectPath> BluezServiceAdaptor::characteristics() const
{
    QList<QDBusObjectPath> paths;
    for (int i = 0; i < m_application.service()->characteristics.size(); ++i)
        paths.append(QDBusObjectPath(BluezGattApplication::characteristicPath(i)));
    return paths;
}

BluezCharacteristicAdaptor::BluezCharacteristicAdaptor(BluezCallContext *object,
                                                       BluezGattApplication &application,
                                                       int index)
    : QDBusAbstractAdaptor(object)
    , m_context(*object)
    , m_application(application)
    , m_index(index)
{}

QString BluezCharacteristicAdaptor::uuid() const
{
    return uuidText(m_application.characteristic(m_index).uuid);
}

QDBusObjectPath BluezCharacteristicAdaptor::service() const
{
    return QDBusObjectPath(BluezGattApplication::servicePath);
}

QStringList BluezCharacteristicAdaptor::flags() const
{
    return flagsOf(m_application.characteristic(m_index));
}

QByteArray BluezCharacteristicAdaptor::value() const
{
    return m_application.value(m_index);
}

bool BluezCharacteristicAdaptor::notifying() const
{
    return m_application.isNotifying(m_index);
}

QByteArray BluezCharacteristicAdaptor::ReadValue(const QVariantMap &options)
{
    // BlueZ enforces the read permission before it asks.
    const qsizetype offset = options.value(QStringLiteral("offset")).toLongLong();
    const QByteArray value = m_application.value(m_index);
    // A missing offset option converts to 0 and returns the whole value. With a 5-byte value,
    // offset 5 is allowed and returns an empty array, while offset 6 gets the error.
    if (offset < 0 || offset > value.size()) {
        // Replying through the context marks the call as answered, so QtDBus does not also send
        // the empty return value.
        m_context.sendErrorReply(Bluez::invalidOffsetError, QStringLiteral("Invalid offset"));
        return {};
    }
    // The listener hears of the read only after the offset check; a missing device option gives an
    // empty path.
    m_application.listener().characteristicRead(
        m_application.characteristic(m_index).uuid,
        qvariant_cast<QDBusObjectPath>(options.value(QStringLiteral("device"))).path());
    // mid() returns the tail from the offset, e.g. value abcdef at offset 2 gives cdef.
    return value.mid(offset);
}

void BluezCharacteristicAdaptor::WriteValue(const QByteArray &value, const QVariantMap &options)
{
    // With a delayed reply QtDBus sends nothing when this slot returns; the listener keeps the
    // message and answers it later, or at once with an error.
    m_context.setDelayedReply(true);
    m_application.listener().characteristicWritten(
        m_application.characteristic(m_index).uuid, value,
        qvariant_cast<QDBusObjectPath>(options.value(QStringLiteral("device"))).path(),
        m_context.message());
}

void BluezCharacteristicAdaptor::StartNotify()
{
    setNotifying(true);
}

void BluezCharacteristicAdaptor::StopNotify()
{
    setNotifying(false);
}

void BluezCharacteristicAdaptor::setNotifying(bool notifying)
{
    const GattCharacteristic &characteristic = m_application.characteristic(m_index);
    // Start or stop on a characteristic without notify gets an error reply, and QtDBus then sends
    // no empty success reply.
    if (!(characteristic.properties & CharacteristicProperty::notify)) {
        m_context.sendErrorReply(Bluez::notSupportedError,
                                 QStringLiteral("Notifications not supported"));
        return;
    }
    // A repeated StartNotify or StopNotify does nothing, so the listener hears only real changes
    // and no duplicate signal goes out.
    if (m_application.isNotifying(m_index) == notifying)
        return;
    // The state is stored before the listener is called, so a listener that reads isNotifying()
    // sees the new value.
    m_application.setNotifying(m_index, notifying);
    m_application.listener().notifyingChanged(characteristic.uuid, notifying);
}
