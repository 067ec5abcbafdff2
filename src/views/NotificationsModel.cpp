/*
 * Presents one group's notifications as list rows for the views, each row holding a notification
 * and whether its id is pinned. setNotifications returns early when nothing differs. Otherwise it
 * hands a fresh row list to KeyedListModel::applyRows, whose changedRoles callback limits each
 * dataChanged to the roles whose values differ. data computes display values on demand: the age,
 * avatar letter, accessible texts, reply actions and a filtered openable address. refreshAges
 * announces the age-bearing roles again for every row without changing any row.
 */
#include "NotificationsModel.h"

#include "SystemColors.h"

#include <QCoreApplication>
#include <QUrl>

#include <algorithm>

QVariant NotificationsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const NotificationRowData &row = rows().at(index.row());
    const PhoneNotification &n = row.notification;
    switch (role) {
    case NotificationIdRole:
        return n.id;
    case AppNameRole:
        return n.appName;
    case AppPackageRole:
        return n.appPackage;
    case TitleRole:
        return n.title;
    case BodyRole:
        return n.text;
    case TimestampRole:
        return n.timestamp;
    case TimeAgoRole:
        return n.timeAgo();
    case UrlRole:
        return n.urlText();
    case HasUrlRole:
        // A present but malformed address still counts: the row looks like a link.
        return n.url.has_value();
    case OpenableUrlRole:
        return openableUrl(n.url);
    // Only actions that take typed input become reply entries, each a map with `actionId` and
    // `label`.
    case ReplyActionsRole: {
        QVariantList actions;
        for (const NotificationAction &action : n.actions) {
            if (action.hasRemoteInput)
                actions.append(QVariantMap{{QStringLiteral("actionId"), action.id},
                                           {QStringLiteral("label"), action.label}});
        }
        return actions;
    }
    case IsPinnedRole:
        return row.isPinned;
    case AccentColorRole:
        return appAccentColor(n.appPackage);
    case AvatarLetterRole:
        // The first character, which may be a surrogate pair or carry combining marks.
        if (n.appName.isEmpty())
            return QString();
        // Example: a name beginning with a character outside the Basic Multilingual Plane uses two
        // UTF-16 units, and left(2) keeps both halves; a one-unit name falls through to left(1).
        if (n.appName.at(0).isHighSurrogate() && n.appName.size() > 1)
            return n.appName.left(2).toUpper();
        return n.appName.left(1).toUpper();
    case CanReplyRole:
        // True exactly when ReplyActionsRole would be non-empty.
        return std::any_of(n.actions.cbegin(), n.actions.cend(),
                           [](const NotificationAction &action) { return action.hasRemoteInput; });
    case AccessibleNameRole:
        return accessibleName(n.title, n.text);
    case AccessibleDescriptionRole: {
        // App, age, and the row's own word for a pinned notification.
        QString description = n.appName + QLatin1String(", ") + n.timeAgo();
        if (row.isPinned)
            description += QLatin1String(", ")
                           + QCoreApplication::translate("NotificationRow", "Pinned");
        return description;
    }
    }
    return {};
}

QString NotificationsModel::accessibleName(const QString &title, const QString &text, int limit)
{
    // The ", " separator is used only when both parts are present.
    QString full = title.isEmpty() || text.isEmpty() ? title + text
                                                      : title + QLatin1String(", ") + text;
    if (full.size() <= limit)
        return full;
    // Searches backward from index `limit`. Example with limit 100 and a 130-character text: a
    // last space at 90 (at least 75) cuts there, giving 90 characters plus the ellipsis; a space
    // at 40, or none (-1), cuts at 100 instead.
    qsizetype end = full.lastIndexOf(QLatin1Char(' '), limit);
    if (end < limit * 3 / 4)
        end = limit;
    // Steps back one unit so the cut never splits a surrogate pair.
    if (full.at(end - 1).isHighSurrogate())
        --end;
    full.truncate(end);
    return full + QChar(0x2026);
}

QHash<int, QByteArray> NotificationsModel::roleNames() const
{
    return {
        {NotificationIdRole, "notificationId"},
        {AppNameRole, "appName"},
        {AppPackageRole, "appPackage"},
        {TitleRole, "title"},
        {BodyRole, "body"},
        {TimestampRole, "timestamp"},
        {TimeAgoRole, "timeAgo"},
        {UrlRole, "url"},
        {HasUrlRole, "hasUrl"},
        {OpenableUrlRole, "openableUrl"},
        {ReplyActionsRole, "replyActions"},
        {IsPinnedRole, "isPinned"},
        {AccentColorRole, "accentColor"},
        {AvatarLetterRole, "avatarLetter"},
        {CanReplyRole, "canReply"},
        {AccessibleNameRole, "accessibleName"},
        {AccessibleDescriptionRole, "accessibleDescription"},
    };
}

void NotificationsModel::setNotifications(const QList<PhoneNotification> &notifications,
                                          const QSet<QString> &pinnedIds)
{
    // A change in the store leaves most groups as they were: those are told apart without
    // building the target list.
    const auto unchanged = [&pinnedIds](const PhoneNotification &n,
                                        const NotificationRowData &row) {
        // Both the pin flag and the notification must match; std::equal with four iterators also
        // fails when the lengths differ, so an added or removed notification goes on to applyRows.
        return row.isPinned == pinnedIds.contains(n.id) && row.notification == n;
    };
    if (std::equal(notifications.cbegin(), notifications.cend(), rows().cbegin(),
                   rows().cend(), unchanged)) {
        return;
    }

    QList<NotificationRowData> target;
    target.reserve(notifications.size());
    for (const PhoneNotification &n : notifications)
        target.append({n, pinnedIds.contains(n.id)});
    applyRows(std::move(target));
}

QStringList NotificationsModel::ids() const
{
    QStringList ids;
    ids.reserve(rows().size());
    for (const NotificationRowData &row : rows())
        ids.append(row.notification.id);
    return ids;
}

void NotificationsModel::refreshAges()
{
    // Row data does not change here: views re-read the age and the description, which contains it,
    // for all rows in one signal; an empty model emits nothing.
    if (!rows().isEmpty())
        emit dataChanged(index(0), index(int(rows().size()) - 1),
                         {TimeAgoRole, AccessibleDescriptionRole});
}

QString NotificationsModel::openableUrl(const std::optional<QString> &url)
{
    if (!url)
        return {};
    // Only addresses for a browser, mail or phone handler: the phone's text must never name
    // a local file or a program for the desktop to open.
    const QUrl parsed(url->trimmed(), QUrl::StrictMode);
    if (!parsed.isValid())
        return {};
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return parsed.host().isEmpty() ? QString() : parsed.toString();
    if (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel"))
        return parsed.path().isEmpty() ? QString() : parsed.toString();
    return {};
}

QList<int> NotificationsModel::changedRoles(const NotificationRowData &current,
                                            const NotificationRowData &next) const
{
    const PhoneNotification &a = current.notification;
    const PhoneNotification &b = next.notification;
    QList<int> roles;
    // The description carries the "Pinned" word, so a change of pinning touches it too, even when
    // the notification itself is equal and the function returns next.
    if (current.isPinned != next.isPinned)
        roles << IsPinnedRole << AccessibleDescriptionRole;
    if (a == b)
        return roles;
    if (a.appName != b.appName)
        roles << AppNameRole << AvatarLetterRole;
    // The description holds the app name and the age; the contains check keeps the role from being
    // listed twice when the pinning also changed.
    if ((a.appName != b.appName || a.timestamp != b.timestamp)
        && !roles.contains(AccessibleDescriptionRole))
        roles << AccessibleDescriptionRole;
    if (a.title != b.title || a.text != b.text)
        roles << AccessibleNameRole;
    if (a.appPackage != b.appPackage)
        roles << AppPackageRole << AccentColorRole;
    if (a.title != b.title)
        roles << TitleRole;
    if (a.text != b.text)
        roles << BodyRole;
    if (a.timestamp != b.timestamp)
        roles << TimestampRole << TimeAgoRole;
    // The text, the link flag and the openable form all derive from the address, so all three are
    // refreshed together.
    if (a.url != b.url)
        roles << UrlRole << HasUrlRole << OpenableUrlRole;
    if (a.actions != b.actions)
        roles << ReplyActionsRole << CanReplyRole;
    return roles;
}
