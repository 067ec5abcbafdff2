#include "BluezSubscriptions.h"

#include <algorithm>

namespace {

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

void BluezSubscriptions::setAnonymousDevice(const QString &device)
{
    m_anonymous = device;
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
    if (!m_connected.remove(device))
        return;
    m_guessed.remove(device);
    m_reported.remove(device);
    m_listener.disconnected(device);
    update();
}

void BluezSubscriptions::deviceRemoved(const QString &device)
{
    deviceDisconnected(device);
    m_users.remove(device);
}

void BluezSubscriptions::deviceUsedService(const QString &device)
{
    if (device.isEmpty())
        return;
    m_users.insert(device);
    m_connected.insert(device);
    // The subscriber has shown itself: the stand-ins step down.
    m_guessed.clear();
    m_anonymousSubscribed = false;
    update();
}

void BluezSubscriptions::notifyingChanged(const QUuid &characteristic, bool notifying)
{
    if (notifying) {
        if (m_notifying.contains(characteristic))
            return;
        const bool first = m_notifying.isEmpty();
        m_notifying.insert(characteristic);
        const bool userConnected = std::any_of(m_connected.cbegin(), m_connected.cend(),
                                               [this](const QString &device) {
                                                   return m_users.contains(device);
                                               });
        if (first && !userConnected) {
            m_guessed = m_connected;
            m_anonymousSubscribed = m_connected.isEmpty();
        }
    } else {
        if (!m_notifying.remove(characteristic))
            return;
        if (m_notifying.isEmpty()) {
            m_guessed.clear();
            m_anonymousSubscribed = false;
        }
    }
    update();
}

void BluezSubscriptions::forgetSubscriptions()
{
    m_notifying.clear();
    m_guessed.clear();
    m_anonymousSubscribed = false;
    m_reported.clear();
}

void BluezSubscriptions::reset()
{
    // Which devices are ours is still true after BlueZ restarts; the rest is not.
    m_connected.clear();
    forgetSubscriptions();
}

QSet<QString> BluezSubscriptions::subscribers() const
{
    QSet<QString> devices;
    if (m_notifying.isEmpty())
        return devices;
    for (const QString &device : m_connected) {
        if (m_users.contains(device) || m_guessed.contains(device))
            devices.insert(device);
    }
    if (m_anonymousSubscribed && !m_anonymous.isEmpty())
        devices.insert(m_anonymous);
    return devices;
}

void BluezSubscriptions::update()
{
    const QSet<QString> devices = subscribers();
    // New subscribers first, so that a hand-over never looks like an empty link.
    for (const QString &device : sorted(devices)) {
        QSet<QUuid> &reported = m_reported[device];
        for (const QUuid &characteristic : sorted(m_notifying)) {
            if (!reported.contains(characteristic)) {
                reported.insert(characteristic);
                m_listener.subscribed(device, characteristic);
            }
        }
    }
    for (const QString &device : sorted(QSet<QString>(m_reported.keyBegin(),
                                                      m_reported.keyEnd()))) {
        QSet<QUuid> &reported = m_reported[device];
        for (const QUuid &characteristic : sorted(reported)) {
            if (!devices.contains(device) || !m_notifying.contains(characteristic)) {
                reported.remove(characteristic);
                m_listener.unsubscribed(device, characteristic);
            }
        }
        if (reported.isEmpty())
            m_reported.remove(device);
    }
}
