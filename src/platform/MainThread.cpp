#include "MainThread.h"

#include "HandOff.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A block goes back to the thread that posted it to be destroyed. glibc keeps a few freed
// pieces of each size per thread and hands them to that thread's next allocations, whichever
// thread allocated them. The phone links allocate what their blocks carry; freed here, those
// pieces would serve the main thread's next allocations of the same sizes, such as the texts
// the store keeps, and leave long-lived data scattered through the links' memory, whose pages
// then cannot go back to the system after a burst.
struct Origin
{
    QMutex mutex;
    // Lives on the posting thread; null once that thread's event loop has ended.
    QObject *receiver = nullptr;
};

// Every thread that has posted from its event loop, for onEachPostingThread().
struct Origins
{
    QMutex mutex;
    std::vector<std::weak_ptr<Origin>> all;
};

Origins &origins()
{
    static Origins o;
    return o;
}

// The posting thread's origin, or null when it runs no event loop to take blocks back (the
// main thread, a pool thread, a plain thread).
std::shared_ptr<Origin> originOfThisThread()
{
    thread_local std::shared_ptr<Origin> origin;
    if (origin)
        return origin;
    const QCoreApplication *app = QCoreApplication::instance();
    QThread *thread = QThread::currentThread();
    if (!app || thread == app->thread() || thread->loopLevel() == 0)
        return nullptr;
    auto made = std::make_shared<Origin>();
    made->receiver = new QObject;
    // finished comes from the ending thread itself, after its loop, and the thread deletes
    // the receiver (with any blocks still on their way to it) before it ends.
    QObject::connect(
        thread, &QThread::finished, made->receiver,
        [at = made.get()] {
            QMutexLocker lock(&at->mutex);
            at->receiver->deleteLater();
            at->receiver = nullptr;
        },
        Qt::DirectConnection);
    origin = std::move(made);
    QMutexLocker lock(&origins().mutex);
    std::erase_if(origins().all, [](const std::weak_ptr<Origin> &o) { return o.expired(); });
    origins().all.push_back(origin);
    return origin;
}

// One block, or the blocks of a batch (then `block` is empty).
struct Posted
{
    std::function<void()> block;
    std::vector<std::function<void()>> batch;
    std::shared_ptr<Origin> origin;
};

// One queue for every thread: blocks keep the order in which they were posted.
struct MainThreadQueue
{
    QMutex mutex;
    std::deque<Posted> blocks;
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

// Destroys a block that has run: on the thread that posted it when that thread can take it.
void dispose(Posted &posted)
{
    if (posted.origin) {
        QMutexLocker lock(&posted.origin->mutex);
        if (QObject *receiver = posted.origin->receiver) {
            QMetaObject::invokeMethod(receiver,
                                      handedOver([block = std::move(posted.block),
                                                  batch = std::move(posted.batch)]() mutable {
                                          block = nullptr;
                                          batch.clear();
                                      }),
                                      Qt::QueuedConnection);
        }
    }
    posted.block = nullptr;
    posted.batch.clear();
    posted.origin.reset();
}

std::function<void()> &workHook()
{
    static std::function<void()> hook;
    return hook;
}

void drain()
{
    MainThreadQueue &q = queue();
    std::deque<Posted> batch;
    {
        QMutexLocker lock(&q.mutex);
        batch.swap(q.blocks);
        handOffAcquire(&q);
    }
    for (Posted &posted : batch) {
        if (posted.block) {
            posted.block();
            q.backlog.fetch_sub(1, std::memory_order_relaxed);
            ++q.blocksRun;
        }
        for (std::function<void()> &block : posted.batch) {
            block();
            q.backlog.fetch_sub(1, std::memory_order_relaxed);
            ++q.blocksRun;
        }
        // What the block held goes now, not with the whole run.
        dispose(posted);
    }
    if (const std::function<void()> &hook = workHook())
        hook();
}

} // namespace

void setMainThreadWorkHook(std::function<void()> hook)
{
    workHook() = std::move(hook);
}

namespace {

void enqueue(Posted posted, std::size_t count)
{
    MainThreadQueue &q = queue();
    posted.origin = originOfThisThread();
    bool wake = false;
    {
        QMutexLocker lock(&q.mutex);
        // A drain is already on its way while blocks are waiting.
        wake = q.blocks.empty();
        q.blocks.push_back(std::move(posted));
        q.backlog.fetch_add(count, std::memory_order_relaxed);
        // A contended QMutex locks inside Qt, where the thread checker cannot see it.
        handOffRelease(&q);
    }
    if (wake)
        QMetaObject::invokeMethod(QCoreApplication::instance(), &drain, Qt::QueuedConnection);
}

} // namespace

void onMainThread(std::function<void()> block)
{
    enqueue({std::move(block), {}, {}}, 1);
}

MainThreadBatch::~MainThreadBatch()
{
    post();
}

void MainThreadBatch::add(std::function<void()> block)
{
    // Room for a whole batch at once: a burst fills batch after batch, and growing each one
    // step by step costs an allocation and a move of the blocks at every step.
    if (m_blocks.empty())
        m_blocks.reserve(m_capacity);
    m_blocks.push_back(std::move(block));
    if (m_blocks.size() >= m_capacity)
        post();
}

void MainThreadBatch::post()
{
    if (m_blocks.empty())
        return;
    const std::size_t count = m_blocks.size();
    enqueue({{}, std::exchange(m_blocks, {}), {}}, count);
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

void onEachPostingThread(std::function<void()> job)
{
    QMutexLocker lock(&origins().mutex);
    for (const std::weak_ptr<Origin> &weak : origins().all) {
        if (const std::shared_ptr<Origin> origin = weak.lock()) {
            QMutexLocker originLock(&origin->mutex);
            if (origin->receiver)
                QMetaObject::invokeMethod(origin->receiver, handedOver(job), Qt::QueuedConnection);
        }
    }
}
