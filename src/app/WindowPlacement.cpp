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
    return std::max(low, std::min(value, high));
}

QPoint beside(const QSize &size, const QRect &anchor, Edge edge, int gap)
{
    const QPoint centre = anchor.center();
    switch (edge) {
    case Edge::top:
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

} // namespace

Edge trayEdge(const QRect &anchor, const QRect &screen, const QRect &available)
{
    const QPoint c = anchor.center();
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
