#pragma once

#include "PhoneNotification.h"

// One entry of the grouped list: an app's notifications, or the pinned ones.
struct NotificationGroup
{
    Q_GADGET
    Q_PROPERTY(QString appName MEMBER appName CONSTANT)
    Q_PROPERTY(QString appPackage MEMBER appPackage CONSTANT)
    Q_PROPERTY(QList<PhoneNotification> notifications MEMBER notifications CONSTANT)

public:
    static constexpr auto pinnedKey = "__pinned__";

    QString appName;
    QString appPackage;
    QList<PhoneNotification> notifications;

    friend bool operator==(const NotificationGroup &, const NotificationGroup &) = default;
};

Q_DECLARE_METATYPE(NotificationGroup)
