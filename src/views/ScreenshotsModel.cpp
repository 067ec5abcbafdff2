#include "ScreenshotsModel.h"

#include "store/NotificationStore.h"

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
    applyRows(all.first(std::min<qsizetype>(all.size(), shownLimit)));
    if (all.size() != m_totalCount) {
        m_totalCount = int(all.size());
        emit totalCountChanged();
    }
}

QString ScreenshotsModel::folder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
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
    const double seconds = now - timestamp;
    if (!(seconds >= 60)) // also a time in the future
        return QStringLiteral("just now");
    if (seconds < 3600)
        return QString::number(qint64(seconds / 60)) + QStringLiteral("m ago");
    if (seconds < 86400)
        return QString::number(qint64(seconds / 3600)) + QStringLiteral("h ago");
    return QString::number(qint64(seconds / 86400)) + QStringLiteral("d ago");
}

QList<int> ScreenshotsModel::changedRoles(const ReceivedScreenshot &current,
                                          const ReceivedScreenshot &next) const
{
    QList<int> roles;
    if (current.fileName != next.fileName)
        roles << FileNameRole;
    if (current.filePath != next.filePath)
        roles << FilePathRole;
    if (current.timestamp != next.timestamp)
        roles << AgeTextRole;
    return roles;
}
