#pragma once

#include <QByteArray>
#include <QList>

class QWindow;

// What the X11 desktop offers Pelorn's translucent windows; on other platforms (offscreen,
// Wayland) nothing, and the calls do nothing.
namespace X11Windows {

// Whether a compositing manager runs, so that translucent pixels blend with what is below.
bool hasCompositor();
// Asks the compositor to blur what shows through `window` (KWin and others that read the
// _KDE_NET_WM_BLUR_BEHIND_REGION property); `enabled` false withdraws the request.
void requestBlurBehind(QWindow *window, bool enabled);
// Keeps `window` out of the task bar and the pager (_NET_WM_STATE_SKIP_TASKBAR and
// _NET_WM_STATE_SKIP_PAGER), or lets it in again. Before the window shows, the state goes
// with it onto the screen; a window on screen asks the window manager.
void setSkipTaskbar(QWindow *window, bool skip);
// The states the window's _NET_WM_STATE property lists now, by name.
QList<QByteArray> netWmState(QWindow *window);
// Asks the window manager to keep the shown `window` above others (_NET_WM_STATE_ABOVE).
// Unlike Qt's WindowStaysOnTopHint it does not also ask for the non-standard
// _NET_WM_STATE_STAYS_ON_TOP, which window managers such as xfwm4 warn about.
void keepAbove(QWindow *window);
// Whether an X server answers on `display` (a DISPLAY value), before Qt opens it: Qt aborts
// on a display it cannot reach.
bool serverReachable(const QByteArray &display);

} // namespace X11Windows
