#include "MemoryTrim.h"

#include <QByteArray>
#include <QFile>

#include <cctype>
#include <cstdlib> // tells which C library this is (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace MemoryTrim {

namespace {

// One mapping of /proc/self/smaps, as far as deciding goes.
struct Mapping
{
    quintptr start = 0;
    quintptr end = 0;
    bool candidate = false; // a read-only mapping of a regular file
    qint64 rssKb = 0;
    qint64 changedKb = 0; // Anonymous: pages copied on write, which hold this process's data
    bool special = false; // locked, device or raw page mappings
};

qint64 sizeField(const QByteArray &line)
{
    // "Rss:                 164 kB"
    const QList<QByteArray> parts = line.simplified().split(' ');
    return parts.size() >= 2 ? parts.at(1).toLongLong() : 0;
}

Mapping parseHeader(const QByteArray &line)
{
    // "7f1c2a000000-7f1c2a400000 r-xp 00000000 08:01 1234   /usr/lib/libfoo.so"
    Mapping m;
    const QList<QByteArray> parts = line.simplified().split(' ');
    if (parts.size() < 5)
        return m;
    const QList<QByteArray> range = parts.at(0).split('-');
    if (range.size() != 2)
        return m;
    m.start = range.at(0).toULongLong(nullptr, 16);
    m.end = range.at(1).toULongLong(nullptr, 16);
    const QByteArray &perms = parts.at(1);
    const QByteArray path = parts.size() >= 6 ? line.mid(line.indexOf(parts.at(5))).trimmed()
                                              : QByteArray();
    m.candidate = perms.size() == 4 && perms.at(0) == 'r' && perms.at(1) == '-'
                  && path.startsWith('/') && !path.startsWith("/memfd:")
                  && !path.startsWith("/dev/") && !path.startsWith("/SYSV")
                  && !path.endsWith("(deleted)");
    return m;
}

bool isHeader(const QByteArray &line)
{
    // Headers start with an address range in hex; field lines with a name and a colon.
    const qsizetype dash = line.indexOf('-');
    if (dash <= 0)
        return false;
    for (qsizetype i = 0; i < dash; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(line.at(i))))
            return false;
    }
    return true;
}

} // namespace

bool releaseFreeHeap()
{
#if defined(__GLIBC__)
    // Trims every arena, and returns whole free pages inside them too, not just the top.
    return malloc_trim(0) != 0;
#else
    return false;
#endif
}

qint64 releaseUnchangedFilePages()
{
#if defined(Q_OS_LINUX)
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return 0;
    // Read whole first: unmapping while the kernel walks the list would skew the walk.
    const QList<QByteArray> lines = smaps.readAll().split('\n');
    smaps.close();

    QList<Mapping> drop;
    Mapping current;
    const auto decide = [&drop](const Mapping &m) {
        if (m.candidate && !m.special && m.changedKb == 0 && m.rssKb > 0 && m.end > m.start)
            drop.append(m);
    };
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        if (isHeader(line)) {
            decide(current);
            current = parseHeader(line);
        } else if (line.startsWith("Rss:")) {
            current.rssKb = sizeField(line);
        } else if (line.startsWith("Anonymous:")) {
            current.changedKb = sizeField(line);
        } else if (line.startsWith("VmFlags:")) {
            const QList<QByteArray> flags = line.mid(8).simplified().split(' ');
            for (const char *flag : {"lo", "io", "pf", "dd"})
                current.special = current.special || flags.contains(flag);
        }
    }
    decide(current);

    qint64 releasedKb = 0;
    for (const Mapping &m : std::as_const(drop)) {
        // Unchanged file pages of a read-only mapping: dropping them loses nothing, the next
        // access reads them from the page cache again.
        if (::madvise(reinterpret_cast<void *>(m.start), m.end - m.start, MADV_DONTNEED) == 0)
            releasedKb += m.rssKb;
    }
    return releasedKb;
#else
    return 0;
#endif
}

void releaseIdleMemory()
{
    releaseFreeHeap();
    releaseUnchangedFilePages();
}

} // namespace MemoryTrim
