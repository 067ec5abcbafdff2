#pragma once

#include "platform/SystemNotifier.h"

#include <QList>

// Records notifications; answers at once with the configured outcome.
class FakeSystemNotifier final : public SystemNotifier
{
public:
    struct Posted
    {
        QString requestId;
        QString title;
        QString body;
    };

    std::optional<QString> authorizationError;
    std::optional<QString> postError;
    int authorizationRequests = 0;
    QList<Posted> posted;

    void requestAuthorization(Completion completion) override
    {
        ++authorizationRequests;
        completion(authorizationError);
    }
    void post(const QString &requestId, const QString &title, const QString &body,
              Completion completion) override
    {
        posted.append({requestId, title, body});
        completion(postError);
    }
};
