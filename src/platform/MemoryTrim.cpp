#include "MemoryTrim.h"

#include "MainThread.h"

#include <cstdlib> // tells which C library this is (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace MemoryTrim {

bool releaseFreeHeap()
{
#if defined(__GLIBC__)
    // Trims every arena, and returns whole free pages inside them too, not just the top.
    return malloc_trim(0) != 0;
#else
    return false;
#endif
}

void releaseThreadCache()
{
#if defined(__GLIBC__)
    // glibc keeps up to seven freed pieces of each small size (up to 1032 bytes) for the
    // thread that freed them. Kept, they count as in use, so after a burst they pin the pages
    // they lie on, scattered across the heap, and a trim cannot return those pages. To flush
    // them: take the kept pieces out, take as many fresh ones (after a trim these come from
    // the merged free space, close together), give the fresh ones back first, so that they
    // fill the cache, then the old ones, which now go back to the heap.
    releaseFreeHeap();
    // Called through volatile pointers: the compiler may otherwise drop a malloc whose block
    // is freed unused.
    void *(*volatile allocate)(size_t) = std::malloc;
    void (*volatile release)(void *) = std::free;
    constexpr int kept = 7;
    constexpr size_t largestKept = 1032;
    // One request for each kept size: 24, 40, ... bytes are pieces of 32, 48, ... bytes.
    for (size_t size = 24; size <= largestKept; size += 16) {
        void *old[kept];
        void *fresh[kept];
        for (void *&p : old)
            p = allocate(size);
        for (void *&p : fresh)
            p = allocate(size);
        for (void *p : fresh)
            release(p);
        for (void *p : old)
            release(p);
    }
#endif
}

void releaseIdleMemory()
{
    releaseThreadCache();
    releaseFreeHeap();
    // The phone links' threads keep their own pieces; each flushes its own.
    onEachPostingThread([] {
        releaseThreadCache();
        releaseFreeHeap();
    });
}

} // namespace MemoryTrim
