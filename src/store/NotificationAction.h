#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// One action button of a phone notification.
struct NotificationAction
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(bool hasRemoteInput MEMBER hasRemoteInput CONSTANT)

public:
    QString id;
    QString label;
    bool hasRemoteInput = false;
    std::optional<QString> remoteInputKey; // the phone's key for typed text; never sent back

    friend bool operator==(const NotificationAction &, const NotificationAction &) = default;
};

Q_DECLARE_METATYPE(NotificationAction)
