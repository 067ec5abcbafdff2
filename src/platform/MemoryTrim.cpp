#include "MemoryTrim.h"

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

void releaseIdleMemory()
{
    releaseFreeHeap();
}

} // namespace MemoryTrim
