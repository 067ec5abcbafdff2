#include "platform/Log.h"

#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <memory>

class TestLog : public QObject
{
    Q_OBJECT

private slots:
    void peerTextIsOneBoundedLine_data();
    void peerTextIsOneBoundedLine();
    void blockedOutputNeverHoldsUpTheWriter();
};

void TestLog::peerTextIsOneBoundedLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain") << "Lunch at noon? ✓" << "Lunch at noon? ✓";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("line breaks and tab") << "a\nb\r\nc\td" << R"(a\nb\r\nc\td)";
    QTest::newRow("escape and bell") << "\x1b[31mred\a" << R"(\u001b[31mred\u0007)";
    QTest::newRow("NUL") << QString(QChar(0)) + "x" << R"(\u0000x)";
    QTest::newRow("DEL and C1 next line") << QString("a\x7f") + QChar(0x85) + "b"
                                          << R"(a\u007f\u0085b)";
    QTest::newRow("Unicode line separators") << QString("a") + QChar(0x2028) + QChar(0x2029)
                                             << R"(a\u2028\u2029)";
    QTest::newRow("backslashes stay") << R"({"url":"a\/b"})" << R"({"url":"a\/b"})";

    const QString exact(Log::maxPeerTextLength, 'x');
    QTest::newRow("exactly the limit") << exact << exact;
    QTest::newRow("one over") << exact + "y" << exact + "… (1025 bytes)";
    // The size counts UTF-8 bytes of the whole text, the cut counts characters.
    const QString accents(3000, QChar(0xe9));
    QTest::newRow("multi-byte") << accents << accents.left(1024) + "… (6000 bytes)";
    // Never half a surrogate pair at the cut.
    const QString smile = QString::fromUtf8("\xf0\x9f\x98\x80");
    QString pairs = QString(1023, 'x') + smile + smile;
    QTest::newRow("pair across the cut") << pairs << QString(1023, 'x') + "… (1031 bytes)";
    // Escaping happens within the cut part; the rest is gone, line breaks and all.
    QTest::newRow("cut after escapes") << QString(1020, 'x') + "\n\n\n\n\n\n"
                                       << QString(1020, 'x') + R"(\n\n\n\n… (1026 bytes))";
}

void TestLog::peerTextIsOneBoundedLine()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(Log::peerText(text), shown);
    QCOMPARE(Log::peerText(text, text.toUtf8().size()), shown);
}

// Pelorn's standard output may be a pipe that nobody reads: logging must not stall the
// thread that logs (a link thread answering the phone's pings). Lines beyond the queue are
// dropped and counted, and the rest arrive whole and in order once the output moves again.
void TestLog::blockedOutputNeverHoldsUpTheWriter()
{
    int fds[2];
    QCOMPARE(::pipe(fds), 0);
    Log::setQueueCapacity(100);
    Log::setOutput(fds[1]);

    constexpr int count = 20000;
    std::unique_ptr<QThread> linkThread(QThread::create([] {
        for (int i = 0; i < count; ++i)
            Log::write(QStringLiteral("line %1 of a phone that keeps talking").arg(i));
    }));
    linkThread->start();
    // Nobody reads the pipe (64 KiB) while the thread writes over 700 KiB.
    const bool finished = linkThread->wait(QDeadlineTimer(60'000));

    // Now read everything until the writer is idle and the pipe empty.
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    QByteArray output;
    QDeadlineTimer deadline(60'000);
    for (;;) {
        char buffer[65536];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, n);
            continue;
        }
        if (Log::flush(std::chrono::milliseconds(20))) {
            pollfd pending{fds[0], POLLIN, 0};
            if (::poll(&pending, 1, 0) == 0)
                break;
        }
        if (deadline.hasExpired())
            break;
    }
    Log::setOutput(STDOUT_FILENO);
    Log::setQueueCapacity(4096);
    ::close(fds[0]);
    ::close(fds[1]);
    QVERIFY2(finished, "a blocked output held up the thread that logs");

    const QList<QByteArray> lines = output.split('\n');
    QCOMPARE(lines.last(), QByteArray()); // every line ends with its line break
    int written = 0;
    qint64 dropped = 0;
    int next = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (line.endsWith(" log lines dropped: the output was not keeping up")) {
            dropped += line.left(line.indexOf(' ')).toLongLong();
            continue;
        }
        QVERIFY2(line.startsWith("line ") && line.endsWith(" of a phone that keeps talking"),
                 line.constData());
        const int number = line.split(' ').at(1).toInt();
        QVERIFY2(number >= next, line.constData()); // in order, none twice
        next = number + 1;
        ++written;
    }
    QVERIFY(dropped > 0);
    QCOMPARE(written + dropped, count);
}

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
