#include "ReadPages.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace ReadPages {

const char *release(const char *from, const char *to)
{
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // Only pages wholly inside the range: the bytes around it may belong to others.
    const std::uintptr_t first = (std::uintptr_t(from) + page - 1) & ~(page - 1);
    const std::uintptr_t last = std::uintptr_t(to) & ~(page - 1);
    if (last <= first)
        return from;
    // Anonymous private memory (what the allocator hands out) reads as zeros afterwards.
    if (madvise(reinterpret_cast<void *>(first), last - first, MADV_DONTNEED) != 0)
        return from;
    return reinterpret_cast<const char *>(last);
}

} // namespace ReadPages
