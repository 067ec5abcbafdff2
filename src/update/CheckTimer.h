#pragma once

#include <chrono>
#include <functional>
#include <memory>

// The clockwork of the automatic update checks: one tick `firstDelay` after start, then one
// every `interval`, until it is started again or destroyed. The application uses Qt's timers
// on the calling thread; tests drive ticks by hand through days in an instant.
class CheckTimer
{
public:
    virtual ~CheckTimer() = default;

    virtual void start(std::chrono::milliseconds firstDelay, std::chrono::milliseconds interval,
                       std::function<void()> tick) = 0;
};

std::unique_ptr<CheckTimer> createQtCheckTimer();
