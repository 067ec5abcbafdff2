#pragma once

#include <QString>

#include <optional>

// Starting Pelorn when the user logs in.
class LaunchAtLogin
{
public:
    virtual ~LaunchAtLogin() = default;

    virtual bool isEnabled() const = 0;
    // Each returns the error's description, or nothing on success.
    virtual std::optional<QString> enable() = 0;
    virtual std::optional<QString> disable() = 0;
    // What the user can check when enabling or disabling fails.
    virtual QString troubleshootingTip() const = 0;
};
