#pragma once

#include "platform/SystemNotifier.h"

#include <QHash>
#include <QList>
#include <QStringList>

// Records notifications; answers at once with the configured outcome. The test plays the
// user at the popups through press(), reply() and closeByUser().
class FakeSystemNotifier final : public SystemNotifier
{
public:
    struct Posted
    {
        QString requestId;
        QString title;
        QString body;
        SystemNotification notification;
    };

    std::optional<QString> authorizationError;
    std::optional<QString> postError;
    Capabilities serverCapabilities;
    int authorizationRequests = 0;
    QList<Posted> posted;
    QStringList closed;

    void requestAuthorization(Completion completion) override
    {
        ++authorizationRequests;
        completion(authorizationError);
    }
    Capabilities capabilities() const override { return serverCapabilities; }
    using SystemNotifier::post;
    void post(const QString &requestId, const SystemNotification &notification,
              Completion completion) override
    {
        posted.append({requestId, notification.title, notification.body, notification});
        if (!postError)
            m_onScreen.insert(requestId, notification);
        completion(postError);
    }
    void close(const QString &requestId) override
    {
        closed.append(requestId);
        finish(requestId, NotificationCloseReason::closedByRequest);
    }

    bool isOnScreen(const QString &requestId) const { return m_onScreen.contains(requestId); }
    // The newest notification of `requestId`, on screen or not.
    SystemNotification last(const QString &requestId) const
    {
        for (auto it = posted.crbegin(); it != posted.crend(); ++it) {
            if (it->requestId == requestId)
                return it->notification;
        }
        return {};
    }

    // A button of the popup, or its body with `defaultActionKey`. Reaches the handlers of
    // the newest notification of `requestId`, also after it was closed: a late press.
    void press(const QString &requestId, const QString &key) const
    {
        if (const auto handler = last(requestId).onAction)
            handler(key);
    }
    void reply(const QString &requestId, const QString &text) const
    {
        if (const auto handler = last(requestId).onReply)
            handler(text);
    }
    void closeByUser(const QString &requestId)
    {
        finish(requestId, NotificationCloseReason::dismissedByUser);
    }

private:
    void finish(const QString &requestId, NotificationCloseReason reason)
    {
        const auto shown = m_onScreen.find(requestId);
        if (shown == m_onScreen.end())
            return;
        const auto onClosed = shown->onClosed;
        m_onScreen.erase(shown);
        if (onClosed)
            onClosed(reason);
    }

    QHash<QString, SystemNotification> m_onScreen;
};
