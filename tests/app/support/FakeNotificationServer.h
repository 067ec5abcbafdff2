#pragma once

#include <QDBusConnection>
#include <QList>
#include <QString>
#include <QVariantMap>

// Talks to python3-dbusmock's notification_daemon template: what it was asked to show, and
// the signals it can be made to send.
class FakeNotificationServer
{
public:
    // One Notify call as the server recorded it.
    struct NotifyCall
    {
        QString appName;
        uint replacesId = 0;
        QString summary;
        QString body;
        QVariantMap hints;
    };

    explicit FakeNotificationServer(QDBusConnection bus);

    // Since the server started or was last cleared, oldest first.
    QList<NotifyCall> notifyCalls() const;
    void clearCalls() const;
    // The server closes notification `serverId` (reason 2: dismissed by the user).
    void closeFromServer(uint serverId) const;

private:
    QDBusConnection m_bus;
};
