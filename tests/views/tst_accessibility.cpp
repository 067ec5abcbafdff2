/*
 * Shows the panel view over a StoreFixture and checks what Qt's accessibility interfaces report
 * for it. Each test builds its own Panel, shows it, and only then fills the store, so the checks
 * see a view that is already live. The helpers work in a pipeline: collect() flattens the tree
 * into nodes that remember their parent, tree() drops invisible nodes, find() picks a node by role
 * and name, and describe() prints the tree for failure messages. Because nodes can appear after
 * bindings settle, tests re-walk the tree inside QTRY loops instead of keeping one snapshot.
 */
#include "FakeActions.h"
#include "MemoryPreferences.h"
#include "StoreFixture.h"

#include "views/ContentViewModel.h"
#include "views/ViewHost.h"
#include "views/WindowSettings.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

// What a screen reader gets from the panel, read through Qt's accessibility interfaces (no
// AT-SPI bus): the roles, names, descriptions and states of the tree, and what its actions do.
namespace {

// Each node records the interface it was reached from. This lets the tests compare a name with its
// parent's name and check parent links. The root's children get the window's interface as their
// parent.
struct Node
{
    QAccessibleInterface *iface = nullptr;
    QAccessibleInterface *parent = nullptr;
};

// Reads only the Name text. The tests read descriptions separately with QAccessible::Description.
QString name(QAccessibleInterface *iface)
{
    return iface->text(QAccessible::Name);
}

// Walks the tree depth first with each parent before its children, so the list follows the order a
// reader walks in. Null children are skipped.
void collect(QAccessibleInterface *iface, QList<Node> &nodes, int depth = 0)
{
    // Inside this void helper a failed QVERIFY2 records the failure and returns from this call
    // only.
    QVERIFY2(depth < 64, "the tree goes round in a circle");
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (!child)
            continue;
        nodes.append(Node{child, iface});
        collect(child, nodes, depth + 1);
    }
}

// Visible nodes only: what a reader walks.
QList<Node> tree(QQuickWindow &window)
{
    QList<Node> nodes;
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(&window);
    // If the window has no interface, the list is empty, find() returns null, and the callers'
    // QTRY loops run until they time out.
    if (!root)
        return nodes;
    // The whole tree is collected before invisible nodes are filtered out, so a visible child of
    // an invisible node still stays in the list.
    collect(root, nodes);
    QList<Node> shown;
    for (const Node &node : std::as_const(nodes)) {
        if (!node.iface->state().invisible)
            shown.append(node);
    }
    return shown;
}

// Returns the first match in walk order. The name must match exactly, so a truncated name or one
// with different punctuation does not match.
QAccessibleInterface *find(const QList<Node> &nodes, QAccessible::Role role, const QString &text)
{
    for (const Node &node : nodes) {
        if (node.iface->role() == role && name(node.iface) == text)
            return node.iface;
    }
    return nullptr;
}

// Prints one line per node, with the role as its integer value and the name in quotes. It is only
// used in failure messages.
QString describe(const QList<Node> &nodes)
{
    QStringList lines;
    for (const Node &node : nodes)
        lines.append(QStringLiteral("%1 \"%2\"").arg(int(node.iface->role())).arg(name(node.iface)));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

using Scene = std::function<void(StoreFixture &, QQuickItem *panel)>;
// Scene and Role values go into QTest data columns, which need registered metatypes.
Q_DECLARE_METATYPE(Scene)
Q_DECLARE_METATYPE(QAccessible::Role)

class TestAccessibility : public QObject
{
    Q_OBJECT

private:
    // One panel over its own store, shown.
    struct Panel
    {
        Panel()
        {
            // The sources are a fixed address, a fixed computer name and no address monitor. The
            // "pairing address" row expects this address with port 9876.
            ContentViewModel::Sources sources{
                [] { return std::optional<QString>(QStringLiteral("192.0.2.7")); },
                [] { return QStringLiteral("Test computer"); },
                {}};
            // A one-hour refresh interval keeps timer refreshes out of the test run.
            viewModel = std::make_unique<ContentViewModel>(preferences, sources,
                                                           std::chrono::hours(1));
            // The host only borrows the store, view model, actions and settings. All of them are
            // members declared before host, so they are built before it and destroyed after it.
            host = std::make_unique<ViewHost>(fixture.typedStore(), viewModel.get(), &actions,
                                              &settings);
            window.resize(380, 460);
        }
        bool show()
        {
            // The content is created only here, so each test shows the panel first and fills the
            // store afterwards. show() returns false if creation fails or the window is never
            // exposed.
            root = host->createContent(ViewHost::Content::panel, &window);
            window.show();
            return root && QTest::qWaitForWindowExposed(&window);
        }

        MemoryPreferences preferences;
        StoreFixture fixture;
        FakeActions actions;
        WindowSettings settings;
        std::unique_ptr<ContentViewModel> viewModel;
        std::unique_ptr<ViewHost> host;
        QQuickWindow window;
        QQuickItem *root = nullptr;
    };

    // id, appName and appPackage are always overwritten, while title and text are only filled in
    // when missing. For example, post(f, "c1", "Chat") gives package "com.Chat", title "Title c1"
    // and text "Text c1". That is why the rows below expect the name "Title c1, Text c1".
    static void post(StoreFixture &fixture, const QString &id, const QString &app,
                     QVariantMap extra = {})
    {
        extra.insert("id", id);
        extra.insert("appName", app);
        extra.insert("appPackage", "com." + app);
        if (!extra.contains("title"))
            extra.insert("title", "Title " + id);
        if (!extra.contains("text"))
            extra.insert("text", "Text " + id);
        fixture.post(extra);
    }

private slots:
    void init()
    {
        // Any warning at all fails the test, including QML binding warnings raised while the scene
        // runs.
        QTest::failOnWarning(QRegularExpression(".*"));
    }

    // Per view, the nodes a reader must find: role, name and a part of the description.
    void namesRolesAndStates_data()
    {
        QTest::addColumn<Scene>("scene");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");

        // With ages 300, 200 and 100, m1 is the oldest and c2 the newest. Pinning m1 gives a
        // Pinned group of one notification and a Chat group of two.
        const Scene rows = [](StoreFixture &fixture, QQuickItem *) {
            fixture.setConnected(true);
            post(fixture, "m1", "Mail", {{"age", 300}});
            post(fixture, "c1", "Chat", {{"age", 200}});
            post(fixture, "c2", "Chat", {{"age", 100}});
            fixture.togglePin("m1");
        };
        // The description check uses contains(), and every string contains "". So rows with an
        // empty description only check role and name, and "2 notification" also matches a plural.
        QTest::newRow("list") << rows << QAccessible::List << "Notifications" << "";
        QTest::newRow("row") << rows << QAccessible::ListItem << "Title c1, Text c1" << "Chat, ";
        QTest::newRow("pinned row") << rows << QAccessible::ListItem << "Title m1, Text m1"
                                    << "Pinned";
        QTest::newRow("group header") << rows << QAccessible::Button << "Chat"
                                      << "2 notification";
        QTest::newRow("pinned group header") << rows << QAccessible::Button << "Pinned"
                                             << "1 notification";
        QTest::newRow("clear app") << rows << QAccessible::Button
                                   << "Clear all Chat notifications" << "";
        QTest::newRow("unpin all") << rows << QAccessible::Button << "Unpin all" << "";
        QTest::newRow("search") << rows << QAccessible::EditableText << "Search..." << "";

        // Thirty notifications spread over App0 to App2, ten each. The scroll bar row expects this
        // to overflow the 460-pixel window.
        const Scene longList = [](StoreFixture &fixture, QQuickItem *) {
            fixture.setConnected(true);
            for (int i = 0; i < 30; ++i)
                post(fixture, QStringLiteral("n%1").arg(i), QStringLiteral("App%1").arg(i % 3));
        };
        QTest::newRow("scroll bar") << longList << QAccessible::ScrollBar
                                    << "Scroll notifications" << "";

        const Scene battery = [](StoreFixture &fixture, QQuickItem *) {
            fixture.setConnected(true);
            fixture.setBattery(50, true);
        };
        QTest::newRow("battery") << battery << QAccessible::StaticText
                                 << "Battery 50%, charging" << "";
        QTest::newRow("status") << battery << QAccessible::StaticText << "Connected" << "";

        const Scene footer = [](StoreFixture &fixture, QQuickItem *) {
            fixture.setConnected(true);
            post(fixture, "m1", "Mail");
        };
        QTest::newRow("clear all") << footer << QAccessible::Button << "Clear All" << "";
        QTest::newRow("find phone") << footer << QAccessible::Button << "Find My Phone" << "";
        QTest::newRow("filter") << footer << QAccessible::Button << "Filter apps" << "";
        QTest::newRow("detach") << footer << QAccessible::Button << "Open in floating window"
                                << "";
        QTest::newRow("quit") << footer << QAccessible::Button << "Quit Pelorn" << "";

        const Scene popover = [](StoreFixture &fixture, QQuickItem *panel) {
            fixture.setConnected(true);
            post(fixture, "m1", "Mail");
            // Opens the filter popover by setting a property directly on the panel's root item.
            panel->setProperty("showFilterSettings", true);
        };
        QTest::newRow("filter popover") << popover << QAccessible::Dialog << "Filter apps" << "";
        QTest::newRow("filter switch") << popover << QAccessible::CheckBox
                                       << "Show Mail notifications" << "";

        const Scene pairing = [](StoreFixture &fixture, QQuickItem *) {
            // Without a connection the pairing view shows, with its QR code and address.
            fixture.setConnected(false);
        };
        QTest::newRow("pairing code") << pairing << QAccessible::Graphic << "Pairing QR code"
                                      << "";
        QTest::newRow("pairing address") << pairing << QAccessible::StaticText
                                         << "Address 192.0.2.7:9876" << "";

        const Scene ringing = [](StoreFixture &fixture, QQuickItem *) {
            fixture.setConnected(true);
            // The number and contact reach setCall as QVariants, so both count as present.
            fixture.setCall("ringing", "+1 555 0100", "Noor");
        };
        QTest::newRow("incoming call") << ringing << QAccessible::AlertMessage
                                       << "Incoming call from Noor" << "";
        QTest::newRow("accept") << ringing << QAccessible::Button << "Accept" << "";
        QTest::newRow("decline") << ringing << QAccessible::Button << "Decline" << "";
    }

    void namesRolesAndStates()
    {
        QFETCH(Scene, scene);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QFETCH(QString, description);

        Panel panel;
        QVERIFY(panel.show());
        scene(panel.fixture, panel.root);
        QAccessibleInterface *node = nullptr;
        // The tree is walked again on each try. On timeout the message lists every visible node
        // with its role and name.
        QTRY_VERIFY2((node = find(tree(panel.window), role, name)),
                     qPrintable(describe(tree(panel.window))));
        // node is not null here, because a failed QTRY_VERIFY2 has already returned from the test.
        QVERIFY2(node->text(QAccessible::Description).contains(description),
                 qPrintable(node->text(QAccessible::Description)));
    }

    // Across the views: every control and row has a name, no child repeats its parent's
    // name (a label read twice), no decoration is read, nothing read-only claims to be
    // editable.
    void nothingUnnamedNothingTwice_data()
    {
        QTest::addColumn<Scene>("scene");
        // Each notification carries a url and a reply action, and there is also a pin and a
        // screenshot, so links, rows, their controls and the screenshot part are all in the tree
        // together.
        QTest::newRow("rows") << Scene([](StoreFixture &fixture, QQuickItem *) {
            fixture.setConnected(true);
            fixture.setBattery(80, false);
            for (int i = 0; i < 30; ++i)
                post(fixture, QStringLiteral("n%1").arg(i), QStringLiteral("App%1").arg(i % 3),
                     {{"url", "https://example.com"},
                      {"actions", QVariantList{QVariantMap{
                                      {"id", "r"}, {"label", "Reply"}, {"reply", true}}}}});
            fixture.togglePin("n3");
            fixture.addScreenshot("shot.png");
        });
        QTest::newRow("pairing") << Scene([](StoreFixture &fixture, QQuickItem *) {
            fixture.setConnected(false);
        });
        QTest::newRow("popover") << Scene([](StoreFixture &fixture, QQuickItem *panel) {
            fixture.setConnected(true);
            post(fixture, "m1", "Mail");
            panel->setProperty("showFilterSettings", true);
        });
        QTest::newRow("missed call") << Scene([](StoreFixture &fixture, QQuickItem *) {
            fixture.setConnected(true);
            // Missing the contact as a QVariant() makes the optional contact absent, so both call
            // states are shown with only a number.
            fixture.setCall("ringing", "+1 555 0100", QVariant());
            fixture.setCall("missed", "+1 555 0100", QVariant());
        });
    }

    void nothingUnnamedNothingTwice()
    {
        QFETCH(Scene, scene);
        Panel panel;
        QVERIFY(panel.show());
        scene(panel.fixture, panel.root);
        // No single node marks the view as ready, so the test waits a fixed 300 ms and then checks
        // one walk.
        QTest::qWait(300);
        const QList<Node> nodes = tree(panel.window);
        // More than five nodes are required so that an empty or barely built tree cannot pass
        // every check below without testing anything.
        QVERIFY(nodes.size() > 5);
        for (const Node &node : nodes) {
            const QAccessible::Role role = node.iface->role();
            const QString text = name(node.iface);
            const QString where = QStringLiteral("%1 \"%2\" in \"%3\"")
                                      .arg(int(role))
                                      .arg(text, name(node.parent));
            // Only these roles must carry a name. Other roles, such as static text, may be empty.
            // A name made only of whitespace counts as unnamed.
            switch (role) {
            case QAccessible::Button:
            case QAccessible::CheckBox:
            case QAccessible::ListItem:
            case QAccessible::List:
            case QAccessible::EditableText:
            case QAccessible::ScrollBar:
            case QAccessible::Dialog:
            case QAccessible::Graphic:
            case QAccessible::AlertMessage:
            case QAccessible::Link:
            case QAccessible::PageTab:
                QVERIFY2(!text.trimmed().isEmpty(), qPrintable("unnamed: " + where));
                break;
            default:
                break;
            }
            // An empty name is not compared with its parent's name. Top-level nodes are compared
            // with the window's name.
            if (!text.isEmpty())
                QVERIFY2(text != name(node.parent), qPrintable("read twice: " + where));
            // These two characters count as decoration, and a name that contains either of them
            // fails.
            QVERIFY2(!text.contains(QChar(0x25B8)) && !text.contains(QChar(0x25C2)),
                     qPrintable("decoration read: " + where));
            if (role == QAccessible::EditableText)
                QVERIFY2(!node.iface->state().readOnly, qPrintable("read-only edit: " + where));
        }
    }

    // The rows are the list's items, so that a reader says "3 of 5"; a 5,000-character text
    // gives a short name.
    void rowsAreItemsOfTheListWithShortNames()
    {
        Panel panel;
        QVERIFY(panel.show());
        panel.fixture.setConnected(true);
        // The m1 text is 5000 characters with no space, and the c1 text is the same length made of
        // words. This checks the cut both where it can fall after a word and where it cannot.
        post(panel.fixture, "m1", "Mail", {{"text", QString(5000, QLatin1Char('w'))}});
        post(panel.fixture, "c1", "Chat",
             {{"title", "Noor"}, {"text", QStringLiteral("word ").repeated(1000)}});
        QAccessibleInterface *list = nullptr;
        QTRY_VERIFY((list = find(tree(panel.window), QAccessible::List, "Notifications")));
        QStringList items;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface *child = list->child(i);
            // The index and parent of each child must lead back to it. A reader takes a position
            // such as "3 of 5" from these.
            QCOMPARE(list->indexOfChild(child), i);
            QCOMPARE(child->parent(), list);
            // Children with other roles, such as group headers, are skipped here.
            if (child->role() == QAccessible::ListItem) {
                QVERIFY2(name(child).size() <= 202, qPrintable(QString::number(name(child).size())));
                QVERIFY(child->text(QAccessible::Description).size() <= 400);
                items.append(name(child).left(10));
            }
        }
        // Only the first 10 characters are compared. The chat row is expected first.
        QCOMPARE(items, (QStringList{"Noor, word", "Title m1, "}));
        // Child 1 is expected to be the chat row.
        QAccessibleInterface *chat = list->child(1);
        QVERIFY(name(chat).startsWith("Noor, word word"));
        // The name must end in an ellipsis with no space before it, so the cut text has its
        // trailing space removed.
        QVERIFY(name(chat).endsWith(QChar(0x2026)));
        QVERIFY(!name(chat).endsWith(QStringLiteral(" ") + QChar(0x2026)));
    }

    // A row's press action does what Return does; a header's opens and closes its group, the
    // description saying which; a focused row has its controls in the tree.
    void actionsAndFocusedControls()
    {
        Panel panel;
        QVERIFY(panel.show());
        panel.fixture.setConnected(true);
        post(panel.fixture, "c1", "Chat",
             {{"url", "https://example.com/c1"},
              {"actions",
               QVariantList{QVariantMap{{"id", "r"}, {"label", "Answer"}, {"reply", true}}}}});
        QAccessibleInterface *row = nullptr;
        QTRY_VERIFY((row = find(tree(panel.window), QAccessible::ListItem, "Title c1, Text c1")));
        QVERIFY(row->actionInterface());
        QVERIFY(row->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        // FakeActions records each call as text, so pressing the row should produce exactly one
        // openUrl call with the row's url.
        row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(panel.actions.calls(), QStringList{"openUrl(https://example.com/c1)"});

        // The header: open or closed is its state, its actions open and close it, and it sits
        // in the list beside the rows.
        QAccessibleInterface *header = find(tree(panel.window), QAccessible::Button, "Chat");
        QVERIFY(header);
        QVERIFY(header->state().expandable);
        QVERIFY(header->state().expanded);
        QAccessibleInterface *list = find(tree(panel.window), QAccessible::List, "Notifications");
        QCOMPARE(header->parent(), list);
        QCOMPARE(list->child(list->indexOfChild(header)), header);
        // A valid rect means the header has a place on screen that a reader can point to.
        QVERIFY(header->rect().isValid());
        QAccessibleInterface *clear = header->child(0);
        QVERIFY(clear);
        QCOMPARE(header->childCount(), 1);
        QCOMPARE(name(clear), "Clear all Chat notifications");
        QCOMPARE(clear->parent(), header);
        // Both actions are tested: toggle closes the group and press opens it again. The state is
        // polled because it may change after the call returns.
        header->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QTRY_VERIFY(!header->state().expanded);
        QVERIFY(header->state().expandable);
        header->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(header->state().expanded);

        // The focus on the row (made anew as the group opened): its controls are there, named.
        QTRY_VERIFY((row = find(tree(panel.window), QAccessible::ListItem, "Title c1, Text c1")));
        auto *rowItem = qobject_cast<QQuickItem *>(row->object());
        QVERIFY(rowItem);
        // Focus is given to the underlying item, since the row's controls only have to be in the
        // tree while the row is focused.
        rowItem->forceActiveFocus();
        QTRY_VERIFY(row->state().focused);
        const QList<Node> nodes = tree(panel.window);
        // "Answer" is the label of the action posted above, and "Open" goes with the url. Each
        // control must be a direct child of the row itself.
        for (const QString control : {"Answer", "Open", "Pin", "Dismiss"}) {
            QAccessibleInterface *button = find(nodes, QAccessible::Button, control);
            QVERIFY2(button, qPrintable(control + "\n" + describe(nodes)));
            QCOMPARE(button->parent(), row);
        }
    }
};

// Creates the GUI application the window needs and runs the test slots.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
