#pragma once

#include "BluezTypes.h"

#include <QByteArray>
#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QList>
#include <QStringList>
#include <QVariantMap>

class BluezGattApplication;

// The D-Bus faces of BluezGattApplication's objects. QtDBus builds their introspection and
// answers the Properties interface from the Q_PROPERTYs; every value is read from the
// application, which owns the state.

class BluezObjectManagerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.DBus.ObjectManager")

public:
    BluezObjectManagerAdaptor(QObject *object, const BluezGattApplication &application);

public slots:
    BluezManagedObjects GetManagedObjects() const;

private:
    const BluezGattApplication &m_application;
};

class BluezAdvertisementAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.bluez.LEAdvertisement1")
    Q_PROPERTY(QString Type READ type)
    Q_PROPERTY(QStringList ServiceUUIDs READ serviceUuids)
    Q_PROPERTY(QString LocalName READ localName)

public:
    BluezAdvertisementAdaptor(QObject *object, BluezGattApplication &application);

    QString type() const;
    QStringList serviceUuids() const;
    QString localName() const;

public slots:
    void Release();

private:
    BluezGattApplication &m_application;
};

class BluezServiceAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.bluez.GattService1")
    Q_PROPERTY(QString UUID READ uuid)
    Q_PROPERTY(bool Primary READ primary)
    Q_PROPERTY(QList<QDBusObjectPath> Characteristics READ characteristics)

public:
    BluezServiceAdaptor(QObject *object, const BluezGattApplication &application);

    QString uuid() const;
    bool primary() const;
    QList<QDBusObjectPath> characteristics() const;

private:
    const BluezGattApplication &m_application;
};

// An exported object whose adaptor needs the call it is handling: QtDBus keeps the call on
// the adaptor's parent, if that is a QDBusContext.
class BluezCallContext : public QObject, public QDBusContext
{
    Q_OBJECT
};

// Writes are answered later, when the link has read them.
class BluezCharacteristicAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.bluez.GattCharacteristic1")
    Q_PROPERTY(QString UUID READ uuid)
    Q_PROPERTY(QDBusObjectPath Service READ service)
    Q_PROPERTY(QStringList Flags READ flags)
    Q_PROPERTY(QByteArray Value READ value)
    Q_PROPERTY(bool Notifying READ notifying)

public:
    BluezCharacteristicAdaptor(BluezCallContext *object, BluezGattApplication &application,
                               int index);

    QString uuid() const;
    QDBusObjectPath service() const;
    QStringList flags() const;
    QByteArray value() const;
    bool notifying() const;

public slots:
    QByteArray ReadValue(const QVariantMap &options);
    void WriteValue(const QByteArray &value, const QVariantMap &options);
    void StartNotify();
    void StopNotify();

private:
    void setNotifying(bool notifying);

    const BluezCallContext &m_context;
    BluezGattApplication &m_application;
    const int m_index;
};
