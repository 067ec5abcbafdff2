#include "SystemColors.h"

#include <QHash>

#include <array>

QColor appAccentColor(const QString &package)
{
    static const std::array<QColor, 8> palette{
        SystemColor::blue, SystemColor::green, SystemColor::orange, SystemColor::purple,
        SystemColor::pink, SystemColor::teal,  SystemColor::indigo, SystemColor::mint};
    // qHash mixes in the process's own seed: stable until the process ends.
    return palette[qHash(package) % palette.size()];
}
