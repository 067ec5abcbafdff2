#include "UpdateAlerts.h"

namespace UpdateAlerts {

Alert updateAvailable(const PlatformInfo &info)
{
    Alert alert;
    alert.style = Alert::Style::informational;
    alert.messageText = QStringLiteral("Pelorn %1 is available!").arg(info.version);
    alert.informativeText = QStringLiteral("A new version of Pelorn is ready to download.");
    if (info.releaseNotes && !info.releaseNotes->isEmpty())
        alert.informativeText += QStringLiteral("\n\n") + *info.releaseNotes;
    if (info.fileSize)
        alert.informativeText += QStringLiteral("\n\nDownload size: ") + *info.fileSize;
    alert.buttons = {QStringLiteral("Download Update"), QStringLiteral("Remind Me Later"),
                     QStringLiteral("Skip This Version")};
    return alert;
}

Alert upToDate(const QString &runningVersion)
{
    Alert alert;
    alert.style = Alert::Style::informational;
    alert.messageText = QStringLiteral("You're up to date");
    alert.informativeText = QStringLiteral("Pelorn %1 is the latest version.").arg(runningVersion);
    alert.buttons = {QStringLiteral("OK")};
    return alert;
}

Alert checkFailed()
{
    Alert alert;
    alert.style = Alert::Style::warning;
    alert.messageText = QStringLiteral("Couldn't check for updates");
    alert.informativeText = QStringLiteral(
        "We couldn't reach the update server. Check your internet connection and try again.");
    alert.buttons = {QStringLiteral("OK")};
    return alert;
}

} // namespace UpdateAlerts
