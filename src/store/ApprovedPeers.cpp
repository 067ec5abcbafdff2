/*
 * Keeps the approved addresses in two hashes keyed alike: last-seen times and link addresses. Both
 * are mirrored to one JSON array under `key` in the preferences. The constructor loads the array
 * once, and each change rewrites the whole array through save. Expired entries are dropped only
 * inside contains and remember, so addresses and lastSeen can still report an expired entry until
 * one of those runs.
 */
#include "ApprovedPeers.h"

#include "platform/Preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString addressKey = QStringLiteral("address");
const QString lastSeenKey = QStringLiteral("lastSeen");
const QString linkAddressKey = QStringLiteral("linkAddress");

} // namespace

ApprovedPeers::ApprovedPeers(Preferences &preferences)
    : m_preferences(preferences)
{
    load();
}

bool ApprovedPeers::contains(const QString &address, double now)
{
    // Saves only when something expired, so a lookup with nothing stale never writes the
    // preferences.
    if (dropExpired(now))
        save();
    return m_lastSeen.contains(address);
}

void ApprovedPeers::remember(const QString &address, double now, const QString &linkAddress)
{
    // The save at the end writes out these drops along with the new time.
    dropExpired(now);
    m_lastSeen.insert(address, now);
    if (!linkAddress.isEmpty())
        m_linkAddress.insert(address, linkAddress);
    save();
}

void ApprovedPeers::refresh(const QSet<QString> &addresses, double now)
{
    bool changed = false;
    for (const QString &address : addresses) {
        const auto it = m_lastSeen.find(address);
        // Addresses not in the list are skipped, not added, and an unchanged time causes no write.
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
    // The link address goes even without a last-seen time, but only a removed time counts as found
    // and leads to a save.
    m_linkAddress.remove(address);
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
    m_linkAddress.clear();
    const std::optional<QByteArray> bytes = m_preferences.data(key);
    if (!bytes)
        return;
    // Bytes that are not a JSON array give an empty array() here, so unreadable data loads as an
    // empty list.
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    // An entry that cannot be read is left out; the others still count.
    for (const QJsonValue &value : document.array()) {
        const QJsonObject entry = value.toObject();
        const QJsonValue address = entry.value(addressKey);
        const QJsonValue lastSeen = entry.value(lastSeenKey);
        if (!address.isString() || address.toString().isEmpty() || !lastSeen.isDouble())
            continue;
        m_lastSeen.insert(address.toString(), lastSeen.toDouble());
        // Entries from before hardware addresses were kept have none: learnt on next sight.
        const QString linkAddress = entry.value(linkAddressKey).toString();
        if (!linkAddress.isEmpty())
            m_linkAddress.insert(address.toString(), linkAddress);
    }
}

void ApprovedPeers::save()
{
    QJsonArray array;
    for (const QString &address : addresses()) {
        // Entries follow the sorted order of addresses(), so an unchanged list always serialises
        // to the same bytes.
        QJsonObject entry{{addressKey, address}, {lastSeenKey, m_lastSeen.value(address)}};
        if (const QString linkAddress = m_linkAddress.value(address); !linkAddress.isEmpty())
            entry.insert(linkAddressKey, linkAddress);
        array.append(entry);
    }
    m_preferences.setData(key, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

bool ApprovedPeers::dropExpired(double now)
{
    const bool dropped = m_lastSeen.removeIf([now](const auto &entry) {
        // With expiry 7776000 seconds, an entry seen at 1000 is kept at now = 7777000 and dropped
        // just after, because the test is strictly greater.
        return now - entry.value() > expiry;
    }) > 0;
    if (dropped)
        m_linkAddress.removeIf([this](const auto &entry) { return !m_lastSeen.contains(entry.key()); });
    return dropped;
}
