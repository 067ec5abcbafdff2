/*
 * Follows the notification store: each `listsChanged` rebuilds the group list and hands it to
 * KeyedListModel::applyRows. That call comes back through changedRoles, updateRow, rowAdded and
 * rowRemoved. rowAdded creates each row's NotificationsModel and fills it with the row's
 * notifications and the current pinned ids. rowRemoved disposes of that model later. A one-minute
 * timer asks every child model to announce its ages again.
 */
#include "GroupsModel.h"

#include "SystemColors.h"

#include "store/NotificationStore.h"

GroupsModel::GroupsModel(QObject *parent)
    : KeyedListModel(parent)
{
    m_ageTimer.setInterval(std::chrono::minutes(1));
    connect(&m_ageTimer, &QTimer::timeout, this, [this] {
        for (const GroupRowData &row : rows())
            row.model->refreshAges();
    });
    m_ageTimer.start();
}

GroupsModel::~GroupsModel() = default;

void GroupsModel::watch(NotificationStore *store)
{
    connect(store, &NotificationStore::listsChanged, this, &GroupsModel::sync);
}

void GroupsModel::sync()
{
    QList<GroupRowData> target;
    if (NotificationStore *store = notificationStore()) {
        // Must be set before applyRows, because updateRow and rowAdded pass it to each child
        // model.
        m_pinnedIds = store->pinnedIds();
        const QList<NotificationGroup> groups = store->groupedNotifications();
        target.reserve(groups.size());
        for (const NotificationGroup &group : groups)
            target.append({group.appPackage, group.appName, group.notifications, nullptr});
    } else {
        m_pinnedIds.clear();
    }
    // Collected before applyRows, which takes `target` by move.
    QStringList keys;
    keys.reserve(target.size());
    for (const GroupRowData &row : std::as_const(target))
        keys.append(row.key);

    applyRows(std::move(target));

    // Notifies only on a real change of order or content; with no store the keys become empty.
    if (keys != m_keys) {
        m_keys = keys;
        emit keysChanged();
    }
}

QVariant GroupsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const GroupRowData &row = rows().at(index.row());
    switch (role) {
    case GroupKeyRole:
        return row.key;
    case DisplayNameRole:
        // The pinned group is named in the user's language; the others by their apps.
        if (row.key == QLatin1String(NotificationGroup::pinnedKey))
            //: The group of pinned notifications
            return tr("Pinned");
        return row.displayName;
    case CountRole:
        // The count comes from the child model, so it follows whatever list updateRow last gave
        // it.
        return row.model->count();
    case IsPinnedGroupRole:
        return row.key == QLatin1String(NotificationGroup::pinnedKey);
    case AccentColorRole:
        return appAccentColor(row.key);
    case NotificationsRole:
        return QVariant::fromValue<QObject *>(row.model);
    }
    return {};
}

QHash<int, QByteArray> GroupsModel::roleNames() const
{
    return {
        {GroupKeyRole, "groupKey"},
        {DisplayNameRole, "displayName"},
        {CountRole, "count"},
        {IsPinnedGroupRole, "isPinnedGroup"},
        {AccentColorRole, "accentColor"},
        {NotificationsRole, "notifications"},
    };
}

NotificationsModel *GroupsModel::group(const QString &key) const
{
    const int row = rowOf(key);
    return row < 0 ? nullptr : rows().at(row).model;
}

QList<int> GroupsModel::changedRoles(const GroupRowData &current, const GroupRowData &next) const
{
    QList<int> roles;
    if (current.displayName != next.displayName)
        roles << DisplayNameRole;
    // Compares against the incoming list before updateRow replaces it; 3 notifications now and 4
    // incoming yields CountRole.
    if (current.model->count() != next.notifications.size())
        roles << CountRole;
    return roles;
}

// Keeps the existing child model and pushes the new list into it, so views holding that model keep
// their rows; a change of pinning alone raises no dataChanged on the group row.
void GroupsModel::updateRow(GroupRowData &current, GroupRowData &&next)
{
    current.displayName = next.displayName;
    current.model->setNotifications(next.notifications, m_pinnedIds);
}

void GroupsModel::rowAdded(GroupRowData &row)
{
    // Parented to this model; the notification list is cleared once the model has taken it.
    row.model = new NotificationsModel(this);
    row.model->setNotifications(row.notifications, m_pinnedIds);
    row.notifications.clear();
}

void GroupsModel::rowRemoved(GroupRowData &row)
{
    // A view may still hold the model while its delegate goes away.
    row.model->deleteLater();
    row.model = nullptr;
}
