#pragma once

#include "KeyedListModel.h"

#include "store/PhoneNotification.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

// The notifications of one group, in the group's order, keyed by notification id.
struct NotificationRowData
{
    PhoneNotification notification;
    bool isPinned = false;
};

class NotificationsModel : public KeyedListModel<NotificationRowData>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A group model makes one for each group")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        NotificationIdRole = Qt::UserRole + 1,
        AppNameRole,
        AppPackageRole,
        TitleRole,
        BodyRole,
        TimestampRole,
        TimeAgoRole,
        UrlRole,
        HasUrlRole,
        OpenableUrlRole,
        ReplyActionsRole,
        IsPinnedRole,
        AccentColorRole,
        AvatarLetterRole,
        // Whether any action takes a reply: the row asks this, not for the list of actions,
        // until it builds its action bar.
        CanReplyRole,
        // What a screen reader says of the row: title and text, cut near 200 characters;
        // app, age and pin.
        AccessibleNameRole,
        AccessibleDescriptionRole,
    };
    Q_ENUM(Role)

    using KeyedListModel::KeyedListModel;

    int count() const { return rowCount(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setNotifications(const QList<PhoneNotification> &notifications,
                          const QSet<QString> &pinnedIds);

    // The notification ids in row order.
    Q_INVOKABLE QStringList ids() const;

    // Every age text is read anew (they are computed when read).
    void refreshAges();

    // The URL a row opens: the text when it parses as an absolute URL, else empty.
    static QString openableUrl(const std::optional<QString> &url);
    // Title and text as a short name: cut at a word near `limit` characters, with an
    // ellipsis, never inside a surrogate pair.
    static QString accessibleName(const QString &title, const QString &text, int limit = 200);

signals:
    void countChanged();

protected:
    QString keyOf(const NotificationRowData &row) const override
    {
        return row.notification.id;
    }
    QList<int> changedRoles(const NotificationRowData &current,
                            const NotificationRowData &next) const override;
    void rowCountChanged() override { emit countChanged(); }
};
