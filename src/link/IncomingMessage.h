#pragma once

#include "store/NotificationAction.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <string>

// Everything the phone sends: one flat record; only `type` is required.
struct IncomingMessage
{
    QString type;
    std::optional<QString> id;
    std::optional<QString> appName;
    std::optional<QString> appPackage;
    std::optional<QString> title;
    std::optional<QString> text;
    std::optional<double> timestamp; // milliseconds since the Unix epoch
    std::optional<QList<NotificationAction>> actions;
    std::optional<QString> url;
    std::optional<qint64> batteryLevel;
    std::optional<bool> isCharging;
    // Kept as the parser read it (base64 text): a phone screenshot is tens of MiB, and this
    // spares it a conversion and a copy.
    std::optional<std::string> imageData;
    std::optional<QString> fileName;
    std::optional<QString> callState;
    std::optional<QString> phoneNumber;
    std::optional<QString> contactName;

    // Parses one message. Fails as a whole on text that is not UTF-8 JSON, not an object,
    // lacks `type`, or has a present key of the wrong JSON type; `null` counts as absent and
    // unknown keys are ignored. Never throws.
    static std::optional<IncomingMessage> decode(const QByteArray &utf8);

    // How much of a message decodeReleasing() leaves readable.
    static constexpr qsizetype keptReadable = 64 * 1024;
    // The same for a message that is read only once, here: the memory of what is read is
    // given back as the parser goes, so a large message and the values taken from it are not
    // resident in full at once. Afterwards only the first `keptReadable` bytes of `utf8` can
    // be read (enough to log it); the rest reads as zeros. Bytes shared with another owner
    // are only read.
    static std::optional<IncomingMessage> decodeReleasing(QByteArray &utf8);
};
