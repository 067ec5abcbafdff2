#pragma once

#include <QStringView>
#include <QtGlobal>

#include <functional>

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
// thread and every thread that posts to it keep for themselves.
void releaseIdleMemory();

// Lets go of the resident pages of the read-only file mappings (library code, fonts) whose
// path `matches`: the mappings stay, and their pages are read again from the file when next
// used. Pages no other process maps go back to the system at once; the others stay in the
// system's page cache, no longer held by Pelorn. Mappings with pages of their own (written
// since mapped, such as relocated data) are left alone. The caller makes sure no other thread
// unmaps these files meanwhile (libraries stay loaded; fonts are the main thread's). Returns
// the size in bytes of the mappings let go of; 0 where the system has no such request.
qsizetype releaseFilePages(const std::function<bool(QStringView path)> &matches);

} // namespace MemoryTrim
