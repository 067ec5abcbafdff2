/*
 * Holds the store as a guarded pointer and rewires the subclass's connections whenever a different
 * store is set.
 */
#include "StoreListModel.h"

#include "store/NotificationStore.h"

QObject *StoreListModel::store() const
{
    return m_store;
}

NotificationStore *StoreListModel::notificationStore() const
{
    return m_store;
}

void StoreListModel::setStore(QObject *store)
{
    auto *typed = qobject_cast<NotificationStore *>(store);
    // An object that is not a store casts to null, which clears the store.
    if (typed == m_store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = typed;
    if (m_store)
        watch(m_store);
    // Runs even without a store, so the rows are emptied.
    sync();
    emit storeChanged();
}
