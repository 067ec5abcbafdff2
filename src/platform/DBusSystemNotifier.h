#pragma once

#include "SystemNotifier.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QSet>

// SystemNotifier over the freedesktop notification service (org.freedesktop.Notifications).
class DBusSystemNotifier final : public QObject, public SystemNotifier
{
    Q_OBJECT

public:
    static inline const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
    // The sound theme's name for an arriving message: the desktop's usual notification sound.
    static inline const QString soundName = QStringLiteral("message-new-instant");

    // `appName` is how the desktop names the sender; `desktopEntry` the .desktop file's name
    // without its suffix.
    DBusSystemNotifier(const QDBusConnection &bus, const QString &appName,
                       const QString &desktopEntry, QObject *parent = nullptr);

    void requestAuthorization(Completion completion) override;
    void post(const QString &requestId, const QString &title, const QString &body,
              Completion completion) override;

private slots:
    void onNotificationClosed(uint serverId, uint reason);

private:
    struct Request
    {
        QString title;
        QString body;
        Completion completion;
    };

    void notify(const QString &requestId, const Request &request);
    void finish(const QString &requestId, const QDBusMessage &reply,
                const Completion &completion);
    // Runs `onReply` with the answer later on this thread, also when the call fails at once.
    void callAsync(const QDBusMessage &call, std::function<void(const QDBusMessage &)> onReply);
    QString describe(const QDBusMessage &reply) const;

    QDBusConnection m_bus;
    QString m_appName;
    QString m_desktopEntry;
    // The server's id of the notification shown for each request id, so that a later
    // request replaces it instead of stacking a second one.
    QHash<QString, uint> m_serverIds;
    // Request ids whose Notify call has not answered yet; a request arriving meanwhile waits
    // for the server's id (only the newest one waits).
    QSet<QString> m_inFlight;
    QHash<QString, Request> m_waiting;
};
