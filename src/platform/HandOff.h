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
