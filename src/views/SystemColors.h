#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The named colours of the views (green for a connected phone, orange for pins, ...). They
// are fixed values, the same in light and dark palettes, and live here only; everything
// else the views draw follows the desktop's palette.
namespace SystemColor {
inline const QColor blue{0x0a, 0x84, 0xff};
inline const QColor green{0x30, 0xc1, 0x5a};
inline const QColor orange{0xff, 0x95, 0x00};
inline const QColor red{0xff, 0x3b, 0x30};
inline const QColor pink{0xff, 0x2d, 0x55};
inline const QColor purple{0xaf, 0x52, 0xde};
inline const QColor teal{0x30, 0xb0, 0xc7};
inline const QColor indigo{0x58, 0x56, 0xd6};
inline const QColor mint{0x00, 0xc2, 0xb8};
} // namespace SystemColor

// One of eight colours for an app's package: blue, green, orange, purple, pink, teal,
// indigo, mint. The text hash is seeded per process, so a package keeps its colour for the
// life of the process, not across launches.
QColor appAccentColor(const QString &package);

// The same colours for the views.
class SystemColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor blue MEMBER m_blue CONSTANT)
    Q_PROPERTY(QColor green MEMBER m_green CONSTANT)
    Q_PROPERTY(QColor orange MEMBER m_orange CONSTANT)
    Q_PROPERTY(QColor red MEMBER m_red CONSTANT)
    Q_PROPERTY(QColor pink MEMBER m_pink CONSTANT)
    Q_PROPERTY(QColor purple MEMBER m_purple CONSTANT)
    Q_PROPERTY(QColor teal MEMBER m_teal CONSTANT)
    Q_PROPERTY(QColor indigo MEMBER m_indigo CONSTANT)
    Q_PROPERTY(QColor mint MEMBER m_mint CONSTANT)

public:
    using QObject::QObject;

    Q_INVOKABLE static QColor accent(const QString &package) { return appAccentColor(package); }

private:
    QColor m_blue = SystemColor::blue;
    QColor m_green = SystemColor::green;
    QColor m_orange = SystemColor::orange;
    QColor m_red = SystemColor::red;
    QColor m_pink = SystemColor::pink;
    QColor m_purple = SystemColor::purple;
    QColor m_teal = SystemColor::teal;
    QColor m_indigo = SystemColor::indigo;
    QColor m_mint = SystemColor::mint;
};
