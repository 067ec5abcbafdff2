/*
 * Feeds the screenshots model from the store. watch() ties the store's screenshot signal to
 * sync(), which keeps only the first shownLimit entries of the store's list and hands them to
 * applyRows for a keyed, row-by-row update. The full length of the list is tracked separately as
 * totalCount. data() answers each row's fields by role, and changedRoles tells applyRows which
 * roles to announce for a row that keeps its key.
 */
#include "ScreenshotsModel.h"

#include "store/NotificationStore.h"
#include "store/RelativeAge.h"

#include <QDir>
#include <QStandardPaths>

#include <cmath>

void ScreenshotsModel::watch(NotificationStore *store)
{
    connect(store, &NotificationStore::recentScreenshotsChanged, this, &ScreenshotsModel::sync);
}

void ScreenshotsModel::sync()
{
    const NotificationStore *store = notificationStore();
    const QList<ReceivedScreenshot> all = store ? store->recentScreenshots()
                                                : QList<ReceivedScreenshot>();
    // At most shownLimit rows come from the front of the list: with 8 entries and a limit of 5,
    // entries 0 to 4 are shown.
    applyRows(all.first(std::min<qsizetype>(all.size(), shownLimit)));
    // totalCount follows the whole list, so it can change while the shown rows stay the same; the
    // signal fires only on a real change.
    if (all.size() != m_totalCount) {
        m_totalCount = int(all.size());
        emit totalCountChanged();
    }
}

QString ScreenshotsModel::folder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // With no Pictures location known there is no folder, rather than a bare relative "Pelorn".
    if (pictures.isEmpty())
        return {};
    return QDir(pictures).filePath(QStringLiteral("Pelorn"));
}

void ScreenshotsModel::clear()
{
    if (NotificationStore *store = notificationStore())
        store->setRecentScreenshots({});
}

QVariant ScreenshotsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ReceivedScreenshot &row = rows().at(index.row());
    switch (role) {
    case ScreenshotIdRole:
        return keyOf(row);
    case FileNameRole:
        return row.fileName;
    case FilePathRole:
        return row.filePath;
    case AgeTextRole:
        // The age is computed at each read from the current time, so nothing in the row holds it.
        return ageText(row.timestamp, currentUnixTime());
    }
    return {};
}

QHash<int, QByteArray> ScreenshotsModel::roleNames() const
{
    return {
        {ScreenshotIdRole, "screenshotId"},
        {FileNameRole, "fileName"},
        {FilePathRole, "filePath"},
        {AgeTextRole, "ageText"},
    };
}

QString ScreenshotsModel::ageText(double timestamp, double now)
{
    return relativeAge(timestamp, now);
}

QList<int> ScreenshotsModel::changedRoles(const ReceivedScreenshot &current,
                                          const ReceivedScreenshot &next) const
{
    QList<int> roles;
    if (current.fileName != next.fileName)
        roles << FileNameRole;
    if (current.filePath != next.filePath)
        roles << FilePathRole;
    // The id is the row's key and is never listed; a new timestamp only changes the age text.
    if (current.timestamp != next.timestamp)
        roles << AgeTextRole;
    return roles;
}
