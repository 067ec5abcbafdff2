#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

class NotificationStore;

// Saves a screenshot from the phone into the "Pelorn" folder of the user's Pictures folder,
// puts it on the clipboard and lists it in the store.
//
// Everything about a screenshot comes from the phone, so nothing is taken on trust:
// - The bytes must be a PNG, JPEG, WebP, GIF or BMP image whose header gives a size within
//   the limits; it is decoded in full before anything is written. Anything else is refused.
// - The name is reduced to a plain name in that folder (see fileNameFor()).
// - A file is created only where nothing exists yet, never through a symbolic link: a name
//   that is taken gets " (2)", " (3)", … before its extension. Nothing is ever overwritten.
// - Files are readable by the user only (0600). The folder is made 0700 when Pelorn makes it;
//   one that exists keeps its permissions.
// - What Pelorn writes is capped per screenshot and per rolling hour (count and bytes); past
//   the cap screenshots are refused until older ones fall out of the hour.
class ScreenshotSaver
{
public:
    struct Limits
    {
        qint64 maxBytes = 16 * 1024 * 1024;
        int maxSide = 16384;
        qint64 maxPixels = 32 * 1024 * 1024;
        int filesPerHour = 60;
        qint64 bytesPerHour = 128 * 1024 * 1024;
    };
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Longest name written, in UTF-8 bytes, before a " (N)" is added.
    static constexpr qsizetype maxNameBytes = 200;

    // The folder the screenshots go to; empty when the user has no Pictures folder.
    static QString folder();

    // The received name's last component, so that nothing lands outside the folder; empty
    // for a name that leaves nothing usable ("", ".", "..", a NUL inside).
    static std::optional<QString> plainFileName(const QString &received);

    // The name a screenshot in `format` ("png", "jpeg", …) is saved under: the plain file name
    // with control, formatting and bidirectional characters (such as U+202E) replaced by "_",
    // surrounding spaces trimmed, a leading "." or "-" replaced by "_" (no hidden files, no
    // names that read as options), cut to maxNameBytes, and ending in an extension of its
    // format (added when it does not). Empty where plainFileName() is, or when nothing but
    // spaces is left.
    static std::optional<QString> fileNameFor(const QString &received, const QByteArray &format);

    ScreenshotSaver();
    // Tests: another folder, other limits, another clock.
    ScreenshotSaver(QString folder, Limits limits, Clock clock);

    // Main thread. Logs the outcome; a refused or failed save leaves the clipboard and the
    // list alone. `store` may be null. True when the screenshot was saved.
    bool save(const QByteArray &data, const QString &fileName, NotificationStore *store);

private:
    struct Written
    {
        std::chrono::steady_clock::time_point at;
        qint64 bytes;
    };

    // Whether `bytes` more fit in the hour; forgets what is older than that.
    bool withinHourlyCap(qint64 bytes);

    QString m_folder;
    Limits m_limits;
    Clock m_clock;
    std::deque<Written> m_written;
};
