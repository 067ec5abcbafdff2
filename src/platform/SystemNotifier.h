#pragma once

#include <QString>

#include <functional>
#include <optional>

// Notifications on the user's desktop. Completions run later on the calling (main) thread.
class SystemNotifier
{
public:
    // Carries the error's description, or nothing when the request succeeded.
    using Completion = std::function<void(const std::optional<QString> &error)>;

    virtual ~SystemNotifier() = default;

    // Finds out whether notifications can be shown at all.
    virtual void requestAuthorization(Completion completion) = 0;

    // Shows a notification with the default sound. A later one with the same `requestId`
    // takes the place of the earlier one on the desktop.
    virtual void post(const QString &requestId, const QString &title, const QString &body,
                      Completion completion) = 0;
};
