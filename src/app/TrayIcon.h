#pragma once

#include "StatusIconPainter.h"
#include "WindowPlacement.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class AppDelegate;
class NotificationStore;
class PeerApprovals;
class QAction;
class QMenu;
class QScreen;
class StatusItem;

// Pelorn's icon in the tray: its glyph and badge dot for the phone's state, its tooltip, its
// menu, and what a click on it does. It learns where the icon is from the clicks, so that
// the panel opens by it. Lives on the main thread.
class TrayIcon final : public QObject
{
    Q_OBJECT

public:
    TrayIcon(std::unique_ptr<StatusItem> item, AppDelegate &app,
             std::chrono::milliseconds ringAnimationInterval, QObject *parent = nullptr);
    ~TrayIcon() override;

    // Follows the store and the devices waiting for approval from now on; each starts with
    // its current state.
    void follow(NotificationStore *store, PeerApprovals *approvals);

    QMenu *menu() const { return m_menu.get(); }
    // Sets the menu's check mark to whether Pelorn starts at login.
    void refreshLaunchAtLogin();
    // Whether a tray host shows the icon now.
    bool isShown() const;
    // Where the icon was when it was last clicked or its menu last opened; nothing before.
    std::optional<QRect> iconAnchor() const { return m_iconAnchor; }

    void setRingAnimationInterval(std::chrono::milliseconds interval);
    int ringAnimationPhase() const { return m_ringAnimationPhase; }
    bool isRingAnimationRunning() const { return m_ringAnimationTimer.isActive(); }

    // The screens as the placement rules take them, the primary first.
    static QList<WindowPlacement::ScreenArea> screenAreas();
    // The part of `screen` that windows may use: the desktop's work area, or where the
    // compositor told of one X11 does not know (sway's bars), that.
    static QRect availableArea(const QScreen *screen);
    // What the compositor said windows may use, in the screens' coordinates.
    static void setUsableAreaHint(const std::optional<QRect> &area);
    // Where the pointer is, where the platform can tell (native Wayland cannot).
    static std::optional<QPoint> pointerPosition();

signals:
    // A tray host appeared or went away.
    void shownChanged(bool shown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class IconKind { normal, ringing, missed };

    void buildMenu();
    void onActivated(const QPoint &position);
    void onContextMenuRequested(const QPoint &position);
    void onMenuAboutToShow();
    void rememberClick(const QPoint &position);
    void updateStatusIcon();
    void startRingAnimation();
    void onRingAnimationTick();
    void updateBadge();
    void redrawStatusIcon();
    void updateToolTip();

    std::unique_ptr<StatusItem> m_item;
    AppDelegate &m_app;
    std::unique_ptr<QMenu> m_menu;
    QAction *m_launchAtLoginItem = nullptr;
    NotificationStore *m_store = nullptr;
    PeerApprovals *m_approvals = nullptr;
    QTimer m_ringAnimationTimer;
    int m_ringAnimationPhase = 0;
    IconKind m_iconKind = IconKind::normal;
    StatusIconPainter::Badge m_badge = StatusIconPainter::Badge::none;
    // What the icon shown was drawn from: it is drawn again only when one of these changes.
    struct DrawnAs
    {
        IconKind kind;
        int phase;
        StatusIconPainter::Badge badge;
        QRgb ink;
        bool operator==(const DrawnAs &) const = default;
    };
    std::optional<DrawnAs> m_drawnAs;
    std::optional<QRect> m_iconAnchor;
    // Set while Pelorn pops the menu itself, at a position it already knows.
    bool m_poppingMenu = false;
    std::vector<QMetaObject::Connection> m_subscriptions;
};
