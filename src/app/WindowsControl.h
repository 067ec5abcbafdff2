#pragma once

#include <QString>

// What the shell asks of Pelorn's windows, wherever they live: in this process (AppWindows)
// or in a process of their own (ViewsProcess).
class WindowsControl
{
public:
    virtual ~WindowsControl() = default;

    // Opens the panel by the tray icon; a non-empty `openGroupKey` starts that group open,
    // a non-empty `replyNotificationId` starts that row with its reply field focused.
    virtual void showPanel(const QString &openGroupKey = {},
                           const QString &replyNotificationId = {}) = 0;
    virtual void closePanel() = 0;
    // A click on the tray icon: brings the floating window forward, or opens or closes the
    // panel.
    virtual void togglePanel() = 0;
    // The floating window, or the panel, forward; the panel opens when neither is open.
    virtual void showPelorn() = 0;
    virtual void detachToFloatingWindow() = 0;
    virtual void dockBack() = 0;
    virtual void showAbout(const QString &version, const QString &build) = 0;
    // Whether the panel or the floating window is on screen.
    virtual bool isAnyVisible() const = 0;
};
