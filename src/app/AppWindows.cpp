#include "AppWindows.h"

#include "ShellWindows.h"
#include "TrayIcon.h"
#include "WindowPlacement.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/SwayWindowMover.h"
#include "platform/X11Windows.h"
#include "store/NotificationStore.h"
#include "views/ViewHost.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QRegion>
#include <QScreen>

namespace {

QScreen *screenFor(const std::optional<QRect> &anchor)
{
    QScreen *screen = anchor ? QGuiApplication::screenAt(anchor->center()) : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

// Wayland compositors place windows themselves; a client's position is ignored.
bool compositorPlacesWindows()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Set on windows that close with Escape.
constexpr char closesOnEscape[] = "pelornClosesOnEscape";

void bringForward(QWindow *window)
{
    window->show();
    window->raise();
    window->requestActivate();
}

} // namespace

AppWindows::AppWindows(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
{
}

AppWindows::~AppWindows()
{
    deleteWindows();
}

void AppWindows::deleteWindows()
{
    for (QQuickWindow *window : {m_menuPanel.data(), m_floatingWindow.data()}) {
        if (window) {
            disconnect(window, nullptr, this, nullptr);
            delete window;
        }
    }
}

ViewHost *AppWindows::viewHost()
{
    if (!m_viewHost) {
        m_viewHost = std::make_unique<ViewHost>(m_parts.store(), m_parts.contentViewModel(),
                                                m_parts.actions, &m_windowSettings);
        // Most of the time no window is open: the views then give their memory back.
        m_viewHost->setReleaseWhenUnused(m_viewReleaseDelay);
    }
    // The approvals come with the links, which may start after the first window.
    m_viewHost->setPeerApprovals(m_parts.peerApprovals());
    return m_viewHost.get();
}

void AppWindows::setViewReleaseDelay(std::chrono::milliseconds delay)
{
    m_viewReleaseDelay = delay;
    if (m_viewHost)
        m_viewHost->setReleaseWhenUnused(delay);
}

void AppWindows::noteVisibility()
{
    if (std::exchange(m_visibilityCheckDue, true))
        return;
    onMainThread(this, [this] {
        m_visibilityCheckDue = false;
        const bool visible = isAnyVisible();
        if (visible != std::exchange(m_anyVisible, visible))
            emit anyVisibleChanged(visible);
    });
}

void AppWindows::markAllRead()
{
    if (NotificationStore *store = m_parts.store())
        store->markAllRead();
}

QQuickWindow *AppWindows::createMenuPanel(const QVariantMap &initialProperties)
{
    QQuickWindow *panel = ShellWindows::createMenuPanel();
    viewHost()->createContent(ViewHost::Content::panel, panel, initialProperties);
    return panel;
}

void AppWindows::showPanel(const QString &openGroupKey, const QString &replyNotificationId)
{
    if (!m_parts.store() || refuseWindowWhenHeadless())
        return;
    markAllRead();
    if (m_parts.showsEverything)
        m_parts.showsEverything();
    // A panel that is open already gives way to the new one.
    closePanel();

    QVariantMap properties;
    if (!openGroupKey.isEmpty())
        properties.insert(QStringLiteral("openGroupKey"), openGroupKey);
    if (!replyNotificationId.isEmpty())
        properties.insert(QStringLiteral("replyNotificationId"), replyNotificationId);
    QQuickWindow *panel = createMenuPanel(properties);
    m_menuPanel = panel;

    if (windowIsTheWayIn()) {
        // Without a tray the panel is Pelorn's window: an ordinary window with a title and a
        // task bar entry, placed by the window manager, that stays until it is closed
        // (Pelorn keeps running). It shows the pairing screen while no phone is connected.
        panel->setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                        | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
        panel->setMask(QRegion());
        ShellWindows::setShownAsTask(panel, true);
        panel->setColor(QGuiApplication::palette().color(QPalette::Window));
        connect(panel, &QWindow::visibleChanged, this, [this, panel](bool visible) {
            if (!visible && panel == m_menuPanel)
                closePanel();
        });
        bringForward(panel);
        noteVisibility();
        return;
    }

    const QRect anchor = panelAnchor();
    QScreen *screen = screenFor(anchor);
    if (screen && !compositorPlacesWindows()) {
        panel->setScreen(screen);
        panel->setPosition(WindowPlacement::panelPosition(panel->size(), anchor,
                                                          screen->geometry(),
                                                          TrayIcon::availableArea(screen)));
    }

    // A click elsewhere (another application takes the focus) and Escape close the panel.
    // So does a click where no window takes the focus (the bare desktop, a panel bar): as
    // a tray popup does, the panel holds the pointer while it is open and sees that click.
    connect(panel, &QWindow::activeChanged, this, [this, panel] {
        if (panel != m_menuPanel)
            return;
        if (panel->isActive()) {
            if (QGuiApplication::platformName() == QLatin1String("xcb"))
                panel->setMouseGrabEnabled(true);
            return;
        }
        m_panelLostFocus.start();
        closePanel();
    });
    panel->installEventFilter(this);
    bringForward(panel);
    // sway centres floating windows whatever they ask for; its IPC moves the panel to the
    // icon.
    if (m_parts.windowMover && screen && !compositorPlacesWindows()) {
        m_parts.windowMover->moveX11Window(quint32(panel->winId()), panel->position());
        // The bars may have changed by the next opening.
        m_parts.windowMover->requestUsableArea();
    }
    noteVisibility();
}

void AppWindows::closePanel()
{
    if (!m_menuPanel)
        return;
    QQuickWindow *panel = m_menuPanel;
    m_menuPanel = nullptr;
    disconnect(panel, nullptr, this, nullptr);
    panel->removeEventFilter(this);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        panel->setMouseGrabEnabled(false);
    panel->close();
    // Closing may come from the panel's own views: they finish before it goes.
    panel->deleteLater();
    noteVisibility();
}

void AppWindows::togglePanel()
{
    if (m_floatingWindow && m_floatingWindow->isVisible()) {
        bringForward(m_floatingWindow);
        return;
    }
    if (m_menuPanel && m_menuPanel->isVisible()) {
        closePanel();
        return;
    }
    // Clicking the tray icon of an open panel takes the focus from it first, which closes
    // it; that click must not open it again.
    if (m_panelLostFocus.isValid()
        && m_panelLostFocus.elapsed() < m_refocusGrace.count()) {
        m_panelLostFocus.invalidate();
        return;
    }
    showPanel();
}

bool AppWindows::refuseWindowWhenHeadless() const
{
    if (m_parts.headless) {
        Log::write(QStringLiteral("Pelorn runs headless: no panel to open"));
        return true;
    }
    return false;
}

void AppWindows::detachToFloatingWindow()
{
    if (refuseWindowWhenHeadless())
        return;
    closePanel();
    markAllRead();
    if (m_parts.showsEverything)
        m_parts.showsEverything();
    if (m_floatingWindow) {
        bringForward(m_floatingWindow);
        return;
    }
    if (!m_parts.store())
        return;

    QQuickWindow *window = ShellWindows::createFloatingWindow();
    // Without a tray it is an ordinary window, as the panel is then.
    const bool ordinary = windowIsTheWayIn();
    if (ordinary) {
        window->setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
        ShellWindows::setShownAsTask(window, true);
    }
    viewHost()->createContent(ViewHost::Content::floating, window);

    // The window takes the current look on the next turn of the event loop, and every
    // later change; the connections end with the window.
    const QPointer<QQuickWindow> held(window);
    const auto apply = [this, held] {
        onMainThread(this, [this, held] {
            ShellWindows::applyWindowStyle(m_windowSettings.style(), m_windowSettings.opacity(),
                                           held);
        });
    };
    connect(&m_windowSettings, &WindowSettings::styleChanged, window, apply);
    connect(&m_windowSettings, &WindowSettings::opacityChanged, window, apply);
    apply();

    const std::optional<QRect> anchor = m_parts.tray().iconAnchor;
    QScreen *screen = screenFor(anchor);
    if (screen && !ordinary && !compositorPlacesWindows()) {
        window->setScreen(screen);
        window->setPosition(WindowPlacement::floatingPosition(window->size(), anchor,
                                                              screen->geometry(),
                                                              screen->availableGeometry()));
    }

    // Closed by any means, it is gone: the next detach builds a new one.
    connect(window, &QWindow::visibleChanged, this, [this, window](bool visible) {
        if (visible)
            return;
        disconnect(window, nullptr, this, nullptr);
        if (m_floatingWindow == window)
            m_floatingWindow = nullptr;
        window->deleteLater();
        noteVisibility();
    });
    m_floatingWindow = window;
    bringForward(window);
    // It stays above other windows until it is docked back or closed. Asked once it is on
    // screen: a window made earlier than that leads Qt to send a stays-on-top request of its
    // own once the window manager has it.
    if (!ordinary)
        X11Windows::keepAbove(window);
    noteVisibility();
}

bool AppWindows::windowIsTheWayIn() const
{
    const Tray tray = m_parts.tray();
    return tray.exists && !tray.shown;
}

bool AppWindows::isAnyVisible() const
{
    return (m_menuPanel && m_menuPanel->isVisible())
           || (m_floatingWindow && m_floatingWindow->isVisible());
}

void AppWindows::showPelorn()
{
    if (m_floatingWindow && m_floatingWindow->isVisible()) {
        bringForward(m_floatingWindow);
        return;
    }
    if (m_menuPanel && m_menuPanel->isVisible()) {
        bringForward(m_menuPanel);
        return;
    }
    showPanel();
}

QRect AppWindows::panelAnchor() const
{
    if (const std::optional<QRect> icon = m_parts.tray().iconAnchor)
        return *icon;
    // Opened before any click on the tray icon (from a desktop notification, or a second
    // start): beside the pointer when it is where a tray could be, else the tray's corner.
    return WindowPlacement::trayAnchor(std::nullopt, TrayIcon::pointerPosition(),
                                       TrayIcon::screenAreas());
}

bool AppWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::MouseButtonPress)
        return QObject::eventFilter(watched, event);
    auto *window = qobject_cast<QWindow *>(watched);
    if (!window)
        return QObject::eventFilter(watched, event);
    const bool isPanel = m_menuPanel && window == m_menuPanel.data();
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && (isPanel || window->property(closesOnEscape).toBool())) {
        // The views see Escape first: it closes a reply field, clears the search or closes a
        // popover before it closes the window. They leave it unaccepted when they had no use
        // for it. QWindow::event() delivers it without coming back through this filter.
        event->ignore();
        static_cast<QObject *>(window)->event(event);
        if (!event->isAccepted()) {
            if (isPanel)
                closePanel();
            else
                window->close();
        }
        return true;
    }
    // While the panel holds the pointer, a press outside it is a click elsewhere.
    if (isPanel && event->type() == QEvent::MouseButtonPress) {
        const QPointF position = static_cast<QMouseEvent *>(event)->position();
        if (!QRectF(QPointF(), window->size()).contains(position)) {
            closePanel();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void AppWindows::watchForEscape(QWindow *window)
{
    window->setProperty(closesOnEscape, true);
    window->installEventFilter(this);
}

void AppWindows::dockBack()
{
    if (m_floatingWindow) {
        QQuickWindow *window = m_floatingWindow;
        m_floatingWindow = nullptr;
        window->close();
    }
    onMainThread(this, [this] { showPanel(); });
}

void AppWindows::showAbout(const QString &version, const QString &build)
{
    if (!m_parts.store())
        return;
    // A new window each time; it goes when it is closed.
    QQuickWindow *window = ShellWindows::createAboutWindow();
    connect(window, &QWindow::visibleChanged, window, [window](bool visible) {
        if (!visible)
            window->deleteLater();
    });
    watchForEscape(window);
    viewHost()->createContent(ViewHost::Content::about, window,
                              {{QStringLiteral("version"), version},
                               {QStringLiteral("build"), build}});
    window->show();
    window->raise();
    window->requestActivate();
}
