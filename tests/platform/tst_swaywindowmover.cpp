/*
 * Tests a mover that places windows through the compositor's IPC socket, against FakeSwayIpc,
 * which records the commands it receives and answers with configured replies. It covers message
 * framing, retries while a window is not yet managed up to a limit, how malformed replies end an
 * attempt, reading the focused workspace's rectangle as the usable area, and behaviour without a
 * socket. Results arrive asynchronously through the finished and usableAreaKnown signals, so each
 * test waits on a QSignalSpy.
 */
#include "fakes/FakeSwayIpc.h"
#include "platform/SwayWindowMover.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

// Placing a window on sway through its IPC socket, against a stand-in for sway's socket.
class TestSwayWindowMover : public QObject
{
    Q_OBJECT

private slots:
    void message();
    void movesAndAsksAgainWhileTheWindowIsNotManaged_data();
    void movesAndAsksAgainWhileTheWindowIsNotManaged();
    void strangeAnswersEndTheAttempt_data();
    void strangeAnswersEndTheAttempt();
    void usableArea_data();
    void usableArea();
    void noCompositor();
};

void TestSwayWindowMover::message()
{
    const QByteArray message = SwayWindowMover::runCommandMessage("nop");
    // A frame is the 6-byte magic, a 32-bit payload length, a 32-bit message type and then the
    // payload. For "nop" that is 6+8+3 = 17 bytes, with length 3 at offset 6 and type 0 at offset
    // 10, read in host byte order.
    QCOMPARE(message.size(), 6 + 8 + 3);
    QVERIFY(message.startsWith("i3-ipc"));
    QCOMPARE(qFromUnaligned<quint32>(message.constData() + 6), 3u);
    QCOMPARE(qFromUnaligned<quint32>(message.constData() + 10), 0u); // RUN_COMMAND
    QVERIFY(message.endsWith("nop"));
}

void TestSwayWindowMover::movesAndAsksAgainWhileTheWindowIsNotManaged_data()
{
    // The fake refuses that many commands before it accepts one. Two refusals give 2 failed
    // commands plus 1 that succeeds, 3 in all; with 100 refusals the mover stops after 5 commands
    // and reports false.
    QTest::addColumn<int>("refusals");
    QTest::addColumn<int>("commands");
    QTest::addColumn<bool>("moved");
    QTest::newRow("managed at once") << 0 << 1 << true;
    QTest::newRow("managed after two tries") << 2 << 3 << true;
    QTest::newRow("never managed: gives up") << 100 << 5 << false;
}

void TestSwayWindowMover::movesAndAsksAgainWhileTheWindowIsNotManaged()
{
    QFETCH(int, refusals);
    QFETCH(int, commands);
    QFETCH(bool, moved);
    FakeSwayIpc sway(refusals);
    SwayWindowMover mover(sway.path());
    // A 1 ms retry interval keeps the five-try row fast.
    mover.setRetryInterval(1ms);
    QSignalSpy finished(&mover, &SwayWindowMover::finished);
    mover.moveX11Window(4194310, {900, 310});
    QVERIFY(finished.wait());
    QCOMPARE(finished.first().first().toBool(), moved);
    QCOMPARE(sway.commands.size(), commands);
    for (const QByteArray &command : sway.commands)
        QCOMPARE(command, "[id=4194310] move absolute position 900 310");

    // The next move is a new attempt on the same connection.
    mover.moveX11Window(4194310, {0, 20});
    // The spy already holds the first result, and wait() returns once a second finished signal is
    // appended.
    QVERIFY(finished.wait());
    QCOMPARE(sway.commands.last(), "[id=4194310] move absolute position 0 20");
}

void TestSwayWindowMover::strangeAnswersEndTheAttempt_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("not i3-ipc") << QByteArray("HTTP/1.1 400 Bad Request\r\n\r\n");
    QByteArray huge("i3-ipc");
    // A well-formed magic followed by a header that claims a payload far larger than anything
    // sent; the attempt must end rather than wait for it.
    huge.append("\xff\xff\xff\x7f\0\0\0\0", 8);
    QTest::newRow("endless length") << huge;
    QByteArray notJson("i3-ipc");
    // The header declares five payload bytes, and five bytes that are not JSON follow.
    notJson.append("\x05\0\0\0\0\0\0\0", 8);
    notJson.append("{[}]x");
    QTest::newRow("not JSON") << notJson;
}

void TestSwayWindowMover::strangeAnswersEndTheAttempt()
{
    QFETCH(QByteArray, reply);
    FakeSwayIpc sway;
    sway.rawReply = reply;
    SwayWindowMover mover(sway.path());
    mover.setRetryInterval(1ms);
    QSignalSpy finished(&mover, &SwayWindowMover::finished);
    mover.moveX11Window(7, {1, 2});
    QVERIFY(finished.wait());
    QCOMPARE(finished.first().first().toBool(), false);
    // Not JSON counts as "not moved" and is asked again; nonsense ends at once.
    QVERIFY(sway.commands.size() <= 5);
}

void TestSwayWindowMover::usableArea_data()
{
    // The workspaces column is the fake's answer to the workspace query, and the area column is
    // the focused rectangle. An invalid QRect means no usableAreaKnown signal may be emitted.
    QTest::addColumn<QByteArray>("workspaces");
    QTest::addColumn<QRect>("area");
    QTest::newRow("bar at the bottom")
        << QByteArray(R"([{"focused":false,"rect":{"x":1280,"y":0,"width":800,"height":600}},)"
                      R"({"focused":true,"rect":{"x":0,"y":0,"width":1280,"height":770}}])")
        << QRect(0, 0, 1280, 770);
    QTest::newRow("bar at the top")
        << QByteArray(R"([{"focused":true,"rect":{"x":0,"y":30,"width":1280,"height":770}}])")
        << QRect(0, 30, 1280, 770);
    QTest::newRow("none focused") << QByteArray(R"([{"rect":{"x":0,"y":0,"width":9,"height":9}}])")
                                  << QRect();
    // A coordinate given as a string rejects the whole rectangle rather than being converted.
    QTest::newRow("rect not numbers")
        << QByteArray(R"([{"focused":true,"rect":{"x":"0","y":0,"width":9,"height":9}}])")
        << QRect();
    QTest::newRow("not an array") << QByteArray(R"({"focused":true})") << QRect();
}

void TestSwayWindowMover::usableArea()
{
    QFETCH(QByteArray, workspaces);
    QFETCH(QRect, area);
    FakeSwayIpc sway;
    sway.workspaces = workspaces;
    SwayWindowMover mover(sway.path());
    QSignalSpy known(&mover, &SwayWindowMover::usableAreaKnown);
    mover.requestUsableArea();
    // A command after it: its answer shows the first was read.
    QSignalSpy finished(&mover, &SwayWindowMover::finished);
    mover.moveX11Window(7, {1, 2});
    QVERIFY(finished.wait());
    // Since the move's answer has been read, a missing signal here means the reply was rejected,
    // not that it is still pending.
    QCOMPARE(known.size(), area.isValid() ? 1 : 0);
    if (area.isValid())
        QCOMPARE(known.first().first().toRect(), area);
}

void TestSwayWindowMover::noCompositor()
{
    SwayWindowMover none({});
    QVERIFY(!none.isAvailable());
    none.moveX11Window(7, {1, 2}); // nothing happens, nothing breaks

    // A path with no socket behind it still ends in finished(false), but only later, so
    // QTRY_COMPARE waits for it.
    SwayWindowMover gone(QDir::temp().filePath("no-such-sway-socket"));
    QSignalSpy finished(&gone, &SwayWindowMover::finished);
    gone.moveX11Window(7, {1, 2});
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
}

QTEST_GUILESS_MAIN(TestSwayWindowMover)
#include "tst_swaywindowmover.moc"
