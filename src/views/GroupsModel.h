#pragma once

#include "KeyedListModel.h"
#include "NotificationsModel.h"
#include "StoreListModel.h"

#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class NotificationStore;

struct GroupRowData
{
    QString key;
    QString displayName;
    QList<PhoneNotification> notifications; // only until the row's own model has them
    NotificationsModel *model = nullptr;
};

// The store's grouped list (blocked apps and search applied, pinned group first), one row
// per group keyed by the group's key. Each row owns a model of the group's notifications.
// Follows the store as it changes, row by row; never resets.
class GroupsModel : public KeyedListModel<GroupRowData, StoreListModel>
{
    Q_OBJECT
    QML_ELEMENT
    // Declared again for QML tooling, which cannot see through the template base.
    Q_PROPERTY(QObject *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The group keys in order; notifies only when the list of keys changes.
    Q_PROPERTY(QStringList keys READ keys NOTIFY keysChanged)

public:
    enum Role {
        GroupKeyRole = Qt::UserRole + 1,
        DisplayNameRole,
        CountRole,
        IsPinnedGroupRole,
        AccentColorRole,
        NotificationsRole,
    };
    Q_ENUM(Role)

    explicit GroupsModel(QObject *parent = nullptr);
    ~GroupsModel() override;

    int count() const { return rowCount(); }
    QStringList keys() const { return m_keys; }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The notifications model of the group with `key`, or null.
    Q_INVOKABLE NotificationsModel *group(const QString &key) const;

signals:
    void countChanged();
    void keysChanged();

protected:
    void watch(NotificationStore *store) override;
    void sync() override;
    QString keyOf(const GroupRowData &row) const override { return row.key; }
    QList<int> changedRoles(const GroupRowData &current, const GroupRowData &next) const override;
    void updateRow(GroupRowData &current, GroupRowData &&next) override;
    void rowAdded(GroupRowData &row) override;
    void rowRemoved(GroupRowData &row) override;
    void rowCountChanged() override { emit countChanged(); }

private:
    QSet<QString> m_pinnedIds;
    QStringList m_keys;
    // Ages ("5m ago") are read anew once a minute, while the list is on screen or not.
    QTimer m_ageTimer;
};
