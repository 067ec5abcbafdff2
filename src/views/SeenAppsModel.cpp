/*
 * Builds the seen-apps rows from two store lists. Whenever the seen apps or the blocked apps
 * change, sync() makes one row per seen package, marks it shown unless it is blocked, sorts the
 * rows and hands them to applyRows. toggle() changes nothing locally; the rows follow whatever the
 * store later signals.
 */
#include "SeenAppsModel.h"

#include "SystemColors.h"

#include "store/NotificationStore.h"

#include <algorithm>

void SeenAppsModel::watch(NotificationStore *store)
{
    // Both lists feed every row, so a change to either rebuilds the rows.
    connect(store, &NotificationStore::seenAppsChanged, this, &SeenAppsModel::sync);
    connect(store, &NotificationStore::blockedAppsChanged, this, &SeenAppsModel::sync);
}

void SeenAppsModel::sync()
{
    QList<SeenAppRow> target;
    if (const NotificationStore *store = notificationStore()) {
        const auto &seen = store->seenApps();
        target.reserve(seen.size());
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            target.append({it.key(), it.value(), !store->blockedApps().contains(it.key())});
    }
    // Plain UTF-16 order, not the locale's; the package breaks ties so the order is total.
    std::sort(target.begin(), target.end(), [](const SeenAppRow &a, const SeenAppRow &b) {
        if (a.appName != b.appName)
            return a.appName < b.appName;
        return a.package < b.package;
    });
    // A sort on the name alone could shuffle apps that share a name from one sync to the next, and
    // those moves would reach the view.
    applyRows(std::move(target));
}

void SeenAppsModel::toggle(const QString &package)
{
    if (NotificationStore *store = notificationStore())
        store->toggleBlockedApp(package);
}

QVariant SeenAppsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SeenAppRow &row = rows().at(index.row());
    switch (role) {
    case PackageRole:
        return row.package;
    case AppNameRole:
        return row.appName;
    case ShownRole:
        return row.shown;
    case AccentColorRole:
        // The colour comes from the package alone, so it is never stored and never changes for a
        // kept row.
        return appAccentColor(row.package);
    }
    return {};
}

QHash<int, QByteArray> SeenAppsModel::roleNames() const
{
    return {
        {PackageRole, "appPackage"},
        {AppNameRole, "appName"},
        {ShownRole, "shown"},
        {AccentColorRole, "accentColor"},
    };
}

QList<int> SeenAppsModel::changedRoles(const SeenAppRow &current, const SeenAppRow &next) const
{
    QList<int> roles;
    // The package is the key, so only the name and the shown flag can differ between rows with the
    // same key.
    if (current.appName != next.appName)
        roles << AppNameRole;
    if (current.shown != next.shown)
        roles << ShownRole;
    return roles;
}
