#include "UpdateAlerts.h"

namespace UpdateAlerts {

UpdateAlert updateAvailable(const PlatformInfo &info)
{
    UpdateAlert alert;
    alert.style = UpdateAlert::Style::informational;
    alert.title = QStringLiteral("Pelorn %1 is available!").arg(info.version);
    alert.text = QStringLiteral("A new version of Pelorn is ready to download.");
    if (info.releaseNotes && !info.releaseNotes->isEmpty())
        alert.text += QStringLiteral("\n\n") + *info.releaseNotes;
    if (info.fileSize)
        alert.text += QStringLiteral("\n\nDownload size: ") + *info.fileSize;
    alert.buttons = {QStringLiteral("Download Update"), QStringLiteral("Remind Me Later"),
                     QStringLiteral("Skip This Version")};
    return alert;
}

UpdateAlert upToDate(const QString &runningVersion)
{
    UpdateAlert alert;
    alert.style = UpdateAlert::Style::informational;
    alert.title = QStringLiteral("You're up to date");
    alert.text = QStringLiteral("Pelorn %1 is the latest version.").arg(runningVersion);
    alert.buttons = {QStringLiteral("OK")};
    return alert;
}

UpdateAlert checkFailed()
{
    UpdateAlert alert;
    alert.style = UpdateAlert::Style::warning;
    alert.title = QStringLiteral("Couldn't check for updates");
    alert.text = QStringLiteral("We couldn't reach the update server. Check your internet "
                                "connection and try again.");
    alert.buttons = {QStringLiteral("OK")};
    return alert;
}

} // namespace UpdateAlerts
