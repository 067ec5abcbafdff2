#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

class QAction;
class QMenu;

// One entry of an exported menu with the entries below it, as com.canonical.dbusmenu's
// GetLayout sends it: (ia{sv}av).
struct DBusMenuLayoutItem
{
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuLayoutItem> children;
};
Q_DECLARE_METATYPE(DBusMenuLayoutItem)

// The properties of one entry: (ia{sv}).
struct DBusMenuItemProperties
{
    int id = 0;
    QVariantMap properties;
};
Q_DECLARE_METATYPE(DBusMenuItemProperties)
using DBusMenuItemPropertiesList = QList<DBusMenuItemProperties>;
Q_DECLARE_METATYPE(DBusMenuItemPropertiesList)

// The names of the properties removed from one entry: (ias).
struct DBusMenuItemKeys
{
    int id = 0;
    QStringList properties;
};
Q_DECLARE_METATYPE(DBusMenuItemKeys)
using DBusMenuItemKeysList = QList<DBusMenuItemKeys>;
Q_DECLARE_METATYPE(DBusMenuItemKeysList)

// One event of EventGroup: (isvu).
struct DBusMenuEvent
{
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
Q_DECLARE_METATYPE(DBusMenuEvent)
using DBusMenuEventList = QList<DBusMenuEvent>;
Q_DECLARE_METATYPE(DBusMenuEventList)

// A key sequence as dbusmenu spells it: one list of key names per chord.
using DBusMenuShortcut = QList<QStringList>;
Q_DECLARE_METATYPE(DBusMenuShortcut)

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuLayoutItem &item);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuLayoutItem &item);
QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuItemProperties &item);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuItemProperties &item);
QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuItemKeys &item);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuItemKeys &item);
QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuEvent &event);
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuEvent &event);

// Puts a QMenu on the bus as com.canonical.dbusmenu, for tray hosts that draw the menu of
// a StatusNotifierItem themselves (xfce4-panel, waybar, Plasma, GNOME's AppIndicator
// extension). Entries are the menu's actions, flat; a click on one triggers it, and the
// host's AboutToShow emits the menu's aboutToShow, so that check marks are fresh.
class DBusMenuExporter final : public QObject
{
    Q_OBJECT

public:
    explicit DBusMenuExporter(QObject *parent = nullptr);
    ~DBusMenuExporter() override;

    // Registers the custom D-Bus types; called by the constructor.
    static void registerTypes();

    // Exports `menu` (the caller keeps it alive) at `path` on `bus`; false when the path is
    // taken. A null menu exports an empty one.
    bool exportMenu(const QDBusConnection &bus, const QString &path, QMenu *menu);
    void unexport();

    // What the host asks, as the adaptor forwards it.
    DBusMenuLayoutItem layout(int parentId, int depth, const QStringList &names);
    DBusMenuItemPropertiesList groupProperties(const QList<int> &ids,
                                               const QStringList &names);
    QDBusVariant property(int id, const QString &name);
    // False when `id` names no entry.
    bool event(int id, const QString &eventId);
    bool aboutToShow(int id);
    uint revision() const { return m_revision; }

signals:
    void LayoutUpdated(uint revision, int parent);
    void ItemsPropertiesUpdated(const DBusMenuItemPropertiesList &updated,
                                const DBusMenuItemKeysList &removed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int idOf(QAction *action);
    QAction *actionOf(int id) const;
    QVariantMap propertiesOf(QAction *action, const QStringList &names) const;
    void layoutChanged();

    QPointer<QMenu> m_menu;
    std::optional<QDBusConnection> m_bus;
    QString m_path;
    QHash<QAction *, int> m_ids;
    int m_nextId = 1;
    uint m_revision = 1;
};
