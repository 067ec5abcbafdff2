#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class QObject;

// The one way to the main thread: every thread posts its main-thread work here, so queued
// work runs in the order the code posts it, whoever posts it.
//
// Runs `block` later on the main thread, after everything posted before it; never waits for
// it. Blocks posted in a burst are run together, after a single wake-up of the main thread.
// Once run, a block posted from a thread's event loop is destroyed back on that thread, with
// what it captured; others are destroyed on the main thread.
void onMainThread(std::function<void()> block);

// The same, but the block is skipped when `context` (a main-thread object) is destroyed
// before it runs.
void onMainThread(const QObject *context, std::function<void()> block);

// Blocks a thread gathers and then posts at once: they run in the order they were added, as
// if each had been posted when the batch is, and count one by one in the backlog below. One
// lock, one wake-up of the main thread and one hand-back for them all: a thread that posts a
// block per message in a burst posts a batch per burst instead. A batch that reaches its
// capacity posts itself, so that a long burst reaches the main thread in steps. Used on one
// thread.
class MainThreadBatch
{
public:
    explicit MainThreadBatch(std::size_t capacity = 64)
        : m_capacity(capacity)
    {}
    MainThreadBatch(const MainThreadBatch &) = delete;
    MainThreadBatch &operator=(const MainThreadBatch &) = delete;
    // Posts what was gathered.
    ~MainThreadBatch();

    // Adds the block; posts the batch when it is full.
    void add(std::function<void()> block);
    // Blocks added and not posted yet.
    std::size_t size() const { return m_blocks.size(); }
    bool empty() const { return m_blocks.empty(); }
    // Posts the blocks gathered so far, after everything posted before; nothing when empty.
    void post();

private:
    std::size_t m_capacity;
    std::vector<std::function<void()>> m_blocks;
};

// How many posted blocks have not run yet. Any thread; a moment's figure. Producers that can
// wait (the phone links) stop taking new work while it is high, so that the main thread
// catches up instead of queuing without bound.
std::size_t mainThreadBacklog();

// How many posted blocks have run since the start: a measure of the work that came in. Main
// thread.
std::uint64_t mainThreadBlocksRun();

// Runs `hook` on the main thread after each run of posted blocks: whoever sleeps while
// nothing comes in learns that something did. One hook; an empty one removes it. Main thread.
void setMainThreadWorkHook(std::function<void()> hook);

// Runs `job` later on each thread that has posted here from its event loop and still runs
// it; never waits for them.
void onEachPostingThread(std::function<void()> job);
