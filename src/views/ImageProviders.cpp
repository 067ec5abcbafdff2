#include "ImageProviders.h"

#include "ContentViewModel.h"
#include "SystemColors.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QrImageProvider::QrImageProvider(ContentViewModel *model)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_model(model)
{}

QImage QrImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    QImage image = m_model ? m_model->qrCodeImage() : QImage();
    if (image.isNull()) {
        // The views ask only while a code exists; a blank answer keeps a late request quiet.
        image = QImage(1, 1, QImage::Format_RGB32);
        image.fill(Qt::white);
    } else if (requestedSize.isValid()) {
        // "<revision>/<pixels>": the view draws that much white around the picture.
        const int whiteAround = std::max(0, id.section(QLatin1Char('/'), 1, 1).toInt());
        image = fitModules(image, std::min(requestedSize.width(), requestedSize.height()),
                           whiteAround);
    }
    if (size)
        *size = image.size();
    return image;
}

QImage QrImageProvider::modulesOf(const QImage &code)
{
    const QImage grey = code.convertToFormat(QImage::Format_Grayscale8);
    const int side = grey.width();
    if (side < 1 || grey.height() != side)
        return {};
    // A QR symbol of version v is 17 + 4v modules wide, plus a quiet zone of four each side;
    // the picture is that grid scaled up without smoothing. The grid is the one whose
    // centre samples, scaled up the same way, give the picture back.
    for (int version = 1; version <= 40; ++version) {
        const int modules = 17 + 4 * version + 8;
        if (modules > side)
            break;
        QImage grid(modules, modules, QImage::Format_Grayscale8);
        for (int y = 0; y < modules; ++y) {
            const uchar *source = grey.constScanLine(int((y + 0.5) * side / modules));
            uchar *line = grid.scanLine(y);
            for (int x = 0; x < modules; ++x)
                line[x] = source[int((x + 0.5) * side / modules)] < 128 ? 0 : 255;
        }
        if (grid.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation) == grey)
            return grid;
    }
    return {};
}

QImage QrImageProvider::fitModules(const QImage &code, int side, int whiteAround)
{
    const QImage grid = modulesOf(code);
    if (grid.isNull())
        return code;
    // Every module the same whole number of pixels wide: the largest that lets the symbol and
    // its quiet zone of four modules fit, counting the white the view draws around the
    // picture as quiet zone.
    constexpr int quietModules = 4;
    const int symbol = grid.width() - 2 * quietModules;
    int scale = 0;
    while (symbol * (scale + 1) + 2 * std::max(0, quietModules * (scale + 1) - whiteAround)
           <= side)
        ++scale;
    if (scale == 0)
        return code;
    // Centred on white: the part of the quiet zone that falls outside is white anyway.
    const int drawn = grid.width() * scale;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(QPoint((side - drawn) / 2, (side - drawn) / 2),
                      grid.scaled(drawn, drawn, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return image;
}

AppIconProvider::AppIconProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{}

QImage AppIconProvider::requestImage(const QString &, QSize *size, const QSize &requestedSize)
{
    const int side = requestedSize.isValid() ? std::max(requestedSize.width(),
                                                        requestedSize.height()) : 144;
    QImage image;
    const QIcon icon = QGuiApplication::windowIcon();
    if (!icon.isNull())
        image = icon.pixmap(QSize(side, side)).toImage();
    if (image.isNull())
        image = drawnMark(side);
    if (size)
        *size = image.size();
    return image;
}

QImage AppIconProvider::drawnMark(int side)
{
    // A rounded square in the accent gradient with a phone and a notification dot.
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = side;
    QLinearGradient gradient(0, 0, s, s);
    gradient.setColorAt(0, SystemColor::teal);
    gradient.setColorAt(1, SystemColor::indigo);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.22, s * 0.22);

    const QRectF phone(s * 0.33, s * 0.2, s * 0.34, s * 0.6);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(phone, s * 0.06, s * 0.06);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawRoundedRect(phone.adjusted(s * 0.03, s * 0.07, -s * 0.03, -s * 0.07), s * 0.02,
                      s * 0.02);
    p.setBrush(SystemColor::orange);
    p.setPen(QPen(Qt::white, s * 0.025));
    p.drawEllipse(QPointF(phone.right(), phone.top() + s * 0.02), s * 0.09, s * 0.09);
    return image;
}
