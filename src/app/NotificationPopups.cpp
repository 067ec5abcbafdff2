#include "NotificationPopups.h"

#include "platform/Log.h"
#include "store/NotificationGroup.h"
#include "store/NotificationStore.h"
#include "store/PhoneNotification.h"

namespace {

const QString dismissLabel = QStringLiteral("Dismiss");
const QString replyLabel = QStringLiteral("Reply");
const QString replyPlaceholder = QStringLiteral("Reply...");
const QString openLabel = QStringLiteral("Open");

std::optional<NotificationAction> firstReplyAction(const PhoneNotification &notification)
{
    for (const NotificationAction &action : notification.actions) {
        if (action.hasRemoteInput)
            return action;
    }
    return std::nullopt;
}

// Spaces and tabs go from both ends, line breaks stay: the panel's reply field does the same.
QString trimmedReply(const QString &text)
{
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

NotificationPopups::NotificationPopups(SystemNotifier &notifier, Handlers handlers,
                                       QObject *parent)
    : QObject(parent)
    , m_notifier(notifier)
    , m_handlers(std::move(handlers))
{}

void NotificationPopups::setStore(NotificationStore *store)
{
    m_store = store;
}

SystemNotification NotificationPopups::content(const PhoneNotification &notification)
{
    SystemNotification content;
    content.title = notification.appName;
    content.body = notification.title.isEmpty()
                       ? notification.text
                       : notification.title + QStringLiteral(": ") + notification.text;
    content.defaultAction = openLabel;
    for (const NotificationAction &action : notification.actions) {
        if (action.hasRemoteInput)
            continue;
        if (content.buttons.size() == maxActionButtons)
            break;
        content.buttons.append({actionKeyPrefix + action.id, action.label});
    }
    content.buttons.append({dismissKey, dismissLabel});
    if (firstReplyAction(notification)) {
        content.inlineReply = SystemNotification::InlineReply{
            replyLabel, replyPlaceholder, NotificationButton{replyKey, replyLabel}};
    }
    return content;
}

void NotificationPopups::post(const PhoneNotification &notification,
                              SystemNotifier::Completion completion)
{
    SystemNotification popup = content(notification);
    const QPointer<NotificationPopups> self(this);
    const QString id = notification.id;
    popup.onAction = [self, id](const QString &key) {
        if (self)
            self->onAction(id, key);
    };
    popup.onReply = [self, id](const QString &text) {
        if (self)
            self->onReply(id, text);
    };
    // A popup the user closes leaves the phone notification as it is.
    m_notifier.post(id, popup, std::move(completion));
}

void NotificationPopups::close(const QString &notificationId)
{
    m_notifier.close(notificationId);
}

std::optional<PhoneNotification> NotificationPopups::listed(const QString &notificationId) const
{
    if (m_store) {
        for (const PhoneNotification &n : m_store->notifications()) {
            if (n.id == notificationId)
                return n;
        }
    }
    Log::write(QStringLiteral("Desktop notification answered after notification ")
               + notificationId + QStringLiteral(" was gone; nothing sent"));
    return std::nullopt;
}

QString NotificationPopups::groupKeyOf(const PhoneNotification &notification) const
{
    // A pinned notification is listed in the pinned group, not in its app's.
    if (m_store && m_store->pinnedIds().contains(notification.id))
        return QString::fromLatin1(NotificationGroup::pinnedKey);
    return notification.appPackage;
}

void NotificationPopups::onAction(const QString &notificationId, const QString &key)
{
    const std::optional<PhoneNotification> notification = listed(notificationId);
    if (!notification)
        return;
    if (key == SystemNotifier::defaultActionKey) {
        if (m_handlers.showPanel)
            m_handlers.showPanel(groupKeyOf(*notification), QString());
    } else if (key == dismissKey) {
        if (m_handlers.dismiss)
            m_handlers.dismiss(notification->id);
    } else if (key == replyKey) {
        if (m_handlers.showPanel)
            m_handlers.showPanel(groupKeyOf(*notification), notification->id);
    } else if (key.startsWith(actionKeyPrefix)) {
        const QString actionId = key.mid(actionKeyPrefix.size());
        for (const NotificationAction &action : notification->actions) {
            if (action.id == actionId && !action.hasRemoteInput) {
                if (m_handlers.executeAction)
                    m_handlers.executeAction(notification->id, action, std::nullopt);
                return;
            }
        }
        // The phone replaced the notification without this action since the popup went up.
        Log::write(QStringLiteral("Desktop notification of ") + notificationId
                   + QStringLiteral(" answered with an action it no longer has; nothing sent"));
    }
}

void NotificationPopups::onReply(const QString &notificationId, const QString &text)
{
    const std::optional<PhoneNotification> notification = listed(notificationId);
    if (!notification)
        return;
    const QString reply = trimmedReply(text);
    const std::optional<NotificationAction> action = firstReplyAction(*notification);
    // Like the panel: an empty reply, or one with no reply action to carry it, sends nothing.
    if (reply.isEmpty() || !action)
        return;
    if (m_handlers.executeAction)
        m_handlers.executeAction(notification->id, *action, reply);
}
