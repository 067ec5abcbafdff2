#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QUuid>

// Who is subscribed to our notifications, as far as BlueZ lets us know. BlueZ calls
// StartNotify when the first device enables notifications and StopNotify when the last one
// disables them, without naming either; a bonded device that disconnects keeps its
// subscription in BlueZ, so no StopNotify follows, and when it comes back no StartNotify
// does either. What is known per device is whether it is connected (Device1.Connected) and
// whether it has read or written our characteristics.
//
// So, while BlueZ has notifications on, the subscribers are the connected devices that have
// used the service. When notifications start before any connected device has used it, the
// devices connected at that moment stand in, until one device shows itself by using the
// service; when no device is known to be connected at all, one stand-in named by
// setAnonymousDevice() does. A device that disconnects stops being a subscriber at once.
//
// Devices are named by their object paths. Plain logic; BluezPeripheralManager feeds it.
class BluezSubscriptions
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void subscribed(const QString &device, const QUuid &characteristic) = 0;
        // Still connected, but no longer counted as a subscriber.
        virtual void unsubscribed(const QString &device, const QUuid &characteristic) = 0;
        // Gone: whatever it subscribed to or sent ends with it.
        virtual void disconnected(const QString &device) = 0;
    };

    explicit BluezSubscriptions(Listener &listener);

    // The name of a subscriber that BlueZ does not reveal (the adapter's path).
    void setAnonymousDevice(const QString &device);
    void deviceConnected(const QString &device);
    void deviceDisconnected(const QString &device);
    // The device object is gone from BlueZ (unpaired): it is forgotten, not just away.
    void deviceRemoved(const QString &device);
    // A read or write named `device`: it uses the service, so it is connected too.
    void deviceUsedService(const QString &device);
    void notifyingChanged(const QUuid &characteristic, bool notifying);
    // The service was replaced: BlueZ starts its subscriptions afresh. Nothing is reported.
    void forgetSubscriptions();
    // BlueZ or the adapter went away with every connection; nothing is reported.
    void reset();

    bool isConnected(const QString &device) const { return m_connected.contains(device); }

private:
    QSet<QString> subscribers() const;
    void update();

    Listener &m_listener;
    QString m_anonymous;
    QSet<QString> m_connected;
    QSet<QString> m_users;
    QSet<QUuid> m_notifying;
    // Stand-ins for a subscriber not yet known.
    QSet<QString> m_guessed;
    bool m_anonymousSubscribed = false;
    // What the listener was told, per device.
    QHash<QString, QSet<QUuid>> m_reported;
};
