/*
 * Backs the check timer with two Qt timers calling one stored tick: a single-shot one after
 * firstDelay, and a repeating one every interval from start.
 */
#include "CheckTimer.h"

#include <QTimer>

namespace {

class QtCheckTimer final : public CheckTimer
{
public:
    QtCheckTimer()
    {
        m_first.setSingleShot(true);
        QObject::connect(&m_first, &QTimer::timeout, [this] { m_tick(); });
        QObject::connect(&m_repeating, &QTimer::timeout, [this] { m_tick(); });
    }

    void start(std::chrono::milliseconds firstDelay, std::chrono::milliseconds interval,
               std::function<void()> tick) override
    {
        m_tick = std::move(tick);
        m_first.start(firstDelay);
        // The interval is counted from start, not from the first tick; calling start again
        // restarts both timers.
        m_repeating.start(interval);
    }

private:
    std::function<void()> m_tick;
    QTimer m_first;
    QTimer m_repeating;
};

} // namespace

std::unique_ptr<CheckTimer> createQtCheckTimer()
{
    return std::make_unique<QtCheckTimer>();
}
