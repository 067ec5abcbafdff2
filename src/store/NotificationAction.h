#pragma once

#include "CanonicalText.h"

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

    // Texts compare as canonically equivalent.
    friend bool operator==(const NotificationAction &a, const NotificationAction &b)
    {
        return sameText(a.id, b.id) && sameText(a.label, b.label)
               && a.hasRemoteInput == b.hasRemoteInput
               && sameText(a.remoteInputKey, b.remoteInputKey);
    }
};

Q_DECLARE_METATYPE(NotificationAction)
