// The panel under the tray icon and the floating window.

#include "AppDelegate.h"

#include "ShellViewActions.h"
#include "ShellWindows.h"
#include "WindowPlacement.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "store/NotificationStore.h"
#include "store/PeerApprovals.h"
#include "views/ViewHost.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace {

QScreen *screenFor(const std::optional<QRect> &anchor)
{
    QScreen *screen = anchor ? QGuiApplication::screenAt(anchor->center()) : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

void bringForward(QWindow *window)
{
    window->show();
    window->raise();
    window->requestActivate();
}

} // namespace

ViewActions *AppDelegate::viewActions() const
{
    return m_viewActions.get();
}

ViewHost *AppDelegate::viewHost()
{
    if (!m_viewHost) {
        m_viewHost = std::make_unique<ViewHost>(m_store.get(), m_contentViewModel.get(),
                                                m_viewActions.get(), &m_windowSettings);
        // Most of the time no window is open: the views then give their memory back.
        m_viewHost->setReleaseWhenUnused(m_viewReleaseDelay);
    }
    // The approvals come with the links, which may start after the first window.
    m_viewHost->setPeerApprovals(m_peerApprovals.get());
    return m_viewHost.get();
}

void AppDelegate::setViewReleaseDelay(std::chrono::milliseconds delay)
{
    m_viewReleaseDelay = delay;
    if (m_viewHost)
        m_viewHost->setReleaseWhenUnused(delay);
}

QQuickWindow *AppDelegate::createMenuPanel(const QVariantMap &initialProperties)
{
    Q_ASSERT_X(m_store, "createMenuPanel",
               "Store and viewModel must be initialized before creating menu panel");
    QQuickWindow *panel = ShellWindows::createMenuPanel();
    viewHost()->createContent(ViewHost::Content::panel, panel, initialProperties);
    return panel;
}

void AppDelegate::showPanel(const QString &openGroupKey, const QString &replyNotificationId)
{
    if (!m_store || refuseWindowWhenHeadless())
        return;
    m_store->markAllRead();
    windowShowsEverything();
    // A panel that is open already gives way to the new one.
    closePanel();

    QVariantMap properties;
    if (!openGroupKey.isEmpty())
        properties.insert(QStringLiteral("openGroupKey"), openGroupKey);
    if (!replyNotificationId.isEmpty())
        properties.insert(QStringLiteral("replyNotificationId"), replyNotificationId);
    QQuickWindow *panel = createMenuPanel(properties);
    m_menuPanel = panel;

    // Opened without a click on the tray icon (say, from a desktop notification), it opens
    // beside the pointer.
    const QRect anchor = m_anchor.value_or(QRect(QCursor::pos(), QSize(1, 1)));
    if (QScreen *screen = screenFor(anchor)) {
        panel->setScreen(screen);
        panel->setPosition(WindowPlacement::panelPosition(panel->size(), anchor,
                                                          screen->geometry(),
                                                          screen->availableGeometry()));
    }

    // A click elsewhere (another application takes the focus) and Escape close the panel.
    connect(panel, &QWindow::activeChanged, this, [this, panel] {
        if (panel == m_menuPanel && !panel->isActive()) {
            m_panelLostFocus.start();
            closePanel();
        }
    });
    panel->installEventFilter(this);
    bringForward(panel);
}

void AppDelegate::closePanel()
{
    if (!m_menuPanel)
        return;
    QQuickWindow *panel = m_menuPanel;
    m_menuPanel = nullptr;
    disconnect(panel, nullptr, this, nullptr);
    panel->removeEventFilter(this);
    panel->close();
    // Closing may come from the panel's own views: they finish before it goes.
    panel->deleteLater();
}

void AppDelegate::togglePanel()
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

bool AppDelegate::refuseWindowWhenHeadless() const
{
    if (m_services.headless) {
        Log::write(QStringLiteral("Pelorn runs headless: no panel to open"));
        return true;
    }
    return false;
}

void AppDelegate::detachToFloatingWindow()
{
    if (refuseWindowWhenHeadless())
        return;
    closePanel();
    if (m_store)
        m_store->markAllRead();
    windowShowsEverything();
    if (m_floatingWindow) {
        bringForward(m_floatingWindow);
        return;
    }
    if (!m_store)
        return;

    QQuickWindow *window = ShellWindows::createFloatingWindow();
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

    if (QScreen *screen = screenFor(m_anchor)) {
        window->setScreen(screen);
        window->setPosition(WindowPlacement::floatingPosition(window->size(), m_anchor,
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
    });
    m_floatingWindow = window;
    bringForward(window);
}

void AppDelegate::dockBack()
{
    if (m_floatingWindow) {
        QQuickWindow *window = m_floatingWindow;
        m_floatingWindow = nullptr;
        window->close();
    }
    onMainThread(this, [this] { showPanel(); });
}

void AppDelegate::openExternalUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http")
            && scheme != QLatin1String("mailto"))) {
        Log::write(QStringLiteral("Not opening ") + text
                   + QStringLiteral(": only web and mail addresses open"));
        return;
    }
    if (m_services.openUrl)
        m_services.openUrl(url);
}

void AppDelegate::showInFileManager(const QString &filePath)
{
    if (m_services.fileManager)
        m_services.fileManager->showItem(filePath);
}

void AppDelegate::openFolder(const QString &folderPath)
{
    if (m_services.fileManager)
        m_services.fileManager->openFolder(folderPath);
}
