#pragma once

#include "MemoryTrim.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>

// Gives the memory freed after a burst of work back to the system once the work has stopped.
// The C library keeps freed memory for reuse (one pool per thread that allocated), so without
// this the peak of a burst of phone messages would stay resident for as long as Pelorn runs.
// Main thread.
class IdleMemoryTrim : public QObject
{
    Q_OBJECT

public:
    // A figure that grows with work done (never shrinks).
    using Activity = std::function<std::uint64_t()>;
    using Trim = std::function<void()>;

    static constexpr std::chrono::milliseconds defaultQuietTime{10'000};

    // Trims once `activity` has not moved for a whole `quietTime` after it last moved: between
    // one and two quiet times after the work stops, and once per burst.
    explicit IdleMemoryTrim(Activity activity,
                            std::chrono::milliseconds quietTime = defaultQuietTime,
                            Trim trim = MemoryTrim::releaseIdleMemory,
                            QObject *parent = nullptr);

    // What the timer runs each quiet time; tests call it themselves. Once nothing is left to
    // give back and no work came in, the timer stops: an idle Pelorn is not woken for this.
    void check();
    // Work may have come in: the timer runs again (main thread; cheap when it runs already).
    void wake();
    bool isWatching() const { return m_timer.isActive(); }

    // Once, first thing in the process, before any thread starts (glibc): large buffers (a
    // screenshot and its text) are mapped and unmapped on their own rather than left in the
    // heap, and a few pools keep the threads' memory apart, so a burst leaves less behind.
    static void limitRetainedMemory();

private:
    Activity m_activity;
    Trim m_trim;
    QTimer m_timer;
    std::uint64_t m_lastSeen = 0;
    bool m_worked = false;
};
