#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>

// A list model whose rows carry a stable key and that follows a source list by changing
// exactly the rows that changed: rows whose key left are removed, new keys are inserted at
// their place, rows that moved are moved and rows whose content changed get dataChanged for
// the roles that differ. It never resets, so the views keep each row's own state (an open
// reply field, its typed text, hover) across changes elsewhere in the list. `Base` is
// QAbstractListModel or a subclass of it.
template<typename Row, typename Base = QAbstractListModel>
class KeyedListModel : public Base
{
public:
    using Base::Base;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

    // The row index of `key`, or -1.
    int rowOf(const QString &key) const
    {
        for (int i = 0; i < m_rows.size(); ++i) {
            if (keyOf(m_rows.at(i)) == key)
                return i;
        }
        return -1;
    }

protected:
    virtual QString keyOf(const Row &row) const = 0;
    // The roles whose values differ between two rows of the same key.
    virtual QList<int> changedRoles(const Row &current, const Row &next) const = 0;
    // Takes over the content of `next`; rows that own more than plain values keep it here.
    virtual void updateRow(Row &current, Row &&next) { current = std::move(next); }
    // Called for a row about to be inserted and for one just removed.
    virtual void rowAdded(Row &) {}
    virtual void rowRemoved(Row &) {}

    const QList<Row> &rows() const { return m_rows; }

    void applyRows(QList<Row> target)
    {
        QHash<QString, int> wanted;
        wanted.reserve(target.size());
        for (int i = 0; i < target.size(); ++i)
            wanted.insert(keyOf(target.at(i)), i);

        bool countChanged = false;
        for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
            if (wanted.contains(keyOf(m_rows.at(i))))
                continue;
            this->beginRemoveRows({}, i, i);
            Row removed = m_rows.takeAt(i);
            this->endRemoveRows();
            rowRemoved(removed);
            countChanged = true;
        }

        // Rows before `i` already match the target; the row for target[i] is at or after it.
        for (int i = 0; i < target.size(); ++i) {
            const QString key = keyOf(target.at(i));
            int at = -1;
            for (int j = i; j < m_rows.size(); ++j) {
                if (keyOf(m_rows.at(j)) == key) {
                    at = j;
                    break;
                }
            }
            if (at < 0) {
                Row row = std::move(target[i]);
                rowAdded(row);
                this->beginInsertRows({}, i, i);
                m_rows.insert(i, std::move(row));
                this->endInsertRows();
                countChanged = true;
                continue;
            }
            if (at != i) {
                this->beginMoveRows({}, at, at, {}, i);
                m_rows.move(at, i);
                this->endMoveRows();
            }
            const QList<int> roles = changedRoles(m_rows.at(i), target.at(i));
            updateRow(m_rows[i], std::move(target[i]));
            if (!roles.isEmpty())
                emit this->dataChanged(this->index(i), this->index(i), roles);
        }
        if (countChanged)
            rowCountChanged();
    }

    virtual void rowCountChanged() {}

private:
    QList<Row> m_rows;
};
