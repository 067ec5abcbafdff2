#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariantMap>

// Who is subscribed to our notifications, as far as BlueZ lets us know. BlueZ calls
// StartNotify when the first device enables notifications and StopNotify when the last one
// disables them, without naming either; a bonded device that disconnects keeps its
// subscription in BlueZ, so no StopNotify follows, and when it comes back no StartNotify
// does either. What is known per device is whether it is connected (Device1.Connected),
// whether it is bonded with this computer, and whether it has read or written our
// characteristics.
//
// Only bonded devices count. Any device in range may enable notifications (BlueZ lets
// anyone write the subscription descriptor) and read the device id; a device that is not
// bonded is never a subscriber, never a stand-in and never shows itself by using the
// service.
//
// So, while BlueZ has notifications on, the subscribers are the connected bonded devices
// that have used the service. When notifications start before any connected bonded device
// has used it, the connected bonded devices stand in, until one of them shows itself by
// using the service. A device that disconnects, or stops being bonded, stops being a
// subscriber at once.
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

    // Whether a device with these org.bluez.Device1 properties is bonded with this computer:
    // its Bonded property where BlueZ has one (5.66 and later), else Paired and Trusted.
    static bool countsAsBonded(const QVariantMap &deviceProperties);

    void setBonded(const QString &device, bool bonded);
    bool isBonded(const QString &device) const { return m_bonded.contains(device); }
    void deviceConnected(const QString &device);
    void deviceDisconnected(const QString &device);
    // The device object is gone from BlueZ (unpaired): it is forgotten, not just away.
    void deviceRemoved(const QString &device);
    // A read or write named `device`: it uses the service, so it is connected too. Ignored
    // for a device that is not bonded.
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

    // The connected devices that are bonded.
    QSet<QString> connectedBonded() const;

    Listener &m_listener;
    QSet<QString> m_bonded;
    QSet<QString> m_connected;
    QSet<QString> m_users;
    QSet<QUuid> m_notifying;
    // Stand-ins for a subscriber not yet known.
    QSet<QString> m_guessed;
    // What the listener was told, per device.
    QHash<QString, QSet<QUuid>> m_reported;
};
