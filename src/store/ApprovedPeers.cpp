#include "ApprovedPeers.h"

#include "platform/Preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString addressKey = QStringLiteral("address");
const QString lastSeenKey = QStringLiteral("lastSeen");

} // namespace

ApprovedPeers::ApprovedPeers(Preferences &preferences)
    : m_preferences(preferences)
{
    load();
}

bool ApprovedPeers::contains(const QString &address, double now)
{
    if (dropExpired(now))
        save();
    return m_lastSeen.contains(address);
}

void ApprovedPeers::remember(const QString &address, double now)
{
    dropExpired(now);
    m_lastSeen.insert(address, now);
    save();
}

void ApprovedPeers::refresh(const QSet<QString> &addresses, double now)
{
    bool changed = false;
    for (const QString &address : addresses) {
        const auto it = m_lastSeen.find(address);
        if (it == m_lastSeen.end() || it.value() == now)
            continue;
        it.value() = now;
        changed = true;
    }
    if (changed)
        save();
}

bool ApprovedPeers::forget(const QString &address)
{
    if (!m_lastSeen.remove(address))
        return false;
    save();
    return true;
}

QStringList ApprovedPeers::addresses() const
{
    QStringList list = m_lastSeen.keys();
    std::sort(list.begin(), list.end());
    return list;
}

void ApprovedPeers::load()
{
    m_lastSeen.clear();
    const std::optional<QByteArray> bytes = m_preferences.data(key);
    if (!bytes)
        return;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    // An entry that cannot be read is left out; the others still count.
    for (const QJsonValue &value : document.array()) {
        const QJsonObject entry = value.toObject();
        const QJsonValue address = entry.value(addressKey);
        const QJsonValue lastSeen = entry.value(lastSeenKey);
        if (!address.isString() || address.toString().isEmpty() || !lastSeen.isDouble())
            continue;
        m_lastSeen.insert(address.toString(), lastSeen.toDouble());
    }
}

void ApprovedPeers::save()
{
    QJsonArray array;
    for (const QString &address : addresses()) {
        array.append(QJsonObject{{addressKey, address},
                                 {lastSeenKey, m_lastSeen.value(address)}});
    }
    m_preferences.setData(key, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

bool ApprovedPeers::dropExpired(double now)
{
    return m_lastSeen.removeIf([now](const auto &entry) {
        return now - entry.value() > expiry;
    }) > 0;
}
