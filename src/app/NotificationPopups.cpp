#include "NotificationPopups.h"

#include "platform/Log.h"
#include "store/NotificationGroup.h"
#include "store/NotificationStore.h"
#include "store/PhoneNotification.h"

#include <utility>

namespace {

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
{
    m_burstWindow.setSingleShot(true);
    m_burstWindow.setInterval(defaultBurstWindow);
    connect(&m_burstWindow, &QTimer::timeout, this, &NotificationPopups::onBurstWindowEnd);
}

void NotificationPopups::setStore(NotificationStore *store)
{
    m_store = store;
}

SystemNotification NotificationPopups::content(const PhoneNotification &notification)
{
    // The reply comes first as the notifier places it; here the phone's actions, then
    // Dismiss: a server that shows only a few buttons keeps the most useful ones.
    SystemNotification content;
    content.title = notification.appName;
    content.body = notification.title.isEmpty()
                       ? notification.text
                       //: A desktop notification's text: %1 is the title, %2 the body
                       : tr("%1: %2").arg(notification.title, notification.text);
    content.defaultAction = tr("Open");
    for (const NotificationAction &action : notification.actions) {
        if (action.hasRemoteInput)
            continue;
        if (content.buttons.size() == maxActionButtons)
            break;
        content.buttons.append({actionKeyPrefix + action.id, action.label});
    }
    content.buttons.append({dismissKey, tr("Dismiss")});
    if (firstReplyAction(notification)) {
        content.inlineReply = SystemNotification::InlineReply{
            tr("Reply"), tr("Reply..."), NotificationButton{replyKey, tr("Reply")}};
    }
    return content;
}

SystemNotification NotificationPopups::summaryContent(int count, const QString &appName,
                                                       int appCount)
{
    SystemNotification content;
    if (appName.isEmpty()) {
        content.title = QStringLiteral("Pelorn");
        if (appCount < 0) {
            content.body = tr("%n new notification(s) from many apps", nullptr, count);
        } else {
            //: %1 is a number of apps, as in "6 apps"
            content.body = tr("%n new notification(s) from %1", "number of apps", count)
                               //: How many apps the new notifications came from
                               .arg(tr("%n app(s)", nullptr, appCount));
        }
    } else {
        content.title = appName;
        //: %1 is an app's name
        content.body = tr("%n new notification(s) from %1", "app name", count).arg(appName);
    }
    content.defaultAction = tr("Open");
    return content;
}

void NotificationPopups::post(const PhoneNotification &notification,
                              SystemNotifier::Completion completion)
{
    if (!m_burstWindow.isActive()) {
        m_burstWindow.start();
        m_shownInWindow = 0;
        m_shownPerApp.clear();
    }
    const QString app = notification.appPackage;
    // Once anything is held the burst is on: what comes later waits for the summary too,
    // so that it does not pop up before what came earlier.
    const bool hold = !m_held.isEmpty() || m_heldOfOtherApps > 0
                      || m_shownInWindow >= popupsInWindow
                      || m_shownPerApp.value(app) >= popupsPerAppInWindow;
    if (!hold) {
        ++m_shownInWindow;
        ++m_shownPerApp[app];
        show(notification, std::move(completion));
        return;
    }
    if (completion)
        completion(std::nullopt);
    if (!m_held.contains(app) && m_held.size() >= maxHeldApps) {
        // A phone that makes up apps by the thousand gets them counted, not kept.
        ++m_heldOfOtherApps;
        m_otherAppsChanged = true;
        return;
    }
    if (!m_held.contains(app))
        m_heldOrder.append(app);
    Held &held = m_held[app];
    held.appName = notification.appName;
    ++held.count;
    held.changed = true;
    // With many apps one popup sums up all of them: no single one is shown on its own.
    if (held.count == 1 && m_held.size() <= maxSummaries)
        held.only = notification;
    else
        held.only.reset();
}

void NotificationPopups::onBurstWindowEnd()
{
    bool changed = std::exchange(m_otherAppsChanged, false);
    int count = m_heldOfOtherApps;
    for (const Held &held : std::as_const(m_held)) {
        changed = changed || held.changed;
        count += held.count;
    }
    if (!changed) {
        // A window without anything new: the burst is over.
        forgetBurst();
        return;
    }
    m_burstWindow.start();
    m_shownInWindow = 0;
    m_shownPerApp.clear();

    if (m_held.size() > maxSummaries || m_heldOfOtherApps > 0 || m_allAppsSummarised) {
        // Many apps at once: one popup for all, in place of the apps' own summaries.
        for (const QString &app : std::as_const(m_heldOrder)) {
            Held &held = m_held[app];
            held.changed = false;
            if (std::exchange(held.summarised, false))
                closePopup(summaryIdPrefix + app);
        }
        // Apps past maxHeldApps are not told apart: there are "many".
        showSummary(summaryIdPrefix,
                    summaryContent(count, {}, m_heldOfOtherApps > 0 ? -1 : int(m_held.size())),
                    {});
        m_allAppsSummarised = true;
        return;
    }
    for (const QString &app : std::as_const(m_heldOrder)) {
        const auto it = m_held.find(app);
        if (!std::exchange(it->changed, false))
            continue;
        if (it->only && !it->summarised) {
            // One on its own needs no summary.
            show(*std::exchange(it->only, std::nullopt),
                 [](const std::optional<QString> &error) {
                     if (error)
                         Log::write(QStringLiteral("Failed to schedule notification: ")
                                    + *error);
                 });
            it->count = 0;
            continue;
        }
        it->summarised = true;
        showSummary(summaryIdPrefix + app, summaryContent(it->count, it->appName, 1), app);
    }
}

void NotificationPopups::showSummary(const QString &requestId, const SystemNotification &content,
                                     const QString &groupKey)
{
    SystemNotification popup = content;
    // A summary that is replaced as more come sounds once.
    popup.playsSound = !m_onScreen.contains(requestId);
    const QPointer<NotificationPopups> self(this);
    popup.onAction = [self, groupKey](const QString &key) {
        if (self && key == SystemNotifier::defaultActionKey && self->m_handlers.showPanel)
            self->m_handlers.showPanel(groupKey, QString());
    };
    popup.onClosed = [self, requestId](NotificationCloseReason) {
        if (self)
            self->m_onScreen.remove(requestId);
    };
    m_onScreen.insert(requestId);
    m_notifier.post(requestId, popup, [](const std::optional<QString> &error) {
        if (error)
            Log::write(QStringLiteral("Failed to schedule notification: ") + *error);
    });
}

void NotificationPopups::forgetBurst()
{
    m_burstWindow.stop();
    m_held.clear();
    m_heldOrder.clear();
    m_heldOfOtherApps = 0;
    m_otherAppsChanged = false;
    m_allAppsSummarised = false;
    m_shownInWindow = 0;
    m_shownPerApp.clear();
}

void NotificationPopups::closeAll()
{
    forgetBurst();
    const QSet<QString> shown = std::exchange(m_onScreen, {});
    for (const QString &requestId : shown)
        m_notifier.close(requestId);
}

void NotificationPopups::show(const PhoneNotification &notification,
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
    popup.onClosed = [self, id](NotificationCloseReason) {
        if (self)
            self->m_onScreen.remove(id);
    };
    m_onScreen.insert(id);
    m_notifier.post(id, popup, std::move(completion));
}

void NotificationPopups::close(const QString &notificationId)
{
    // Held on its own, it is not shown later either.
    for (auto it = m_held.begin(); it != m_held.end(); ++it) {
        if (it->only && it->only->id == notificationId) {
            it->only.reset();
            if (--it->count == 0 && !it->summarised) {
                m_heldOrder.removeOne(it.key());
                m_held.erase(it);
            }
            break;
        }
    }
    closePopup(notificationId);
}

void NotificationPopups::closePopup(const QString &requestId)
{
    m_onScreen.remove(requestId);
    m_notifier.close(requestId);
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
