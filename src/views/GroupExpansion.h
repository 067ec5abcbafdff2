#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// Which groups of one list are open. Each list view owns one, so a new panel starts with
// every group open again.
//
// The first key list it is given opens every group, and the pinned group ahead of time.
// After that, any change of the ordered key list (a new group, an emptied group, another
// order) opens every group that is closed at that moment; a closed group stays closed only
// while the keys stay exactly as they are.
class GroupExpansion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList keys READ keys WRITE setKeys NOTIFY keysChanged)
    Q_PROPERTY(bool initialized READ initialized NOTIFY initializedChanged)
    // Bumped on every change of the open set, for bindings that ask isExpanded().
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    using QObject::QObject;

    QStringList keys() const { return m_keys; }
    void setKeys(const QStringList &keys);
    bool initialized() const { return m_initialized; }
    int revision() const { return m_revision; }

    Q_INVOKABLE bool isExpanded(const QString &key) const { return m_expanded.contains(key); }
    Q_INVOKABLE void setExpanded(const QString &key, bool expanded);
    Q_INVOKABLE void toggle(const QString &key) { setExpanded(key, !isExpanded(key)); }

signals:
    void keysChanged();
    void initializedChanged();
    void revisionChanged();

private:
    void changed();

    QStringList m_keys;
    QSet<QString> m_expanded;
    bool m_initialized = false;
    int m_revision = 0;
};
