// Letting go of the pages of mapped files: only those of the files asked for, only pages as
// they are in the file, and the mapping reads the same afterwards.
#include "platform/MemoryTrim.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mman.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qsizetype fileSize = 64 * 1024;

QByteArray pattern(char seed)
{
    QByteArray bytes(fileSize, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(seed + i % 251);
    return bytes;
}

// The resident size in kB of the mapping that starts at `at`, from /proc/self/smaps.
qint64 residentKb(const void *at)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray start = QByteArray::number(quintptr(at), 16) + '-';
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        if (line.startsWith(start))
            inside = true;
        else if (inside && line.startsWith("Rss:"))
            return line.simplified().split(' ').value(1).toLongLong();
    }
    return -1;
}

// A file of its own, mapped private; `written` copies on write and then becomes read-only,
// as a library's relocated data does.
struct MappedFile
{
    QString path;
    char *data = nullptr;
    volatile char touched = 0;

    MappedFile(const QString &filePath, char seed, bool written)
        : path(filePath)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(pattern(seed)) != fileSize)
            return;
        file.close();
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        void *at = ::mmap(nullptr, fileSize, written ? PROT_READ | PROT_WRITE : PROT_READ,
                          MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (at == MAP_FAILED)
            return;
        data = static_cast<char *>(at);
        if (written) {
            for (qsizetype i = 0; i < fileSize; i += 4096)
                data[i] = 'W';
            ::mprotect(data, fileSize, PROT_READ);
        }
        // Every page resident.
        char sum = 0;
        for (qsizetype i = 0; i < fileSize; i += 4096)
            sum = char(sum + data[i]);
        touched = sum;
    }
    ~MappedFile()
    {
        if (data)
            ::munmap(data, fileSize);
    }
};

} // namespace

class MemoryTrimTest : public QObject
{
    Q_OBJECT

private slots:
    void releasesOnlyUnchangedPagesOfMatchingFiles();
};

void MemoryTrimTest::releasesOnlyUnchangedPagesOfMatchingFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    MappedFile asked(dir.filePath(QStringLiteral("asked.bin")), 'a', false);
    MappedFile other(dir.filePath(QStringLiteral("other.bin")), 'o', false);
    MappedFile changed(dir.filePath(QStringLiteral("asked-changed.bin")), 'c', true);
    for (const MappedFile *m : {&asked, &other, &changed}) {
        QVERIFY(m->data);
        QCOMPARE(residentKb(m->data), qint64(fileSize / 1024));
    }

    const qsizetype released = MemoryTrim::releaseFilePages([&](QStringView path) {
        return path.startsWith(dir.filePath(QStringLiteral("asked")));
    });

    // The file asked for: its pages are gone from this process, and come back as they were.
    QCOMPARE(released, fileSize);
    QCOMPARE(residentKb(asked.data), qint64(0));
    QCOMPARE(QByteArray(asked.data, fileSize), pattern('a'));
    // Another file, and pages changed since they were mapped, stay as they are.
    QCOMPARE(residentKb(other.data), qint64(fileSize / 1024));
    QCOMPARE(residentKb(changed.data), qint64(fileSize / 1024));
    QByteArray expected = pattern('c');
    for (qsizetype i = 0; i < fileSize; i += 4096)
        expected[i] = 'W';
    QCOMPARE(QByteArray(changed.data, fileSize), expected);
}

QTEST_GUILESS_MAIN(MemoryTrimTest)
#include "tst_memorytrim.moc"
