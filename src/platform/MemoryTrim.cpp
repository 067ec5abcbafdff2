#include "MemoryTrim.h"

#include "MainThread.h"

#include <QFile>

#include <vector>

#include <cstdlib> // tells which C library this is (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#ifndef MADV_PAGEOUT
#define MADV_PAGEOUT 21 // Linux 5.4
#endif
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

qsizetype releaseFilePages(const std::function<bool(QStringView path)> &matches)
{
#if defined(Q_OS_LINUX)
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return 0;
    // A mapping's line ("start-end perms offset device inode path"), then its figures.
    struct Mapping
    {
        quintptr start = 0;
        quintptr end = 0;
        bool wanted = false;
        bool changed = false; // pages of its own (written since mapped): not to be dropped
    };
    std::vector<Mapping> mappings;
    // A line at a time: the whole text is large, and this runs as memory is being given back.
    // (A file under /proc tells no size: its end is where reading gives nothing.)
    for (QByteArray raw = smaps.readLine(); !raw.isEmpty(); raw = smaps.readLine()) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith("Anonymous:")) {
            if (!mappings.empty() && line.simplified().split(' ').value(1) != "0")
                mappings.back().changed = true;
            continue;
        }
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        if (dash <= 0 || space < dash)
            continue;
        bool startOk = false;
        bool endOk = false;
        Mapping m;
        m.start = line.left(dash).toULongLong(&startOk, 16);
        m.end = line.mid(dash + 1, space - dash - 1).toULongLong(&endOk, 16);
        if (!startOk || !endOk)
            continue; // a figure line
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Code and read-only data of files: the data the program writes is none of this.
        if (fields.size() >= 6 && fields[5].startsWith('/') && fields[1].size() >= 2
            && fields[1][1] != 'w' && m.end > m.start) {
            m.wanted = matches(QString::fromUtf8(line.mid(line.indexOf(fields[5]))));
        }
        mappings.push_back(m);
    }
    qsizetype asked = 0;
    for (const Mapping &m : mappings) {
        if (!m.wanted || m.changed)
            continue;
        void *at = reinterpret_cast<void *>(m.start);
        const size_t length = m.end - m.start;
        // The pages no other process maps go back to the system at once. Then this process
        // lets go of the rest: they are read again from the file (or the page cache) when
        // used, and the system may reclaim any that no one else maps. Neither loses anything:
        // the mapping holds only pages as they are in the file.
        const bool paged = ::madvise(at, length, MADV_PAGEOUT) == 0;
        const bool dropped = ::madvise(at, length, MADV_DONTNEED) == 0;
        if (paged || dropped)
            asked += qsizetype(length);
    }
    return asked;
#else
    Q_UNUSED(matches);
    return 0;
#endif
}

} // namespace MemoryTrim
