// The pinned ids and hidden apps are kept as preference values that anything with access to
// the user's files can change. Line 1 of the input is the stored pins, line 2 the stored
// hidden apps, every further line an app package that posts a notification and is then
// hidden and shown again. Whatever is stored, the store must start sane, keep hidden apps
// across a restart and hide exactly the notifications of hidden apps.
#include "FuzzSupport.h"

#include "fakes/MemoryPreferences.h"
#include "store/CanonicalText.h"
#include "store/NotificationStore.h"

namespace {

qsizetype groupedCount(const NotificationStore &store)
{
    qsizetype count = 0;
    for (const NotificationGroup &group : store.groupedNotifications())
        count += group.notifications.size();
    return count;
}

void checkLists(const NotificationStore &store)
{
    const QList<PhoneNotification> filtered = store.filteredNotifications();
    qsizetype visible = 0;
    for (const PhoneNotification &n : store.notifications()) {
        if (!store.blockedApps().contains(canonicalText(n.appPackage)))
            ++visible;
    }
    FUZZ_CHECK(filtered.size() == visible);
    for (const PhoneNotification &n : filtered)
        FUZZ_CHECK(!store.blockedApps().contains(canonicalText(n.appPackage)));
    FUZZ_CHECK(groupedCount(store) == filtered.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzSetUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> lines = fuzzLines(data, size);
    MemoryPreferences preferences;
    const QByteArray storedPins = lines.value(0);
    preferences.setData(NotificationStore::pinnedIdsKey, storedPins);
    if (lines.size() > 1)
        preferences.setData(NotificationStore::blockedAppsKey, lines.at(1));

    NotificationStore store(preferences);
    // Pins never survive a restart, whatever was stored.
    FUZZ_CHECK(store.pinnedIds().isEmpty());
    const QByteArray pinsNow = preferences.data(NotificationStore::pinnedIdsKey).value_or("");
    FUZZ_CHECK(pinsNow == storedPins || pinsNow == "[]");
    for (const QString &package : store.blockedApps())
        FUZZ_CHECK(package == canonicalText(package));

    // What is saved is what the next start reads.
    store.saveBlockedApps();
    {
        NotificationStore restarted(preferences);
        FUZZ_CHECK(restarted.blockedApps() == store.blockedApps());
    }

    // Each package line saves and reads both lists several times, and libFuzzer favours
    // inputs of many lines: a few packages find the same faults at many more inputs a second.
    constexpr qsizetype maxPackages = 10;
    for (qsizetype i = 2; i < lines.size() && i < 2 + maxPackages; ++i) {
        const QString package = QString::fromUtf8(lines.at(i));
        PhoneNotification n;
        n.id = QStringLiteral("n%1").arg(i);
        n.appName = package;
        n.appPackage = package;
        n.title = QStringLiteral("t");
        n.timestamp = double(i);
        store.addNotification(n.canonical());
        store.togglePinned(n.id);
        FUZZ_CHECK(store.pinnedIds().contains(n.id));
        checkLists(store);

        const QSet<QString> before = store.blockedApps();
        store.toggleBlockedApp(package);
        FUZZ_CHECK(store.blockedApps().contains(canonicalText(package))
                   != before.contains(canonicalText(package)));
        checkLists(store);
        NotificationStore restarted(preferences);
        FUZZ_CHECK(restarted.blockedApps() == store.blockedApps());
        store.toggleBlockedApp(package);
        FUZZ_CHECK(store.blockedApps() == before);
        checkLists(store);
    }
    fuzzDrainEvents();
    return 0;
}
