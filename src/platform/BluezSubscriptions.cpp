/*
 * Works out, from bond, connection, use of the service and notifying events, which devices count
 * as subscribers, and tells the listener only what changed. Each event method updates one of the
 * sets and then calls update(), which compares subscribers() with m_reported and sends
 * subscribed() for what is new and unsubscribed() for what has ended, in sorted order.
 * forgetSubscriptions() and reset() clear state without calling update(), so the listener hears
 * nothing from them.
 */
#include "BluezSubscriptions.h"

#include <algorithm>

namespace {

// Copies a set into a sorted list, so that the listener's calls come in the same order whatever
// the hash order.
template<typename Value>
QList<Value> sorted(const QSet<Value> &set)
{
    QList<Value> list(set.cbegin(), set.cend());
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

BluezSubscriptions::BluezSubscriptions(Listener &listener)
    : m_listener(listener)
{}

// Bonded, when present, decides alone, even when false; otherwise Paired and Trusted must both be
// true, and a missing key reads as false. So {Paired: true, Trusted: false} gives false, and
// {Bonded: false, Paired: true, Trusted: true} gives false.
bool BluezSubscriptions::countsAsBonded(const QVariantMap &deviceProperties)
{
    const QVariant bonded = deviceProperties.value(QStringLiteral("Bonded"));
    if (bonded.isValid())
        return bonded.toBool();
    return deviceProperties.value(QStringLiteral("Paired")).toBool()
           && deviceProperties.value(QStringLiteral("Trusted")).toBool();
}

void BluezSubscriptions::setBonded(const QString &device, bool bonded)
{
    // Setting the bond a device already has does nothing, and an empty path is ignored.
    if (device.isEmpty() || bonded == m_bonded.contains(device))
        return;
    if (bonded) {
        m_bonded.insert(device);
    } else {
        // Unpaired, or no longer trusted: whatever it was counted as ends now.
        m_bonded.remove(device);
        m_users.remove(device);
        m_guessed.remove(device);
    }
    update();
}

QSet<QString> BluezSubscriptions::connectedBonded() const
{
    QSet<QString> devices;
    for (const QString &device : m_connected) {
        if (m_bonded.contains(device))
            devices.insert(device);
    }
    return devices;
}

void BluezSubscriptions::deviceConnected(const QString &device)
{
    if (device.isEmpty() || m_connected.contains(device))
        return;
    m_connected.insert(device);
    update();
}

void BluezSubscriptions::deviceDisconnected(const QString &device)
{
    // QSet::remove() returns false for a device not marked connected, so no disconnected() call is
    // made for it.
    if (!m_connected.remove(device))
        return;
    m_guessed.remove(device);
    m_reported.remove(device);
    m_listener.disconnected(device);
    update();
}

void BluezSubscriptions::deviceRemoved(const QString &device)
{
    // Once the device is no longer connected it is no longer a subscriber, so the sets below can
    // be cleared without another update().
    deviceDisconnected(device);
    m_users.remove(device);
    m_bonded.remove(device);
}

void BluezSubscriptions::deviceUsedService(const QString &device)
{
    // A stranger reading the device id must not push the phone's stand-in aside.
    if (device.isEmpty() || !m_bonded.contains(device))
        return;
    m_users.insert(device);
    // The device is marked connected directly, because a read or write can only come over a link.
    m_connected.insert(device);
    // The subscriber has shown itself: the stand-ins step down.
    m_guessed.clear();
    update();
}

void BluezSubscriptions::notifyingChanged(const QUuid &characteristic, bool notifying)
{
    if (notifying) {
        if (m_notifying.contains(characteristic))
            return;
        const bool first = m_notifying.isEmpty();
        m_notifying.insert(characteristic);
        const QSet<QString> candidates = connectedBonded();
        const bool userConnected = std::any_of(candidates.cbegin(), candidates.cend(),
                                               [this](const QString &device) {
                                                   return m_users.contains(device);
                                               });
        if (first && !userConnected)
            m_guessed = candidates;
    } else {
        if (!m_notifying.remove(characteristic))
            return;
        if (m_notifying.isEmpty())
            m_guessed.clear();
    }
    update();
}

void BluezSubscriptions::forgetSubscriptions()
{
    m_notifying.clear();
    m_guessed.clear();
    m_reported.clear();
}

void BluezSubscriptions::reset()
{
    // Which devices are ours is still true after BlueZ restarts; the rest is not. Bonds are
    // read again with the devices.
    m_connected.clear();
    m_bonded.clear();
    forgetSubscriptions();
}

QSet<QString> BluezSubscriptions::subscribers() const
{
    QSet<QString> devices;
    // With no characteristic notifying, there are no subscribers at all.
    if (m_notifying.isEmpty())
        return devices;
    for (const QString &device : connectedBonded()) {
        if (m_users.contains(device) || m_guessed.contains(device))
            devices.insert(device);
    }
    return devices;
}

void BluezSubscriptions::update()
{
    const QSet<QString> devices = subscribers();
    // New subscribers first, so that a hand-over never looks like an empty link.
    for (const QString &device : sorted(devices)) {
        // operator[] creates an empty entry for a new device; entries left empty are removed by
        // the second loop.
        QSet<QUuid> &reported = m_reported[device];
        for (const QUuid &characteristic : sorted(m_notifying)) {
            if (!reported.contains(characteristic)) {
                reported.insert(characteristic);
                m_listener.subscribed(device, characteristic);
            }
        }
    }
    // The loop walks a copy of the keys, because it removes entries from m_reported.
    for (const QString &device : sorted(QSet<QString>(m_reported.keyBegin(),
                                                      m_reported.keyEnd()))) {
        QSet<QUuid> &reported = m_reported[device];
        for (const QUuid &characteristic : sorted(reported)) {
            // A report stays only while the device is still a subscriber and the characteristic is
            // still notifying.
            if (!devices.contains(device) || !m_notifying.contains(characteristic)) {
                reported.remove(characteristic);
                m_listener.unsubscribed(device, characteristic);
            }
        }
        if (reported.isEmpty())
            m_reported.remove(device);
    }
}
