// The tray icon and what its menu entries open.

#include "AppDelegate.h"

#include "TrayIcon.h"

#include "platform/Log.h"
#include "store/NotificationStore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

#ifndef PELORN_BUILD_NUMBER
// Used in the About window when the build defines no build number of its own.
#define PELORN_BUILD_NUMBER "1"
#endif

void AppDelegate::setupStatusItem()
{
    // Without a makeStatusItem service, or when it yields no item, m_tray stays null; every tray
    // accessor below then answers with a neutral value (no menu, not shown, phase 0, not running)
    // instead of failing.
    std::unique_ptr<StatusItem> item =
        m_services.makeStatusItem ? m_services.makeStatusItem() : nullptr;
    if (!item)
        return;
    // The ring interval passed in is whatever setRingAnimationInterval stored before, so a tray
    // made later still starts with a test's shortened interval.
    m_tray = std::make_unique<TrayIcon>(std::move(item), *this, m_ringAnimationInterval);
    connect(m_tray.get(), &TrayIcon::shownChanged, this, &AppDelegate::onTrayShownChanged);
    m_tray->follow(m_store.get(), m_peerApprovals.get());
}

QMenu *AppDelegate::statusBarMenu() const
{
    return m_tray ? m_tray->menu() : nullptr;
}

bool AppDelegate::hasTray() const
{
    return m_tray && m_tray->isShown();
}

void AppDelegate::setRingAnimationInterval(std::chrono::milliseconds interval)
{
    // Stored even while there is no tray, so that a tray made later by setupStatusItem picks it
    // up.
    m_ringAnimationInterval = interval;
    if (m_tray)
        m_tray->setRingAnimationInterval(interval);
}

int AppDelegate::ringAnimationPhase() const
{
    return m_tray ? m_tray->ringAnimationPhase() : 0;
}

bool AppDelegate::isRingAnimationRunning() const
{
    return m_tray && m_tray->isRingAnimationRunning();
}

bool AppDelegate::isLaunchAtLoginEnabled() const
{
    // With no launch-at-login service this reports disabled.
    return m_services.launchAtLogin && m_services.launchAtLogin->isEnabled();
}

void AppDelegate::toggleLaunchAtLogin()
{
    LaunchAtLogin *service = m_services.launchAtLogin.get();
    if (service) {
        // The direction follows the service's current state, not the menu's check mark; a returned
        // error string means the change did not happen.
        const std::optional<QString> error = service->isEnabled() ? service->disable()
                                                                  : service->enable();
        if (error) {
            Log::write(QStringLiteral("Launch at Login toggle failed: ") + *error);
            if (m_services.alerts) {
                Alert alert;
                alert.style = Alert::Style::warning;
                alert.messageText = tr("Couldn't update Launch at Login");
                // The alert joins the service's error and its troubleshooting tip with a blank
                // line between them.
                alert.informativeText = *error + QStringLiteral("\n\n")
                                        + service->troubleshootingTip();
                alert.buttons = {tr("OK")};
                m_services.alerts->runModal(alert);
            }
        }
    }
    // The check mark shows the real state, also after a failure.
    if (m_tray)
        m_tray->refreshLaunchAtLogin();
}

void AppDelegate::setLaunchAtLogin(bool enabled)
{
    // Compares with the service's real state, so asking for the state already in place does
    // nothing and shows no alert.
    if (isLaunchAtLoginEnabled() != enabled)
        toggleLaunchAtLogin();
}

Alert AppDelegate::supportAlert()
{
    Alert alert;
    alert.style = Alert::Style::informational;
    alert.messageText = tr("Contact Pelorn Support");
    //: %1 is an email address
    alert.informativeText = tr("Email us at %1 and we'll get back to you. Include your Linux "
                               "distribution and desktop, Android version, and what you're "
                               "seeing \u2014 we usually reply within a day.")
                                .arg(supportAddress);
    alert.buttons = {tr("Open in Mail"), tr("Copy Email Address"), tr("Cancel")};
    return alert;
}

void AppDelegate::contactSupport()
{
    showSupportAlert();
}

void AppDelegate::showSupportAlert()
{
    if (!m_services.alerts)
        return;
    // runModal answers with the index of the pressed button in supportAlert's list: 0 opens mail,
    // 1 copies the address, and Cancel (2) or any other answer does nothing.
    switch (m_services.alerts->runModal(supportAlert())) {
    case 0: {
        // The subject is already percent-encoded; StrictMode makes malformed text invalid, which
        // the isValid check below turns into doing nothing.
        const QUrl url(QStringLiteral("mailto:") + supportAddress
                           + QStringLiteral("?subject=Pelorn%20Support"),
                       QUrl::StrictMode);
        if (url.isValid() && m_services.openUrl)
            m_services.openUrl(url);
        break;
    }
    case 1:
        if (QClipboard *clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
            auto *data = new QMimeData;
            data->setText(supportAddress);
            // The clipboard takes ownership of the QMimeData, so it is not deleted here.
            clipboard->setMimeData(data);
        }
        break;
    default:
        break;
    }
}

void AppDelegate::showAbout()
{
    windows().showAbout(QStringLiteral(PELORN_VERSION), QStringLiteral(PELORN_BUILD_NUMBER));
}

void AppDelegate::quitApp()
{
    // The event loop ends and the process entry runs the termination sequence.
    QCoreApplication::quit();
}
