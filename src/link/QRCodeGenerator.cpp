#include "QRCodeGenerator.h"

#include "DeviceIdentifier.h"

#include "platform/ServiceAnnouncer.h"

#include <qrencode.h>

#include <memory>

namespace QRCodeGenerator {

namespace {

// The light margin that scanners need to find the code; four modules is what the QR standard
// asks for, and it keeps the code readable against a dark panel.
constexpr int quietZoneModules = 4;

QString escapedName(QString name)
{
    name.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    name.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return name;
}

} // namespace

QString pairingPayload(const QString &host, quint16 port, const QString &deviceId,
                       const QString &name)
{
    return QLatin1String("{\"host\":\"") + host + QLatin1String("\",\"port\":")
           + QString::number(port) + QLatin1String(",\"deviceId\":\"") + deviceId
           + QLatin1String("\",\"name\":\"") + escapedName(name) + QLatin1String("\"}");
}

QImage generateQRCode(const QString &host, quint16 port, qreal size, const QString &deviceId,
                      const QString &name)
{
    const int pixels = qRound(size);
    if (pixels < 1)
        return {};
    const QByteArray bytes = pairingPayload(host, port, deviceId, name).toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.data()),
                          0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return {};

    const int width = code->width;
    const int modules = width + 2 * quietZoneModules;
    QImage bitmap(modules, modules, QImage::Format_Grayscale8);
    if (bitmap.isNull())
        return {};
    bitmap.fill(Qt::white);
    for (int y = 0; y < width; ++y) {
        uchar *line = bitmap.scanLine(y + quietZoneModules) + quietZoneModules;
        const unsigned char *row = code->data + qsizetype(y) * width;
        for (int x = 0; x < width; ++x) {
            // The lowest bit of each module byte tells dark from light.
            if (row[x] & 1)
                line[x] = 0;
        }
    }
    // Nearest-neighbour scaling keeps every pixel black or white.
    return bitmap.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage generateQRCode(const QString &host, quint16 port, qreal size, Preferences &preferences)
{
    const QString deviceId = DeviceIdentifier::read(preferences);
    QString name = computerDisplayName();
    if (name.isEmpty())
        name = QStringLiteral("Mac");
    return generateQRCode(host, port, size, deviceId, name);
}

} // namespace QRCodeGenerator
