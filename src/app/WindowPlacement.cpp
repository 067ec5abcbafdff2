/*
 * Works out where the panel and the floating window open from the screens and a tray anchor.
 * trayAnchor takes the host's position, else the pointer, else the corner trayCorner guesses, each
 * checked by isPlausibleTrayPoint. Panels are found as the insets between a screen's geometry and
 * its available part. trayEdge picks the screen edge the tray sits at, beside puts the window
 * against the anchor on that edge, and keptInside clamps it into the available area.
 */
#include "WindowPlacement.h"

#include <algorithm>

namespace WindowPlacement {

namespace {

// QRect's right() and bottom() are the last pixel inside; these are one past it.
int rightEnd(const QRect &r)
{
    return r.x() + r.width();
}

int bottomEnd(const QRect &r)
{
    return r.y() + r.height();
}

// `value` moved into [low, high]; when the range is empty the low end wins, so that the
// window's top-left corner stays on screen.
int clampInto(int value, int low, int high)
{
    // Worked: value 50, low 10, high 5 gives min(50, 5) = 5, then max(10, 5) = 10. A window wider
    // than the area thus starts at its left margin.
    return std::max(low, std::min(value, high));
}

QPoint beside(const QSize &size, const QRect &anchor, Edge edge, int gap)
{
    const QPoint centre = anchor.center();
    switch (edge) {
    case Edge::top:
        // Below a top-edge anchor, centred on it: a 1 × 1 anchor at 1900,0 and a 400-wide window
        // give x = 1700, y = 1 + gap. The other edges mirror this.
        return {centre.x() - size.width() / 2, bottomEnd(anchor) + gap};
    case Edge::bottom:
        return {centre.x() - size.width() / 2, anchor.y() - size.height() - gap};
    case Edge::left:
        return {rightEnd(anchor) + gap, centre.y() - size.height() / 2};
    case Edge::right:
        return {anchor.x() - size.width() - gap, centre.y() - size.height() / 2};
    }
    return anchor.topLeft();
}

QPoint keptInside(QPoint position, const QSize &size, const QRect &available, int margin)
{
    return {clampInto(position.x(), available.x() + margin,
                      rightEnd(available) - size.width() - margin),
            clampInto(position.y(), available.y() + margin,
                      bottomEnd(available) - size.height() - margin)};
}

// How much room panels take at each edge of `screen`.
struct Insets
{
    int top, bottom, left, right;
};

Insets insetsOf(const ScreenArea &screen)
{
    const QRect &g = screen.geometry;
    const QRect &a = screen.available;
    // With no usable available area, no panels are assumed, so every edge counts as a possible
    // tray edge.
    if (!a.isValid() || !g.contains(a))
        return {0, 0, 0, 0};
    // Worked: geometry 0,0 1920 × 1080 and available 0,32 1920 × 1048 give top 32 and the other
    // insets 0.
    return {a.y() - g.y(), bottomEnd(g) - bottomEnd(a), a.x() - g.x(), rightEnd(g) - rightEnd(a)};
}

} // namespace

bool isPlausibleTrayPoint(const QPoint &point, const QList<ScreenArea> &screens)
{
    if (point.isNull())
        return false;
    for (const ScreenArea &screen : screens) {
        const QRect &g = screen.geometry;
        if (!g.contains(point))
            continue;
        const int toTop = point.y() - g.y();
        // Minus one because bottomEnd is one past the last row: a point on the last row is at
        // distance 0.
        const int toBottom = bottomEnd(g) - 1 - point.y();
        const int toLeft = point.x() - g.x();
        const int toRight = rightEnd(g) - 1 - point.x();
        const Insets insets = insetsOf(screen);
        const bool panels = insets.top > 0 || insets.bottom > 0 || insets.left > 0
                            || insets.right > 0;
        // Without panels any near edge counts; with them, only an edge whose panel takes room.
        const auto near = [panels](int distance, int inset) {
            return distance <= trayReach && (!panels || inset > 0);
        };
        return near(toTop, insets.top) || near(toBottom, insets.bottom)
               || near(toLeft, insets.left) || near(toRight, insets.right);
    }
    return false;
}

QPoint trayCorner(const QList<ScreenArea> &screens)
{
    if (screens.isEmpty())
        return {};
    const ScreenArea &screen = screens.first();
    const QRect &g = screen.geometry;
    const Insets insets = insetsOf(screen);
    const int widest = std::max({insets.top, insets.bottom, insets.left, insets.right});
    const QPoint topRight(rightEnd(g) - 1, g.y());
    // Ties go to top, then bottom, then left; a widest right panel also falls through to the
    // top-right corner.
    if (widest == 0 || widest == insets.top)
        return topRight;
    if (widest == insets.bottom)
        return {rightEnd(g) - 1, bottomEnd(g) - 1};
    if (widest == insets.left)
        return g.topLeft();
    return topRight;
}

QRect trayAnchor(const std::optional<QPoint> &hostPosition, const std::optional<QPoint> &pointer,
                 const QList<ScreenArea> &screens)
{
    if (hostPosition && isPlausibleTrayPoint(*hostPosition, screens))
        return {*hostPosition, QSize(1, 1)};
    if (pointer && isPlausibleTrayPoint(*pointer, screens))
        return {*pointer, QSize(1, 1)};
    return {trayCorner(screens), QSize(1, 1)};
}

Edge trayEdge(const QRect &anchor, const QRect &screen, const QRect &available)
{
    const QPoint c = anchor.center();
    // An anchor on a panel lies outside the available area on that panel's side, which settles the
    // edge first.
    if (c.y() < available.y())
        return Edge::top;
    if (c.y() >= bottomEnd(available))
        return Edge::bottom;
    if (c.x() < available.x())
        return Edge::left;
    if (c.x() >= rightEnd(available))
        return Edge::right;
    const int toTop = c.y() - screen.y();
    const int toBottom = bottomEnd(screen) - 1 - c.y();
    const int toLeft = c.x() - screen.x();
    const int toRight = rightEnd(screen) - 1 - c.x();
    // In a corner, a bar along the top or bottom edge is far likelier than one down a side.
    if (std::min(toTop, toBottom) <= trayReach)
        return toTop <= toBottom ? Edge::top : Edge::bottom;
    const int nearest = std::min({toTop, toBottom, toLeft, toRight});
    if (nearest == toTop)
        return Edge::top;
    if (nearest == toBottom)
        return Edge::bottom;
    if (nearest == toLeft)
        return Edge::left;
    return Edge::right;
}

QPoint panelPosition(const QSize &panel, const QRect &anchor, const QRect &screen,
                     const QRect &available)
{
    const Edge edge = trayEdge(anchor, screen, available);
    // No gap and no margin: the panel touches the anchor and may reach the available area's
    // border.
    return keptInside(beside(panel, anchor, edge, 0), panel, available, 0);
}

QPoint floatingPosition(const QSize &window, const std::optional<QRect> &anchor,
                        const QRect &screen, const QRect &available)
{
    if (!anchor)
        return {rightEnd(available) - 420, available.y() + 20};
    const Edge edge = trayEdge(*anchor, screen, available);
    return keptInside(beside(window, *anchor, edge, 4), window, available, 8);
}

} // namespace WindowPlacement
