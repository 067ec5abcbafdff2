#pragma once

#include "KeyedListModel.h"
#include "StoreListModel.h"

#include "store/ReceivedScreenshot.h"

#include <QtQml/qqmlregistration.h>

class NotificationStore;

// The newest screenshots the store lists, at most `shownLimit` of them, keyed by id.
// `totalCount` counts every entry of the store's list, shown or not.
class ScreenshotsModel : public KeyedListModel<ReceivedScreenshot, StoreListModel>
{
    Q_OBJECT
    QML_ELEMENT
    // Declared again for QML tooling, which cannot see through the template base.
    Q_PROPERTY(QObject *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY totalCountChanged)
    // Where received screenshots are saved: "Pelorn" in the user's Pictures folder.
    Q_PROPERTY(QString folder READ folder CONSTANT)

public:
    static constexpr int shownLimit = 5;

    enum Role {
        ScreenshotIdRole = Qt::UserRole + 1,
        FileNameRole,
        FilePathRole,
        AgeTextRole,
    };
    Q_ENUM(Role)

    using KeyedListModel::KeyedListModel;

    int count() const { return rowCount(); }
    int totalCount() const { return m_totalCount; }
    static QString folder();

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Empties the store's list; the saved files stay.
    Q_INVOKABLE void clear();

    // "just now", "5m ago", "3h ago", "2d ago".
    static QString ageText(double timestamp, double now);

signals:
    void countChanged();
    void totalCountChanged();

protected:
    void watch(NotificationStore *store) override;
    void sync() override;
    QString keyOf(const ReceivedScreenshot &row) const override
    {
        return row.id.toString(QUuid::WithoutBraces);
    }
    QList<int> changedRoles(const ReceivedScreenshot &current,
                            const ReceivedScreenshot &next) const override;
    void rowCountChanged() override { emit countChanged(); }

private:
    int m_totalCount = 0;
};
