#pragma once

#include <QImage>
#include <QString>

class Preferences;

// The pairing code: what the phone learns by scanning it, and its picture.
namespace QRCodeGenerator {

// One line of JSON: {"host":…,"port":…,"deviceId":…,"name":…}. Only the name is escaped, and
// only its backslashes and double quotes; host and identifier go in as they are.
QString pairingPayload(const QString &host, quint16 port, const QString &deviceId,
                       const QString &name);

// The payload as a QR code (error correction M, a quiet zone of four modules) drawn with
// hard module edges on a square image of `size` pixels. A null image when the payload does
// not fit a QR code or `size` is less than one pixel. Safe on any thread.
QImage generateQRCode(const QString &host, quint16 port, qreal size, const QString &deviceId,
                      const QString &name);

// The same for this computer: its device identifier (created in `preferences` on first use)
// and its name ("Computer" when it has none). Reads `preferences`: call it where they are used.
QImage generateQRCode(const QString &host, quint16 port, qreal size, Preferences &preferences);

} // namespace QRCodeGenerator
