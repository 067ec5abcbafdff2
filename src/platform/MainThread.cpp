#include "MainThread.h"

#include "HandOff.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>

#include <deque>

namespace {

// One queue for every thread: blocks keep the order in which they were posted.
struct MainThreadQueue
{
    QMutex mutex;
    std::deque<std::function<void()>> blocks;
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
    for (const std::function<void()> &block : batch)
        block();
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
