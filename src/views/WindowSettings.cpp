/*
 * Setters for the window's style and opacity, each emitting its change signal only when the stored
 * value really changes, and the display name of each style.
 */
#include "WindowSettings.h"

#include <algorithm>
#include <cmath>

void WindowSettings::setStyle(Style style)
{
    if (style == m_style)
        return;
    m_style = style;
    emit styleChanged();
}

void WindowSettings::setOpacity(double opacity)
{
    // Below 0.3 the glass window would all but vanish; the slider stops there too.
    if (std::isnan(opacity))
        return;
    // NaN is rejected first because std::clamp cannot order it; for example 0.1 becomes 0.3 and
    // 1.5 becomes 1.0, and a clamped value equal to the current one emits nothing.
    opacity = std::clamp(opacity, minimumOpacity, 1.0);
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    emit opacityChanged();
}

QString WindowSettings::styleName(Style style)
{
    switch (style) {
    case Style::light:
        return QStringLiteral("Light");
    case Style::glass:
        return QStringLiteral("Glass");
    case Style::dark:
        return QStringLiteral("Dark");
    }
    return {};
}
