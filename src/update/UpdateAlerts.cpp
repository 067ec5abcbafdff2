/*
 * Builds the update checker's three alerts from translated strings in the "UpdateAlerts" context:
 * an informational offer of a newer version, an informational up-to-date notice, and a warning
 * when the server could not be reached. Each returns a fresh Alert for the caller to present.
 */
#include "UpdateAlerts.h"

#include <QCoreApplication>

namespace UpdateAlerts {

Alert updateAvailable(const PlatformInfo &info)
{
    Alert alert;
    alert.style = Alert::Style::informational;
    //: %1 is a version number
    alert.messageText = QCoreApplication::translate("UpdateAlerts", "Pelorn %1 is available!")
                            .arg(info.version);
    alert.informativeText = QCoreApplication::translate(
        "UpdateAlerts", "A new version of Pelorn is ready to download.");
    // The release notes come from the update server as they are.
    if (info.releaseNotes && !info.releaseNotes->isEmpty())
        alert.informativeText += QStringLiteral("\n\n") + *info.releaseNotes;
    // Empty release notes add nothing, but any file size present is appended, each after a blank
    // line; with both, the text reads: sentence, notes, then "Download size: …".
    if (info.fileSize) {
        //: %1 is a size as the update server gives it, such as "12 MB"
        alert.informativeText += QStringLiteral("\n\n")
                                 + QCoreApplication::translate("UpdateAlerts", "Download size: %1")
                                       .arg(*info.fileSize);
    }
    // The order matters: indices 0, 1 and 2 are the downloadButton, remindLaterButton and
    // skipButton constants the caller switches on.
    alert.buttons = {QCoreApplication::translate("UpdateAlerts", "Download Update"),
                     QCoreApplication::translate("UpdateAlerts", "Remind Me Later"),
                     QCoreApplication::translate("UpdateAlerts", "Skip This Version")};
    return alert;
}

Alert upToDate(const QString &runningVersion)
{
    Alert alert;
    alert.style = Alert::Style::informational;
    alert.messageText = QCoreApplication::translate("UpdateAlerts", "You're up to date");
    //: %1 is a version number
    alert.informativeText =
        QCoreApplication::translate("UpdateAlerts", "Pelorn %1 is the latest version.")
            .arg(runningVersion);
    // A single OK button, so any answer is index 0.
    alert.buttons = {QCoreApplication::translate("UpdateAlerts", "OK")};
    return alert;
}

Alert checkFailed()
{
    Alert alert;
    alert.style = Alert::Style::warning;
    alert.messageText = QCoreApplication::translate("UpdateAlerts", "Couldn't check for updates");
    alert.informativeText = QCoreApplication::translate(
        "UpdateAlerts",
        "We couldn't reach the update server. Check your internet connection and try again.");
    alert.buttons = {QCoreApplication::translate("UpdateAlerts", "OK")};
    return alert;
}

} // namespace UpdateAlerts
