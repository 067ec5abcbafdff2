#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// How the floating window looks. One instance lives with the application shell; the
// floating content's controls write it and the shell applies it to the window. Not saved:
// every launch starts at full opacity in the glass style.
class WindowSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Style style READ style WRITE setStyle NOTIFY styleChanged)
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
    // minimumOpacity, for the slider.
    Q_PROPERTY(double lowestOpacity READ lowestOpacity CONSTANT)

public:
    // The picker lists the styles in this order.
    enum class Style { light, glass, dark };
    Q_ENUM(Style)

    static constexpr double minimumOpacity = 0.3;

    using QObject::QObject;

    Style style() const { return m_style; }
    void setStyle(Style style);
    double opacity() const { return m_opacity; }
    static double lowestOpacity() { return minimumOpacity; }
    // Kept within minimumOpacity and 1.
    void setOpacity(double opacity);

    // "Light", "Glass", "Dark".
    Q_INVOKABLE static QString styleName(Style style);

signals:
    void styleChanged();
    void opacityChanged();

private:
    Style m_style = Style::glass;
    double m_opacity = 1.0;
};
