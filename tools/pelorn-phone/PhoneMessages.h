#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The phone's messages, as compact JSON texts.
namespace PhoneMessages {

struct Notification
{
    QString id;
    QString appName;
    QString appPackage;
    QString title;
    QString text;
    double timestamp = 0; // milliseconds since the Unix epoch
    QStringList actions;      // plain buttons
    QStringList replyActions; // buttons that take typed text
    std::optional<QString> url;
};

QString notificationPosted(const Notification &notification);
QString notificationRemoved(const QString &id);
QString batteryStatus(qint64 level, bool isCharging);
QString callState(const QString &state, const std::optional<QString> &phoneNumber,
                  const std::optional<QString> &contactName);
QString screenshot(const QByteArray &imageData, const QString &fileName);
QString ping();

// A received text as one line (JSON keeps its meaning: line breaks are only whitespace).
QString oneLine(const QString &text);

} // namespace PhoneMessages
