#include "StatusIconPainter.h"

#include "SizedIcon.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <numbers>

namespace StatusIconPainter {

namespace {

constexpr qreal grid = 18.0;

struct RingPhase
{
    qreal rotation; // radians, counter-clockwise positive
    qreal shift;    // upwards
    bool arcs;
};

constexpr std::array<RingPhase, 4> ringPhases{{
    {-0.18, 0.0, true},
    {0.0, 0.6, false},
    {0.18, 0.0, true},
    {0.0, 0.6, false},
}};

QImage blankImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A painter that draws in grid units with y growing downwards.
void beginGrid(QPainter &painter, int size)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / grid, size / grid);
}

// The share of the icon a call glyph takes: the lower left, so that the state's dot in the
// upper right sits beside the handset and its waves rather than over them.
constexpr qreal glyphShare = 0.6;

// Like beginGrid(), for a glyph drawn into the lower left of the icon, clear of the edges.
void beginGlyph(QPainter &painter, int size)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // Room for the rim (withRim) at every size.
    const qreal margin = size * 0.06 + 1.0;
    const qreal side = size * glyphShare;
    painter.translate(margin, size - margin - side);
    painter.scale(side / grid, side / grid);
}

// Tray bars are light or dark, and a tray host does not say which: the glyph, drawn in
// `ink`, gets a rim of the opposite lightness, so that it reads on either.
QImage withRim(const QImage &glyph, const QColor &ink)
{
    const QColor rim = ink.lightnessF() < 0.5 ? QColor(255, 255, 255, 230)
                                              : QColor(0, 0, 0, 200);
    QImage tinted(glyph.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    {
        QPainter painter(&tinted);
        painter.drawImage(0, 0, glyph);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(tinted.rect(), rim);
    }
    QImage out(glyph.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    const int radius = std::max(1, qRound(glyph.width() / 24.0));
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (dx * dx + dy * dy <= radius * radius + 1)
                painter.drawImage(dx, dy, tinted);
        }
    }
    painter.drawImage(0, 0, glyph);
    return out;
}

// A telephone handset: a curved grip with the ear piece at the upper left and the mouth
// piece at the lower right, leaving the upper right free for sound waves.
void drawHandset(QPainter &painter, const QColor &ink)
{
    painter.save();
    painter.setPen(QPen(ink, 2.3, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    const QRectF curve(4.4, -8.8, 22.4, 22.4); // a quarter of this circle is the grip
    QPainterPath grip;
    grip.arcMoveTo(curve, 180.0);
    grip.arcTo(curve, 180.0, 90.0);
    painter.drawPath(grip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawRoundedRect(QRectF(2.2, 2.0, 6.0, 4.2), 1.6, 1.6);   // ear piece
    painter.drawRoundedRect(QRectF(11.8, 9.8, 4.2, 6.0), 1.6, 1.6); // mouth piece
    painter.restore();
}

// Two sound-wave arcs around `centre`, spanning `startDegrees` for `spanDegrees`.
void drawWaves(QPainter &painter, const QColor &ink, QPointF centre, qreal innerRadius,
               qreal outerRadius, qreal startDegrees, qreal spanDegrees, qreal innerOpacity,
               qreal outerOpacity)
{
    const auto wave = [&](qreal radius, qreal width, qreal opacity) {
        QColor colour = ink;
        colour.setAlphaF(colour.alphaF() * opacity);
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        painter.drawArc(box, int(startDegrees * 16), int(spanDegrees * 16));
    };
    wave(innerRadius, 1.3, innerOpacity);
    wave(outerRadius, 1.2, outerOpacity);
}

} // namespace

QColor badgeColor(Badge badge)
{
    switch (badge) {
    case Badge::green:
        return QColor(0x34, 0xc7, 0x59);
    case Badge::orange:
        return QColor(0xff, 0x95, 0x00);
    case Badge::red:
        return QColor(0xff, 0x3b, 0x30);
    case Badge::blue:
        return QColor(0x0a, 0x84, 0xff);
    case Badge::none:
        break;
    }
    return {};
}

QRectF badgeRect(int size)
{
    const qreal unit = size / grid;
    return {size - 9 * unit, unit, 8 * unit, 8 * unit};
}

QImage ringingFrame(int phase, int size, const QColor &ink)
{
    const RingPhase &ring = ringPhases.at(std::size_t(phase & 3));
    QImage image = blankImage(size);
    QPainter painter(&image);
    beginGlyph(painter, size);
    // Turned about the centre and lifted by the phase's shift; the arcs move with it.
    const qreal centre = grid / 2;
    painter.translate(centre, centre - ring.shift);
    painter.rotate(-ring.rotation * 180.0 / std::numbers::pi);
    painter.translate(-centre, -centre);
    drawHandset(painter, ink);
    if (ring.arcs)
        drawWaves(painter, ink, {9.8, 8.2}, 3.4, 6.0, 0.0, 90.0, 0.75, 0.45);
    painter.end();
    return withRim(image, ink);
}

QImage missedCallImage(int size, const QColor &ink)
{
    QImage image = blankImage(size);
    QPainter painter(&image);
    beginGlyph(painter, size);
    painter.save();
    const QPointF pivot(grid / 2 - 1.2, grid / 2 + 0.5);
    painter.translate(pivot);
    painter.rotate(180.0);
    painter.translate(-pivot);
    drawHandset(painter, ink);
    painter.restore();
    painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF tip(16.6, 8.1);
    painter.drawLine(QPointF(12.0, 3.5), tip);
    painter.drawLine(tip, QPointF(16.6, 5.3));
    painter.drawLine(tip, QPointF(13.8, 8.1));
    painter.end();
    return withRim(image, ink);
}

QImage fallbackImage(int size, const QColor &ink)
{
    QImage image = blankImage(size);
    QPainter painter(&image);
    beginGrid(painter, size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(QRectF(1.0, 6.8, 3.8, 4.4)); // bulb
    painter.drawRect(QRectF(4.4, 8.2, 3.4, 1.6));     // neck
    QPainterPath bell;
    bell.moveTo(7.6, 8.2);
    bell.cubicTo(9.4, 7.8, 10.6, 6.4, 11.6, 4.6);
    bell.lineTo(11.6, 13.4);
    bell.cubicTo(10.6, 11.6, 9.4, 10.2, 7.6, 9.8);
    bell.closeSubpath();
    painter.drawPath(bell);
    drawWaves(painter, ink, {11.2, 9.0}, 2.8, 5.2, -50.0, 100.0, 0.70, 0.40);
    painter.end();
    return withRim(image, ink);
}

QImage artworkImage(int size)
{
    QImage image(QStringLiteral(":/pelorn/icons/%1.png").arg(size));
    if (image.isNull())
        return image;
    if (image.width() != size)
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void drawBadge(QImage &image, Badge badge)
{
    if (badge == Badge::none)
        return;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(badgeColor(badge));
    painter.drawEllipse(badgeRect(image.width()));
}

QIcon makeIcon(const std::function<QImage(int size)> &draw, Badge badge)
{
    // Drawn once here; the icon hands the images out as they are.
    QList<int> sizes;
    QHash<int, QImage> images;
    for (const int size : iconSizes) {
        QImage image = draw(size);
        if (image.isNull())
            continue;
        drawBadge(image, badge);
        sizes.append(size);
        images.insert(size, std::move(image));
    }
    return sizedIcon(sizes, [images](int size) { return images.value(size); });
}

} // namespace StatusIconPainter
