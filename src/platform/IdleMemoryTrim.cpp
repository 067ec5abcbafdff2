#include "IdleMemoryTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

IdleMemoryTrim::IdleMemoryTrim(Activity activity, std::chrono::milliseconds quietTime, Trim trim,
                               QObject *parent)
    : QObject(parent)
    , m_activity(std::move(activity))
    , m_trim(std::move(trim))
{
    m_lastSeen = m_activity();
    m_timer.setInterval(quietTime);
    // Once per quiet time whatever happens; one cheap comparison each time.
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &IdleMemoryTrim::check);
    m_timer.start();
}

void IdleMemoryTrim::check()
{
    const std::uint64_t now = m_activity();
    if (now != m_lastSeen) {
        m_lastSeen = now;
        m_worked = true;
        return;
    }
    if (m_worked) {
        m_worked = false;
        m_trim();
        return;
    }
    m_timer.stop();
}

void IdleMemoryTrim::wake()
{
    if (!m_timer.isActive())
        m_timer.start();
}

void IdleMemoryTrim::limitRetainedMemory()
{
#if defined(__GLIBC__)
    // Set, the threshold no longer rises to the largest buffer freed so far: a screenshot's
    // text and bytes (tens of MiB) are mapped on their own and go back to the system when
    // freed, instead of staying in a heap and stacking the next screenshot's copies on top.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Few pools, but enough that the phone links' threads do not share the main thread's:
    // what the main thread keeps for long (the store's texts) then lies among its own
    // allocations, not among the links' short-lived buffers, whose pages go back after a
    // burst. A pool per core, glibc's own limit, would keep more memory on large machines.
    mallopt(M_ARENA_MAX, 8);
#endif
}
