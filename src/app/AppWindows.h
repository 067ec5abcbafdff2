#pragma once

#include "WindowsControl.h"

#include "views/WindowSettings.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ContentViewModel;
class NotificationStore;
class SwayWindowMover;
class ViewActions;
class ViewHost;

// Pelorn's windows: the panel by the tray icon (or, on a desktop without a tray, the same
// panel as an ordinary window), the floating window and the About window, with the views in
// them. Opens, places and closes them as the user and the shell ask; the views load with the
// first window and unload a while after the last one closed.
class AppWindows : public QObject, public WindowsControl
{
    Q_OBJECT

public:
    // How long the views stay loaded after the last window closed.
    static constexpr std::chrono::milliseconds defaultViewReleaseDelay{15'000};

    // The tray as the windows need it: whether there is a tray icon at all (none without a
    // display), whether a tray host shows it, and where it was last seen.
    struct Tray
    {
        bool exists = false;
        bool shown = false;
        std::optional<QRect> iconAnchor;
    };

    // What the windows take from the rest of the program. The functions are asked each time,
    // as the store and the tray come (and the tray goes again) while the windows live.
    struct Parts
    {
        std::function<NotificationStore *()> store;
        std::function<ContentViewModel *()> contentViewModel;
        // The devices asking to connect, as the views show them (PeerApprovals, or what
        // mirrors it in another process).
        std::function<QObject *()> peerApprovals;
        std::function<Tray()> tray;
        ViewActions *actions = nullptr;
        // Places the panel where sway would centre it; none elsewhere.
        SwayWindowMover *windowMover = nullptr;
        // No display: no window opens.
        bool headless = false;
        // A window now shows the list and the call: the desktop's popups of them can go.
        std::function<void()> showsEverything;
    };

    explicit AppWindows(Parts parts, QObject *parent = nullptr);
    ~AppWindows() override;
    // Deletes the panel and the floating window at once, for a shell about to end: their
    // views call into the parts.
    void deleteWindows();

    // WindowsControl.
    void showPanel(const QString &openGroupKey = {},
                   const QString &replyNotificationId = {}) override;
    void closePanel() override;
    void togglePanel() override;
    void showPelorn() override;
    void detachToFloatingWindow() override;
    void dockBack() override;
    void showAbout(const QString &version, const QString &build) override;

    // Whether the desktop shows no tray, so that the windows are ordinary windows.
    bool windowIsTheWayIn() const;
    bool isAnyVisible() const override;
    QQuickWindow *menuPanel() const { return m_menuPanel; }
    QQuickWindow *floatingWindow() const { return m_floatingWindow; }
    // The floating window's look.
    WindowSettings &windowSettings() { return m_windowSettings; }
    // What puts the views into the windows; made on first use.
    ViewHost *viewHost();
    // Negative: the views stay loaded once a window needed them.
    void setViewReleaseDelay(std::chrono::milliseconds delay);
    // How long after the panel closed for losing the focus a click on the tray icon still
    // counts as the click that closed it.
    void setRefocusGrace(std::chrono::milliseconds grace) { m_refocusGrace = grace; }

signals:
    // The panel or the floating window came on screen, or the last of them went.
    void anyVisibleChanged(bool visible);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QQuickWindow *createMenuPanel(const QVariantMap &initialProperties);
    // Where the panel opens: by the tray icon where it was last seen, else where a click on
    // the tray would most likely be.
    QRect panelAnchor() const;
    // Escape closes `window`.
    void watchForEscape(QWindow *window);
    // Logs and reports true when Pelorn runs without a display.
    bool refuseWindowWhenHeadless() const;
    void markAllRead();
    // Tells anyVisibleChanged when it changed, once the windows' changes are through.
    void noteVisibility();

    Parts m_parts;
    QPointer<QQuickWindow> m_menuPanel;
    QPointer<QQuickWindow> m_floatingWindow;
    WindowSettings m_windowSettings;
    QElapsedTimer m_panelLostFocus;
    std::chrono::milliseconds m_refocusGrace{400};
    // Made when a window first needs views: the idle tray icon does without them.
    std::unique_ptr<ViewHost> m_viewHost;
    std::chrono::milliseconds m_viewReleaseDelay = defaultViewReleaseDelay;
    bool m_anyVisible = false;
    bool m_visibilityCheckDue = false;
};
