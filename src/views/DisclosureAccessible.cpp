/*
 * Gives Qt Quick items that set `accessibleExpandable` an accessible interface of their own.
 * installDisclosureAccessible registers disclosureFactory. The factory builds a
 * DisclosureInterface only for the object's own class and only when the item also has an
 * Accessible attached object. The interface reads its name and description from that attached
 * object and reports a button with expandable and expanded states. It walks the item tree to find
 * its accessible parent and children, skipping ignored and non-accessible items, and turns both of
 * its actions into the item's `toggleRequested()`. Each item gets one StateNotifier, which reports
 * changes of `expanded` to screen readers.
 */
#include "DisclosureAccessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The item's Accessible attached object (a child of the item), or null.
QObject *attachedOf(const QQuickItem *item)
{
    // Compares class names as text, so no declaration of the attached type is needed here; the
    // first direct child with that class name is returned.
    const QObjectList &children = item->children();
    for (QObject *child : children) {
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child;
    }
    return nullptr;
}

// True only when the item has an attached object whose `ignored` property reads true; an item
// without one counts as not ignored.
bool ignored(const QQuickItem *item)
{
    const QObject *attached = attachedOf(item);
    return attached && attached->property("ignored").toBool();
}

// Tells a screen reader that the state changed.
class StateNotifier : public QObject
{
    Q_OBJECT

public:
    explicit StateNotifier(QQuickItem *item)
        : QObject(item)
    {}

public slots:
    // Does nothing while no assistive client is active; otherwise it raises a state change on the
    // notifier's QObject parent, which is the item, with only the expanded flag marked as changed.
    void expandedChanged()
    {
        if (!QAccessible::isActive())
            return;
        QAccessible::State changed;
        changed.expanded = true;
        QAccessibleStateChangeEvent event(parent(), changed);
        QAccessible::updateAccessibility(&event);
    }
};

class DisclosureInterface : public QAccessibleObject, public QAccessibleActionInterface
{
public:
    explicit DisclosureInterface(QQuickItem *item)
        : QAccessibleObject(item)
    {
        // The direct-child lookup means a second interface made for the same item adds no second
        // notifier, so each change is announced once; the item owns the notifier as its QObject
        // parent.
        if (!item->findChild<StateNotifier *>(QString(), Qt::FindDirectChildrenOnly)) {
            auto *notifier = new StateNotifier(item);
            // The signal comes from a property the item declares, so it is connected by name at
            // run time; an item without `expandedChanged` gets no connection and no announcements.
            QObject::connect(item, SIGNAL(expandedChanged()), notifier,
                             SLOT(expandedChanged()));
        }
    }

    QQuickItem *item() const { return static_cast<QQuickItem *>(object()); }

    QWindow *window() const override { return item()->window(); }

    // Climbs the parent items, passing over ignored ones and those without an interface, so the
    // disclosure sits under its nearest accessible ancestor; otherwise the window's interface, or
    // null when the item has no window.
    QAccessibleInterface *parent() const override
    {
        for (QQuickItem *at = item()->parentItem(); at; at = at->parentItem()) {
            if (ignored(at))
                continue;
            if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(at))
                return iface;
        }
        return item()->window() ? QAccessible::queryAccessibleInterface(item()->window())
                                : nullptr;
    }

    // child, childCount, indexOfChild, childAt and focusChild each rebuild the child list by
    // walking the item tree, so every call costs one traversal; an index out of range gives null.
    QAccessibleInterface *child(int index) const override
    {
        const QList<QAccessibleInterface *> all = children();
        return index >= 0 && index < all.size() ? all.at(index) : nullptr;
    }
    int childCount() const override { return int(children().size()); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Gives -1 for an interface that is not among the current children.
        return int(children().indexOf(const_cast<QAccessibleInterface *>(child)));
    }
    // Checks children in order against their screen rectangles and returns the first that contains
    // the point, without descending into it.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (QAccessibleInterface *child : children()) {
            if (child->rect().contains(x, y))
                return child;
        }
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        for (QAccessibleInterface *child : children()) {
            if (child->state().focused)
                return child;
        }
        return nullptr;
    }

    // Only Name and Description are answered, from the attached object's properties; any other
    // text, and every text when there is no attached object, is empty.
    QString text(QAccessible::Text t) const override
    {
        const QObject *attached = attachedOf(item());
        if (!attached)
            return {};
        switch (t) {
        case QAccessible::Name:
            return attached->property("name").toString();
        case QAccessible::Description:
            return attached->property("description").toString();
        default:
            return {};
        }
    }

    QRect rect() const override
    {
        const QQuickItem *at = item();
        if (!at->window())
            return {};
        // Example: an item at scene position (10,20), 100 by 30, in a window whose top-left is at
        // global (300,400) gives QRect(310,420,100,30); without a window the rect is empty.
        const QRectF scene = at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
        return QRect(at->window()->mapToGlobal(scene.topLeft().toPoint()),
                     scene.size().toSize());
    }

    QAccessible::Role role() const override { return QAccessible::Button; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const QQuickItem *at = item();
        state.focusable = true;
        state.focused = at->hasActiveFocus();
        // Hidden, fully transparent (opacity fuzzily zero) or windowless items are reported
        // invisible.
        state.invisible = !at->isVisible() || qFuzzyIsNull(at->opacity()) || !at->window();
        state.expandable = true;
        // Read by name; an item whose `expanded` property is missing reads as collapsed.
        state.expanded = at->property("expanded").toBool();
        return state;
    }

    // Hands out the action interface of this same object; other interface types go to the base
    // class.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return QAccessibleObject::interface_cast(type);
    }

    QStringList actionNames() const override
    {
        return {pressAction(), toggleAction()};
    }
    void doAction(const QString &name) override
    {
        // Both names only emit `toggleRequested`; any resulting change of `expanded` reaches
        // screen readers through the notifier.
        if (name == pressAction() || name == toggleAction())
            QMetaObject::invokeMethod(item(), "toggleRequested");
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // The accessible items under this one, in the order of the items, stepping through
    // those that are not accessible themselves or are ignored.
    QList<QAccessibleInterface *> children() const
    {
        // A depth-first walk in item order: a non-accessible or ignored item's children are put in
        // front of the queue. Example: children A (not accessible, holding accessible A1 and A2)
        // and B (accessible) give A1, A2, B. An invisible item is dropped together with its whole
        // subtree.
        QList<QAccessibleInterface *> found;
        QList<QQuickItem *> todo = item()->childItems();
        while (!todo.isEmpty()) {
            QQuickItem *at = todo.takeFirst();
            if (!at->isVisible())
                continue;
            QAccessibleInterface *iface = ignored(at) ? nullptr
                                                      : QAccessible::queryAccessibleInterface(at);
            if (iface)
                found.append(iface);
            else
                todo = at->childItems() + todo;
        }
        return found;
    }
};

// Any other object, or an item lacking the flag or the attached object, gets null, which leaves it
// to other factories or Qt's own interfaces.
QAccessibleInterface *disclosureFactory(const QString &className, QObject *object)
{
    // Asked once for each class of the object's ancestry: answer for the object's own.
    if (!object || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item || !item->property("accessibleExpandable").toBool() || !attachedOf(item))
        return nullptr;
    return new DisclosureInterface(item);
}

} // namespace

void installDisclosureAccessible()
{
    // A function-local static is initialised exactly once, even under concurrent calls, so the
    // factory is registered once however often this runs.
    static const bool installed = [] {
        QAccessible::installFactory(disclosureFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

#include "DisclosureAccessible.moc"
