#include "StoreStatePublisher.h"

#include "NotificationStore.h"
#include "StoreState.h"

#include <QMetaMethod>
#include <QMetaObject>

StoreStatePublisher::StoreStatePublisher(NotificationStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    // Every property's change signal: what is published is all of them.
    const QMetaObject *meta = store->metaObject();
    const QMetaMethod onChange = metaObject()->method(
        metaObject()->indexOfMethod("changed()"));
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.hasNotifySignal())
            connect(store, property.notifySignal(), this, onChange);
    }
}

void StoreStatePublisher::acknowledge()
{
    m_awaitingAcknowledgement = false;
    publishIfChanged();
}

void StoreStatePublisher::republish()
{
    m_lastSent.clear();
    m_awaitingAcknowledgement = false;
    publishIfChanged();
}

void StoreStatePublisher::changed()
{
    // Once the code that changed the store is through: an operation often emits several
    // signals, and a burst several operations.
    if (std::exchange(m_scheduled, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_scheduled = false;
            publishIfChanged();
        },
        Qt::QueuedConnection);
}

void StoreStatePublisher::publishIfChanged()
{
    if (m_awaitingAcknowledgement || !m_store)
        return;
    QByteArray encoded = encodeStoreState(m_store->state());
    if (encoded == m_lastSent)
        return;
    m_lastSent = encoded;
    m_awaitingAcknowledgement = true;
    emit published(encoded);
}
