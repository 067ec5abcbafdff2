/*
 * Keeps the set of open group keys. setKeys only ever adds to it, while setExpanded adds or
 * removes one key. Both bump the revision through changed() only when the set really changed.
 */
#include "GroupExpansion.h"

#include "store/NotificationGroup.h"

void GroupExpansion::setKeys(const QStringList &keys)
{
    if (m_initialized && keys == m_keys)
        return;
    // Inserts never shrink the set, so a larger size afterwards shows that some key, or the pinned
    // key, was new.
    const qsizetype before = m_expanded.size();
    for (const QString &key : keys)
        m_expanded.insert(key);
    if (!m_initialized) {
        m_expanded.insert(QString::fromLatin1(NotificationGroup::pinnedKey));
        m_initialized = true;
        emit initializedChanged();
    }
    m_keys = keys;
    emit keysChanged();
    if (m_expanded.size() != before)
        changed();
}

void GroupExpansion::setExpanded(const QString &key, bool expanded)
{
    const bool was = m_expanded.contains(key);
    if (was == expanded)
        return;
    if (expanded)
        m_expanded.insert(key);
    else
        m_expanded.remove(key);
    changed();
}

void GroupExpansion::changed()
{
    ++m_revision;
    emit revisionChanged();
}
