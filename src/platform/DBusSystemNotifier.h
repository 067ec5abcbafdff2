#pragma once

#include "SystemNotifier.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>

class QDBusServiceWatcher;

// SystemNotifier over the freedesktop notification service (org.freedesktop.Notifications).
class DBusSystemNotifier final : public QObject, public SystemNotifier
{
    Q_OBJECT

public:
    // How many notifications on screen are followed (their server id, their buttons' owners).
    // A server that keeps every notification in a history never reports most of them closed;
    // past this many, the oldest are forgotten, so the tables do not grow with every
    // notification. More than the phone's store holds.
    static constexpr qsizetype maxFollowed = 256;
    // How long a missing server is taken as missing without asking the bus again.
    static constexpr int serverMissingRecheckMs = 30'000;
    static inline const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
    // The sound theme's name for an arriving message: the desktop's usual notification sound.
    static inline const QString soundName = QStringLiteral("message-new-instant");
    // KDE Plasma's reply field: an action of this key, its placeholder in a hint.
    static inline const QString inlineReplyKey = QStringLiteral("inline-reply");
    static inline const QString replyPlaceholderHint =
        QStringLiteral("x-kde-reply-placeholder-text");
    // GNOME Shell shows no more than these many buttons in a notification.
    static constexpr int gnomeShellMaxButtons = 3;

    // `appName` is how the desktop names the sender; `desktopEntry` the .desktop file's name
    // without its suffix, which is also the name of the icon installed with it.
    DBusSystemNotifier(const QDBusConnection &bus, const QString &appName,
                       const QString &desktopEntry, QObject *parent = nullptr);

    void requestAuthorization(Completion completion) override;
    Capabilities capabilities() const override { return m_capabilities.value_or(Capabilities{}); }
    using SystemNotifier::post;
    void post(const QString &requestId, const SystemNotification &notification,
              Completion completion) override;
    void close(const QString &requestId) override;

    // Goes on over `bus` from now on: the one in use was lost and a new one made.
    void setBus(const QDBusConnection &bus);

    // Plain text as a server that reads markup shows it verbatim: &, < and > as &amp;, &lt;
    // and &gt;, nothing else changed.
    static QString escapedForMarkup(const QString &text);

private slots:
    void onNotificationClosed(uint serverId, uint reason);
    void onActionInvoked(uint serverId, const QString &key);
    void onNotificationReplied(uint serverId, const QString &text);
    void onServerChanged();

private:
    struct Request
    {
        SystemNotification notification;
        Completion completion;
    };
    struct Handlers
    {
        std::function<void(const QString &)> onAction;
        std::function<void(const QString &)> onReply;
        std::function<void(NotificationCloseReason)> onClosed;
    };

    // Follows the server's signals and presence on m_bus.
    void subscribe();
    void notify(const QString &requestId, const Request &request);
    void finish(const QString &requestId, const QDBusMessage &reply,
                const Completion &completion);
    void sendClose(uint serverId);
    // Notes `requestId` as the newest notification on screen and forgets the oldest past
    // maxFollowed.
    void follow(const QString &requestId);
    void unfollow(const QString &requestId);
    // Runs `then` once the server's capabilities are known (or could not be learnt).
    void withCapabilities(std::function<void()> then);
    // The error to fail a request with at once, while the server is known to be missing.
    std::optional<QString> knownMissing();
    // Asks for the capabilities, then for the server's name; `onReply` has the answer to the
    // first.
    void askCapabilities(std::function<void(const QDBusMessage &)> onReply);
    void capabilitiesLearnt(const QDBusMessage &reply,
                            const std::optional<Capabilities> &capabilities,
                            const std::function<void(const QDBusMessage &)> &onReply);
    QString requestIdOf(uint serverId) const;
    // Runs `onReply` with the answer later on this thread, also when the call fails at once.
    void callAsync(const QDBusMessage &call, std::function<void(const QDBusMessage &)> onReply);
    QString describe(const QDBusMessage &reply) const;

    QDBusConnection m_bus;
    QDBusServiceWatcher *m_serverWatcher = nullptr;
    QString m_appName;
    QString m_desktopEntry;
    // What the server can show decides the buttons and the body's form; learnt once.
    std::optional<Capabilities> m_capabilities;
    // The bus said there is no notification server (none running, none to start): until one
    // appears, or a while has passed, requests fail at once with this error instead of each
    // asking the bus again.
    std::optional<QString> m_serverMissing;
    QElapsedTimer m_serverMissingSince;
    bool m_askingCapabilities = false;
    QList<std::function<void()>> m_afterCapabilities;
    // The server's id of the notification shown for each request id, so that a later
    // request replaces it instead of stacking a second one.
    QHash<QString, uint> m_serverIds;
    // The request ids of m_serverIds, the oldest shown first.
    QList<QString> m_followed;
    // Request ids whose Notify call has not answered yet; a request arriving meanwhile waits
    // for the server's id (only the newest one waits).
    QSet<QString> m_inFlight;
    QHash<QString, Request> m_waiting;
    // Closed while their Notify call was still on its way.
    QSet<QString> m_closeOnArrival;
    // What answers the buttons of each request id's notification while it is on screen.
    QHash<QString, Handlers> m_handlers;
};
