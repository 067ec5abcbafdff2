#include "MainThread.h"

#include "HandOff.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>

#include <atomic>
#include <deque>

namespace {

// Blocks run per turn of the main thread's event loop: a few milliseconds of work.
constexpr std::size_t sliceSize = 64;

// One queue for every thread: blocks keep the order in which they were posted.
struct MainThreadQueue
{
    QMutex mutex;
    std::deque<std::function<void()>> blocks;
    // A drain is queued and has not yet taken its last slice.
    bool drainQueued = false;
    // Posted and not yet run, those of the slice running now included.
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
    std::deque<std::function<void()>> slice;
    bool more = false;
    {
        QMutexLocker lock(&q.mutex);
        const std::size_t n = std::min(sliceSize, q.blocks.size());
        const auto end = q.blocks.begin() + std::ptrdiff_t(n);
        slice.assign(std::make_move_iterator(q.blocks.begin()), std::make_move_iterator(end));
        q.blocks.erase(q.blocks.begin(), end);
        more = !q.blocks.empty();
        q.drainQueued = more;
        handOffAcquire(&q);
    }
    for (std::function<void()> &block : slice) {
        block();
        // Whatever the block held goes now, not with the whole slice.
        block = nullptr;
        q.backlog.fetch_sub(1, std::memory_order_relaxed);
        ++q.blocksRun;
    }
    // The rest waits for the next turn, behind whatever else the main thread has to do. Asked
    // for only now: an event loop run inside a block does not start on the rest early.
    if (more)
        QMetaObject::invokeMethod(QCoreApplication::instance(), &drain, Qt::QueuedConnection);
}

} // namespace

void onMainThread(std::function<void()> block)
{
    MainThreadQueue &q = queue();
    bool wake = false;
    {
        QMutexLocker lock(&q.mutex);
        // A drain is already on its way while blocks are waiting.
        wake = !q.drainQueued;
        q.drainQueued = true;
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
