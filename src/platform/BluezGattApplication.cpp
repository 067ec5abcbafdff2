#include "BluezGattApplication.h"

#include "BluezTypes.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

QString uuidText(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces);
}

// BlueZ's flag words for a characteristic. The encrypt- flags imply the plain access.
QStringList flagsOf(const GattCharacteristic &characteristic)
{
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

QVariantMap optionsOf(const QVariant &argument)
{
    return qdbus_cast<QVariantMap>(argument);
}

const QString introspectionTail = QStringLiteral(
    "<interface name=\"org.freedesktop.DBus.Introspectable\">"
    "<method name=\"Introspect\"><arg name=\"xml\" type=\"s\" direction=\"out\"/></method>"
    "</interface>"
    "<interface name=\"org.freedesktop.DBus.Properties\">"
    "<method name=\"Get\"><arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
    "<arg type=\"v\" direction=\"out\"/></method>"
    "<method name=\"GetAll\"><arg type=\"s\" direction=\"in\"/>"
    "<arg type=\"a{sv}\" direction=\"out\"/></method>"
    "<signal name=\"PropertiesChanged\"><arg type=\"s\"/><arg type=\"a{sv}\"/>"
    "<arg type=\"as\"/></signal>"
    "</interface>");

} // namespace

BluezGattApplication::BluezGattApplication(const QDBusConnection &bus, Listener &listener)
    : m_bus(bus)
    , m_listener(listener)
{
    Bluez::registerTypes();
}

void BluezGattApplication::setService(const std::optional<GattService> &service)
{
    m_service = service;
    m_values.clear();
    m_notifying.clear();
    if (!m_service)
        return;
    for (const GattCharacteristic &characteristic : m_service->characteristics) {
        m_values.append(characteristic.value.value_or(QByteArray()));
        m_notifying.append(false);
    }
}

void BluezGattApplication::setAdvertisement(const QList<QUuid> &serviceUuids,
                                            const QString &localName)
{
    m_advertisedUuids = serviceUuids;
    m_localName = localName;
}

void BluezGattApplication::forgetSubscriptions()
{
    for (bool &notifying : m_notifying)
        notifying = false;
}

bool BluezGattApplication::updateValue(const QUuid &characteristic, const QByteArray &value)
{
    if (!m_service)
        return false;
    for (int i = 0; i < m_service->characteristics.size(); ++i) {
        if (m_service->characteristics.at(i).uuid != characteristic)
            continue;
        m_values[i] = value;
        QDBusMessage signal = QDBusMessage::createSignal(
            characteristicPath(i), Bluez::propertiesInterface,
            QStringLiteral("PropertiesChanged"));
        signal << Bluez::gattCharacteristicInterface
               << QVariantMap{{QStringLiteral("Value"), value}} << QStringList();
        return m_bus.send(signal);
    }
    return false;
}

int BluezGattApplication::characteristicIndex(const QString &path) const
{
    if (!m_service)
        return -1;
    for (int i = 0; i < m_service->characteristics.size(); ++i) {
        if (characteristicPath(i) == path)
            return i;
    }
    return -1;
}

QString BluezGattApplication::characteristicPath(int index) const
{
    return servicePath + QStringLiteral("/char") + QString::number(index);
}

QVariantMap BluezGattApplication::serviceProperties() const
{
    QList<QDBusObjectPath> characteristics;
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
    if (characteristic.properties & CharacteristicProperty::notify)
        properties.insert(QStringLiteral("Notifying"), m_notifying.at(index));
    return properties;
}

QVariantMap BluezGattApplication::advertisementProperties() const
{
    QStringList uuids;
    for (const QUuid &uuid : m_advertisedUuids)
        uuids.append(uuidText(uuid));
    return {
        {QStringLiteral("Type"), QStringLiteral("peripheral")},
        {QStringLiteral("ServiceUUIDs"), uuids},
        {QStringLiteral("LocalName"), m_localName},
    };
}

std::optional<QVariantMap> BluezGattApplication::propertiesOf(const QString &path,
                                                              const QString &interface) const
{
    if (path == advertisementPath && interface == Bluez::advertisementInterface)
        return advertisementProperties();
    if (!m_service)
        return std::nullopt;
    if (path == servicePath && interface == Bluez::gattServiceInterface)
        return serviceProperties();
    const int index = characteristicIndex(path);
    if (index >= 0 && interface == Bluez::gattCharacteristicInterface)
        return characteristicProperties(index);
    return std::nullopt;
}

QString BluezGattApplication::introspect(const QString &path) const
{
    QString xml;
    if (path == rootPath) {
        xml += QStringLiteral(
            "<interface name=\"org.freedesktop.DBus.ObjectManager\">"
            "<method name=\"GetManagedObjects\">"
            "<arg type=\"a{oa{sa{sv}}}\" direction=\"out\"/></method></interface>");
    } else if (path == advertisementPath) {
        xml += QStringLiteral("<interface name=\"org.bluez.LEAdvertisement1\">"
                              "<method name=\"Release\"/></interface>");
    } else if (path == servicePath) {
        xml += QStringLiteral("<interface name=\"org.bluez.GattService1\"/>");
    } else if (characteristicIndex(path) >= 0) {
        xml += QStringLiteral(
            "<interface name=\"org.bluez.GattCharacteristic1\">"
            "<method name=\"ReadValue\"><arg type=\"a{sv}\" direction=\"in\"/>"
            "<arg type=\"ay\" direction=\"out\"/></method>"
            "<method name=\"WriteValue\"><arg type=\"ay\" direction=\"in\"/>"
            "<arg type=\"a{sv}\" direction=\"in\"/></method>"
            "<method name=\"StartNotify\"/><method name=\"StopNotify\"/></interface>");
    }
    return xml + introspectionTail;
}

bool BluezGattApplication::handleMessage(const QDBusMessage &message, const QDBusConnection &)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const QString path = message.path();
    const QString member = message.member();
    // A call may leave out the interface; the member's name then decides alone.
    QString interface = message.interface();
    if (interface.isEmpty()) {
        if (member == QLatin1String("GetManagedObjects"))
            interface = Bluez::objectManagerInterface;
        else if (member == QLatin1String("Release"))
            interface = Bluez::advertisementInterface;
        else if (member == QLatin1String("Introspect"))
            interface = Bluez::introspectableInterface;
        else if (member == QLatin1String("Get") || member == QLatin1String("GetAll")
                 || member == QLatin1String("Set"))
            interface = Bluez::propertiesInterface;
        else
            interface = Bluez::gattCharacteristicInterface;
    }

    if (interface == Bluez::introspectableInterface && member == QLatin1String("Introspect")) {
        reply(message, {introspect(path)});
    } else if (interface == Bluez::propertiesInterface) {
        handleProperties(message);
    } else if (path == rootPath && interface == Bluez::objectManagerInterface
               && member == QLatin1String("GetManagedObjects")) {
        BluezManagedObjects objects;
        if (m_service) {
            objects.insert(QDBusObjectPath(servicePath),
                           {{Bluez::gattServiceInterface, serviceProperties()}});
            for (int i = 0; i < m_service->characteristics.size(); ++i) {
                objects.insert(QDBusObjectPath(characteristicPath(i)),
                               {{Bluez::gattCharacteristicInterface,
                                 characteristicProperties(i)}});
            }
        }
        reply(message, {QVariant::fromValue(objects)});
    } else if (path == advertisementPath && interface == Bluez::advertisementInterface
               && member == QLatin1String("Release")) {
        reply(message);
        m_listener.advertisementReleased();
    } else if (const int index = characteristicIndex(path);
               index >= 0 && interface == Bluez::gattCharacteristicInterface) {
        handleCharacteristic(index, message);
    } else {
        replyError(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                   QStringLiteral("No such method"));
    }
    return true;
}

void BluezGattApplication::handleProperties(const QDBusMessage &message)
{
    const QVariantList arguments = message.arguments();
    const QString interface = arguments.value(0).toString();
    const std::optional<QVariantMap> properties = propertiesOf(message.path(), interface);
    if (!properties) {
        replyError(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
                   QStringLiteral("No such interface"));
    } else if (message.member() == QLatin1String("GetAll")) {
        reply(message, {*properties});
    } else if (message.member() == QLatin1String("Get")
               && properties->contains(arguments.value(1).toString())) {
        reply(message, {QVariant::fromValue(
                           QDBusVariant(properties->value(arguments.value(1).toString())))});
    } else if (message.member() == QLatin1String("Set")) {
        replyError(message, QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
                   QStringLiteral("Read-only property"));
    } else {
        replyError(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                   QStringLiteral("No such property"));
    }
}

void BluezGattApplication::handleCharacteristic(int index, const QDBusMessage &message)
{
    const GattCharacteristic &characteristic = m_service->characteristics.at(index);
    const QString member = message.member();
    const QVariantList arguments = message.arguments();

    if (member == QLatin1String("ReadValue")) {
        // BlueZ enforces the read permission before it asks.
        const QVariantMap options = optionsOf(arguments.value(0));
        const qsizetype offset = options.value(QStringLiteral("offset")).toLongLong();
        const QByteArray &value = m_values.at(index);
        if (offset > value.size()) {
            replyError(message, Bluez::invalidOffsetError, QStringLiteral("Invalid offset"));
            return;
        }
        reply(message, {value.mid(offset)});
    } else if (member == QLatin1String("WriteValue")) {
        if (arguments.size() < 2) {
            replyError(message, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                       QStringLiteral("Expected a value and options"));
            return;
        }
        const QVariantMap options = optionsOf(arguments.at(1));
        const QString device =
            qvariant_cast<QDBusObjectPath>(options.value(QStringLiteral("device"))).path();
        m_listener.characteristicWritten(characteristic.uuid, arguments.at(0).toByteArray(),
                                         device, message);
    } else if (member == QLatin1String("StartNotify") || member == QLatin1String("StopNotify")) {
        if (!(characteristic.properties & CharacteristicProperty::notify)) {
            replyError(message, Bluez::notSupportedError,
                       QStringLiteral("Notifications not supported"));
            return;
        }
        const bool start = member == QLatin1String("StartNotify");
        reply(message);
        if (m_notifying.at(index) != start)
            setNotifying(index, start);
    } else {
        // AcquireWrite, AcquireNotify, Confirm and the like: not offered.
        replyError(message, Bluez::notSupportedError, QStringLiteral("Not supported"));
    }
}

void BluezGattApplication::setNotifying(int index, bool notifying)
{
    m_notifying[index] = notifying;
    emitPropertiesChanged(characteristicPath(index), Bluez::gattCharacteristicInterface,
                          {{QStringLiteral("Notifying"), notifying}});
    m_listener.notifyingChanged(m_service->characteristics.at(index).uuid, notifying);
}

void BluezGattApplication::emitPropertiesChanged(const QString &path, const QString &interface,
                                                 const QVariantMap &changed)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, Bluez::propertiesInterface,
                                                     QStringLiteral("PropertiesChanged"));
    signal << interface << changed << QStringList();
    m_bus.send(signal);
}

void BluezGattApplication::reply(const QDBusMessage &message, const QVariantList &arguments)
{
    if (message.isReplyRequired())
        m_bus.send(message.createReply(arguments));
}

void BluezGattApplication::replyError(const QDBusMessage &message, const QString &name,
                                      const QString &text)
{
    if (message.isReplyRequired())
        m_bus.send(message.createErrorReply(name, text));
}
