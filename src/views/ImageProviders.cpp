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

QImage QrImageProvider::requestImage(const QString &, QSize *size, const QSize &)
{
    QImage image = m_model ? m_model->qrCodeImage() : QImage();
    if (image.isNull()) {
        // The views ask only while a code exists; a blank answer keeps a late request quiet.
        image = QImage(1, 1, QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    if (size)
        *size = image.size();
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
