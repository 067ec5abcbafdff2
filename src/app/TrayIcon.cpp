#include "TrayIcon.h"

#include "AppDelegate.h"

#include "platform/MainThread.h"
#include "platform/StatusItem.h"
#include "store/NotificationStore.h"
#include "store/PeerApprovals.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPalette>
#include <QScreen>

using StatusIconPainter::Badge;

namespace {

QColor inkColour()
{
    return QGuiApplication::palette().color(QPalette::WindowText);
}

} // namespace

TrayIcon::TrayIcon(std::unique_ptr<StatusItem> item, AppDelegate &app,
                   std::chrono::milliseconds ringAnimationInterval, QObject *parent)
    : QObject(parent)
    , m_item(std::move(item))
    , m_app(app)
{
    m_ringAnimationTimer.setInterval(ringAnimationInterval);
    connect(&m_ringAnimationTimer, &QTimer::timeout, this, &TrayIcon::onRingAnimationTick);

    connect(m_item.get(), &StatusItem::activated, this, &TrayIcon::onActivated);
    // A middle click does what a click does.
    connect(m_item.get(), &StatusItem::secondaryActivated, this, &TrayIcon::onActivated);
    connect(m_item.get(), &StatusItem::contextMenuRequested, this,
            &TrayIcon::onContextMenuRequested);
    connect(m_item.get(), &StatusItem::shownChanged, this, &TrayIcon::shownChanged);
    // The glyphs take the desktop's text colour and follow it.
    qApp->installEventFilter(this);

    buildMenu();
    m_item->setContextMenu(m_menu.get());
    updateStatusIcon();
    updateToolTip();
}

TrayIcon::~TrayIcon()
{
    for (const QMetaObject::Connection &c : m_subscriptions)
        disconnect(c);
    if (qApp)
        qApp->removeEventFilter(this);
    // The item goes before the menu it shows.
    m_item.reset();
}

void TrayIcon::buildMenu()
{
    m_menu = std::make_unique<QMenu>();
    QMenu *menu = m_menu.get();
    menu->addAction(tr("Show Pelorn"), this, [this] { m_app.togglePanel(); });
    menu->addAction(tr("Share Pelorn..."), this, [this] { m_app.showReferral(); });
    menu->addAction(tr("Contact Support"), this, [this] { m_app.contactSupport(); });
    menu->addAction(tr("Check for Updates\u2026"), this,
                    [this] { m_app.checkForUpdates(); });
    m_launchAtLoginItem = menu->addAction(tr("Launch at Login"), this,
                                          [this] { m_app.toggleLaunchAtLogin(); });
    m_launchAtLoginItem->setCheckable(true);
    menu->addAction(tr("About Pelorn"), this, [this] { m_app.showAbout(); });
    menu->addSeparator();
    QAction *quit = menu->addAction(tr("Quit Pelorn"), this,
                                    [this] { m_app.quitApp(); });
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(menu, &QMenu::aboutToShow, this, &TrayIcon::onMenuAboutToShow);
    m_launchAtLoginItem->setChecked(m_app.isLaunchAtLoginEnabled());
}

bool TrayIcon::isShown() const
{
    return m_item->isShown();
}

namespace {

std::optional<QRect> usableAreaHint;

} // namespace

void TrayIcon::setUsableAreaHint(const std::optional<QRect> &area)
{
    usableAreaHint = area;
}

QRect TrayIcon::availableArea(const QScreen *screen)
{
    const QRect available = screen->availableGeometry();
    // Only a hint inside this screen that leaves room for bars the work area does not show.
    if (usableAreaHint && screen->geometry().contains(*usableAreaHint)
        && available.contains(*usableAreaHint)) {
        return *usableAreaHint;
    }
    return available;
}

QList<WindowPlacement::ScreenArea> TrayIcon::screenAreas()
{
    QList<WindowPlacement::ScreenArea> areas;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.append({primary->geometry(), availableArea(primary)});
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            areas.append({screen->geometry(), availableArea(screen)});
    }
    return areas;
}

std::optional<QPoint> TrayIcon::pointerPosition()
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return std::nullopt;
    return QCursor::pos();
}

void TrayIcon::rememberClick(const QPoint &position)
{
    // An XEmbed tray knows where the icon is; a StatusNotifierItem host only where the click
    // was, and not always that.
    if (const std::optional<QRect> geometry = m_item->iconGeometry()) {
        m_iconAnchor = geometry;
        return;
    }
    const std::optional<QPoint> host =
        position.isNull() ? std::nullopt : std::optional<QPoint>(position);
    m_iconAnchor = WindowPlacement::trayAnchor(host, pointerPosition(), screenAreas());
}

void TrayIcon::onActivated(const QPoint &position)
{
    rememberClick(position);
    m_app.togglePanel();
}

void TrayIcon::onContextMenuRequested(const QPoint &position)
{
    // Hosts that draw no menus (swaybar) leave it to Pelorn.
    rememberClick(position);
    const QRect anchor = *m_iconAnchor;
    // Beside the click, on the side facing the middle of the screen, as the panel opens: the
    // menu never covers the icon (a release over it would choose an entry).
    QPoint at = anchor.center();
    if (QScreen *screen = QGuiApplication::screenAt(anchor.center())) {
        // Its size as it will show: styled first.
        m_menu->ensurePolished();
        m_menu->adjustSize();
        at = WindowPlacement::panelPosition(m_menu->size(), anchor, screen->geometry(),
                                            screen->availableGeometry());
    }
    m_poppingMenu = true;
    m_menu->popup(at);
    m_poppingMenu = false;
    m_menu->activateWindow();
}

void TrayIcon::refreshLaunchAtLogin()
{
    m_launchAtLoginItem->setChecked(m_app.isLaunchAtLoginEnabled());
}

void TrayIcon::onMenuAboutToShow()
{
    refreshLaunchAtLogin();
    // The menu takes the panel's place, as one tray popup gives way to another. Hosts that
    // draw the menu themselves (GNOME's AppIndicator extension) keep the keyboard focus
    // where it was, so the panel would not see the click on the icon.
    m_app.closePanel();
    if (m_poppingMenu)
        return;
    // A host about to draw the menu: the pointer is on the icon just clicked, where the
    // platform can tell.
    const std::optional<QPoint> pointer = pointerPosition();
    if (pointer && WindowPlacement::isPlausibleTrayPoint(*pointer, screenAreas()))
        m_iconAnchor = QRect(*pointer, QSize(1, 1));
}

void TrayIcon::follow(NotificationStore *store, PeerApprovals *approvals)
{
    for (const QMetaObject::Connection &c : m_subscriptions)
        disconnect(c);
    m_subscriptions.clear();
    m_store = store;
    m_approvals = approvals;
    if (store) {
        m_subscriptions.push_back(connect(store, &NotificationStore::notificationsChanged, this,
                                          &TrayIcon::updateStatusIcon));
        m_subscriptions.push_back(connect(store, &NotificationStore::unreadCountChanged, this,
                                          [this] { onMainThread(this, [this] { updateBadge(); }); }));
        m_subscriptions.push_back(
            connect(store, &NotificationStore::incomingCallStateChanged, this, [this] {
                onMainThread(this, [this] {
                    updateStatusIcon();
                    updateBadge();
                });
            }));
        m_subscriptions.push_back(connect(store, &NotificationStore::isPhoneConnectedChanged,
                                          this, &TrayIcon::updateToolTip));
        m_subscriptions.push_back(connect(store, &NotificationStore::activeTransportChanged,
                                          this, &TrayIcon::updateToolTip));
    }
    if (approvals) {
        m_subscriptions.push_back(
            connect(approvals, &PeerApprovals::pendingPeersChanged, this, [this] {
                onMainThread(this, [this] {
                    updateBadge();
                    updateToolTip();
                });
            }));
    }
    updateStatusIcon();
    updateBadge();
    updateToolTip();
}

void TrayIcon::updateStatusIcon()
{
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

void TrayIcon::startRingAnimation()
{
    if (m_ringAnimationTimer.isActive())
        return;
    m_ringAnimationPhase = 0;
    m_ringAnimationTimer.start();
}

void TrayIcon::onRingAnimationTick()
{
    m_ringAnimationPhase = (m_ringAnimationPhase + 1) % 4;
    redrawStatusIcon();
}

void TrayIcon::setRingAnimationInterval(std::chrono::milliseconds interval)
{
    m_ringAnimationTimer.setInterval(interval);
}

void TrayIcon::updateBadge()
{
    const std::optional<QString> state = m_store ? m_store->incomingCallState() : std::nullopt;
    const bool callActive = state == QLatin1String("ringing") || state == QLatin1String("offhook");
    const bool missed = state == QLatin1String("missed");
    const bool deviceWaiting = m_approvals && !m_approvals->pendingPeers().isEmpty();
    Badge badge = Badge::none;
    if (callActive)
        badge = Badge::green;
    else if (deviceWaiting)
        badge = Badge::blue;
    else if (missed)
        badge = Badge::orange;
    else if (m_store && m_store->unreadCount() >= 1)
        badge = Badge::red;
    if (badge == m_badge)
        return;
    m_badge = badge;
    redrawStatusIcon();
}

void TrayIcon::redrawStatusIcon()
{
    const QColor ink = inkColour();
    // Every change of the notifications comes here; most change nothing the icon shows, and
    // a new icon costs the tray host a fetch of all its images.
    const DrawnAs drawnAs{m_iconKind, m_iconKind == IconKind::ringing ? m_ringAnimationPhase : 0,
                          m_badge, ink.rgba()};
    if (m_drawnAs == drawnAs)
        return;
    m_drawnAs = drawnAs;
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
    m_item->setIcon(StatusIconPainter::makeIcon(draw, m_badge));
}

void TrayIcon::updateToolTip()
{
    QString state = tr("no phone connected");
    if (m_store && m_store->isPhoneConnected()) {
        switch (m_store->activeTransport()) {
        case PhoneTransport::bluetooth:
            state = tr("phone connected over Bluetooth");
            break;
        case PhoneTransport::websocket:
            state = tr("phone connected over the network");
            break;
        case PhoneTransport::none:
            state = tr("phone connected");
            break;
        }
    }
    if (m_approvals && !m_approvals->pendingPeers().isEmpty())
        //: %1 is the phone's state, as in "phone connected"
        state = tr("%1; a device is waiting to connect").arg(state);
    //: The tray icon's tooltip: %1 is the state, as in "phone connected"
    m_item->setToolTip(tr("Pelorn \u2014 %1").arg(state));
}

bool TrayIcon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        redrawStatusIcon();
    return QObject::eventFilter(watched, event);
}
