// The main thread's queue of posted work, and what watches it.
#include "platform/IdleMemoryTrim.h"
#include "platform/MainThread.h"

#include <QTest>
#include <QThread>

#include <vector>

class MainThreadTest : public QObject
{
    Q_OBJECT

private slots:
    void backlogCountsWhatHasNotRun();
    void trimsOnceAfterEachBurst();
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

QTEST_GUILESS_MAIN(MainThreadTest)
#include "tst_mainthread.moc"
