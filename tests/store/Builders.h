/*
 * Helpers shared by the store tests: a builder for notifications whose title and text are derived
 * from the id, and formatters that turn notification lists and grouped lists into id lists or one
 * readable line, so a test can check a whole result with a single QCOMPARE.
 */
#pragma once

#include "store/NotificationGroup.h"
#include "store/NotificationStore.h"
#include "store/PhoneNotification.h"

#include <QStringList>

// A notification with the texts tests care about; the rest is filler.
inline PhoneNotification makeNotification(const QString &id, const QString &package = "com.app",
                                          double timestamp = 1'700'000'000,
                                          const QString &appName = QString())
{
    PhoneNotification n;
    n.id = id;
    n.appPackage = package;
    // With no app name given, the last dot-separated part of the package stands in, so "com.app"
    // gives "app" and "com.visible" gives "visible".
    n.appName = appName.isEmpty() ? package.section('.', -1) : appName;
    n.title = "Title " + id;
    n.text = "Text of " + id;
    n.timestamp = timestamp;
    return n;
}

inline QStringList idsOf(const QList<PhoneNotification> &notifications)
{
    QStringList ids;
    for (const PhoneNotification &n : notifications)
        ids.append(n.id);
    return ids;
}

// "Name[package]:id,id|Name[package]:id" — one readable line for a whole grouped list.
inline QString describe(const QList<NotificationGroup> &groups)
{
    QStringList parts;
    for (const NotificationGroup &g : groups)
        parts.append(g.appName + '[' + g.appPackage + "]:" + idsOf(g.notifications).join(','));
    return parts.join('|');
}

// Takes the list by value and sorts that copy, so callers can compare contents regardless of order
// without touching their own list.
inline QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}
