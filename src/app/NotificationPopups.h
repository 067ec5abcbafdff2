#pragma once

#include "platform/SystemNotifier.h"
#include "store/NotificationAction.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class NotificationStore;
struct PhoneNotification;

// The desktop notification ("popup") of each phone notification, and what its buttons do:
// one per plain action of the phone notification, "Dismiss", a click that opens the panel at
// the notification's group, and a reply (a field in the popup where the server offers one,
// otherwise a button that opens the panel at the row's reply field). Every answer goes
// through the shell's own handlers, the same ones the panel uses. Main thread.
class NotificationPopups : public QObject
{
    Q_OBJECT

public:
    // The shell's handlers the popups end in.
    struct Handlers
    {
        std::function<void(const QString &groupKey, const QString &replyNotificationId)>
            showPanel;
        std::function<void(const QString &id)> dismiss;
        std::function<void(const QString &id, const NotificationAction &action,
                           const std::optional<QString> &replyText)>
            executeAction;
    };

    // The phone's plain actions beyond these many get no button; the panel has them all.
    static constexpr int maxActionButtons = 3;
    static inline const QString dismissKey = QStringLiteral("dismiss");
    static inline const QString replyKey = QStringLiteral("reply");
    // A plain action's button is this followed by the action's id.
    static inline const QString actionKeyPrefix = QStringLiteral("action:");

    // `notifier` must outlive the popups.
    NotificationPopups(SystemNotifier &notifier, Handlers handlers, QObject *parent = nullptr);

    // The store the answers look the notifications up in; held weakly.
    void setStore(NotificationStore *store);

    // Shows the popup of `notification`, or replaces the one shown for its id.
    void post(const PhoneNotification &notification, SystemNotifier::Completion completion);
    // The phone notification is gone: so is its popup.
    void close(const QString &notificationId);

    // What the popup of `notification` shows, without its handlers.
    static SystemNotification content(const PhoneNotification &notification);

private:
    void onAction(const QString &notificationId, const QString &key);
    void onReply(const QString &notificationId, const QString &text);
    // The notification as the store lists it now; nothing (logged) when it is gone.
    std::optional<PhoneNotification> listed(const QString &notificationId) const;
    QString groupKeyOf(const PhoneNotification &notification) const;

    SystemNotifier &m_notifier;
    Handlers m_handlers;
    QPointer<NotificationStore> m_store;
};
