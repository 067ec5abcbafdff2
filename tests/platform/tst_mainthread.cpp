// The main thread's queue of posted work, and what watches it.
#include "platform/HandOff.h"
#include "platform/IdleMemoryTrim.h"
#include "platform/MainThread.h"
#include "platform/MemoryTrim.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Records the thread that destroys it; a block captures one to show where it went.
class Witness
{
public:
    explicit Witness(std::shared_ptr<std::atomic<QThread *>> destroyedOn)
        : m_destroyedOn(std::move(destroyedOn))
    {}
    Witness(const Witness &other) = default;
    Witness(Witness &&other) noexcept = default;
    ~Witness()
    {
        if (m_destroyedOn)
            m_destroyedOn->store(QThread::currentThread());
    }

private:
    std::shared_ptr<std::atomic<QThread *>> m_destroyedOn;
};

// A thread running an event loop, which the test drives through `run`.
class LoopThread
{
public:
    LoopThread()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
    }
    ~LoopThread() { stop(); }

    // Runs `call` on the thread and waits for it.
    void run(const std::function<void()> &call)
    {
        QMetaObject::invokeMethod(&m_context, handedOver(call), Qt::BlockingQueuedConnection);
    }
    void stop()
    {
        m_thread.quit();
        m_thread.wait();
    }
    QThread *thread() { return &m_thread; }

private:
    QThread m_thread;
    QObject m_context;
};

} // namespace

class MainThreadTest : public QObject
{
    Q_OBJECT

private slots:
    void backlogCountsWhatHasNotRun();
    void batchesKeepTheirPlaceInTheOrder();
    void fullBatchPostsItself();
    void trimsOnceAfterEachBurst();
    void idleTrimSleepsUntilWorkComes();
    void blocksAreDestroyedWhereTheyWerePosted_data();
    void blocksAreDestroyedWhereTheyWerePosted();
    void jobsReachEachThreadThatPosts();
};

void MainThreadTest::backlogCountsWhatHasNotRun()
{
    // Posted from two threads in turn: the order of posting is the order of running.
    std::vector<int> ran;
    const int count = 1000;
    std::unique_ptr<QThread> other(QThread::create([&ran] {
        for (int i = 1; i < count; i += 2)
            onMainThread([&ran, i] { ran.push_back(i); });
    }));
    for (int i = 0; i < count; i += 2) {
        onMainThread([&ran, i] { ran.push_back(i); });
        if (i == 0) {
            other->start();
            other->wait();
        }
    }
    QCOMPARE(mainThreadBacklog(), size_t(count));
    const std::uint64_t before = mainThreadBlocksRun();

    // Each block leaves the backlog as it runs, not when the whole burst is done.
    std::vector<size_t> backlogSeen;
    onMainThread([&backlogSeen] { backlogSeen.push_back(mainThreadBacklog()); });
    QTRY_COMPARE(backlogSeen.size(), size_t(1));
    QCOMPARE(backlogSeen.front(), size_t(1));
    QCOMPARE(mainThreadBacklog(), size_t(0));
    QCOMPARE(mainThreadBlocksRun() - before, std::uint64_t(count + 1));
    std::vector<int> expected;
    expected.push_back(0);
    for (int i = 1; i < count; i += 2)
        expected.push_back(i);
    for (int i = 2; i < count; i += 2)
        expected.push_back(i);
    QCOMPARE(ran, expected);
}

void MainThreadTest::batchesKeepTheirPlaceInTheOrder()
{
    // Single blocks and batches from two threads: a batch's blocks run in the order they were
    // added, where the batch was posted, and count one by one until each has run.
    std::vector<int> ran;
    onMainThread([&ran] { ran.push_back(0); });
    MainThreadBatch batch;
    for (int i = 2; i <= 4; ++i)
        batch.add([&ran, i] { ran.push_back(i); });
    QCOMPARE(batch.size(), size_t(3));
    // Gathered, not posted yet: another thread's block comes first.
    std::unique_ptr<QThread> other(QThread::create([&ran] {
        onMainThread([&ran] { ran.push_back(1); });
        MainThreadBatch theirs;
        theirs.add([&ran] { ran.push_back(5); });
        theirs.add([&ran] { ran.push_back(6); });
        // Posted as it goes.
    }));
    other->start();
    other->wait();
    batch.post();
    QVERIFY(batch.empty());
    batch.post(); // nothing left: nothing posted
    onMainThread([&ran] { ran.push_back(7); });
    QCOMPARE(mainThreadBacklog(), size_t(8));

    std::vector<size_t> backlogSeen;
    {
        MainThreadBatch last;
        last.add([&backlogSeen] { backlogSeen.push_back(mainThreadBacklog()); });
        last.add([&backlogSeen] { backlogSeen.push_back(mainThreadBacklog()); });
    }
    QTRY_COMPARE(backlogSeen.size(), size_t(2));
    QCOMPARE(backlogSeen, (std::vector<size_t>{2, 1}));
    QCOMPARE(mainThreadBacklog(), size_t(0));
    QCOMPARE(ran, (std::vector<int>{0, 1, 5, 6, 2, 3, 4, 7}));
}

void MainThreadTest::fullBatchPostsItself()
{
    // A long burst reaches the main thread in steps of the batch's capacity, in order.
    std::vector<int> ran;
    MainThreadBatch batch(4);
    for (int i = 0; i < 10; ++i) {
        batch.add([&ran, i] { ran.push_back(i); });
        QCOMPARE(mainThreadBacklog(), size_t((i + 1) / 4 * 4));
    }
    QCOMPARE(batch.size(), size_t(2));
    onMainThread([&ran] { ran.push_back(-1); });
    batch.post();
    QTRY_COMPARE(ran.size(), size_t(11));
    QCOMPARE(ran, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, -1, 8, 9}));
    QCOMPARE(mainThreadBacklog(), size_t(0));
}

void MainThreadTest::trimsOnceAfterEachBurst()
{
    std::uint64_t work = 0;
    int trims = 0;
    IdleMemoryTrim trim([&work] { return work; }, std::chrono::hours(1), [&trims] { ++trims; });

    // Idle from the start: nothing to give back.
    trim.check();
    QCOMPARE(trims, 0);

    // Work goes on: no trim while it does, one once a whole quiet time has passed without.
    ++work;
    trim.check();
    work += 5;
    trim.check();
    QCOMPARE(trims, 0);
    trim.check();
    QCOMPARE(trims, 1);
    trim.check();
    trim.check();
    QCOMPARE(trims, 1);

    // The next burst earns the next trim.
    ++work;
    trim.check();
    trim.check();
    QCOMPARE(trims, 2);
}

void MainThreadTest::idleTrimSleepsUntilWorkComes()
{
    std::uint64_t work = 0;
    int trims = 0;
    IdleMemoryTrim trim([&work] { return work; }, std::chrono::hours(1), [&trims] { ++trims; });
    QVERIFY(trim.isWatching());
    // Nothing came in: nothing more to watch for.
    trim.check();
    QVERIFY(!trim.isWatching());

    // Work posted to the main thread wakes it.
    setMainThreadWorkHook([&trim] { trim.wake(); });
    bool ran = false;
    onMainThread([&ran] { ran = true; });
    QTRY_VERIFY(ran);
    QVERIFY(trim.isWatching());
    ++work;
    trim.check();
    QVERIFY(trim.isWatching());
    trim.check();
    QCOMPARE(trims, 1);
    QVERIFY(trim.isWatching());
    trim.check();
    QVERIFY(!trim.isWatching());
    setMainThreadWorkHook({});
}

void MainThreadTest::blocksAreDestroyedWhereTheyWerePosted_data()
{
    QTest::addColumn<QString>("poster");
    QTest::addColumn<bool>("batched");
    QTest::addColumn<bool>("destroyedOnPoster");
    // A thread's event loop takes back what it posted; elsewhere the main thread destroys it.
    for (const bool batched : {false, true}) {
        const char *how = batched ? ", batched" : "";
        QTest::addRow("thread with an event loop%s", how) << "loop" << batched << true;
        QTest::addRow("thread without an event loop%s", how) << "plain" << batched << false;
        QTest::addRow("loop ended before the block ran%s", how) << "ended" << batched << false;
    }
}

void MainThreadTest::blocksAreDestroyedWhereTheyWerePosted()
{
    QFETCH(QString, poster);
    QFETCH(bool, batched);
    QFETCH(bool, destroyedOnPoster);

    auto destroyedOn = std::make_shared<std::atomic<QThread *>>(nullptr);
    std::atomic<bool> ran = false;
    QThread *posterThread = QThread::currentThread();
    const auto post = [&] {
        std::function<void()> block = [&ran, witness = Witness(destroyedOn)] { ran = true; };
        if (!batched) {
            onMainThread(std::move(block));
            return;
        }
        MainThreadBatch batch;
        batch.add([] {});
        batch.add(std::move(block));
        batch.post();
    };
    std::unique_ptr<LoopThread> loop;
    if (poster == QLatin1String("plain")) {
        std::unique_ptr<QThread> plain(QThread::create(post));
        posterThread = plain.get();
        plain->start();
        plain->wait();
    } else {
        loop = std::make_unique<LoopThread>();
        posterThread = loop->thread();
        loop->run(post);
        if (poster == QLatin1String("ended"))
            loop->stop();
    }
    QCOMPARE(destroyedOn->load(), nullptr);

    QTRY_VERIFY(ran);
    QTRY_VERIFY(destroyedOn->load() != nullptr);
    QCOMPARE(destroyedOn->load() == posterThread, destroyedOnPoster);
    if (!destroyedOnPoster)
        QCOMPARE(destroyedOn->load(), QThread::currentThread());
}

void MainThreadTest::jobsReachEachThreadThatPosts()
{
    LoopThread first;
    LoopThread second;
    LoopThread ended;
    for (LoopThread *thread : {&first, &second, &ended})
        thread->run([] { onMainThread([] {}); });
    ended.stop();

    // A lock the thread checker sees (Qt's are not built for it).
    std::mutex mutex;
    std::vector<QThread *> reached;
    onEachPostingThread([&] {
        const std::lock_guard lock(mutex);
        reached.push_back(QThread::currentThread());
    });
    // Each job is queued on its thread: running something there after it waits for it.
    first.run([] {});
    second.run([] {});
    std::unique_lock lock(mutex);
    QCOMPARE(reached.size(), size_t(2));
    QVERIFY(std::count(reached.begin(), reached.end(), first.thread()) == 1);
    QVERIFY(std::count(reached.begin(), reached.end(), second.thread()) == 1);
    lock.unlock();

    // Coming to rest flushes what each of those threads keeps; nothing there may break.
    MemoryTrim::releaseIdleMemory();
    first.run([] {});
    second.run([] {});
}

QTEST_GUILESS_MAIN(MainThreadTest)
#include "tst_mainthread.moc"
