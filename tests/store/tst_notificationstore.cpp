/*
 * Tests the notification list of NotificationStore together with its other state: how arrivals,
 * reposts, pins, removals and clears change the list and the unread count, the size cap and the
 * text budget, the search, filter and grouping views, the phone-link and battery properties with
 * their signals, relative times, canonical matching of Unicode text, packing and unpacking of a
 * record, and the capped screenshot list. Each test starts from init with a fresh store over fresh
 * in-memory preferences, whose per-key write counts show when pinned ids were saved. One test
 * drives the store alongside a small model of the list rules through thousands of seeded random
 * steps.
 */
#include "Builders.h"

#include "fakes/MemoryPreferences.h"
#include "store/PhoneTextLimits.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestNotificationStore : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void sameIdTwiceKeepsOneEntryAtTheFrontAndCountsTwice();
    void repostingAPinnedNotificationKeepsItPinned();
    void theCapDropsTheOldestArrivalEvenWhenPinned();
    void removeNotification_data();
    void removeNotification();
    void clearAllKeepsPinnedEntriesInOrder();
    void clearAllWithEveryEntryPinnedOnlyResetsTheCount();
    void removeNotificationsForApp();
    void removeNotificationsForAppWithOnlyPinnedEntries();
    void invariantsHoldOverMixedSequences();
    void textBudgetDropsTheOldestUnpinnedFirst();
    void textBudgetTakesPinnedEntriesWhenNothingElseIsLeft();
    void textBudgetCountsWhatIsLeftAfterRepostsAndRemovals();

    void connectionState_data();
    void connectionState();
    void batteryStaysWhileOneLinkRemains();
    void batteryIsStoredWithoutRangeCheck();
    void signalsFollowEachAssignmentInOrder();
    void equalAssignmentsStillNotify();

    void timeAgo_data();
    void timeAgo();
    void timeAgoOfARecordUsesTheCurrentTime();

    void search_data();
    void search();
    void hiddenAppsAreStoredAndCountedButNotListed();
    void groupsAreOrderedByTheirNewestNotification();
    void equalTimestampsKeepListOrder();
    void groupNameFollowsTheAppsLatestName();
    void pinnedGroupShowsOnlyVisiblePins();

    void canonicallyEquivalentIdsAndPackagesMatch();
    void recordEqualityIsCanonical();
    void unpackedNotificationIsTheSameAndSharesNoText_data();
    void unpackedNotificationIsTheSameAndSharesNoText();

    void screenshotListIsCappedNewestFirst();
    void clearedScreenshotListStartsAgain();
    void screenshotNameIsCutForTheList();

private:
    std::unique_ptr<MemoryPreferences> m_prefs;
    std::unique_ptr<NotificationStore> m_store;
};

void TestNotificationStore::init()
{
    // The store is released before the preferences it was built over are replaced.
    m_store.reset();
    m_prefs = std::make_unique<MemoryPreferences>();
    m_store = std::make_unique<NotificationStore>(*m_prefs);
}

void TestNotificationStore::sameIdTwiceKeepsOneEntryAtTheFrontAndCountsTwice()
{
    NotificationStore &s = *m_store;
    s.addNotification(makeNotification("a"));
    s.addNotification(makeNotification("b"));
    PhoneNotification newer = makeNotification("a");
    newer.title = "Updated";
    s.addNotification(newer);

    // The repost replaced "a" in place of adding a second entry and moved it ahead of "b"; unread
    // counts every arrival, reposts included, so it is 3 while the list holds 2.
    QCOMPARE(idsOf(s.notifications()), QStringList({"a", "b"}));
    QCOMPARE(s.notifications().first().title, QString("Updated"));
    QCOMPARE(s.unreadCount(), 3);
}

void TestNotificationStore::repostingAPinnedNotificationKeepsItPinned()
{
    NotificationStore &s = *m_store;
    s.addNotification(makeNotification("a"));
    s.addNotification(makeNotification("b"));
    s.togglePinned("a");
    // Reposting a pinned id keeps its pin and still moves it to the front.
    s.addNotification(makeNotification("a"));

    QCOMPARE(idsOf(s.notifications()), QStringList({"a", "b"}));
    QVERIFY(s.pinnedIds().contains("a"));
}

void TestNotificationStore::theCapDropsTheOldestArrivalEvenWhenPinned()
{
    NotificationStore &s = *m_store;
    // Fills the list exactly to maxNotifications, which the size check below puts at 200.
    for (int i = 0; i < NotificationStore::maxNotifications; ++i)
        s.addNotification(makeNotification(QString::number(i)));
    s.togglePinned("0");
    // The 201st arrival pushes out the oldest, "0", although it is pinned: the cap goes by arrival
    // order, not by pin, and unread counts all 201.
    s.addNotification(makeNotification("new"));

    QCOMPARE(s.notifications().size(), 200);
    QCOMPARE(s.notifications().first().id, QString("new"));
    QCOMPARE(s.notifications().last().id, QString("1"));
    QCOMPARE(s.unreadCount(), 201);
    // The dropped entry's pin waits for the next pruning.
    QVERIFY(s.pinnedIds().contains("0"));
    // Removing an unknown id still prunes pins to the ids in the list, which drops the pin of "0".
    s.removeNotification("no such id");
    QVERIFY(s.pinnedIds().isEmpty());
}

void TestNotificationStore::removeNotification_data()
{
    QTest::addColumn<QString>("removed");
    QTest::addColumn<int>("unreadBefore");
    QTest::addColumn<QStringList>("idsAfter");
    QTest::addColumn<int>("unreadAfter");

    // The store holds c, b, a; "b" is pinned, and so is the vanished "gone".
    QTest::newRow("existing") << "a" << 3 << QStringList{"c", "b"} << 2;
    // With nothing unread, the removal leaves the count at zero instead of going below it.
    QTest::newRow("existing, nothing unread") << "a" << 0 << QStringList{"c", "b"} << 0;
    // An unknown id removes nothing and leaves the count, yet still prunes the pin of "gone" and
    // saves the pins once.
    QTest::newRow("unknown id") << "zzz" << 3 << QStringList{"c", "b", "a"} << 3;
    // A pinned id cannot be removed: list, count and pins stay as they were and nothing is saved.
    QTest::newRow("pinned id") << "b" << 3 << QStringList{"c", "b", "a"} << 3;
}

void TestNotificationStore::removeNotification()
{
    QFETCH(QString, removed);
    QFETCH(int, unreadBefore);
    QFETCH(QStringList, idsAfter);
    QFETCH(int, unreadAfter);

    NotificationStore &s = *m_store;
    // Added a, b, c, so the list reads newest first: c, b, a.
    for (const char *id : {"a", "b", "c"})
        s.addNotification(makeNotification(id));
    if (unreadBefore == 0)
        s.markAllRead();
    s.togglePinned("b");
    // A pin for an id never in the list, so the test can see whether the removal prunes it.
    s.togglePinned("gone");
    // Writes of the pinned-ids key so far; the removal must add exactly one, or none when it is
    // stopped.
    const int savesBefore = m_prefs->writes(NotificationStore::pinnedIdsKey);

    s.removeNotification(removed);

    QCOMPARE(idsOf(s.notifications()), idsAfter);
    QCOMPARE(s.unreadCount(), unreadAfter);
    if (removed == "b") {
        // A pinned id stops the whole operation, pruning included.
        QCOMPARE(sorted(s.pinnedIds().values()), QStringList({"b", "gone"}));
        QCOMPARE(m_prefs->writes(NotificationStore::pinnedIdsKey), savesBefore);
    } else {
        // Any removal that is not stopped prunes "gone" and saves the remaining pin once.
        QCOMPARE(s.pinnedIds().values(), QStringList{"b"});
        QCOMPARE(m_prefs->writes(NotificationStore::pinnedIdsKey), savesBefore + 1);
    }
}

void TestNotificationStore::clearAllKeepsPinnedEntriesInOrder()
{
    NotificationStore &s = *m_store;
    for (const char *id : {"a", "b", "c", "d"})
        s.addNotification(makeNotification(id));
    s.togglePinned("a");
    s.togglePinned("c");
    s.togglePinned("gone");

    s.clearAll();

    // clearAll keeps the pinned entries in their list order, "c" before "a" since c arrived later,
    // resets unread to zero and prunes the pin of "gone".
    QCOMPARE(idsOf(s.notifications()), QStringList({"c", "a"}));
    QCOMPARE(s.unreadCount(), 0);
    QCOMPARE(sorted(s.pinnedIds().values()), QStringList({"a", "c"}));
}

void TestNotificationStore::clearAllWithEveryEntryPinnedOnlyResetsTheCount()
{
    NotificationStore &s = *m_store;
    s.addNotification(makeNotification("a"));
    s.addNotification(makeNotification("b"));
    s.togglePinned("a");
    s.togglePinned("b");
    const int saves = m_prefs->writes(NotificationStore::pinnedIdsKey);

    s.clearAll();

    QCOMPARE(idsOf(s.notifications()), QStringList({"b", "a"}));
    QCOMPARE(s.unreadCount(), 0);
    // With no pin to prune, the pins are not saved again.
    QCOMPARE(m_prefs->writes(NotificationStore::pinnedIdsKey), saves);
}

void TestNotificationStore::removeNotificationsForApp()
{
    NotificationStore &s = *m_store;
    s.addNotification(makeNotification("m1", "com.mail"));
    s.addNotification(makeNotification("c1", "com.chat"));
    s.addNotification(makeNotification("m2", "com.mail"));
    s.addNotification(makeNotification("m3", "com.mail"));
    s.togglePinned("m2");
    s.togglePinned("gone");
    s.markAllRead();
    // c2 arrives after markAllRead, so exactly one notification is unread when the app removal
    // starts.
    s.addNotification(makeNotification("c2", "com.chat"));

    // removeNotifications returns the ids it removed, newest first, and skips the pinned m2.
    const QStringList removed = s.removeNotifications("com.mail");

    QCOMPARE(removed, QStringList({"m3", "m1"}));
    QCOMPARE(idsOf(s.notifications()), QStringList({"c2", "m2", "c1"}));
    // One unread, two removed: floored at zero.
    QCOMPARE(s.unreadCount(), 0);
    // No pruning here.
    QVERIFY(s.pinnedIds().contains("gone"));
}

void TestNotificationStore::removeNotificationsForAppWithOnlyPinnedEntries()
{
    NotificationStore &s = *m_store;
    s.addNotification(makeNotification("m1", "com.mail"));
    s.addNotification(makeNotification("c1", "com.chat"));
    s.togglePinned("m1");

    // An app whose only entry is pinned and an app with no entries both give an empty list and
    // leave the count alone.
    QCOMPARE(s.removeNotifications("com.mail"), QStringList());
    QCOMPARE(s.removeNotifications("com.unknown"), QStringList());
    QCOMPARE(s.unreadCount(), 2);
    QCOMPARE(idsOf(s.notifications()), QStringList({"c1", "m1"}));
}

// A small independent model of the list rules, driven together with the store through a long
// seeded sequence of mixed operations.
namespace {

// A notification with the longest text the store keeps.
PhoneNotification withLongestText(const QString &id)
{
    PhoneNotification n = makeNotification(id);
    // PhoneTextLimits::body characters of text, so each such notification costs the most one body
    // can.
    n.text = QString(PhoneTextLimits::body, QLatin1Char('x'));
    return n;
}

qsizetype textBytes(const NotificationStore &store)
{
    // Sums memorySize over the stored list, the same measure the tests compare with maxTextBytes.
    qsizetype total = 0;
    for (const PhoneNotification &n : store.notifications())
        total += PhoneTextLimits::memorySize(n);
    return total;
}

} // namespace

void TestNotificationStore::textBudgetDropsTheOldestUnpinnedFirst()
{
    NotificationStore &s = *m_store;
    s.addNotification(withLongestText("pinned"));
    s.togglePinned("pinned");
    // A small pinned entry beside a large pinned one, to show that pins survive the budget
    // whatever their size.
    s.addNotification(makeNotification("small"));
    s.togglePinned("small");
    // A hundred large unpinned arrivals, more than the budget can hold.
    for (int i = 0; i < 100; ++i)
        s.addNotification(withLongestText(QString::number(i)));

    QVERIFY(textBytes(s) <= NotificationStore::maxTextBytes);
    // Only as much went as had to: one more would not fit.
    QVERIFY(textBytes(s) + PhoneTextLimits::memorySize(withLongestText("x"))
            > NotificationStore::maxTextBytes);
    // The newest unbroken run of arrivals stays, and the pins.
    const QStringList ids = idsOf(s.notifications());
    // Leaving out the two pins, the rest must be the newest unbroken run of numbered arrivals,
    // from 99 down.
    const qsizetype kept = ids.size() - 2;
    QVERIFY(kept > 0 && kept < 100);
    QStringList expected;
    for (qsizetype i = 99; i > 99 - kept; --i)
        expected.append(QString::number(i));
    expected << "small" << "pinned";
    QCOMPARE(ids, expected);
    // Entries dropped for the budget still count as unread: 102 arrivals give 102 unread.
    QCOMPARE(s.unreadCount(), 102);

    // The index of ids follows: a dropped id posted again is a new arrival at the front.
    s.addNotification(withLongestText("0"));
    // Exactly one "0" in the list, so the dropped entry left nothing behind that would make the
    // repost replace it.
    QCOMPARE(idsOf(s.notifications()).count("0"), 1);
    QCOMPARE(s.notifications().first().id, QString("0"));
}

void TestNotificationStore::textBudgetTakesPinnedEntriesWhenNothingElseIsLeft()
{
    NotificationStore &s = *m_store;
    // Each arrival is pinned at once, so when the budget is exceeded there is no unpinned entry to
    // drop.
    for (int i = 0; i < 100; ++i) {
        s.addNotification(withLongestText(QString::number(i)));
        s.togglePinned(QString::number(i));
    }
    QVERIFY(textBytes(s) <= NotificationStore::maxTextBytes);
    const QStringList ids = idsOf(s.notifications());
    QCOMPARE(ids.first(), QString("99"));
    // Some pinned entries had to go; with n kept the list is the run from 99 down to 100 − n, so
    // 60 kept ends at "40".
    QVERIFY(ids.size() < 100);
    // The oldest went.
    QCOMPARE(ids.last(), QString::number(100 - ids.size()));
}

void TestNotificationStore::textBudgetCountsWhatIsLeftAfterRepostsAndRemovals()
{
    NotificationStore &s = *m_store;
    for (int i = 0; i < 100; ++i)
        s.addNotification(withLongestText(QString::number(i)));
    // As many as fit.
    const int full = s.notificationCount();
    // More than two and fewer than a hundred, so the budget and not the 200 cap decides the count.
    QVERIFY(full > 2 && full < 100);

    // A repost replaces its entry: nothing else has to go.
    s.addNotification(withLongestText("98"));
    s.addNotification(withLongestText("99"));
    // The count is unchanged after two reposts: a replaced entry's text is no longer counted.
    QCOMPARE(s.notificationCount(), full);

    // What was removed makes room again, one for one.
    s.removeNotification("99");
    s.removeNotification("98");
    s.addNotification(withLongestText("a"));
    s.addNotification(withLongestText("b"));
    QCOMPARE(s.notificationCount(), full);
    // The new arrivals sit in front of "97", which did not have to go to make room.
    QCOMPARE(idsOf(s.notifications()).mid(0, 3), QStringList({"b", "a", "97"}));

    // And so does what was cleared.
    s.clearAll();
    for (int i = 0; i < 100; ++i)
        s.addNotification(withLongestText(QStringLiteral("c%1").arg(i)));
    // After clearAll a fresh hundred fills to the same count, so cleared text no longer counts
    // either.
    QCOMPARE(s.notificationCount(), full);
    QVERIFY(textBytes(s) <= NotificationStore::maxTextBytes);
}

void TestNotificationStore::invariantsHoldOverMixedSequences()
{
    NotificationStore &s = *m_store;
    QStringList ids;
    QSet<QString> pins;
    qint64 unread = 0;
    QHash<QString, QString> packageOf;
    QHash<QString, QString> latestName;
    // Drops model pins whose id is no longer listed, as the store does after removeNotification
    // and clearAll.
    const auto prune = [&] {
        const QSet<QString> current(ids.cbegin(), ids.cend());
        pins.intersect(current);
    };

    // A fixed seed makes every run take the same 4000 steps, so a failure names a step that can be
    // replayed.
    QRandomGenerator random(20240611);
    const QStringList packages = {"com.a", "com.b", "com.c", "com.d", "com.e"};
    for (int step = 0; step < 4000; ++step) {
        // Ids drawn from 320 values against a cap of 200, so reposts, removals of absent ids and
        // cap drops all occur.
        const QString id = QString::number(random.bounded(320));
        const QString package = packages.at(random.bounded(packages.size()));
        const int op = random.bounded(1000);
        // Of each thousand draws: 620 adds, 180 single removals, 100 pin toggles, 60 app removals,
        // 37 mark-all-read and 3 clear-all.
        if (op < 620) {
            // A name unique to the step, so seenApps must end up holding each package's latest
            // name.
            const QString name = package + " v" + QString::number(step);
            s.addNotification(makeNotification(id, package, random.bounded(5000), name));
            ids.removeAll(id);
            ids.prepend(id);
            packageOf[id] = package;
            latestName[package] = name;
            ++unread;
            // The model drops the oldest past 200 regardless of pins, as the cap test shows; pins
            // of dropped ids wait for the next prune.
            if (ids.size() > 200)
                ids.resize(200);
        } else if (op < 800) {
            s.removeNotification(id);
            // A pinned id leaves the model unchanged, pins included, because the store stops the
            // whole removal.
            if (!pins.contains(id)) {
                // Unread falls only when an entry was actually removed, and never below zero.
                if (ids.removeAll(id) > 0 && unread > 0)
                    --unread;
                prune();
            }
        } else if (op < 900) {
            s.togglePinned(id);
            if (!pins.remove(id))
                pins.insert(id);
        } else if (op < 960) {
            QStringList expected;
            // The expected removals are the app's unpinned ids in list order, newest first, which
            // is what removeNotifications must return.
            for (const QString &e : std::as_const(ids)) {
                if (packageOf.value(e) == package && !pins.contains(e))
                    expected.append(e);
            }
            QCOMPARE(s.removeNotifications(package), expected);
            for (const QString &e : expected)
                ids.removeAll(e);
            // Floored at zero, like the store's own count.
            unread = std::max<qint64>(0, unread - expected.size());
        } else if (op < 997) {
            s.markAllRead();
            unread = 0;
        } else {
            s.clearAll();
            // Clear-all keeps only the pinned entries, in their order.
            ids.removeIf([&](const QString &e) { return !pins.contains(e); });
            unread = 0;
            prune();
        }

        const QStringList actual = idsOf(s.notifications());
        QVERIFY2(actual == ids, qPrintable(QString("diverged at step %1").arg(step)));
        QVERIFY(actual.size() <= NotificationStore::maxNotifications);
        // Set size equal to list size: no id appears twice.
        QCOMPARE(QSet<QString>(actual.cbegin(), actual.cend()).size(), actual.size());
        QCOMPARE(s.unreadCount(), unread);
        QVERIFY(s.unreadCount() >= 0);
        QCOMPARE(s.pinnedIds(), pins);

        // The grouped view is checked on every 50th step, 80 times over the run.
        if (step % 50 == 0) {
            // Every entry is listed once: in the pinned group or in its own app's group.
            QStringList listed;
            for (const NotificationGroup &g : s.groupedNotifications()) {
                for (const PhoneNotification &n : g.notifications) {
                    listed.append(n.id);
                    if (g.appPackage != NotificationGroup::pinnedKey)
                        QCOMPARE(n.appPackage, g.appPackage);
                    // An entry sits in the pinned group exactly when it is pinned.
                    QCOMPARE(pins.contains(n.id), g.appPackage == NotificationGroup::pinnedKey);
                }
            }
            // Sorted because group order differs from list order; no app is blocked here, so every
            // entry must be listed.
            QCOMPARE(sorted(listed), sorted(ids));
        }
    }
    // After all steps seenApps maps each package to the name of its latest arrival, even for
    // packages whose entries are gone.
    QCOMPARE(s.seenApps(), latestName);
}

void TestNotificationStore::connectionState_data()
{
    QTest::addColumn<bool>("ws");
    QTest::addColumn<bool>("ble");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<PhoneTransport>("transport");

    QTest::newRow("none") << false << false << false << PhoneTransport::none;
    QTest::newRow("websocket") << true << false << true << PhoneTransport::websocket;
    QTest::newRow("bluetooth") << false << true << true << PhoneTransport::bluetooth;
    QTest::newRow("both: websocket wins") << true << true << true << PhoneTransport::websocket;
}

void TestNotificationStore::connectionState()
{
    QFETCH(bool, ws);
    QFETCH(bool, ble);
    QFETCH(bool, connected);
    QFETCH(PhoneTransport, transport);

    NotificationStore &s = *m_store;
    // Arrive at the same state from the opposite one.
    s.setWebSocketConnected(!ws);
    s.setBluetoothConnected(!ble);
    s.setWebSocketConnected(ws);
    s.setBluetoothConnected(ble);

    QCOMPARE(s.wsConnected(), ws);
    QCOMPARE(s.bleConnected(), ble);
    // Connected when either link is up.
    QCOMPARE(s.isPhoneConnected(), connected);
    QCOMPARE(s.activeTransport(), transport);
}

void TestNotificationStore::batteryStaysWhileOneLinkRemains()
{
    NotificationStore &s = *m_store;
    s.setWebSocketConnected(true);
    s.setBluetoothConnected(true);
    s.updateBattery(80, true);

    s.setWebSocketConnected(false);
    QCOMPARE(s.activeTransport(), PhoneTransport::bluetooth);
    QCOMPARE(s.batteryLevel(), 80);
    QCOMPARE(s.isCharging(), true);

    // Once no link remains the battery reading is cleared: level absent, charging false, and the
    // property an invalid QVariant.
    s.setBluetoothConnected(false);
    QCOMPARE(s.activeTransport(), PhoneTransport::none);
    QCOMPARE(s.batteryLevel(), std::nullopt);
    QCOMPARE(s.isCharging(), false);
    QVERIFY(!s.property("batteryLevel").isValid());
}

void TestNotificationStore::batteryIsStoredWithoutRangeCheck()
{
    // Negative and maximal levels are stored as given; no clamping happens here.
    m_store->updateBattery(-5, false);
    QCOMPARE(m_store->batteryLevel(), -5);
    m_store->updateBattery(std::numeric_limits<qint64>::max(), true);
    QCOMPARE(m_store->batteryLevel(), std::numeric_limits<qint64>::max());
    QCOMPARE(m_store->property("batteryLevel").toLongLong(), std::numeric_limits<qint64>::max());
}

// Subscribers read the new value inside the signal, and a multi-step operation notifies
// once per assignment in the order of its steps.
void TestNotificationStore::signalsFollowEachAssignmentInOrder()
{
    NotificationStore &s = *m_store;
    s.setWebSocketConnected(true);
    s.updateBattery(50, true);

    QStringList events;
    // Each slot reads the named property inside the signal, so the recorded value is what a
    // subscriber sees at that moment.
    const auto watch = [&](auto signal, const char *name) {
        connect(&s, signal, this, [&events, &s, name] {
            events.append(QString("%1=%2").arg(name, s.property(name).toString()));
        });
    };
    // The list and seenApps signals also report unreadCount, which shows the counter is still 0
    // while both of them fire.
    watch(&NotificationStore::notificationsChanged, "unreadCount");
    watch(&NotificationStore::seenAppsChanged, "unreadCount");
    watch(&NotificationStore::unreadCountChanged, "unreadCount");
    watch(&NotificationStore::isPhoneConnectedChanged, "isPhoneConnected");
    // The transport signal also reports isPhoneConnected, to show the flag is already false when
    // the transport signal fires.
    watch(&NotificationStore::activeTransportChanged, "isPhoneConnected");
    watch(&NotificationStore::batteryLevelChanged, "batteryLevel");
    watch(&NotificationStore::isChargingChanged, "isCharging");

    s.addNotification(makeNotification("a"));
    // seenApps, then the list, then the counter (whose new value is already readable).
    QCOMPARE(events, QStringList({"unreadCount=0", "unreadCount=0", "unreadCount=1"}));

    events.clear();
    // Dropping the only link notifies connection and transport, then clears the battery reading,
    // level before charging; the absent level prints as an empty value.
    s.setWebSocketConnected(false);
    QCOMPARE(events, QStringList({"isPhoneConnected=false", "isPhoneConnected=false",
                                  "batteryLevel=", "isCharging=false"}));

    QSignalSpy seen(&s, &NotificationStore::seenAppsChanged);
    QSignalSpy list(&s, &NotificationStore::notificationsChanged);
    // An arrival changes two inputs of the derived lists but has them derived once: that
    // is what a burst of arrivals costs the open panel.
    QSignalSpy derived(&s, &NotificationStore::listsChanged);
    s.addNotification(makeNotification("a"));
    QCOMPARE(seen.count(), 1);
    QCOMPARE(list.count(), 1);
    QCOMPARE(derived.count(), 1);
    // The notificationCount property matches the list size.
    QCOMPARE(s.property("notificationCount").toInt(), int(s.notifications().size()));
}

void TestNotificationStore::equalAssignmentsStillNotify()
{
    NotificationStore &s = *m_store;
    QSignalSpy search(&s, &NotificationStore::searchTextChanged);
    QSignalSpy listening(&s, &NotificationStore::isServerListeningChanged);
    QSignalSpy unread(&s, &NotificationStore::unreadCountChanged);
    QSignalSpy transport(&s, &NotificationStore::activeTransportChanged);
    QSignalSpy finding(&s, &NotificationStore::isFindingPhoneChanged);
    QSignalSpy lists(&s, &NotificationStore::listsChanged);

    s.setSearchText("x");
    // A second equal search text notifies again, so the setter emits without comparing.
    s.setSearchText("x");
    s.setServerListening(false);
    s.markAllRead();
    s.setBluetoothConnected(false);
    s.setFindingPhone(false);
    s.removeNotification("nothing");

    QCOMPARE(search.count(), 2);
    QCOMPARE(listening.count(), 1);
    QCOMPARE(unread.count(), 1);
    // Setting bluetooth false while already disconnected still emits activeTransportChanged once.
    QCOMPARE(transport.count(), 1);
    QCOMPARE(finding.count(), 1);
    // At least three listsChanged emissions are required, without fixing which of these calls
    // produce them.
    QVERIFY(lists.count() >= 3);
}

void TestNotificationStore::timeAgo_data()
{
    QTest::addColumn<double>("age");
    QTest::addColumn<QString>("expected");

    // Under 60 seconds, and any time in the future, reads "now".
    QTest::newRow("0 s") << 0.0 << "now";
    QTest::newRow("59 s") << 59.0 << "now";
    QTest::newRow("59.999 s") << 59.999 << "now";
    QTest::newRow("future") << -3600.0 << "now";
    QTest::newRow("60 s") << 60.0 << "1 min ago";
    // Minutes and hours are whole numbers rounded down: 119.9 s is 1 min and 86399 s is 23 h.
    QTest::newRow("119.9 s") << 119.9 << "1 min ago";
    QTest::newRow("3599 s") << 3599.0 << "59 min ago";
    QTest::newRow("3600 s") << 3600.0 << "1 h ago";
    QTest::newRow("86399 s") << 86399.0 << "23 h ago";
    // A day back is the calendar's day before; older ones show their date (tst_translations).
    QTest::newRow("86400 s") << 86400.0 << "yesterday";
}

void TestNotificationStore::timeAgo()
{
    QFETCH(double, age);
    QFETCH(QString, expected);
    const double now = 1'700'000'000.5;
    QCOMPARE(PhoneNotification::timeAgo(now - age, now), expected);
}

void TestNotificationStore::timeAgoOfARecordUsesTheCurrentTime()
{
    PhoneNotification n = makeNotification("a");
    n.timestamp = currentUnixTime() - 150;
    // 150 seconds back reads "2 min ago" against the current clock, and the same after a round
    // trip through QVariant.
    QCOMPARE(n.timeAgo(), QString("2 min ago"));
    QCOMPARE(QVariant::fromValue(n).value<PhoneNotification>().timeAgo(), QString("2 min ago"));
}

void TestNotificationStore::search_data()
{
    QTest::addColumn<QString>("searchText");
    QTest::addColumn<QStringList>("expected");

    // Rows search the four notifications built in search(): title, body and app name are matched
    // without regard to case, but package, url and action labels are not searched.
    QTest::newRow("empty shows all") << "" << QStringList{"d", "c", "b", "a"};
    QTest::newRow("capitals match lower case") << "LUNCH" << QStringList{"a"};
    QTest::newRow("app name") << "mail" << QStringList{"b"};
    QTest::newRow("body") << "5 min" << QStringList{"c"};
    // A single space matches every notification with a space in its title, text or app name; d has
    // none.
    QTest::newRow("one space") << " " << QStringList{"c", "b", "a"};
    // The query is not trimmed: "noon " with its trailing space matches nothing, since "noon" ends
    // the text.
    QTest::newRow("not trimmed") << "noon " << QStringList{};
    QTest::newRow("package not searched") << "com.google" << QStringList{};
    QTest::newRow("url not searched") << "example" << QStringList{};
    QTest::newRow("action label not searched") << "reply" << QStringList{};
    // Case folding covers non-ASCII letters, and queries and texts match in composed and
    // decomposed forms alike.
    QTest::newRow("unicode lower case") << "ÉCOLE" << QStringList{"b"};
    QTest::newRow("decomposed query") << "e\u0301cole" << QStringList{"b"};
    QTest::newRow("decomposed text") << "café" << QStringList{"d"};
    QTest::newRow("greek") << "ΣΟΦΊΑ" << QStringList{"d"};
}

void TestNotificationStore::search()
{
    QFETCH(QString, searchText);
    QFETCH(QStringList, expected);

    NotificationStore &s = *m_store;
    PhoneNotification a =
        makeNotification("a", "com.google.android.apps.messaging", 1, "Messages");
    a.title = "Lunch";
    a.text = "See you at noon";
    a.actions = {{"reply", "Reply", true, "key"}};
    PhoneNotification b = makeNotification("b", "com.mail", 2, "Mail");
    b.title = "École news";
    b.text = "weekly";
    PhoneNotification c = makeNotification("c", "com.cal", 3, "Calendar");
    c.title = "Standup";
    c.text = "in 5 minutes";
    c.url = "https://example.org";
    PhoneNotification d = makeNotification("d", "com.bank", 4, "Bank");
    d.title = "Cafe\u0301";
    d.text = "σοφία";
    for (const PhoneNotification &n : {a, b, c, d})
        s.addNotification(n);

    s.setSearchText(searchText);

    // The flat filtered list keeps newest-first order; the grouped view must hold the same ids,
    // compared sorted because grouping reorders them.
    QCOMPARE(idsOf(s.filteredNotifications()), expected);
    QStringList grouped;
    for (const NotificationGroup &g : s.groupedNotifications())
        grouped += idsOf(g.notifications);
    QCOMPARE(sorted(grouped), sorted(expected));
}

void TestNotificationStore::hiddenAppsAreStoredAndCountedButNotListed()
{
    NotificationStore &s = *m_store;
    // Blocked before any arrival: the entry is still stored, counted as unread and its app name
    // recorded, but the filtered and grouped views leave it out even when pinned.
    s.toggleBlockedApp("com.hidden");
    s.addNotification(makeNotification("h", "com.hidden", 5, "Hidden"));
    s.addNotification(makeNotification("v", "com.visible", 1));
    s.togglePinned("h");

    QCOMPARE(idsOf(s.notifications()), QStringList({"v", "h"}));
    QCOMPARE(s.unreadCount(), 2);
    QCOMPARE(s.seenApps().value("com.hidden"), QString("Hidden"));
    QCOMPARE(idsOf(s.filteredNotifications()), QStringList({"v"}));
    QCOMPARE(describe(s.groupedNotifications()), QString("visible[com.visible]:v"));
    QVERIFY(s.pinnedIds().contains("h"));
}

void TestNotificationStore::groupsAreOrderedByTheirNewestNotification()
{
    NotificationStore &s = *m_store;
    // Arrival order differs from timestamp order on purpose.
    s.addNotification(makeNotification("a1", "com.a", 100, "A"));
    s.addNotification(makeNotification("b1", "com.b", 300, "B"));
    s.addNotification(makeNotification("a2", "com.a", 50, "A"));
    s.addNotification(makeNotification("c1", "com.c", 200, "C"));
    s.addNotification(makeNotification("b2", "com.b", 10, "B"));
    s.addNotification(makeNotification("p1", "com.c", 20, "C"));
    s.addNotification(makeNotification("p2", "com.a", 400, "A"));
    s.togglePinned("p1");
    s.togglePinned("p2");

    // Pinned group first, then apps by their newest timestamp: B at 300, C at 200, A at 100;
    // within a group newest timestamp first, so p2 at 400 comes before p1 at 20.
    QCOMPARE(describe(s.groupedNotifications()),
             QString("Pinned[__pinned__]:p2,p1|B[com.b]:b1,b2|C[com.c]:c1|A[com.a]:a1,a2"));
}

void TestNotificationStore::equalTimestampsKeepListOrder()
{
    NotificationStore &s = *m_store;
    for (const char *id : {"x", "y", "z"})
        s.addNotification(makeNotification(id, "com.a", 7, "A"));
    s.addNotification(makeNotification("p", "com.a", 7, "A"));
    s.addNotification(makeNotification("q", "com.b", 7, "B"));
    s.togglePinned("q");
    s.togglePinned("p");

    // All timestamps equal, so each group keeps list order, newest arrival first: z, y, x, and q
    // before p since q arrived later.
    QCOMPARE(describe(s.groupedNotifications()),
             QString("Pinned[__pinned__]:q,p|A[com.a]:z,y,x"));
}

void TestNotificationStore::groupNameFollowsTheAppsLatestName()
{
    NotificationStore &s = *m_store;
    s.addNotification(makeNotification("1", "com.chat", 1, "Chat"));
    s.addNotification(makeNotification("2", "com.chat", 2, "Chat Pro"));
    s.addNotification(makeNotification("3", "com.other", 3, "Other"));
    // Removing all of com.chat removes its group, but seenApps still remembers its latest name.
    s.removeNotifications("com.chat");

    QCOMPARE(describe(s.groupedNotifications()), QString("Other[com.other]:3"));
    s.addNotification(makeNotification("4", "com.chat", 0, "Chat Pro"));
    // Group order follows timestamps: Other at 3 before Chat at 1, and in the chat group "1" at 1
    // before "4" at 0.
    s.addNotification(makeNotification("1", "com.chat", 1, "Chat"));
    // seenApps keeps the latest name, also for the older entry.
    QCOMPARE(describe(s.groupedNotifications()), QString("Other[com.other]:3|Chat[com.chat]:1,4"));
}

void TestNotificationStore::pinnedGroupShowsOnlyVisiblePins()
{
    NotificationStore &s = *m_store;
    PhoneNotification a = makeNotification("a", "com.a", 1, "A");
    a.title = "Dinner";
    s.addNotification(a);
    s.addNotification(makeNotification("b", "com.b", 2, "B"));
    s.addNotification(makeNotification("c", "com.a", 3, "A"));
    s.togglePinned("a");
    s.togglePinned("b");

    QCOMPARE(describe(s.groupedNotifications()), QString("Pinned[__pinned__]:b,a|A[com.a]:c"));

    // Search applies to the pinned group too: only the pin whose title matches stays, and the
    // emptied A group is not shown.
    s.setSearchText("dinner");
    QCOMPARE(describe(s.groupedNotifications()), QString("Pinned[__pinned__]:a"));

    s.setSearchText("");
    s.toggleBlockedApp("com.a");
    // Blocking an app hides its pins from the pinned group without unpinning them.
    QCOMPARE(describe(s.groupedNotifications()), QString("Pinned[__pinned__]:b"));
    s.toggleBlockedApp("com.b");
    // With both apps blocked no group remains, the pinned one included.
    QCOMPARE(describe(s.groupedNotifications()), QString());
    QCOMPARE(sorted(s.pinnedIds().values()), QStringList({"a", "b"}));
}

void TestNotificationStore::canonicallyEquivalentIdsAndPackagesMatch()
{
    const QString composedId = "caf\u00e9";
    const QString decomposedId = "cafe\u0301";
    const QString composedPkg = "com.\u00e9mail";
    const QString decomposedPkg = "com.e\u0301mail";

    NotificationStore &s = *m_store;
    s.addNotification(makeNotification(decomposedId, composedPkg, 1, "Mail"));
    s.addNotification(makeNotification(composedId, decomposedPkg, 2, "Mail"));
    // The decomposed and composed forms of the id are one id, so the second arrival reposts the
    // first; both package forms count as one app.
    QCOMPARE(s.notifications().size(), 1);
    QCOMPARE(s.seenApps().size(), 1);

    s.addNotification(makeNotification("other", decomposedPkg, 3, "Mail"));
    // The third entry, under the other package form, joins the same group.
    QCOMPARE(s.groupedNotifications().size(), 1);

    s.togglePinned(decomposedId);
    // Pinned under one form and removed under the other: the pin holds and the removal is stopped.
    s.removeNotification(composedId);
    QCOMPARE(s.notifications().size(), 2);
    // The pinned group shows the id in the form of the latest repost.
    QCOMPARE(describe(s.groupedNotifications()).section('|', 0, 0),
             QString("Pinned[__pinned__]:") + composedId);

    // Blocking either form hides both entries; toggling the other form unblocks them again.
    s.toggleBlockedApp(decomposedPkg);
    QVERIFY(s.filteredNotifications().isEmpty());
    s.toggleBlockedApp(composedPkg);
    QCOMPARE(s.filteredNotifications().size(), 2);

    // Unpinning under the other form empties the pins, and then the app removal takes both
    // entries.
    s.togglePinned(composedId);
    QVERIFY(s.pinnedIds().isEmpty());
    QCOMPARE(s.removeNotifications(composedPkg).size(), 2);
    QVERIFY(s.notifications().isEmpty());
}

void TestNotificationStore::recordEqualityIsCanonical()
{
    PhoneNotification a = makeNotification("n");
    a.title = "Cr\u00e8me";
    a.actions = {{"a\u0301", "Re\u0301ply", true, std::nullopt}};
    a.url = "https://x/\u00e9";
    PhoneNotification b = a;
    b.title = "Cre\u0300me";
    b.actions = {{"\u00e1", "R\u00e9ply", true, std::nullopt}};
    b.url = "https://x/e\u0301";
    // Equal despite different Unicode forms in title, action id and label, and url: comparison is
    // canonical.
    QCOMPARE(a, b);

    PhoneNotification c = b;
    // An absent url differs from a present one.
    c.url.reset();
    QVERIFY(!(a == c));
    c = b;
    // Timestamps are compared exactly: a thousandth of a second makes the records differ.
    c.timestamp += 0.001;
    QVERIFY(!(a == c));
    c = b;
    // An empty reply key differs from an absent one.
    c.actions.first().remoteInputKey = "";
    QVERIFY(!(a == c));
    c = b;
    // Canonical equivalence is not case or accent folding: "creme" differs from "Crème".
    c.title = "creme";
    QVERIFY(!(a == c));
}

void TestNotificationStore::unpackedNotificationIsTheSameAndSharesNoText_data()
{
    QTest::addColumn<PhoneNotification>("notification");

    PhoneNotification chat = makeNotification("id-1", "com.example.chat");
    chat.actions = {{"reply", "Reply", true, QString("key")}, {"read", "Mark read", false, {}}};
    chat.url = QString("https://example.org/");
    chat.text = QString(""); // empty, not null
    // A fractional timestamp, which the packed form must bring back unchanged.
    chat.timestamp = 1767225600.123;
    QTest::newRow("actions, address, empty text") << chat;

    // Null texts, an address and a reply key that are there but null or empty: each comes
    // back as it went, not as its neighbour.
    PhoneNotification sparse;
    sparse.id = "n";
    // A present url holding a null string; the actions mix null and empty labels and keys.
    sparse.url = QString();
    sparse.actions = {{"a", QString(), false, QString("")}, {QString(""), "b", true, QString()}};
    QTest::newRow("null and empty apart") << sparse;

    PhoneNotification wide = makeNotification("ü-2", "org.example");
    wide.title = QString::fromUtf8("שלום 😀") + QChar(0xd800) + "x"; // a lone surrogate too
    // 65,536 characters, one more than a 16-bit length can hold.
    wide.text = QString(64 * 1024, QChar(0xe9));
    for (int i = 0; i < 10; ++i)
        wide.actions.append({QString("a%1").arg(i), QString(256, 'l'), i % 2 == 0, {}});
    QTest::newRow("long texts, ten actions, beyond 16 bits") << wide;

    // A default-constructed record, with nothing set.
    QTest::newRow("empty record") << PhoneNotification();
}

// The link hands notifications to the main thread packed; what the main thread unpacks is what
// it keeps, in its own memory, so nothing of it may still point into the pack or the original.
void TestNotificationStore::unpackedNotificationIsTheSameAndSharesNoText()
{
    QFETCH(PhoneNotification, notification);
    const PhoneNotification &n = notification;
    // Packs the record and unpacks a fresh one from the pack.
    const PackedNotification packed(n);
    const PhoneNotification copy = packed.unpack();

    QCOMPARE(copy, n);
    QCOMPARE(copy.timestamp, n.timestamp);
    QCOMPARE(copy.actions.size(), n.actions.size());
    QCOMPARE(copy.url.has_value(), n.url.has_value());
    // Equality above is canonical and takes null for empty: each text is checked as it is.
    std::vector<std::pair<const QString *, const QString *>> texts = {
        {&copy.id, &n.id}, {&copy.appName, &n.appName}, {&copy.appPackage, &n.appPackage},
        {&copy.title, &n.title}, {&copy.text, &n.text}};
    if (n.url)
        texts.emplace_back(&*copy.url, &*n.url);
    for (qsizetype i = 0; i < n.actions.size(); ++i) {
        const NotificationAction &mine = copy.actions.at(i);
        const NotificationAction &theirs = n.actions.at(i);
        QCOMPARE(mine.hasRemoteInput, theirs.hasRemoteInput);
        QCOMPARE(mine.remoteInputKey.has_value(), theirs.remoteInputKey.has_value());
        texts.emplace_back(&mine.id, &theirs.id);
        texts.emplace_back(&mine.label, &theirs.label);
        if (theirs.remoteInputKey)
            texts.emplace_back(&*mine.remoteInputKey, &*theirs.remoteInputKey);
    }
    for (const auto &[mine, theirs] : texts) {
        QCOMPARE(mine->size(), theirs->size());
        // Compared character by character, so a lone surrogate or any other text must come back
        // unchanged, which canonical equality alone would not show.
        QVERIFY2(std::equal(mine->cbegin(), mine->cend(), theirs->cbegin()), qPrintable(*mine));
        // Null and empty must each come back as they went.
        QCOMPARE(mine->isNull(), theirs->isNull());
        // Only texts with content are checked for sharing.
        if (!theirs->isEmpty())
            QVERIFY2(!mine->isSharedWith(*theirs), qPrintable(*mine));
    }
    // The action list itself must not share its storage with the original's.
    if (!n.actions.isEmpty())
        QVERIFY(!copy.actions.isSharedWith(n.actions));
}

void TestNotificationStore::screenshotNameIsCutForTheList()
{
    // The file keeps its name; the list shows a bounded one.
    const QString name = QString(300, QLatin1Char('n')) + ".png";
    m_store->addScreenshot(name, "/p/" + name);
    const ReceivedScreenshot &shot = m_store->recentScreenshots().first();
    // The first fileName − 3 characters of the name followed by cutMark.
    QCOMPARE(shot.fileName, name.left(PhoneTextLimits::fileName - 3) + PhoneTextLimits::cutMark);
    QCOMPARE(shot.filePath, "/p/" + name);
}

void TestNotificationStore::screenshotListIsCappedNewestFirst()
{
    NotificationStore &s = *m_store;
    const double before = currentUnixTime();
    // 21 distinct names and then s21 again: 22 additions in all.
    for (int i = 1; i <= 21; ++i)
        s.addScreenshot(QString("s%1.png").arg(i), QString("/p/s%1.png").arg(i));
    s.addScreenshot("s21.png", "/p/s21.png");

    const QList<ReceivedScreenshot> &list = s.recentScreenshots();
    // Capped at maxScreenshots, which the checks below put at 20: s21 twice, then s20 down to s3.
    QCOMPARE(list.size(), NotificationStore::maxScreenshots);
    QCOMPARE(list.at(0).filePath, QString("/p/s21.png"));
    QCOMPARE(list.at(1).filePath, QString("/p/s21.png"));
    // A repeated path is a new entry with its own id, not a replacement.
    QVERIFY(list.at(0).id != list.at(1).id);
    QCOMPARE(list.at(2).fileName, QString("s20.png"));
    QCOMPARE(list.last().fileName, QString("s3.png"));
    // The timestamp is taken at addition, between the start of the test and now.
    QVERIFY(list.first().timestamp >= before && list.first().timestamp <= currentUnixTime());
}

void TestNotificationStore::clearedScreenshotListStartsAgain()
{
    NotificationStore &s = *m_store;
    s.addScreenshot("a.png", "/p/a.png");
    QSignalSpy changed(&s, &NotificationStore::recentScreenshotsChanged);
    // Setting an empty list empties it and notifies once; the next addition starts a fresh list
    // and notifies again.
    s.setRecentScreenshots({});
    QVERIFY(s.recentScreenshots().isEmpty());
    s.addScreenshot("b.png", "/p/b.png");
    QCOMPARE(s.recentScreenshots().size(), 1);
    QCOMPARE(changed.count(), 2);
}

// A QCoreApplication is enough: none of these tests shows a window.
QTEST_GUILESS_MAIN(TestNotificationStore)
#include "tst_notificationstore.moc"
