// The tray icon, its menu and the menu's alerts and windows.

#include "AppDelegate.h"

#include "ShellWindows.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "store/NotificationStore.h"
#include "views/ViewHost.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMenu>
#include <QMimeData>
#include <QPalette>

#ifndef PELORN_BUILD_NUMBER
#define PELORN_BUILD_NUMBER "1"
#endif

using StatusIconPainter::Badge;

namespace {

QColor inkColour()
{
    return QGuiApplication::palette().color(QPalette::WindowText);
}

} // namespace

void AppDelegate::setupStatusItem()
{
    if (m_services.makeStatusItem)
        m_statusItem = m_services.makeStatusItem();
    if (m_statusItem) {
        connect(m_statusItem.get(), &StatusItem::activated, this,
                &AppDelegate::onStatusItemActivated);
        // The glyphs take the desktop's text colour and follow it.
        qApp->installEventFilter(this);

        m_statusBarMenu = std::make_unique<QMenu>();
        QMenu *menu = m_statusBarMenu.get();
        menu->addAction(QStringLiteral("Show Pelorn"), this, [this] {
            rememberAnchor();
            togglePanel();
        });
        menu->addAction(QStringLiteral("Share Pelorn..."), this, &AppDelegate::showReferral);
        menu->addAction(QStringLiteral("Contact Support"), this, &AppDelegate::contactSupport);
        menu->addAction(QStringLiteral("Check for Updates\u2026"), this,
                        &AppDelegate::checkForUpdates);
        m_launchAtLoginMenuItem = menu->addAction(QStringLiteral("Launch at Login"), this,
                                                  &AppDelegate::toggleLaunchAtLogin);
        m_launchAtLoginMenuItem->setCheckable(true);
        menu->addAction(QStringLiteral("About Pelorn"), this, &AppDelegate::showAbout);
        menu->addSeparator();
        QAction *quit = menu->addAction(QStringLiteral("Quit Pelorn"), this,
                                        &AppDelegate::quitApp);
        quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        connect(menu, &QMenu::aboutToShow, this, &AppDelegate::refreshLaunchAtLoginItem);
        refreshLaunchAtLoginItem();
        m_statusItem->setContextMenu(menu);
        updateStatusIcon();
        updateToolTip();
    }

    if (!m_store)
        return;
    NotificationStore *store = m_store.get();
    m_cancellables.push_back(connect(store, &NotificationStore::notificationsChanged, this,
                                     &AppDelegate::updateStatusIcon));
    const auto unreadCountChanged = [this, store] {
        const qint64 count = store->unreadCount();
        onMainThread(this, [this, count] { updateBadge(count); });
    };
    m_cancellables.push_back(connect(store, &NotificationStore::unreadCountChanged, this,
                                     unreadCountChanged));
    const auto callStateChanged = [this] {
        onMainThread(this, [this] {
            updateStatusIcon();
            if (m_store)
                updateBadge(m_store->unreadCount());
        });
    };
    m_cancellables.push_back(connect(store, &NotificationStore::incomingCallStateChanged, this,
                                     callStateChanged));
    m_cancellables.push_back(connect(store, &NotificationStore::isPhoneConnectedChanged, this,
                                     &AppDelegate::updateToolTip));
    m_cancellables.push_back(connect(store, &NotificationStore::activeTransportChanged, this,
                                     &AppDelegate::updateToolTip));

    // Each subscription starts with the current value.
    updateStatusIcon();
    unreadCountChanged();
    callStateChanged();
    updateToolTip();
}

void AppDelegate::updateStatusIcon()
{
    if (!m_statusItem)
        return;
    const std::optional<QString> state = m_store ? m_store->incomingCallState() : std::nullopt;
    if (state == QLatin1String("ringing")) {
        m_iconKind = IconKind::ringing;
        redrawStatusIcon();
        startRingAnimation();
        return;
    }
    m_ringAnimationTimer.stop();
    m_ringAnimationPhase = 0;
    m_iconKind = state == QLatin1String("missed") ? IconKind::missed : IconKind::normal;
    redrawStatusIcon();
}

void AppDelegate::startRingAnimation()
{
    if (m_ringAnimationTimer.isActive())
        return;
    m_ringAnimationPhase = 0;
    m_ringAnimationTimer.start();
}

void AppDelegate::onRingAnimationTick()
{
    if (!m_statusItem)
        return;
    m_ringAnimationPhase = (m_ringAnimationPhase + 1) % 4;
    redrawStatusIcon();
}

void AppDelegate::setRingAnimationInterval(std::chrono::milliseconds interval)
{
    m_ringAnimationTimer.setInterval(interval);
}

void AppDelegate::updateBadge(qint64 unreadCount)
{
    if (!m_statusItem)
        return;
    const std::optional<QString> state = m_store ? m_store->incomingCallState() : std::nullopt;
    const bool callActive = state == QLatin1String("ringing") || state == QLatin1String("offhook");
    const bool missed = state == QLatin1String("missed");
    Badge badge = Badge::none;
    if (callActive)
        badge = Badge::green;
    else if (missed)
        badge = Badge::orange;
    else if (unreadCount >= 1)
        badge = Badge::red;
    if (badge == m_badge)
        return;
    m_badge = badge;
    redrawStatusIcon();
}

void AppDelegate::redrawStatusIcon()
{
    if (!m_statusItem)
        return;
    const QColor ink = inkColour();
    std::function<QImage(int)> draw;
    switch (m_iconKind) {
    case IconKind::ringing:
        draw = [this, ink](int size) {
            return StatusIconPainter::ringingFrame(m_ringAnimationPhase, size, ink);
        };
        break;
    case IconKind::missed:
        draw = [ink](int size) { return StatusIconPainter::missedCallImage(size, ink); };
        break;
    case IconKind::normal:
        draw = [ink](int size) {
            const QImage artwork = StatusIconPainter::artworkImage(size);
            return artwork.isNull() ? StatusIconPainter::fallbackImage(size, ink) : artwork;
        };
        break;
    }
    m_statusItem->setIcon(StatusIconPainter::makeIcon(draw, m_badge));
}

void AppDelegate::updateToolTip()
{
    if (!m_statusItem)
        return;
    QString state = QStringLiteral("no phone connected");
    if (m_store && m_store->isPhoneConnected()) {
        switch (m_store->activeTransport()) {
        case PhoneTransport::bluetooth:
            state = QStringLiteral("phone connected over Bluetooth");
            break;
        case PhoneTransport::websocket:
            state = QStringLiteral("phone connected over the network");
            break;
        case PhoneTransport::none:
            state = QStringLiteral("phone connected");
            break;
        }
    }
    m_statusItem->setToolTip(QStringLiteral("Pelorn \u2014 ") + state);
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        redrawStatusIcon();
    if (event->type() == QEvent::KeyPress && m_menuPanel && watched == m_menuPanel.data()
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        closePanel();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void AppDelegate::onStatusItemActivated()
{
    rememberAnchor();
    togglePanel();
}

void AppDelegate::rememberAnchor()
{
    // Tray hosts that speak StatusNotifierItem never tell where the icon is; the pointer is
    // then where the user just clicked.
    if (m_statusItem) {
        if (const std::optional<QRect> geometry = m_statusItem->iconGeometry()) {
            m_anchor = geometry;
            return;
        }
    }
    m_anchor = QRect(QCursor::pos(), QSize(1, 1));
}

bool AppDelegate::isLaunchAtLoginEnabled() const
{
    return m_services.launchAtLogin && m_services.launchAtLogin->isEnabled();
}

void AppDelegate::refreshLaunchAtLoginItem()
{
    if (m_launchAtLoginMenuItem)
        m_launchAtLoginMenuItem->setChecked(isLaunchAtLoginEnabled());
}

void AppDelegate::toggleLaunchAtLogin()
{
    LaunchAtLogin *service = m_services.launchAtLogin.get();
    if (service) {
        const std::optional<QString> error = service->isEnabled() ? service->disable()
                                                                  : service->enable();
        if (error) {
            Log::write(QStringLiteral("Launch at Login toggle failed: ") + *error);
            if (m_services.alerts) {
                Alert alert;
                alert.style = Alert::Style::warning;
                alert.messageText = QStringLiteral("Couldn't update Launch at Login");
                alert.informativeText = *error + QStringLiteral("\n\n")
                                        + service->troubleshootingTip();
                alert.buttons = {QStringLiteral("OK")};
                m_services.alerts->runModal(alert);
            }
        }
    }
    refreshLaunchAtLoginItem();
}

void AppDelegate::setLaunchAtLogin(bool enabled)
{
    if (isLaunchAtLoginEnabled() != enabled)
        toggleLaunchAtLogin();
}

Alert AppDelegate::supportAlert()
{
    Alert alert;
    alert.style = Alert::Style::informational;
    alert.messageText = QStringLiteral("Contact Pelorn Support");
    alert.informativeText = QStringLiteral("Email us at ") + supportAddress
                            + QStringLiteral(" and we'll get back to you. Include your Linux "
                                             "distribution and desktop, Android version, and "
                                             "what you're seeing \u2014 we usually reply "
                                             "within a day.");
    alert.buttons = {QStringLiteral("Open in Mail"), QStringLiteral("Copy Email Address"),
                     QStringLiteral("Cancel")};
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
    switch (m_services.alerts->runModal(supportAlert())) {
    case 0: {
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
            clipboard->setMimeData(data);
        }
        break;
    default:
        break;
    }
}

void AppDelegate::showAbout()
{
    if (!m_store)
        return;
    // A new window each time; it goes when it is closed.
    QQuickWindow *window = ShellWindows::createAboutWindow();
    connect(window, &QWindow::visibleChanged, window, [window](bool visible) {
        if (!visible)
            window->deleteLater();
    });
    viewHost()->createContent(ViewHost::Content::about, window,
                              {{QStringLiteral("version"), QStringLiteral(PELORN_VERSION)},
                               {QStringLiteral("build"), QStringLiteral(PELORN_BUILD_NUMBER)}});
    window->show();
    window->raise();
    window->requestActivate();
}

void AppDelegate::quitApp()
{
    // The event loop ends and the process entry runs the termination sequence.
    QCoreApplication::quit();
}
