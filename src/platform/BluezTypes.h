/*
 * Gives names to the D-Bus map types of BlueZ's object tree and holds the bus name, interface
 * names and error names used with BlueZ. They are inline constants, so every translation unit
 * shares one instance of each, and registerTypes() makes the two map types known to QtDBus for
 * marshalling.
 */
#pragma once

#include <QDBusObjectPath>
#include <QMap>
#include <QString>
#include <QVariantMap>

// D-Bus shapes of BlueZ's object tree: a{sa{sv}} per object, a{oa{sa{sv}}} for a tree.
using BluezInterfaceMap = QMap<QString, QVariantMap>;
using BluezManagedObjects = QMap<QDBusObjectPath, BluezInterfaceMap>;

namespace Bluez {

// The well-known name that BlueZ owns on the bus.
inline const QString service = QStringLiteral("org.bluez");
inline const QString adapterInterface = QStringLiteral("org.bluez.Adapter1");
inline const QString deviceInterface = QStringLiteral("org.bluez.Device1");
inline const QString gattManagerInterface = QStringLiteral("org.bluez.GattManager1");
inline const QString gattServiceInterface = QStringLiteral("org.bluez.GattService1");
inline const QString gattCharacteristicInterface =
    QStringLiteral("org.bluez.GattCharacteristic1");
inline const QString advertisingManagerInterface =
    QStringLiteral("org.bluez.LEAdvertisingManager1");
inline const QString advertisementInterface = QStringLiteral("org.bluez.LEAdvertisement1");
// These two interfaces are defined by D-Bus itself, not by BlueZ.
inline const QString objectManagerInterface =
    QStringLiteral("org.freedesktop.DBus.ObjectManager");
inline const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
inline const QString introspectableInterface =
    QStringLiteral("org.freedesktop.DBus.Introspectable");

// Error names as carried in D-Bus error replies; the last one belongs to the bus, not to BlueZ.
inline const QString notSupportedError = QStringLiteral("org.bluez.Error.NotSupported");
inline const QString failedError = QStringLiteral("org.bluez.Error.Failed");
inline const QString invalidOffsetError = QStringLiteral("org.bluez.Error.InvalidOffset");
inline const QString notAuthorizedError = QStringLiteral("org.bluez.Error.NotAuthorized");
inline const QString accessDeniedError = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");

// Makes the tree shapes known to QtDBus; safe to call from any thread, any number of times.
void registerTypes();

} // namespace Bluez
