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

// Drops this process's mappings of file pages it never changed: code and read-only data of
// the program and its libraries, font caches. The kernel maps such pages in on first touch
// (and their neighbours with them) and leaves them counted as this process's resident memory
// for good; dropped, they stay in the system's page cache and come back at the next use for
// the cost of a minor page fault. Pages this process changed (relocated data, anything
// writable) are left alone. Returns the kilobytes no longer mapped; 0 where /proc is absent.
qint64 releaseUnchangedFilePages();

// Both of the above.
void releaseIdleMemory();

} // namespace MemoryTrim
