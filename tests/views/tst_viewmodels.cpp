/*
 * Tests the models that stand between the notification store and the QML views: grouped
 * notifications with one nested rows model per group, recent screenshots, seen apps, group
 * expansion, and static helpers for accessible names, openable URLs, screenshot ages and app
 * accent colours. Most tests build a NotificationStore over MemoryPreferences, attach a model with
 * setStore, then drive the store directly and read the model back through its roles. A
 * QAbstractItemModelTester watches each model so that every announced change must be consistent.
 * ChangeLog spies count which kinds of change were announced, so a test can demand inserts,
 * removes, moves and dataChanged instead of resets. describe flattens the grouped model into one
 * line that can be compared with the store's own grouping.
 */
#include "fakes/MemoryPreferences.h"
#include "store/Builders.h"

#include "store/NotificationStore.h"
#include "views/GroupExpansion.h"
#include "views/GroupsModel.h"
#include "views/NotificationsModel.h"
#include "views/ScreenshotsModel.h"
#include "views/SeenAppsModel.h"
#include "views/SystemColors.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

using StoreStep = std::function<void(NotificationStore &)>;

// The model's groups in the same one-line form as the store's grouped list.
QString describe(const GroupsModel &model)
{
    // Each group becomes displayName[groupKey]:id,id,... and groups are joined with '|'. Comparing
    // two such lines checks the groups' order, their names and the rows inside each group in one
    // step.
    QStringList parts;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        // A group's rows are not children of this model. They are read from the nested model it
        // hands out through NotificationsRole.
        const auto *rows = qobject_cast<NotificationsModel *>(
            index.data(GroupsModel::NotificationsRole).value<QObject *>());
        QStringList ids;
        for (int r = 0; r < rows->rowCount(); ++r)
            ids.append(rows->index(r).data(NotificationsModel::NotificationIdRole).toString());
        parts.append(index.data(GroupsModel::DisplayNameRole).toString() + '['
                     + index.data(GroupsModel::GroupKeyRole).toString() + "]:" + ids.join(','));
    }
    return parts.join('|');
}

// Counts every kind of change a model announces.
struct ChangeLog
{
    // The spies connect here, so only changes made after the ChangeLog exists are counted. The
    // tests create one after the initial fill for that reason.
    explicit ChangeLog(QAbstractItemModel *model)
        : resets(model, &QAbstractItemModel::modelReset)
        , inserts(model, &QAbstractItemModel::rowsInserted)
        , removes(model, &QAbstractItemModel::rowsRemoved)
        , moves(model, &QAbstractItemModel::rowsMoved)
        , changes(model, &QAbstractItemModel::dataChanged)
        , layouts(model, &QAbstractItemModel::layoutChanged)
    {}
    // Inserts, removes, moves and dataChanged appear as "i r m c", e.g. "i1 r0 m0 c0" for one
    // inserted row. Resets and layout changes are left out and are checked through their own
    // spies.
    QString summary() const
    {
        return QStringLiteral("i%1 r%2 m%3 c%4").arg(inserts.size()).arg(removes.size())
            .arg(moves.size()).arg(changes.size());
    }
    QSignalSpy resets, inserts, removes, moves, changes, layouts;
};

// Ten notifications of three apps, the newest of app "a".
void fill(NotificationStore &store)
{
    // t grows by 10 before each use, so c1 gets 1'700'000'010 and a2 gets 1'700'000'060. Each
    // app's newest is a 60, b 50 and c 30, which puts the groups in the order com.a, com.b, com.c.
    double t = 1'700'000'000;
    // Each entry is "id:app", split at ':'; the app part becomes the package "com." + app.
    for (const char *entry : {"c1:c", "b1:b", "c2:c", "a1:a", "b2:b", "a2:a"}) {
        const QString s = QString::fromLatin1(entry);
        store.addNotification(makeNotification(s.section(':', 0, 0),
                                               "com." + s.section(':', 1), t += 10));
    }
}

} // namespace

class TestViewModels : public QObject
{
    Q_OBJECT

private slots:
    void groupsFollowTheStoreWithoutReset_data();
    void groupsFollowTheStoreWithoutReset();
    void aChangeTouchesOnlyItsRows();
    void screenshotsShowFiveAndCountAll();
    void seenAppsInPlainCharacterOrder();
    void groupExpansionRules_data();
    void groupExpansionRules();
    void openableUrl_data();
    void openableUrl();
    void screenshotAge_data();
    void screenshotAge();
    void accentColorIsStableAndFromThePalette();
    void accessibleNameIsShort_data();
    void accessibleNameIsShort();
};

void TestViewModels::accessibleNameIsShort_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // U+2026 is appended whenever the name had to be shortened.
    const QString ellipsis(QChar(0x2026));
    QTest::newRow("both") << "Noor" << "Lunch?" << "Noor, Lunch?";
    QTest::newRow("title only") << "Noor" << "" << "Noor";
    QTest::newRow("text only") << "" << "Lunch?" << "Lunch?";
    QTest::newRow("exactly the limit") << "" << QString(200, 'a') << QString(200, 'a');
    // "Noor, " is 6 characters and 38 times "word " is 190, so 6 + 190 + "word" (4) lands exactly
    // on 200. The cut drops the trailing space before the ellipsis.
    QTest::newRow("cut at the last word") << "Noor" << QStringLiteral("word ").repeated(100)
                                          << "Noor, " + QStringLiteral("word ").repeated(38)
                                                 + "word" + ellipsis;
    // A word with no space inside the limit is cut at exactly 200 characters.
    QTest::newRow("one long word cut at the limit") << "" << QString(500, 'w')
                                                    << QString(200, 'w') + ellipsis;
    // An emoji across the limit is left out whole.
    QTest::newRow("surrogate pair at the cut")
        << "" << QString(199, 'a') + QStringLiteral("\U0001F600").repeated(5)
        << QString(199, 'a') + ellipsis;
}

void TestViewModels::accessibleNameIsShort()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(NotificationsModel::accessibleName(title, text), expected);
}

void TestViewModels::groupsFollowTheStoreWithoutReset_data()
{
    QTest::addColumn<StoreStep>("step");

    // The step captures its arguments by value, so it still works after this data function has
    // returned.
    const auto add = [](const QString &id, const QString &package, double t) -> StoreStep {
        return [=](NotificationStore &s) { s.addNotification(makeNotification(id, package, t)); };
    };
    QTest::newRow("new app on top") << add("d1", "com.d", 1'800'000'000);
    QTest::newRow("older app moves to top") << add("c3", "com.c", 1'800'000'000);
    QTest::newRow("top app gets another") << add("a3", "com.a", 1'800'000'000);
    // This time is older than every filled notification, so app b's newest time does not change.
    QTest::newRow("old arrival sorts low") << add("b0", "com.b", 1'000'000'000);
    // Same id and same time as b1 in fill; only the title differs, so the store must replace the
    // entry rather than add one.
    QTest::newRow("same id replaced") << StoreStep([](NotificationStore &s) {
        PhoneNotification n = makeNotification("b1", "com.b", 1'700'000'020);
        n.title = "Changed";
        s.addNotification(n);
    });
    // Removing both of app c's notifications empties its group, so the model must drop that row.
    QTest::newRow("last of a group removed") << StoreStep([](NotificationStore &s) {
        s.removeNotification("c1");
        s.removeNotification("c2");
    });
    QTest::newRow("pin") << StoreStep([](NotificationStore &s) { s.togglePinned("b1"); });
    // b1 is toggled twice and ends unpinned; only c2 stays pinned.
    QTest::newRow("pin two, unpin one") << StoreStep([](NotificationStore &s) {
        s.togglePinned("b1");
        s.togglePinned("c2");
        s.togglePinned("b1");
    });
    QTest::newRow("block app") << StoreStep([](NotificationStore &s) {
        s.toggleBlockedApp("com.a");
    });
    QTest::newRow("search") << StoreStep([](NotificationStore &s) { s.setSearchText("of b"); });
    QTest::newRow("search nothing") << StoreStep([](NotificationStore &s) {
        s.setSearchText("zzz");
    });
    QTest::newRow("clear app") << StoreStep([](NotificationStore &s) {
        s.removeNotifications("com.b");
    });
    // a1 is pinned first, so clearAll must leave it in the grouped list.
    QTest::newRow("clear all keeps pins") << StoreStep([](NotificationStore &s) {
        s.togglePinned("a1");
        s.clearAll();
    });
    // describe includes each group's display name, so the comparison also covers the name the
    // model shows for com.c.
    QTest::newRow("app renamed") << StoreStep([](NotificationStore &s) {
        s.addNotification(makeNotification("c9", "com.c", 1'000, "Renamed"));
    });
}

void TestViewModels::groupsFollowTheStoreWithoutReset()
{
    QFETCH(StoreStep, step);
    MemoryPreferences preferences;
    NotificationStore store(preferences);
    GroupsModel model;
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The model is attached to an empty store, so all six notifications reach it as changes, not
    // as one initial load.
    model.setStore(&store);
    fill(store);
    QCOMPARE(describe(model), describe(store.groupedNotifications()));

    // Testers and spies cannot be copied, and each must outlive the step to watch its group's
    // model. They are kept behind shared pointers, one per group present before the step.
    QList<std::shared_ptr<QAbstractItemModelTester>> rowTesters;
    QList<std::shared_ptr<QSignalSpy>> rowResets;
    for (int row = 0; row < model.rowCount(); ++row) {
        auto *rows = model.group(model.index(row).data(GroupsModel::GroupKeyRole).toString());
        rowTesters.append(std::make_shared<QAbstractItemModelTester>(
            rows, QAbstractItemModelTester::FailureReportingMode::QtTest));
        rowResets.append(std::make_shared<QSignalSpy>(rows, &QAbstractItemModel::modelReset));
    }
    // Created after fill, so the log counts only what the step announces.
    ChangeLog log(&model);

    step(store);

    QCOMPARE(describe(model), describe(store.groupedNotifications()));
    // The key list stays in step with the rows, one key per group.
    QCOMPARE(model.keys().size(), model.rowCount());
    QCOMPARE(log.resets.size(), 0);
    QCOMPARE(log.layouts.size(), 0);
    for (const auto &spy : rowResets)
        QCOMPARE(spy->size(), 0);
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        // Row by row the model's count must equal the store's group size. This relies on the same
        // group order, which describe has already checked.
        QCOMPARE(index.data(GroupsModel::CountRole).toInt(),
                 store.groupedNotifications().at(row).notifications.size());
    }
    // Each row shows its notification as the store now has it, pin included, also in the
    // groups the step left as they were.
    for (const NotificationGroup &group : store.groupedNotifications()) {
        const NotificationsModel *rows = model.group(group.appPackage);
        QVERIFY(rows);
        for (int row = 0; row < group.notifications.size(); ++row) {
            const PhoneNotification &n = group.notifications.at(row);
            const QModelIndex index = rows->index(row);
            QCOMPARE(index.data(NotificationsModel::TitleRole).toString(), n.title);
            QCOMPARE(index.data(NotificationsModel::IsPinnedRole).toBool(),
                     store.pinnedIds().contains(n.id));
        }
    }
}

void TestViewModels::aChangeTouchesOnlyItsRows()
{
    MemoryPreferences preferences;
    NotificationStore store(preferences);
    GroupsModel model;
    model.setStore(&store);
    fill(store);
    // The order follows the newest-per-app times that fill sets up: a 60, b 50, c 30.
    QCOMPARE(model.keys(), QStringList({"com.a", "com.b", "com.c"}));
    NotificationsModel *a = model.group("com.a");
    NotificationsModel *c = model.group("com.c");
    ChangeLog groups(&model);
    ChangeLog aRows(a);
    ChangeLog cRows(c);
    QSignalSpy keys(&model, &GroupsModel::keysChanged);

    // Another notification of the top app: one row inserted there, the group's count changes,
    // nothing moves and the keys stay as they are.
    store.addNotification(makeNotification("a3", "com.a", 1'800'000'000));
    QCOMPARE(groups.summary(), "i0 r0 m0 c1");
    // The third argument of dataChanged is the list of changed roles; only CountRole may be
    // listed.
    QCOMPARE(groups.changes.first().at(2).value<QList<int>>(),
             QList<int>{GroupsModel::CountRole});
    QCOMPARE(aRows.summary(), "i1 r0 m0 c0");
    QCOMPARE(cRows.summary(), "i0 r0 m0 c0");
    QCOMPARE(keys.size(), 0);

    // One for the bottom app: its group moves to the top in one step, keeping its model.
    store.addNotification(makeNotification("c3", "com.c", 1'900'000'000));
    // A move, not a remove and an insert, so the views keep com.c's rows and their state.
    QCOMPARE(groups.moves.size(), 1);
    QCOMPARE(groups.inserts.size() + groups.removes.size(), 0);
    QCOMPARE(model.group("com.c"), c);
    QCOMPARE(model.keys(), QStringList({"com.c", "com.a", "com.b"}));
    QCOMPARE(keys.size(), 1);
    // The log is cumulative, so an unchanged "i1" means app a received nothing further from c3.
    QCOMPARE(aRows.summary(), "i1 r0 m0 c0");

    // Pinning one of app a's notifications changes exactly that: a pinned group appears and
    // the row leaves app a.
    store.togglePinned("a1");
    // Pinned notifications form their own group under the "__pinned__" key, placed first.
    QCOMPARE(model.keys().first(), "__pinned__");
    QCOMPARE(model.index(0).data(GroupsModel::IsPinnedGroupRole).toBool(), true);
    QCOMPARE(aRows.removes.size(), 1);
    // Still only the c3 insert: pinning a1 must not touch app c's rows.
    QCOMPARE(cRows.summary(), "i1 r0 m0 c0");
    NotificationsModel *pinned = model.group("__pinned__");
    QCOMPARE(pinned->index(0).data(NotificationsModel::IsPinnedRole).toBool(), true);

    // Blocking an app removes its group and nothing else; unblocking brings it back.
    store.toggleBlockedApp("com.b");
    QVERIFY(!model.keys().contains("com.b"));
    // Hiding a blocked app's group must be a row removal, never a reset.
    QCOMPARE(groups.resets.size(), 0);
    store.toggleBlockedApp("com.b");
    QVERIFY(model.keys().contains("com.b"));
}

void TestViewModels::screenshotsShowFiveAndCountAll()
{
    MemoryPreferences preferences;
    NotificationStore store(preferences);
    ScreenshotsModel model;
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setStore(&store);
    ChangeLog log(&model);
    // Seven screenshots arrive, shot1 first and shot7 last.
    for (int i = 1; i <= 7; ++i)
        store.addScreenshot(QStringLiteral("shot%1.png").arg(i),
                            QStringLiteral("/pics/shot%1.png").arg(i));
    QCOMPARE(model.totalCount(), 7);
    QCOMPARE(model.rowCount(), 5);
    // The newest screenshot comes first and only five rows are shown (shot7 down to shot3), while
    // totalCount still reports all seven.
    QCOMPARE(model.index(0).data(ScreenshotsModel::FileNameRole).toString(), "shot7.png");
    QCOMPARE(model.index(4).data(ScreenshotsModel::FileNameRole).toString(), "shot3.png");
    QCOMPARE(log.resets.size(), 0);

    // Clearing through the model empties the store's list as well, not just the rows.
    model.clear();
    QVERIFY(store.recentScreenshots().isEmpty());
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.totalCount(), 0);
    QVERIFY(model.folder().endsWith("/Pelorn"));
}

void TestViewModels::seenAppsInPlainCharacterOrder()
{
    MemoryPreferences preferences;
    NotificationStore store(preferences);
    SeenAppsModel model;
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setStore(&store);
    // Each notification's id is its package, so removing "com.a" later removes app a's only
    // notification.
    for (const auto &[package, name] : {std::pair{"com.z", "zebra"}, {"com.b", "Bank"},
                                        {"com.a", "alpha"}, {"com.y", "Zoom"}}) {
        store.addNotification(makeNotification(package, package, 1'700'000'000, name));
    }
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(model.index(row).data(SeenAppsModel::AppNameRole).toString());
    // Capitals before small letters, not the locale's order.
    QCOMPARE(names, QStringList({"Bank", "Zoom", "alpha", "zebra"}));

    ChangeLog log(&model);
    model.toggle("com.a");
    QVERIFY(store.blockedApps().contains("com.a"));
    // Blocking changes one row's data in place; nothing is inserted, removed or moved.
    QCOMPARE(log.summary(), "i0 r0 m0 c1");
    // Row 2 is "alpha" in the character order checked above.
    QCOMPARE(model.index(2).data(SeenAppsModel::ShownRole).toBool(), false);
    // A blocked app stays listed even when none of its notifications is left.
    store.removeNotification("com.a");
    QCOMPARE(model.rowCount(), 4);
}

void TestViewModels::groupExpansionRules_data()
{
    // Steps: "k:a,b" sets the key list, "-a" closes a group, "+a" opens it. Expected: the
    // open groups among a, b, c and the pinned group, sorted.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("open");

    QTest::newRow("first keys open all, pinned too")
        << QStringList{"k:a,b"} << QStringList{"__pinned__", "a", "b"};
    QTest::newRow("first empty list still readies pinned")
        << QStringList{"k:"} << QStringList{"__pinned__"};
    QTest::newRow("closed stays closed while keys stay")
        << QStringList{"k:a,b", "-b", "k:a,b"} << QStringList{"__pinned__", "a"};
    // A key that was not there before (c) opens every group again, including the ones closed by
    // hand.
    QTest::newRow("new group opens every group")
        << QStringList{"k:a,b", "-b", "-a", "k:c,a,b"} << QStringList{"__pinned__", "a", "b", "c"};
    QTest::newRow("another order opens every group")
        << QStringList{"k:a,b", "-a", "k:b,a"} << QStringList{"__pinned__", "a", "b"};
    QTest::newRow("emptied group opens the rest")
        << QStringList{"k:a,b", "-a", "k:a"} << QStringList{"__pinned__", "a", "b"};
    QTest::newRow("pinned closed, pins arrive")
        << QStringList{"k:a", "-__pinned__", "k:__pinned__,a"} << QStringList{"__pinned__", "a"};
    QTest::newRow("reopen by hand")
        << QStringList{"k:a", "-a", "+a"} << QStringList{"__pinned__", "a"};
}

void TestViewModels::groupExpansionRules()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, open);
    GroupExpansion expansion;
    QVERIFY(!expansion.initialized());
    for (const QString &step : steps) {
        // "k:" followed by nothing gives an empty key list thanks to SkipEmptyParts. Any other
        // step opens the key after its first character when that character is '+' and closes it
        // otherwise.
        if (step.startsWith("k:"))
            expansion.setKeys(step.mid(2).split(',', Qt::SkipEmptyParts));
        else
            expansion.setExpanded(step.mid(1), step.startsWith('+'));
    }
    QVERIFY(expansion.initialized());
    QStringList actual;
    // The four keys are checked in this fixed order, so each expected list is written in it,
    // "__pinned__" first.
    for (const QString key : {"__pinned__", "a", "b", "c"}) {
        if (expansion.isExpanded(key))
            actual.append(key);
    }
    QCOMPARE(actual, open);
}

void TestViewModels::openableUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("opened");
    QTest::newRow("https") << "https://example.com/a?b=1" << "https://example.com/a?b=1";
    QTest::newRow("http") << "http://example.com" << "http://example.com";
    QTest::newRow("mailto") << "mailto:someone@example.com" << "mailto:someone@example.com";
    QTest::newRow("not a url") << "ht tp://exa mple" << "";
    QTest::newRow("relative") << "just some text" << "";
    QTest::newRow("no host") << "https://" << "";
    QTest::newRow("local file") << "file:///etc/passwd" << "";
    QTest::newRow("desktop file") << "file:///home/u/x.desktop" << "";
    // Only the http, https and mailto rows come back unchanged; every other scheme or malformed
    // text gives an empty string.
    QTest::newRow("other scheme") << "javascript:alert(1)" << "";
    QTest::newRow("empty") << "" << "";
}

void TestViewModels::openableUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, opened);
    QCOMPARE(NotificationsModel::openableUrl(url), opened);
    // A missing URL gives an empty string in every row.
    QCOMPARE(NotificationsModel::openableUrl(std::nullopt), QString());
}

void TestViewModels::screenshotAge_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    // The rows' wording (tst_translations has the whole table): no translation is loaded
    // here, so the English source texts show.
    QTest::newRow("future") << -30.0 << "now";
    // 59.9 seconds is still "now"; 90 seconds shows as 1 min, so minutes round down, and 86399
    // seconds, one short of a day, shows as 23 h.
    QTest::newRow("59s") << 59.9 << "now";
    QTest::newRow("90s") << 90.0 << "1 min ago";
    QTest::newRow("23h") << 86399.0 << "23 h ago";
}

void TestViewModels::screenshotAge()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    const double now = 1'700'000'000;
    QCOMPARE(ScreenshotsModel::ageText(now - seconds, now), text);
}

void TestViewModels::accentColorIsStableAndFromThePalette()
{
    const QList<QColor> palette{SystemColor::blue, SystemColor::green, SystemColor::orange,
                                SystemColor::purple, SystemColor::pink, SystemColor::teal,
                                SystemColor::indigo, SystemColor::mint};
    QSet<QRgb> used;
    // Every one of 200 package names must map to one of the eight palette colours and give the
    // same colour when asked again. used collects the distinct colours by their rgb value.
    for (int i = 0; i < 200; ++i) {
        const QString package = QStringLiteral("com.example.app%1").arg(i);
        const QColor color = appAccentColor(package);
        QVERIFY(palette.contains(color));
        QCOMPARE(appAccentColor(package), color);
        used.insert(color.rgb());
    }
    // Two hundred packages spread over the whole palette.
    QCOMPARE(used.size(), 8);
}

// Runs under a QCoreApplication; these models need no window or GUI application.
QTEST_GUILESS_MAIN(TestViewModels)
#include "tst_viewmodels.moc"
