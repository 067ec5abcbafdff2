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
    void throttleHoldsBackRepeatsAndCountsThem();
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
    // A line must read as it is written: no reordering, no hidden characters.
    QTest::newRow("bidi override and pop") << QString("file") + QChar(0x202e) + "gpj.exe"
                                                  + QChar(0x202c)
                                           << R"(file\u202egpj.exe\u202c)";
    QTest::newRow("bidi embeddings")
        << QString("a") + QChar(0x202a) + QChar(0x202b) + QChar(0x202d) + "b"
        << R"(a\u202a\u202b\u202db)";
    QTest::newRow("bidi isolates") << QString(QChar(0x2066)) + QChar(0x2067) + QChar(0x2068)
                                          + "x" + QChar(0x2069)
                                   << R"(\u2066\u2067\u2068x\u2069)";
    QTest::newRow("direction marks") << QString("1") + QChar(0x200e) + QChar(0x200f)
                                            + QChar(0x061c)
                                     << R"(1\u200e\u200f\u061c)";
    QTest::newRow("zero-width and BOM") << QString("ad") + QChar(0x200b) + "min" + QChar(0x200d)
                                               + QChar(0xfeff)
                                        << R"(ad\u200bmin\u200d\ufeff)";
    QTest::newRow("soft hyphen") << QString("pay") + QChar(0x00ad) + "pal" << R"(pay\u00adpal)";
    // Format characters beyond 16 bits are escaped whole, not as two halves.
    QTest::newRow("tag characters") << QString("x") + QString::fromUcs4(U"\U000E0041\U000E007F")
                                    << R"(x\U000e0041\U000e007f)";
    QTest::newRow("lone surrogate") << QString("a") + QChar(0xd800) + "b" << R"(a\ud800b)";
    // Visible characters of every script stay as they are.
    QTest::newRow("right-to-left text stays") << QString::fromUtf8("שלום مرحبا 😀")
                                              << QString::fromUtf8("שלום مرحبا 😀");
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
    // The busy paths' form (a line per message from the phone): the same, added in UTF-8 to
    // what the line already holds.
    Log::LineBuffer line;
    line.append("id ", 3);
    Log::appendPeerText(line, text);
    QCOMPARE(QByteArray(line.constData(), line.size()), "id " + shown.toUtf8());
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

// A device that reconnects in a loop must not fill the log: each key gets a few lines per
// window, the rest are counted and the count travels with the key's next line.
void TestLog::throttleHoldsBackRepeatsAndCountsThem()
{
    using namespace std::chrono_literals;
    auto now = std::chrono::steady_clock::time_point(1h);
    QStringList written;
    Log::setSink([&](const QString &line) { written.append(line); });
    Log::Throttle throttle(3, 10s, [&] { return now; });

    for (int i = 0; i < 100; ++i)
        throttle.write("10.0.0.9 connect", QStringLiteral("attempt %1").arg(i));
    // Another key has its own share.
    QVERIFY(throttle.write("10.0.0.7 connect", "other"));
    now += 9s;
    QVERIFY(!throttle.write("10.0.0.9 connect", "still held"));
    now += 1s;
    QVERIFY(throttle.write("10.0.0.9 connect", "next window"));
    QVERIFY(throttle.write("10.0.0.9 connect", "and again"));

    // Ever more keys (a device with many addresses) never grow the table without bound.
    for (int i = 0; i < 3 * Log::Throttle::maxKeys; ++i)
        throttle.write(QStringLiteral("key %1").arg(i), QStringLiteral("k%1").arg(i));
    Log::setSink({});

    QCOMPARE(written.mid(0, 6), (QStringList{"attempt 0", "attempt 1", "attempt 2", "other",
                                             "next window (98 more like it were not written)",
                                             "and again"}));
    // Beyond the table's size the new keys share one slot, so only a few of them get through.
    const qsizetype keyLines = written.size() - 6;
    QVERIFY2(keyLines < Log::Throttle::maxKeys + 10, qPrintable(QString::number(keyLines)));
}

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
