#pragma once

#include "views/WindowSettings.h"

#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QSize>

class QQuickWindow;
class QWindow;

// The windows of the shell: the panel under the tray icon, the floating window and the
// About window. They come empty; the views fill them.
namespace ShellWindows {

inline constexpr QSize panelSize{380, 460};
inline constexpr qreal panelCornerRadius = 12;
inline constexpr QSize floatingSize{400, 480};
inline constexpr QSize floatingMinimumSize{380, 300};
inline constexpr QSize floatingMaximumSize{600, 800};
inline constexpr QSize aboutSize{320, 340};

// Picks how the windows are drawn; call before the first window. Pelorn's windows are a
// small panel and a few like it: the software scene graph draws them as smoothly, opens them
// sooner and spares the tens of megabytes a GL driver keeps for the rest of the session once
// loaded. An explicit choice (QT_QUICK_BACKEND, QSG_RHI_BACKEND) still wins.
void chooseSceneGraph();

// Pelorn's icon: the icon theme's "pelorn" where the theme has one, else the artwork built
// in, at every size it is shipped in.
QIcon appIcon();

// Frameless, translucent with rounded corners, not in the task bar.
QQuickWindow *createMenuPanel();
// Frameless, moved by dragging its background and resized from its edges through the
// window manager, kept above other windows once shown, not in the task bar (see
// setShownAsTask()).
QQuickWindow *createFloatingWindow();
// Titled "About Pelorn", closable, fixed size, not in the task bar.
QQuickWindow *createAboutWindow();

// Whether `window` is listed in the task bar and the pager, from its next show on (at once
// when it shows already). Pelorn's windows are not, except a window that is Pelorn's only
// way in (no tray).
void setShownAsTask(QWindow *window, bool task);
bool isShownAsTask(const QWindow *window);

// The floating window's background for a style and opacity, over `system` (the desktop's
// palette).
QColor backgroundColour(WindowSettings::Style style, double opacity, const QPalette &system);
// Gives `window` the style's background, and a dark palette for the dark style (the
// desktop's palette otherwise).
void applyWindowStyle(WindowSettings::Style style, double opacity, QQuickWindow *window);
// Whether `window` shows the dark palette.
bool hasDarkPalette(const QQuickWindow *window);

} // namespace ShellWindows
