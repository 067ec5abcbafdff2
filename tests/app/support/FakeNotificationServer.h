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
        QString appIcon;
        QString summary;
        QString body;
        // Keys and labels, alternating, as sent.
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = -1;
    };

    // What GetServerInformation answers on the desktops Pelorn is tried on.
    struct Identity
    {
        QString name;
        QString vendor;
        QString version;
    };
    static inline const Identity gnomeShell{"gnome-shell", "GNOME", "43.9"};
    static inline const Identity plasma{"Plasma", "KDE", "5.27.5"};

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
    // From now on GetServerInformation answers as `identity` (the template's own answer is
    // "mock-notify").
    void setIdentity(const Identity &identity) const;
    // Capabilities for TestBus::startMock's parameters, e.g. {"actions", "inline-reply"}.
    static QString parameters(const QStringList &capabilities);

private:
    QList<QVariantList> methodCalls(const QString &method) const;
    void emitSignal(const QString &name, const QString &signature,
                    const QVariantList &arguments) const;

    QDBusConnection m_bus;
};
