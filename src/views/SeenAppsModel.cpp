#include "SeenAppsModel.h"

#include "SystemColors.h"

#include "store/NotificationStore.h"

#include <algorithm>

QObject *SeenAppsModel::store() const
{
    return m_store;
}

void SeenAppsModel::setStore(QObject *store)
{
    auto *typed = qobject_cast<NotificationStore *>(store);
    if (typed == m_store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = typed;
    if (m_store) {
        connect(m_store, &NotificationStore::seenAppsChanged, this, &SeenAppsModel::sync);
        connect(m_store, &NotificationStore::blockedAppsChanged, this, &SeenAppsModel::sync);
    }
    sync();
    emit storeChanged();
}

void SeenAppsModel::sync()
{
    QList<SeenAppRow> target;
    if (m_store) {
        const auto &seen = m_store->seenApps();
        target.reserve(seen.size());
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            target.append({it.key(), it.value(), !m_store->blockedApps().contains(it.key())});
    }
    // Plain UTF-16 order, not the locale's; the package breaks ties so the order is total.
    std::sort(target.begin(), target.end(), [](const SeenAppRow &a, const SeenAppRow &b) {
        if (a.appName != b.appName)
            return a.appName < b.appName;
        return a.package < b.package;
    });
    applyRows(std::move(target));
}

void SeenAppsModel::toggle(const QString &package)
{
    if (m_store)
        m_store->toggleBlockedApp(package);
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
    if (current.appName != next.appName)
        roles << AppNameRole;
    if (current.shown != next.shown)
        roles << ShownRole;
    return roles;
}
