#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <QList>

#include <optional>

// Where the panel and the floating window open. Trays sit at any edge of the screen, and
// StatusNotifierItem hosts do not say where the icon is: the anchor is the icon's geometry
// when known, otherwise the pointer where the user clicked.
namespace WindowPlacement {

enum class Edge { top, bottom, left, right };

// A screen: its whole area and the part panels leave free, in global coordinates.
struct ScreenArea
{
    QRect geometry;
    QRect available;
};

// How far from a screen edge a click on a tray icon can be: bars are narrower than this.
inline constexpr int trayReach = 96;

// Whether `point` can be where the user clicked a tray icon: inside a screen and within
// trayReach of one of its edges; where panels take room from a screen, of such an edge.
// 0,0 is what hosts pass when they do not know, and never counts.
bool isPlausibleTrayPoint(const QPoint &point, const QList<ScreenArea> &screens);

// The corner of the first (primary) screen where the tray most likely is: at the end of the
// widest panel, the top-right corner when no panel takes room.
QPoint trayCorner(const QList<ScreenArea> &screens);

// Where the panel opens for a click on the tray icon: at the position the host gave when it
// is plausible (hosts also pass 0,0 or positions relative to their bar), else at the
// pointer when that is (under XWayland it may be where the pointer last was over an X11
// window), else at the tray's corner. A 1 × 1 rectangle.
QRect trayAnchor(const std::optional<QPoint> &hostPosition, const std::optional<QPoint> &pointer,
                 const QList<ScreenArea> &screens);

// The screen edge the tray is at: the side on which the anchor lies outside the available
// geometry (that is, on a panel), or else the screen edge nearest to it, the top or bottom
// edge when the anchor is within trayReach of it (bars down a side are rare).
Edge trayEdge(const QRect &anchor, const QRect &screen, const QRect &available);

// The panel touches the anchor on the side facing the screen's centre, centred on it, and is
// kept inside the available geometry.
QPoint panelPosition(const QSize &panel, const QRect &anchor, const QRect &screen,
                     const QRect &available);

// The floating window: like the panel with a 4-pixel gap, kept 8 pixels inside the available
// geometry. Without an anchor, at the top-right corner of the available geometry.
QPoint floatingPosition(const QSize &window, const std::optional<QRect> &anchor,
                        const QRect &screen, const QRect &available);

} // namespace WindowPlacement
