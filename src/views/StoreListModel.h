#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class NotificationStore;

// A list model that follows one of the store's lists. Setting the store connects the
// signals the subclass watches (and drops those of the previous store) and reads the list;
// every later change arrives through those signals and is applied row by row.
class StoreListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QObject *store READ store WRITE setStore NOTIFY storeChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    QObject *store() const;
    void setStore(QObject *store);

signals:
    void storeChanged();

protected:
    NotificationStore *notificationStore() const;
    // Connects the store's signals after which this model reads the store again.
    virtual void watch(NotificationStore *store) = 0;
    // Reads the store again (or empties the model without one) and applies the difference.
    virtual void sync() = 0;

private:
    QPointer<NotificationStore> m_store;
};
