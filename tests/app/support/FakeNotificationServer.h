#pragma once

#include <QDBusConnection>
#include <QList>
#include <QString>
#include <QStringList>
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
        // Keys and labels, alternating, as sent.
        QStringList actions;
        QVariantMap hints;
    };

    explicit FakeNotificationServer(QDBusConnection bus);

    // Since the server started or was last cleared, oldest first.
    QList<NotifyCall> notifyCalls() const;
    void clearCalls() const;
    // The server ids Pelorn asked the server to close, oldest first.
    QList<uint> closeCalls() const;
    // The server closes notification `serverId` (reason 2: dismissed by the user).
    void closeFromServer(uint serverId, uint reason = 2) const;
    // The user pressed a button (or the popup, "default") of notification `serverId`.
    void invokeAction(uint serverId, const QString &key) const;
    // The user sent `text` from the popup's reply field.
    void reply(uint serverId, const QString &text) const;
    // Capabilities for TestBus::startMock's parameters, e.g. {"actions", "inline-reply"}.
    static QString parameters(const QStringList &capabilities);

private:
    QList<QVariantList> methodCalls(const QString &method) const;
    void emitSignal(const QString &name, const QString &signature,
                    const QVariantList &arguments) const;

    QDBusConnection m_bus;
};
