#pragma once

#include "NotificationAction.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// A notification mirrored from the phone. Its identity is `id`.
struct PhoneNotification
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString appName MEMBER appName CONSTANT)
    Q_PROPERTY(QString appPackage MEMBER appPackage CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(double timestamp MEMBER timestamp CONSTANT)
    Q_PROPERTY(QList<NotificationAction> actions MEMBER actions CONSTANT)
    Q_PROPERTY(QString url READ urlText CONSTANT)
    Q_PROPERTY(QString timeAgo READ timeAgo CONSTANT)

public:
    QString id;
    QString appName;
    QString appPackage;
    QString title;
    QString text;
    double timestamp = 0; // seconds since the Unix epoch
    QList<NotificationAction> actions;
    std::optional<QString> url;

    // Relative age ("now", "5m ago", "3h ago", "2d ago") at the moment of reading.
    QString timeAgo() const;
    static QString timeAgo(double timestamp, double now);

    QString urlText() const { return url.value_or(QString()); }

    // Texts that identify (id, package, action ids) in Unicode normalisation form C, so that
    // canonically equivalent texts compare equal.
    PhoneNotification canonical() const;
    // The same, in place; whether any text changed.
    bool makeCanonical();

    // All eight fields; texts compare as canonically equivalent, the timestamp exactly.
    friend bool operator==(const PhoneNotification &a, const PhoneNotification &b);
};

Q_DECLARE_METATYPE(PhoneNotification)

// A notification in one piece of memory, for its way to another thread. Packing lays its texts
// end to end in a single allocation; unpacking makes a notification whose texts are allocated
// anew by the unpacking thread and share nothing with the pack, null and empty texts and
// absent optional ones kept apart. The sending thread can let go of the original's many small
// allocations at once and has only the pack to free once it comes back; the receiving thread
// keeps what it unpacked in its own memory.
class PackedNotification
{
public:
    PackedNotification() = default;
    explicit PackedNotification(const PhoneNotification &notification);

    PhoneNotification unpack() const;

private:
    // Each text after its length in two UTF-16 units (see PhoneNotification.cpp).
    QString m_data;
    double m_timestamp = 0;
};

// Seconds since the Unix epoch, with the fraction.
double currentUnixTime();
