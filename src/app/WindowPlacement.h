#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// Where the panel and the floating window open. Trays sit at any edge of the screen, and
// StatusNotifierItem hosts do not say where the icon is: the anchor is the icon's geometry
// when known, otherwise the pointer where the user clicked.
namespace WindowPlacement {

enum class Edge { top, bottom, left, right };

// The screen edge the tray is at: the side on which the anchor lies outside the available
// geometry (that is, on a panel), or else the screen edge nearest to it.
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
