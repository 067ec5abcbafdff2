#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

class NotificationStore;

// Sends a store's state to another process as it changes (StoreState, encoded), one state at
// a time: changes that come while the last state is on its way are gathered, and the newest
// state goes once the other side has taken the last (acknowledge). A burst of changes thus
// sends a few states, not one per change, at the pace the other side takes them; a change
// that leaves the state as it was sends nothing.
class StoreStatePublisher : public QObject
{
    Q_OBJECT

public:
    explicit StoreStatePublisher(NotificationStore *store, QObject *parent = nullptr);

    // The other side has taken the last state sent.
    void acknowledge();
    // Sends the current state even when it was sent before, as to a side that has just come
    // (and has nothing yet).
    void republish();

signals:
    void published(const QByteArray &encodedState);

private slots:
    void changed();

private:
    void publishIfChanged();

    QPointer<NotificationStore> m_store;
    QByteArray m_lastSent;
    bool m_scheduled = false;
    bool m_awaitingAcknowledgement = false;
};
