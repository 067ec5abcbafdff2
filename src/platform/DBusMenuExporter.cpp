/*
 * Publishes a QMenu's top-level actions on D-Bus in the com.canonical.dbusmenu format. A private
 * adaptor receives the host's calls and forwards each one to the exporter, and the exporter's
 * signals are relayed back out through that adaptor. Each action gets an integer id when a layout
 * is first built; id 0 is the menu itself. Every change to the menu raises a revision number and
 * announces it with LayoutUpdated. exportMenu must be called before hosts can see anything.
 * unexport, which the destructor also runs, drops the ids, the connections and the registration.
 */
#include "DBusMenuExporter.h"

#include <QAction>
#include <QActionEvent>
#include <QActionGroup>
#include <QDBusMetaType>
#include <QKeySequence>
#include <QMenu>

// The children go out as an array of variants, each wrapping a whole item, as the av in the
// signature requires. Each child is marshalled recursively through this same operator, which needs
// the type registered in registerTypes.
QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuLayoutItem &item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.beginArray(qMetaTypeId<QDBusVariant>());
    for (const DBusMenuLayoutItem &child : item.children)
        argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

// This mirrors the writer. Each child variant arrives as a raw QDBusArgument and is read
// recursively into its own item.
const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuLayoutItem &item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.beginArray();
    item.children.clear();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        const QDBusArgument inner = child.variant().value<QDBusArgument>();
        DBusMenuLayoutItem childItem;
        inner >> childItem;
        item.children.append(childItem);
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuItemProperties &item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuItemProperties &item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuItemKeys &item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuItemKeys &item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const DBusMenuEvent &event)
{
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, DBusMenuEvent &event)
{
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

namespace {

// Key names as dbusmenu hosts read them (the names of the GTK implementation).
DBusMenuShortcut shortcutOf(const QKeySequence &sequence)
{
    // Each chord of the sequence becomes one list: the modifier names first, then the key. For
    // example, Ctrl+Shift+S gives [["Control", "Shift", "S"]].
    DBusMenuShortcut chords;
    for (int i = 0; i < sequence.count(); ++i) {
        const QKeyCombination combination = sequence[i];
        QStringList keys;
        const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
        if (modifiers & Qt::ControlModifier)
            keys << QStringLiteral("Control");
        if (modifiers & Qt::AltModifier)
            keys << QStringLiteral("Alt");
        if (modifiers & Qt::ShiftModifier)
            keys << QStringLiteral("Shift");
        if (modifiers & Qt::MetaModifier)
            keys << QStringLiteral("Super");
        const QString key = QKeySequence(combination.key()).toString(QKeySequence::PortableText);
        // A chord whose key has no portable name is dropped, together with its modifiers.
        if (key.isEmpty())
            continue;
        keys << key;
        chords.append(keys);
    }
    return chords;
}

// A menu text with Qt's mnemonic marks ("&") in dbusmenu's spelling ("_").
QString labelOf(QString text)
{
    // Literal underscores are doubled first, so they are not read as mnemonics. Then "&&" becomes
    // "&" and a single "&" becomes "_". For example, "&Open && Save_As" turns into "_Open &
    // Save__As".
    text.replace(QLatin1Char('_'), QStringLiteral("__"));
    QString label;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
                label += QLatin1Char('&');
                ++i;
            } else {
                label += QLatin1Char('_');
            }
            continue;
        }
        label += text.at(i);
    }
    return label;
}

} // namespace

// com.canonical.dbusmenu on the bus; everything is answered by the exporter.
class DBusMenuAdaptor final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    explicit DBusMenuAdaptor(DBusMenuExporter *exporter)
        : QDBusAbstractAdaptor(exporter)
        , m_exporter(exporter)
    {
        // This relays the exporter's signals, which have the same names and arguments, onto the
        // bus as this interface's signals.
        setAutoRelaySignals(true);
    }

    // This reports version 3 of the dbusmenu interface.
    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public slots:
    // The layout goes back through the out-parameter, and the current revision is the method's
    // return value.
    uint GetLayout(int parentId, int recursionDepth, const QStringList &propertyNames,
                   DBusMenuLayoutItem &layout)
    {
        layout = m_exporter->layout(parentId, recursionDepth, propertyNames);
        return m_exporter->revision();
    }
    DBusMenuItemPropertiesList GetGroupProperties(const QList<int> &ids,
                                                  const QStringList &propertyNames)
    {
        return m_exporter->groupProperties(ids, propertyNames);
    }
    QDBusVariant GetProperty(int id, const QString &name)
    {
        return m_exporter->property(id, name);
    }
    void Event(int id, const QString &eventId, const QDBusVariant &, uint)
    {
        m_exporter->event(id, eventId);
    }
    // The returned list holds the ids that named no entry; every other event is handled.
    QList<int> EventGroup(const DBusMenuEventList &events)
    {
        QList<int> errors;
        for (const DBusMenuEvent &e : events) {
            if (!m_exporter->event(e.id, e.eventId))
                errors.append(e.id);
        }
        return errors;
    }
    bool AboutToShow(int id) { return m_exporter->aboutToShow(id); }
    // This returns the ids whose entries changed during aboutToShow. The idErrors list is always
    // sent back empty.
    QList<int> AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors)
    {
        QList<int> updates;
        for (const int id : ids) {
            if (m_exporter->aboutToShow(id))
                updates.append(id);
        }
        idErrors.clear();
        return updates;
    }

signals:
    void LayoutUpdated(uint revision, int parent);
    void ItemsPropertiesUpdated(const DBusMenuItemPropertiesList &updatedProps,
                                const DBusMenuItemKeysList &removedProps);
    void ItemActivationRequested(int id, uint timestamp);

private:
    DBusMenuExporter *m_exporter;
};

DBusMenuExporter::DBusMenuExporter(QObject *parent)
    : QObject(parent)
{
    // The types are registered before the adaptor exists, so its slot and signal signatures can be
    // mapped to D-Bus types.
    registerTypes();
    // The adaptor is a child of the exporter, so Qt deletes it along with the exporter.
    new DBusMenuAdaptor(this);
}

DBusMenuExporter::~DBusMenuExporter()
{
    unexport();
}

void DBusMenuExporter::registerTypes()
{
    // The static initialiser runs the registrations exactly once, even when several exporters are
    // created.
    static const bool registered = [] {
        qDBusRegisterMetaType<DBusMenuLayoutItem>();
        qDBusRegisterMetaType<DBusMenuItemProperties>();
        qDBusRegisterMetaType<DBusMenuItemPropertiesList>();
        qDBusRegisterMetaType<DBusMenuItemKeys>();
        qDBusRegisterMetaType<DBusMenuItemKeysList>();
        qDBusRegisterMetaType<DBusMenuEvent>();
        qDBusRegisterMetaType<DBusMenuEventList>();
        qDBusRegisterMetaType<DBusMenuShortcut>();
        qDBusRegisterMetaType<QList<int>>();
        return true;
    }();
    Q_UNUSED(registered);
}

bool DBusMenuExporter::exportMenu(const QDBusConnection &bus, const QString &path, QMenu *menu)
{
    // Any earlier export is dropped first, so one exporter never holds two paths or watches two
    // menus.
    unexport();
    QDBusConnection connection = bus;
    // The call fails when the path is already registered on that connection. In that case nothing
    // of the new export is kept.
    if (!connection.registerObject(path, this, QDBusConnection::ExportAdaptors))
        return false;
    m_bus = connection;
    m_path = path;
    m_menu = menu;
    // The filter notices actions being added to or removed from the menu.
    if (menu)
        menu->installEventFilter(this);
    // Raising the revision tells hosts that are already listening to fetch the layout again.
    layoutChanged();
    return true;
}

void DBusMenuExporter::unexport()
{
    if (m_menu)
        m_menu->removeEventFilter(this);
    // This cuts the changed and destroyed connections made in idOf, so old actions no longer reach
    // this exporter. The function can safely run twice, once from exportMenu and once from the
    // destructor.
    for (auto it = m_ids.cbegin(); it != m_ids.cend(); ++it)
        disconnect(it.key(), nullptr, this, nullptr);
    m_ids.clear();
    if (m_bus)
        m_bus->unregisterObject(m_path);
    m_bus.reset();
    m_menu = nullptr;
}

bool DBusMenuExporter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_menu
        && (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved)) {
        // A removed action loses its id and its connections. An added one gets its id only when
        // the next layout is built.
        if (event->type() == QEvent::ActionRemoved) {
            QAction *action = static_cast<QActionEvent *>(event)->action();
            disconnect(action, nullptr, this, nullptr);
            m_ids.remove(action);
        }
        layoutChanged();
    }
    // The event is always passed on; the menu itself still handles it.
    return QObject::eventFilter(watched, event);
}

int DBusMenuExporter::idOf(QAction *action)
{
    // Ids are handed out lazily, counting up from 1, and are never reused. This keeps 0 free for
    // the root.
    auto it = m_ids.find(action);
    if (it != m_ids.end())
        return *it;
    const int id = m_nextId++;
    m_ids.insert(action, id);
    // A changed text, check mark or enabled state: hosts fetch the entries again.
    connect(action, &QAction::changed, this, &DBusMenuExporter::layoutChanged);
    // A destroyed action is forgotten, so actionOf never returns a dangling pointer.
    connect(action, &QObject::destroyed, this, [this, action] { m_ids.remove(action); });
    return id;
}

QAction *DBusMenuExporter::actionOf(int id) const
{
    // This is a linear search. Id 0 and unknown ids return null.
    for (auto it = m_ids.cbegin(); it != m_ids.cend(); ++it) {
        if (it.value() == id)
            return it.key();
    }
    return nullptr;
}

QVariantMap DBusMenuExporter::propertiesOf(QAction *action, const QStringList &names) const
{
    QVariantMap all;
    // A separator carries only its type; it has no label, toggle or shortcut.
    if (action->isSeparator()) {
        all.insert(QStringLiteral("type"), QStringLiteral("separator"));
    } else {
        all.insert(QStringLiteral("label"), labelOf(action->text()));
        if (action->isCheckable()) {
            // A checkable action shows as a radio item when it is in an exclusive group, and as a
            // check mark otherwise.
            all.insert(QStringLiteral("toggle-type"), action->actionGroup()
                                                          && action->actionGroup()->isExclusive()
                                                      ? QStringLiteral("radio")
                                                      : QStringLiteral("checkmark"));
            all.insert(QStringLiteral("toggle-state"), action->isChecked() ? 1 : 0);
        }
        const DBusMenuShortcut shortcut = shortcutOf(action->shortcut());
        if (!shortcut.isEmpty())
            all.insert(QStringLiteral("shortcut"), QVariant::fromValue(shortcut));
    }
    // The enabled and visible properties are written only when false. When they are true, the
    // entry carries neither property.
    if (!action->isEnabled())
        all.insert(QStringLiteral("enabled"), false);
    if (!action->isVisible())
        all.insert(QStringLiteral("visible"), false);
    // An empty list of names means every property. Otherwise only the requested names that exist
    // are returned, and unknown names are silently left out.
    if (names.isEmpty())
        return all;
    QVariantMap chosen;
    for (const QString &name : names) {
        if (all.contains(name))
            chosen.insert(name, all.value(name));
    }
    return chosen;
}

DBusMenuLayoutItem DBusMenuExporter::layout(int parentId, int depth, const QStringList &names)
{
    DBusMenuLayoutItem root;
    root.id = parentId;
    // Asking for any entry other than the root returns just that entry's properties with no
    // children. An unknown id gives an item with no properties at all.
    if (parentId != 0) {
        // The entries have no submenus.
        if (QAction *action = actionOf(parentId))
            root.properties = propertiesOf(action, names);
        return root;
    }
    root.properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    // A depth of 0 returns the root alone. Any other depth, including -1, gives the single flat
    // level of actions.
    if (depth == 0 || !m_menu)
        return root;
    for (QAction *action : m_menu->actions()) {
        DBusMenuLayoutItem child;
        // Building the layout is where actions first receive their ids and their change
        // connections.
        child.id = idOf(action);
        child.properties = propertiesOf(action, names);
        root.children.append(child);
    }
    return root;
}

DBusMenuItemPropertiesList DBusMenuExporter::groupProperties(const QList<int> &ids,
                                                             const QStringList &names)
{
    DBusMenuItemPropertiesList list;
    for (const int id : ids) {
        if (QAction *action = actionOf(id))
            list.append({id, propertiesOf(action, names)});
    }
    return list;
}

QDBusVariant DBusMenuExporter::property(int id, const QString &name)
{
    QAction *action = actionOf(id);
    // An unknown id or property name gives an empty variant.
    return QDBusVariant(action ? propertiesOf(action, {name}).value(name) : QVariant());
}

bool DBusMenuExporter::event(int id, const QString &eventId)
{
    QAction *action = actionOf(id);
    // Id 0 is the root and needs no action. Any other unknown id is reported as an error.
    if (!action && id != 0)
        return false;
    // A click on a disabled entry is ignored but still counts as handled.
    if (eventId == QLatin1String("clicked") && action && action->isEnabled()) {
        // After the reply: what the entry opens must not hold up the host's call.
        QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
    } else if (eventId == QLatin1String("opened") && id == 0 && m_menu) {
        emit m_menu->aboutToShow();
    } else if (eventId == QLatin1String("closed") && id == 0 && m_menu) {
        emit m_menu->aboutToHide();
    }
    // Event names that are not recognised are accepted and do nothing.
    return true;
}

bool DBusMenuExporter::aboutToShow(int id)
{
    if (id != 0 || !m_menu)
        return false;
    // Slots connected to aboutToShow may update the actions. Each update emits QAction::changed,
    // which reaches layoutChanged and raises the revision. For example, if the revision is 5 and
    // one check mark flips, it becomes 6 and the result is true.
    const uint before = m_revision;
    emit m_menu->aboutToShow();
    // The check marks were refreshed in place; the host has to fetch them again when they
    // changed.
    return m_revision != before;
}

void DBusMenuExporter::layoutChanged()
{
    ++m_revision;
    // Parent 0 tells hosts that the whole menu needs to be fetched again.
    emit LayoutUpdated(m_revision, 0);
}

#include "DBusMenuExporter.moc"
