#pragma once

#include "LaunchAtLogin.h"

// Launch at login as an XDG autostart entry, `pelorn.desktop` in the autostart folder of
// the user's configuration ($XDG_CONFIG_HOME/autostart). The entry counts as enabled when it
// exists and is not hidden (Hidden=true, which is how desktops switch an entry off). The entry
// names the executable in TryExec as well, so that once the program is removed, desktops
// skip the entry instead of failing to start it at every login.
class XdgAutostart final : public LaunchAtLogin
{
public:
    // The autostart folder of $XDG_CONFIG_HOME, and this very executable.
    XdgAutostart();
    XdgAutostart(QString autostartDir, QString executablePath);

    static QString defaultAutostartDir();
    // `path` as one argument of an Exec= line, quoted and escaped for a desktop entry.
    static QString execArgument(const QString &path);
    // `text` as a string value of a desktop entry (TryExec=), escaped.
    static QString stringValue(const QString &text);

    QString entryPath() const;

    bool isEnabled() const override;
    std::optional<QString> enable() override;
    std::optional<QString> disable() override;
    QString troubleshootingTip() const override;

private:
    QString m_dir;
    QString m_executable;
};
