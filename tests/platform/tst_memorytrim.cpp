#include "platform/MemoryTrim.h"

#include <QFile>
#include <QImage>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Relocated at load time: the pointers live in pages the loader changed, which must survive.
const char *const relocatedNames[] = {"alpha", "beta", "gamma", "delta"};
// Plain read-only data, as it is in the file.
const int readOnlyTable[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29};
// Changed at run time.
int changedCounter = 0;

qint64 statusKb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

class TestMemoryTrim : public QObject
{
    Q_OBJECT

private slots:
    void fileMappingsGoButEveryValueStays()
    {
        changedCounter = 41;
        std::vector<char> heap(1 << 20, 'x');
        const qint64 fileBefore = statusKb("RssFile");
        QVERIFY(fileBefore > 0);

        const qint64 released = MemoryTrim::releaseUnchangedFilePages();
        QVERIFY(released > 0);
        QVERIFY2(statusKb("RssFile") < fileBefore, qPrintable(QString::number(fileBefore)));

        // Code, read-only data, relocated data, changed data and the heap read as before
        // (read through memory, not folded into the test by the compiler).
        const char *const *volatile names = relocatedNames;
        QCOMPARE(QByteArray(names[2]), QByteArray("gamma"));
        QCOMPARE(std::strlen(names[3]), size_t(5));
        const int *volatile primes = readOnlyTable;
        int sum = 0;
        for (int i = 0; i < 10; ++i)
            sum += primes[i];
        QCOMPARE(sum, 129);
        QCOMPARE(++changedCounter, 42);
        QCOMPARE(heap[12345], 'x');
        // Library code and its tables (Qt, the C library) run as before.
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(QString::number(3.25), QStringLiteral("3.25"));
        QCOMPARE(std::atoi("1234"), 1234);
    }
};

QTEST_GUILESS_MAIN(TestMemoryTrim)
#include "tst_memorytrim.moc"
