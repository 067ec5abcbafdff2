#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>

#include <functional>

// Draws the tray icon's images. Every glyph is laid out on an 18 × 18 grid and drawn at the
// pixel size asked for, in the ink colour given (the desktop's text colour), so it stays
// crisp at each size a tray host asks for.
namespace StatusIconPainter {

// The sizes put into every tray icon.
inline const QList<int> iconSizes{16, 22, 24, 32, 48};

// Green: a call rings or is on; blue: a device waits for approval; orange: a missed call;
// red: unread notifications.
enum class Badge { none, green, orange, red, blue };

QColor badgeColor(Badge badge);
// Where the badge dot sits in an icon of `size` pixels: a circle of 8/18 of the icon, 1/18
// in from the top-right corner.
QRectF badgeRect(int size);

// One frame of the ringing animation, `phase` 0 to 3.
QImage ringingFrame(int phase, int size, const QColor &ink);
// The handset upside down with an arrow pointing down and to the right.
QImage missedCallImage(int size, const QColor &ink);
// A horn with two sound waves, for when Pelorn's own artwork is missing.
QImage fallbackImage(int size, const QColor &ink);
// Pelorn's own artwork at `size` pixels; null when it is not there.
QImage artworkImage(int size);

// Composites the badge dot into `image`.
void drawBadge(QImage &image, Badge badge);

// An icon with one image per size of iconSizes, each drawn by `draw` and badged.
QIcon makeIcon(const std::function<QImage(int size)> &draw, Badge badge);

} // namespace StatusIconPainter
