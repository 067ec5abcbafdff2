#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class Preferences;

// The network addresses the user let in, each with the time it was last seen and, where the
// system could tell, the hardware (link-layer) address that answered for it, kept in the
// preferences. An address unseen for longer than `expiry` is forgotten. Main thread only: the
// preferences are not safe to use from the link threads.
class ApprovedPeers
{
public:
    static inline const QString key = QStringLiteral("com.pelorn.approvedPeers");
    // Ninety days, in seconds.
    static constexpr double expiry = 90.0 * 24 * 60 * 60;

    // `preferences` must outlive the list. Reads the stored list.
    explicit ApprovedPeers(Preferences &preferences);

    // Whether `address` is approved at `now` (seconds since the Unix epoch). Drops expired
    // entries first, and saves when it did.
    bool contains(const QString &address, double now);
    // Adds `address`, or moves its last-seen time to `now`; saves. A `linkAddress` replaces
    // the one kept; an empty one keeps it.
    void remember(const QString &address, double now, const QString &linkAddress = {});
    // Moves the last-seen time of those of `addresses` that are in the list to `now`, without
    // dropping anything first: a device seen now has not expired.
    void refresh(const QSet<QString> &addresses, double now);
    // Reports whether it was there.
    bool forget(const QString &address);
    // Sorted, without expired entries as of the last look.
    QStringList addresses() const;
    double lastSeen(const QString &address) const { return m_lastSeen.value(address, 0.0); }
    // The hardware address kept for `address`; empty when none is known.
    QString linkAddress(const QString &address) const { return m_linkAddress.value(address); }

private:
    void load();
    void save();
    // Reports whether anything was dropped.
    bool dropExpired(double now);

    Preferences &m_preferences;
    QHash<QString, double> m_lastSeen;
    QHash<QString, QString> m_linkAddress;
};
