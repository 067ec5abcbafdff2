#include "MainThread.h"

#include "HandOff.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>

#include <atomic>
#include <deque>

namespace {

// One queue for every thread: blocks keep the order in which they were posted.
struct MainThreadQueue
{
    QMutex mutex;
    std::deque<std::function<void()>> blocks;
    // Posted and not yet run, those of the batch running now included.
    std::atomic<std::size_t> backlog{0};
    // Main thread only.
    std::uint64_t blocksRun = 0;
};

MainThreadQueue &queue()
{
    static MainThreadQueue q;
    return q;
}

void drain()
{
    MainThreadQueue &q = queue();
    std::deque<std::function<void()>> batch;
    {
        QMutexLocker lock(&q.mutex);
        batch.swap(q.blocks);
        handOffAcquire(&q);
    }
    for (std::function<void()> &block : batch) {
        block();
        // What the block held goes now, not with the whole batch.
        block = nullptr;
        q.backlog.fetch_sub(1, std::memory_order_relaxed);
        ++q.blocksRun;
    }
}

} // namespace

void onMainThread(std::function<void()> block)
{
    MainThreadQueue &q = queue();
    bool wake = false;
    {
        QMutexLocker lock(&q.mutex);
        // A drain is already on its way while blocks are waiting.
        wake = q.blocks.empty();
        q.blocks.push_back(std::move(block));
        q.backlog.fetch_add(1, std::memory_order_relaxed);
        // A contended QMutex locks inside Qt, where the thread checker cannot see it.
        handOffRelease(&q);
    }
    if (wake)
        QMetaObject::invokeMethod(QCoreApplication::instance(), &drain, Qt::QueuedConnection);
}

void onMainThread(const QObject *context, std::function<void()> block)
{
    onMainThread([guard = QPointer<const QObject>(context), block = std::move(block)] {
        if (guard)
            block();
    });
}

std::size_t mainThreadBacklog()
{
    return queue().backlog.load(std::memory_order_relaxed);
}

std::uint64_t mainThreadBlocksRun()
{
    return queue().blocksRun;
}
