#pragma once

#include <QString>
#include <QtGlobal>

struct PhoneNotification;

// How much of each text from the phone Pelorn keeps, in bytes of UTF-8. The phone's texts go
// into the views, the desktop popups and the control interface on the session bus: a single
// notification of tens of MiB would otherwise reach all of them whole.
namespace PhoneTextLimits {

constexpr qsizetype title = 1024;
constexpr qsizetype body = 64 * 1024;
// The app's name and package.
constexpr qsizetype appField = 256;
constexpr qsizetype actionLabel = 256;
constexpr qsizetype maxActions = 10;
// Texts that identify something to the phone (notification and action ids, reply keys) are
// never cut, since a cut id names nothing on the phone: a notification whose id is longer is
// refused, an action whose id or key is longer is left out.
constexpr qsizetype identifier = 4096;
// Never cut either (a cut address leads elsewhere): a longer one is left out.
constexpr qsizetype url = 8192;
constexpr qsizetype callerName = 256;
constexpr qsizetype phoneNumber = 128;
constexpr qsizetype callState = 64;
// Leaves room under the file system's 255 bytes for " (2)" and the like.
constexpr qsizetype fileName = 200;

// The mark at the end of a text that was cut.
inline constexpr QChar cutMark = QChar(0x2026);

// Bytes `text` takes in UTF-8 as Qt writes it (a lone surrogate becomes "?").
qsizetype utf8Size(QStringView text);

// `text` if it takes at most `maxBytes` bytes of UTF-8; otherwise its longest beginning that
// fits together with the cut mark, followed by the mark. The cut falls between user-perceived
// characters (never inside a surrogate pair, and not inside a combining sequence unless one
// sequence is very long). Only the first `maxBytes` or so of a long text are read.
QString bounded(const QString &text, qsizetype maxBytes);

// Cuts every text of `notification` to its limit and keeps the first maxActions usable
// actions. Returns false when the notification cannot be kept: its id is too long.
bool bound(PhoneNotification &notification);

// What the phone's texts of `notification` take in memory, in bytes.
qsizetype memorySize(const PhoneNotification &notification);

} // namespace PhoneTextLimits
