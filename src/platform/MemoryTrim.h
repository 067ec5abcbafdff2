#pragma once

#include <QtGlobal>

// Hands memory back to the system once Pelorn idles. A tray application spends most of its
// life waiting with no window open; what a window or a burst of traffic used should not stay
// resident all that time.
namespace MemoryTrim {

// Returns the heap's free memory (kept by the C library for later allocations) to the
// system. Returns whether anything was handed back; a no-op where the C library offers no
// such call.
bool releaseFreeHeap();

// Hands the small freed pieces the C library keeps for the calling thread back to the heap,
// where a trim can return them. A no-op where the C library has no such cache.
void releaseThreadCache();

// What Pelorn does when it comes to rest: the heap's free memory, with the pieces the main
// thread and every thread that posts to it keep for themselves. (Unmapping the library pages
// it never changed would shrink the resident figure without saving the system any memory,
// and would race with other threads mapping memory at those addresses.)
void releaseIdleMemory();

} // namespace MemoryTrim
