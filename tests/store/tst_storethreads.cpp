/*
 * Tests that NotificationStore calls made from a worker thread are only posted and are applied
 * later on the main thread, in call order, once posted events are delivered. Each case runs its
 * calls through runOnWorker and checks that nothing has changed yet. It then calls
 * QCoreApplication::sendPostedEvents and checks the resulting state and, through direct
 * connections, the thread that emitted each change signal. removeNotifications from a worker
 * instead blocks until the main thread has run it, and on the main thread it runs at once. Posted
 * changes must do nothing once the store is deleted, and a posted removal tests pins at the moment
 * it is applied.
 */
#include "Builders.h"

#include "fakes/MemoryPreferences.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Runs `work` on a fresh thread and waits for it without running the main event loop.
void runOnWorker(const std::function<void()> &work)
{
    // QThread::create wraps the callable, and the unique_ptr deletes the thread only after wait()
    // has returned, so the work is over before the caller checks anything.
    std::unique_ptr<QThread> worker(QThread::create(work));
    worker->start();
    worker->wait();
}

} // namespace

class TestStoreThreads : public QObject
{
    Q_OBJECT

private slots:
    void operationsFromAWorkerAreAppliedOnTheMainThreadInOrder();
    void removeNotificationsForAppFromAWorkerWaitsForTheResult();
    void removeNotificationsForAppOnTheMainThreadRunsDirectly();
    void changesPostedBeforeTheStoreIsDeletedDoNothing();
    void pinTestOfAPostedRemovalSeesPinsMadeMeanwhile();
};

void TestStoreThreads::operationsFromAWorkerAreAppliedOnTheMainThreadInOrder()
{
    MemoryPreferences prefs;
    NotificationStore store(prefs);
    // A 10 ms ringing timeout lets the QTRY below see the ringing call turn into a missed one
    // quickly.
    store.setRingingTimeout(10ms);
    QList<QThread *> threads;
    for (auto signal : {&NotificationStore::notificationsChanged,
                        &NotificationStore::unreadCountChanged,
                        &NotificationStore::batteryLevelChanged,
                        &NotificationStore::activeTransportChanged,
                        &NotificationStore::incomingCallStateChanged,
                        &NotificationStore::isServerListeningChanged,
                        &NotificationStore::recentScreenshotsChanged}) {
        // DirectConnection runs the lambda on the emitting thread, so each recorded QThread* shows
        // where a change was applied; a queued hop to this object's thread would hide that.
        connect(&store, signal, this, [&threads] { threads.append(QThread::currentThread()); },
                Qt::DirectConnection);
    }

    runOnWorker([&store] {
        store.addNotification(makeNotification("a", "com.a"));
        store.addNotification(makeNotification("b", "com.b"));
        store.addNotification(makeNotification("c", "com.a"));
        store.removeNotification("b");
        store.setServerListening(true);
        store.setWebSocketConnected(true);
        store.setBluetoothConnected(true);
        store.updateBattery(42, true);
        store.updateCallState("ringing", QString("+1 555"), std::nullopt);
        store.addScreenshot("s.png", "/p/s.png");
        store.markAllRead();
        store.addNotification(makeNotification("d", "com.b"));
    });

    // Nothing was applied on the worker.
    QVERIFY(threads.isEmpty());
    QVERIFY(store.notifications().isEmpty());
    QVERIFY(!store.isRingingTimerActive());

    // Delivers the events the worker posted, so they are applied here on the main thread in the
    // order they were posted.
    QCoreApplication::sendPostedEvents();

    QVERIFY(!threads.isEmpty());
    for (QThread *thread : std::as_const(threads))
        QCOMPARE(thread, QThread::currentThread());
    // Newest first: a, b and c were added, b was removed and d was added last, which gives d, c,
    // a.
    QCOMPARE(idsOf(store.notifications()), QStringList({"d", "c", "a"}));
    // markAllRead ran before d was added, so only d is unread.
    QCOMPARE(store.unreadCount(), 1);
    QVERIFY(store.isServerListening());
    // Both websocket and Bluetooth were connected, and the store reports websocket as the active
    // transport.
    QCOMPARE(store.activeTransport(), PhoneTransport::websocket);
    QCOMPARE(store.batteryLevel(), 42);
    QCOMPARE(store.recentScreenshots().size(), 1);
    // The ringing timer lives on the main thread and fires there.
    QTRY_COMPARE(store.incomingCallState(), QString("missed"));
    QCOMPARE(threads.last(), QThread::currentThread());

    // clearAll from a worker is deferred as well: the three notifications stay until posted events
    // are delivered.
    runOnWorker([&store] { store.clearAll(); });
    QCOMPARE(store.notifications().size(), 3);
    QCoreApplication::sendPostedEvents();
    QVERIFY(store.notifications().isEmpty());
}

void TestStoreThreads::removeNotificationsForAppFromAWorkerWaitsForTheResult()
{
    MemoryPreferences prefs;
    NotificationStore store(prefs);
    // Adds m1, c1 and m2, with the app package chosen by the first letter of the id.
    for (const char *id : {"m1", "c1", "m2"})
        store.addNotification(makeNotification(id, id[0] == 'm' ? "com.mail" : "com.chat"));
    QThread *appliedOn = nullptr;
    connect(&store, &NotificationStore::notificationsChanged, this,
            [&appliedOn] { appliedOn = QThread::currentThread(); }, Qt::DirectConnection);

    QStringList removed;
    std::unique_ptr<QThread> worker(
        QThread::create([&] { removed = store.removeNotifications("com.mail"); }));
    worker->start();
    // The worker blocks until the main thread runs the removal.
    QTRY_VERIFY(worker->isFinished());

    // The removed ids come back newest first, so m2 comes before m1.
    QCOMPARE(removed, QStringList({"m2", "m1"}));
    QCOMPARE(idsOf(store.notifications()), QStringList{"c1"});
    QCOMPARE(appliedOn, QThread::currentThread());
    // Only c1 is left, and it is still unread.
    QCOMPARE(store.unreadCount(), 1);
}

void TestStoreThreads::removeNotificationsForAppOnTheMainThreadRunsDirectly()
{
    MemoryPreferences prefs;
    NotificationStore store(prefs);
    store.addNotification(makeNotification("m1", "com.mail"));
    // No event loop runs here: a blocking hop to our own thread would never return.
    QCOMPARE(store.removeNotifications("com.mail"), QStringList{"m1"});
    QVERIFY(store.notifications().isEmpty());
}

void TestStoreThreads::changesPostedBeforeTheStoreIsDeletedDoNothing()
{
    MemoryPreferences prefs;
    auto store = std::make_unique<NotificationStore>(prefs);
    // The raw pointer lets the worker post calls on the store that are still queued when the
    // unique_ptr deletes it.
    NotificationStore *raw = store.get();
    runOnWorker([raw] {
        raw->addNotification(makeNotification("a"));
        raw->removeNotification("a");
        raw->clearAll();
        raw->updateCallState("ringing", std::nullopt, std::nullopt);
        raw->updateBattery(1, false);
        raw->addScreenshot("s.png", "/p/s.png");
        raw->setBluetoothConnected(true);
    });
    // The store is deleted before its posted calls are delivered, so each of them must be dropped
    // rather than run on the freed object.
    store.reset();
    // Under the address sanitizer any touch of the deleted store fails the test.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // No write of the pinned ids key happened, so none of the posted changes reached preferences.
    QCOMPARE(prefs.writes(NotificationStore::pinnedIdsKey), 0);
}

// The pin test of a removal posted from another thread runs when the removal is applied.
void TestStoreThreads::pinTestOfAPostedRemovalSeesPinsMadeMeanwhile()
{
    MemoryPreferences prefs;
    NotificationStore store(prefs);
    store.addNotification(makeNotification("a"));
    store.addNotification(makeNotification("b"));
    // Both removals are only posted here, and neither is applied yet.
    runOnWorker([&store] {
        store.removeNotification("a");
        store.removeNotification("b");
    });
    // Pinning a on the main thread happens before the posted removals run.
    store.togglePinned("a");
    QCoreApplication::sendPostedEvents();

    // The removal of a sees the pin made after it was posted and keeps a, while the unpinned b is
    // removed.
    QCOMPARE(idsOf(store.notifications()), QStringList{"a"});
    QCOMPARE(store.pinnedIds().values(), QStringList{"a"});
}

QTEST_GUILESS_MAIN(TestStoreThreads)
#include "tst_storethreads.moc"
