#include "RelativeAge.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// The range a date can show without the conversions overflowing: years 1 to 9999.
constexpr double earliest = -62135596800.0;
constexpr double latest = 253402300799.0;

QDate localDate(double timestamp)
{
    const double clamped = std::clamp(timestamp, earliest, latest);
    return QDateTime::fromSecsSinceEpoch(qint64(std::floor(clamped))).date();
}

} // namespace

QString relativeAge(double timestamp, double now)
{
    const double seconds = now - timestamp;
    // Also covers NaN and times in the future.
    if (!(seconds >= 60))
        return QCoreApplication::translate("RelativeAge", "now");
    if (seconds < 3600) {
        const int minutes = int(seconds / 60);
        //: Minutes ago, kept short: it sits beside a notification's title
        return QCoreApplication::translate("RelativeAge", "%n min ago", nullptr, minutes);
    }
    if (seconds < 86400) {
        const int hours = int(seconds / 3600);
        //: Hours ago, kept short: it sits beside a notification's title
        return QCoreApplication::translate("RelativeAge", "%n h ago", nullptr, hours);
    }
    const QDate date = localDate(timestamp);
    if (date.addDays(1) == localDate(now))
        return QCoreApplication::translate("RelativeAge", "yesterday");
    return QLocale().toString(date, QLocale::ShortFormat);
}
