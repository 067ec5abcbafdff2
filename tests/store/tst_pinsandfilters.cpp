/*
 * Exercises how NotificationStore keeps pinned ids and blocked apps in a Preferences store: an
 * in-memory fake that counts writes per key, and a settings-file backend for the real value kinds.
 * Each toggle saves the whole set as a compact JSON array stored as a data value. At start-up,
 * stored pins are dropped and blocked apps are loaded from a well-formed string array. Pins whose
 * notifications are absent are pruned on removal or clearAll. A pinned notification resists
 * removal, and unpinning under an active search touches only the visible pins.
 */
#include "Builders.h"

#include "fakes/MemoryPreferences.h"
#include "platform/SettingsPreferences.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the stored array sorted, because set order is not fixed. When the value is missing or
// not an array, it returns a one-item marker list, so a failing QCOMPARE shows what was found
// instead of an empty list.
QStringList storedArray(const Preferences &prefs, const QString &key)
{
    const std::optional<QByteArray> bytes = prefs.data(key);
    if (!bytes)
        return {"<no data value>"};
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    if (!document.isArray())
        return {"<not a JSON array>"};
    return sorted(document.toVariant().toStringList());
}

} // namespace

class TestPinsAndFilters : public QObject
{
    Q_OBJECT

private slots:
    void togglingTwiceRestoresTheSetWithTwoSaves();
    void setsAreSavedAsCompactJsonArrayData();
    void startUpDiscardsStoredPins_data();
    void startUpDiscardsStoredPins();
    void blockedAppsAreLoadedAtStartUp_data();
    void blockedAppsAreLoadedAtStartUp();
    void restartKeepsHiddenAppsAndDropsPins();
    void hiddenAppsOutliveTheEarlierFileForm();
    void pinOfAnAbsentIdIsPrunedByTheNextRemoval();
    void pruningWithNothingStaleChangesNothing();
    void removalOfAPinnedIdIsNotReplayedAfterUnpinning();
    void unpinAllWithSearchActiveUnpinsOnlyVisiblePins();
};

void TestPinsAndFilters::togglingTwiceRestoresTheSetWithTwoSaves()
{
    MemoryPreferences prefs;
    NotificationStore store(prefs);
    QSignalSpy pinsChanged(&store, &NotificationStore::pinnedIdsChanged);
    QSignalSpy appsChanged(&store, &NotificationStore::blockedAppsChanged);

    store.togglePinned("a");
    store.togglePinned("a");
    store.toggleBlockedApp("com.a");
    store.toggleBlockedApp("com.a");

    QVERIFY(store.pinnedIds().isEmpty());
    QVERIFY(store.blockedApps().isEmpty());
    // One save per toggle, so two each. The emptied set is still written as "[]" and not removed
    // from the preferences.
    QCOMPARE(prefs.writes(NotificationStore::pinnedIdsKey), 2);
    QCOMPARE(prefs.writes(NotificationStore::blockedAppsKey), 2);
    QCOMPARE(pinsChanged.count(), 2);
    QCOMPARE(appsChanged.count(), 2);
    QCOMPARE(prefs.data(NotificationStore::pinnedIdsKey), QByteArray("[]"));
}

void TestPinsAndFilters::setsAreSavedAsCompactJsonArrayData()
{
    MemoryPreferences prefs;
    NotificationStore store(prefs);
    store.togglePinned("0|com.chat|12|null|10001");
    store.togglePinned("a/b \"quoted\"");
    store.toggleBlockedApp("com.chat");

    const QByteArray pins = *prefs.data(NotificationStore::pinnedIdsKey);
    QVERIFY(pins.startsWith('[') && pins.endsWith(']'));
    // Compact: whitespace appears only inside the strings.
    QVERIFY2(!pins.contains(", ") && !pins.contains("\n") && !pins.contains("[ "), pins);
    // The pipes, slash and embedded quotes survive JSON escaping and come back unchanged.
    QCOMPARE(storedArray(prefs, NotificationStore::pinnedIdsKey),
             QStringList({"0|com.chat|12|null|10001", "a/b \"quoted\""}));
    QCOMPARE(prefs.data(NotificationStore::blockedAppsKey), QByteArray("[\"com.chat\"]"));
    // The set is stored only as a data value, so reading the key as text finds nothing.
    QVERIFY(!prefs.text(NotificationStore::pinnedIdsKey));
}

void TestPinsAndFilters::startUpDiscardsStoredPins_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("writes");
    QTest::addColumn<QByteArray>("storedAfter");

    // Only a well-formed, non-empty string array is overwritten, with "[]" in one write. Every
    // other stored form is left as it was and costs no write.
    QTest::newRow("pins") << "data" << QByteArray(R"(["a","b"])") << 1 << QByteArray("[]");
    QTest::newRow("empty array") << "data" << QByteArray("[]") << 0 << QByteArray("[]");
    QTest::newRow("absent") << "none" << QByteArray() << 0 << QByteArray();
    QTest::newRow("not json") << "data" << QByteArray("[\"a\"") << 0 << QByteArray("[\"a\"");
    QTest::newRow("not strings") << "data" << QByteArray("[1,2]") << 0 << QByteArray("[1,2]");
    QTest::newRow("text value") << "text" << QByteArray(R"(["a"])") << 0 << QByteArray();
}

void TestPinsAndFilters::startUpDiscardsStoredPins()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, stored);
    QFETCH(int, writes);
    QFETCH(QByteArray, storedAfter);

    MemoryPreferences prefs;
    if (kind == "data")
        prefs.setData(NotificationStore::pinnedIdsKey, stored);
    else if (kind == "text")
        prefs.setText(NotificationStore::pinnedIdsKey, QString::fromUtf8(stored));
    // Seeding the key counts as a write in the fake, so only the writes made by the constructor
    // are compared.
    const int writesBefore = prefs.writes(NotificationStore::pinnedIdsKey);

    NotificationStore store(prefs);

    QVERIFY(store.pinnedIds().isEmpty());
    QCOMPARE(prefs.writes(NotificationStore::pinnedIdsKey) - writesBefore, writes);
    // value_or maps a missing data value to an empty array. In the "absent" and "text value" rows,
    // an empty storedAfter therefore means no data value exists.
    QCOMPARE(prefs.data(NotificationStore::pinnedIdsKey).value_or(QByteArray()), storedAfter);
    if (kind == "text")
        QCOMPARE(prefs.text(NotificationStore::pinnedIdsKey), QString::fromUtf8(stored));
}

void TestPinsAndFilters::blockedAppsAreLoadedAtStartUp_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("loaded");

    // Any flaw in the stored value, whether not JSON, an object, one non-string element, invalid
    // UTF-8, a text or a boolean, gives an empty set rather than the good elements.
    QTest::newRow("array") << "data" << QByteArray(R"(["com.a","com.b"])")
                           << QStringList{"com.a", "com.b"};
    QTest::newRow("with whitespace") << "data" << QByteArray(" [ \"com.a\" ]\n")
                                     << QStringList{"com.a"};
    QTest::newRow("duplicates collapse") << "data" << QByteArray(R"(["com.a","com.a"])")
                                         << QStringList{"com.a"};
    // The decomposed e plus combining acute is loaded as the single precomposed character, so both
    // spellings name one app.
    QTest::newRow("decomposed is canonical") << "data"
                                             << QByteArray("[\"com.e\xcc\x81\"]")
                                             << QStringList{"com.\u00e9"};
    QTest::newRow("not json") << "data" << QByteArray("[\"com.a\"") << QStringList{};
    QTest::newRow("object") << "data" << QByteArray(R"({"com.a":true})") << QStringList{};
    QTest::newRow("mixed element types") << "data" << QByteArray(R"(["com.a",1])")
                                         << QStringList{};
    QTest::newRow("invalid utf-8") << "data" << QByteArray("[\"com.\xff\"]") << QStringList{};
    QTest::newRow("text value") << "text" << QByteArray(R"(["com.a"])") << QStringList{};
    QTest::newRow("boolean value") << "bool" << QByteArray() << QStringList{};
}

// Against the settings file itself, so the value kinds are the real ones.
void TestPinsAndFilters::blockedAppsAreLoadedAtStartUp()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, loaded);

    QTemporaryDir dir;
    const QString file = dir.filePath("prefs.conf");
    {
        SettingsPreferences prefs(file);
        if (kind == "data")
            prefs.setData(NotificationStore::blockedAppsKey, stored);
        else if (kind == "text")
            prefs.setText(NotificationStore::blockedAppsKey, QString::fromUtf8(stored));
        else
            prefs.setBoolean(NotificationStore::blockedAppsKey, true);
    }

    SettingsPreferences prefs(file);
    NotificationStore store(prefs);
    QCOMPARE(sorted(store.blockedApps().values()), loaded);

    // The next toggle writes the whole set as a data value.
    store.toggleBlockedApp("com.z");
    // The loaded set plus "com.z" replaces whatever stored form was there before, including the
    // rejected ones.
    QCOMPARE(storedArray(prefs, NotificationStore::blockedAppsKey),
             sorted(loaded + QStringList{"com.z"}));
}

void TestPinsAndFilters::restartKeepsHiddenAppsAndDropsPins()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("prefs.conf");
    {
        SettingsPreferences prefs(file);
        NotificationStore store(prefs);
        store.addNotification(makeNotification("n1", "com.a"));
        store.togglePinned("n1");
        store.toggleBlockedApp("com.b");
        store.toggleBlockedApp("com.c");
        // The pin is saved during the first run, which the start-up of the second run then
        // discards.
        QCOMPARE(storedArray(prefs, NotificationStore::pinnedIdsKey), QStringList{"n1"});
    }
    SettingsPreferences prefs(file);
    NotificationStore store(prefs);
    QVERIFY(store.pinnedIds().isEmpty());
    QCOMPARE(prefs.data(NotificationStore::pinnedIdsKey), QByteArray("[]"));
    QCOMPARE(sorted(store.blockedApps().values()), QStringList({"com.b", "com.c"}));
    // The store's "blockedApps" property gives the same set as blockedApps() on the reloaded file.
    QCOMPARE(store.property("blockedApps").toStringList(), QStringList({"com.b", "com.c"}));
}

// A settings file as earlier versions wrote it, every value a @Variant blob.
void TestPinsAndFilters::hiddenAppsOutliveTheEarlierFileForm()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Pelorn.ini");
    QVERIFY(QFile::copy(qEnvironmentVariable("PELORN_SOURCE_DIR")
                            + "/tests/platform/fixtures/variant-form.ini",
                        file));
    // The fixture copy is made writable, because the store writes "[]" back under the pins key at
    // start-up.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

    SettingsPreferences prefs(file);
    NotificationStore store(prefs);
    QCOMPARE(sorted(store.blockedApps().values()),
             QStringList({"com.example.spam", "org.games.noisy"}));
    // The stored pin was read, and dropped as at every start.
    QVERIFY(store.pinnedIds().isEmpty());
    QCOMPARE(prefs.data(NotificationStore::pinnedIdsKey), QByteArray("[]"));
}

void TestPinsAndFilters::pinOfAnAbsentIdIsPrunedByTheNextRemoval()
{
    MemoryPreferences prefs;
    NotificationStore store(prefs);
    store.addNotification(makeNotification("a"));
    store.addNotification(makeNotification("b"));
    // "ghost" names no notification, yet pinning it still counts, so the set holds two ids.
    store.togglePinned("ghost");
    store.togglePinned("a");
    QCOMPARE(store.pinnedIds().size(), 2);

    // Removing an unrelated notification prunes the ghost pin and saves the pruned set.
    store.removeNotification("b");
    QCOMPARE(store.pinnedIds().values(), QStringList{"a"});
    QCOMPARE(prefs.data(NotificationStore::pinnedIdsKey), QByteArray("[\"a\"]"));

    // clearAll prunes in the same way, and "a" stays pinned.
    store.togglePinned("ghost");
    store.clearAll();
    QCOMPARE(store.pinnedIds().values(), QStringList{"a"});
}

void TestPinsAndFilters::pruningWithNothingStaleChangesNothing()
{
    MemoryPreferences prefs;
    NotificationStore store(prefs);
    store.addNotification(makeNotification("a"));
    store.togglePinned("a");
    QSignalSpy pinsChanged(&store, &NotificationStore::pinnedIdsChanged);
    const int saves = prefs.writes(NotificationStore::pinnedIdsKey);

    // An unknown id, clearAll and an explicit prune find no stale pin, so no signal fires and no
    // save happens.
    store.removeNotification("unknown");
    store.clearAll();
    store.prunePinnedIds();

    QCOMPARE(pinsChanged.count(), 0);
    QCOMPARE(prefs.writes(NotificationStore::pinnedIdsKey), saves);
}

void TestPinsAndFilters::removalOfAPinnedIdIsNotReplayedAfterUnpinning()
{
    MemoryPreferences prefs;
    NotificationStore store(prefs);
    store.addNotification(makeNotification("a"));
    store.togglePinned("a");

    // Removal of a pinned notification is refused: it stays listed and still counts as unread.
    store.removeNotification("a");
    QCOMPARE(idsOf(store.notifications()), QStringList{"a"});
    QCOMPARE(store.unreadCount(), 1);
    // Unpinning does not carry out the refused removal later. Only the second removal takes the
    // notification away.
    store.togglePinned("a");
    QCOMPARE(idsOf(store.notifications()), QStringList{"a"});

    store.removeNotification("a");
    QVERIFY(store.notifications().isEmpty());
    QCOMPARE(store.unreadCount(), 0);
}

// The pinned group's unpin-all button toggles each pin the group shows.
void TestPinsAndFilters::unpinAllWithSearchActiveUnpinsOnlyVisiblePins()
{
    MemoryPreferences prefs;
    NotificationStore store(prefs);
    for (const char *id : {"lunch-1", "other", "lunch-2", "unpinned"})
        store.addNotification(makeNotification(id));
    for (const char *id : {"lunch-1", "other", "lunch-2"})
        store.togglePinned(id);
    // The search hides "other", so the pinned group shows only the two lunch pins.
    store.setSearchText("LUNCH");
    const int saves = prefs.writes(NotificationStore::pinnedIdsKey);

    const QList<NotificationGroup> groups = store.groupedNotifications();
    // Pinned notifications come first, as their own group keyed by NotificationGroup::pinnedKey.
    QCOMPARE(groups.first().appPackage, QString(NotificationGroup::pinnedKey));
    for (const PhoneNotification &n : groups.first().notifications)
        store.togglePinned(n.id);

    QCOMPARE(store.pinnedIds().values(), QStringList{"other"});
    // Each of the two visible pins costs one save, and the pin hidden by the search is kept.
    QCOMPARE(prefs.writes(NotificationStore::pinnedIdsKey), saves + 2);
}

QTEST_GUILESS_MAIN(TestPinsAndFilters)
#include "tst_pinsandfilters.moc"
