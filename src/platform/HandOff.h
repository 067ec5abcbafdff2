#pragma once

// Qt, glib and libdbus are not built for ThreadSanitizer, so the checker cannot see the locks
// inside them that order one thread's work before another's (a queued call, a posted event,
// a pool task). Where our code hands data to another thread through them, it says so: what a
// thread did before handOffRelease(at) happens before what another thread does after a later
// handOffAcquire(at) on the same address. Outside a ThreadSanitizer build these are nothing.

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>

inline void handOffRelease(const void *at)
{
    __tsan_release(const_cast<void *>(at));
}

inline void handOffAcquire(const void *at)
{
    __tsan_acquire(const_cast<void *>(at));
}
#else
inline void handOffRelease(const void *) {}
inline void handOffAcquire(const void *) {}
#endif

#include <type_traits>
#include <utility>

// A function handed to another thread through a queued call: what it captured was made before
// the hand-off and is used, and destroyed, after it. Wrap the function where it is queued:
//     QMetaObject::invokeMethod(worker, handedOver([data] { ... }), Qt::QueuedConnection);
template<typename Function>
class HandedOver
{
public:
    explicit HandedOver(Function function)
        : m_function(std::move(function))
    {
        handOffRelease(this);
    }
    HandedOver(HandedOver &&other)
        : m_function((handOffAcquire(&other), std::move(other.m_function)))
    {
        handOffRelease(this);
    }
    HandedOver(const HandedOver &other)
        : m_function((handOffAcquire(&other), other.m_function))
    {
        handOffRelease(this);
    }
    HandedOver &operator=(const HandedOver &) = delete;
    ~HandedOver() { handOffAcquire(this); }

    // Whoever destroys the function afterwards (the queue's thread, or the poster's when the
    // call finished first) comes after the call too.
    decltype(auto) operator()()
    {
        handOffAcquire(this);
        const ReleaseOnExit releaseAfterCall{this};
        return m_function();
    }

private:
    struct ReleaseOnExit
    {
        const void *at;
        ~ReleaseOnExit() { handOffRelease(at); }
    };

    Function m_function;
};

template<typename Function>
HandedOver<std::decay_t<Function>> handedOver(Function &&function)
{
    return HandedOver<std::decay_t<Function>>(std::forward<Function>(function));
}
