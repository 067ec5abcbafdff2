/*
 * Implements the view actions by forwarding each one to the AppDelegate held by reference. Only
 * executeAction does work of its own: it looks the notification and its action up in the store, so
 * the handler receives the full NotificationAction instead of two ids.
 */
#include "ShellViewActions.h"

#include "AppDelegate.h"

#include "store/NotificationStore.h"

ShellViewActions::ShellViewActions(AppDelegate &app, QObject *parent)
    : ViewActions(parent)
    , m_app(app)
{}

void ShellViewActions::dismiss(const QString &notificationId)
{
    m_app.dismissNotification(notificationId);
}

void ShellViewActions::togglePin(const QString &notificationId)
{
    m_app.togglePin(notificationId);
}

void ShellViewActions::executeAction(const QString &notificationId, const QString &actionId,
                                     const QString &replyText)
{
    // The handler takes the action itself; a row or button that went away in the meantime
    // does nothing.
    const NotificationStore *store = m_app.store();
    // Without a store the click is dropped.
    if (!store)
        return;
    // A linear search, which stops at the first notification with this id.
    for (const PhoneNotification &n : store->notifications()) {
        if (n.id != notificationId)
            continue;
        for (const NotificationAction &action : n.actions) {
            if (action.id == actionId) {
                // A null replyText becomes std::nullopt, while an empty but non-null one is passed
                // on as an empty reply.
                m_app.executeAction(n.id, action,
                                    replyText.isNull() ? std::nullopt
                                                       : std::optional(replyText));
                return;
            }
        }
        // The notification matched but lacks this action, so nothing happens and no later entry is
        // searched.
        return;
    }
}

void ShellViewActions::clearAll()
{
    m_app.clearAllNotifications();
}

void ShellViewActions::clearApp(const QString &groupKey)
{
    m_app.clearApp(groupKey);
}

void ShellViewActions::findPhone()
{
    m_app.findPhone();
}

void ShellViewActions::stopFindPhone()
{
    m_app.stopFindPhone();
}

void ShellViewActions::acceptCall()
{
    m_app.acceptCall();
}

void ShellViewActions::rejectCall()
{
    m_app.rejectCall();
}

void ShellViewActions::dismissMissedCall()
{
    m_app.dismissMissedCall();
}

void ShellViewActions::detach()
{
    m_app.detachToFloatingWindow();
}

void ShellViewActions::dockBack()
{
    m_app.dockBack();
}

void ShellViewActions::showReferral()
{
    m_app.showReferral();
}

void ShellViewActions::quit()
{
    m_app.quitApp();
}

void ShellViewActions::openUrl(const QString &url)
{
    m_app.openExternalUrl(url);
}

void ShellViewActions::showInFileManager(const QString &path)
{
    m_app.showInFileManager(path);
}

void ShellViewActions::openFolder(const QString &path)
{
    m_app.openFolder(path);
}
