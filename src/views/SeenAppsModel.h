#pragma once

#include "KeyedListModel.h"
#include "StoreListModel.h"

#include <QtQml/qqmlregistration.h>

class NotificationStore;

struct SeenAppRow
{
    QString package;
    QString appName;
    bool shown = true;
};

// Every app that has sent a notification since start-up, sorted by app name in plain
// character order (capitals before small letters), keyed by package, with whether the user
// lets its notifications through.
class SeenAppsModel : public KeyedListModel<SeenAppRow, StoreListModel>
{
    Q_OBJECT
    QML_ELEMENT
    // Declared again for QML tooling, which cannot see through the template base.
    Q_PROPERTY(QObject *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        PackageRole = Qt::UserRole + 1,
        AppNameRole,
        ShownRole,
        AccentColorRole,
    };
    Q_ENUM(Role)

    using KeyedListModel::KeyedListModel;

    int count() const { return rowCount(); }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows or hides an app's notifications (the store saves the choice).
    Q_INVOKABLE void toggle(const QString &package);

signals:
    void countChanged();

protected:
    void watch(NotificationStore *store) override;
    void sync() override;
    QString keyOf(const SeenAppRow &row) const override { return row.package; }
    QList<int> changedRoles(const SeenAppRow &current, const SeenAppRow &next) const override;
    void rowCountChanged() override { emit countChanged(); }
};
