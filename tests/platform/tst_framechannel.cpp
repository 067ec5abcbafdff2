// Messages between two processes over a socket pair: whole, in order, never more than the
// limit, and the channel's end seen on both sides.

#include "platform/FrameChannel.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include <unistd.h>

namespace {

// One frame as reported by FrameChannel::received.
struct Message
{
    quint32 kind;
    QByteArray payload;
};

// Collects what a channel receives.
struct Inbox
{
    explicit Inbox(FrameChannel &channel)
    {
        // The connection has no context object, so it belongs to the channel; messages are
        // appended in the order received is emitted.
        QObject::connect(&channel, &FrameChannel::received,
                         [this](quint32 kind, const QByteArray &payload) {
                             messages.append({kind, payload});
                         });
    }
    QList<Message> messages;
};

// Builds the header that tests write by hand: the kind, then the payload size, each a 32-bit
// big-endian number. For example, header(9, 6) gives the bytes 00 00 00 09 00 00 00 06.
QByteArray header(quint32 kind, quint32 size)
{
    char bytes[8];
    qToBigEndian(kind, bytes);
    qToBigEndian(size, bytes + 4);
    return QByteArray(bytes, 8);
}

// Writes straight to the raw socket, bypassing FrameChannel, so tests can feed partial or
// malformed frames. A short write fails the test.
void writeRaw(int descriptor, const QByteArray &bytes)
{
    QCOMPARE(::write(descriptor, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
}

// What the child started by childGetsItsEnd does: sends back each message with its kind
// plus one, and ends when the channel does.
int echoChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FrameChannel channel(childChannelDescriptor);
    QObject::connect(&channel, &FrameChannel::received,
                     [&channel](quint32 kind, const QByteArray &payload) {
                         channel.send(kind + 1, payload);
                     });
    // Exit code 7 can only come from here, which tells the parent the child saw the end rather
    // than failing to start.
    QObject::connect(&channel, &FrameChannel::ended, &app, [] { QCoreApplication::exit(7); });
    // A channel that did not open returns 1 without entering the event loop, which the parent's
    // check for 7 catches.
    return channel.isOpen() ? app.exec() : 1;
}

} // namespace

class TestFrameChannel : public QObject
{
    Q_OBJECT

private slots:
    void messagesArriveWholeAndInOrder();
    void aMessageWaitsUntilAllOfItIsThere();
    void theChannelEnds_data();
    void theChannelEnds();
    void childGetsItsEnd();
};

void TestFrameChannel::messagesArriveWholeAndInOrder()
{
    const std::optional<ChannelSockets> sockets = makeChannelSockets();
    QVERIFY(sockets);
    FrameChannel a(sockets->parentEnd);
    FrameChannel b(sockets->childEnd);
    Inbox inbox(b);
    // Payloads range from empty to 8 MiB, so maxMessageBytes must be at least 8 MiB for this to
    // pass. Kind 0xFFFFFFFF covers the full 32-bit range.
    QList<Message> sent{{1, {}}, {2, "x"}, {3, QByteArray(300'000, 'a')},
                        {0xFFFFFFFF, QByteArray(8 * 1024 * 1024, '\0')}};
    for (quint32 i = 0; i < 1000; ++i)
        sent.append({10 + i, QByteArray::number(i)});
    // Everything is sent before the event loop runs, and the reader is on this same thread. send
    // must therefore keep whatever the socket cannot take yet.
    for (const Message &m : std::as_const(sent))
        a.send(m.kind, m.payload);
    QTRY_COMPARE(inbox.messages.size(), sent.size());
    for (qsizetype i = 0; i < sent.size(); ++i) {
        QCOMPARE(inbox.messages.at(i).kind, sent.at(i).kind);
        QCOMPARE(inbox.messages.at(i).payload, sent.at(i).payload);
    }
    // Both ways.
    Inbox back(a);
    b.send(5, "back");
    QTRY_COMPARE(back.messages.size(), 1);
    QCOMPARE(back.messages.first().payload, QByteArray("back"));
}

void TestFrameChannel::aMessageWaitsUntilAllOfItIsThere()
{
    const std::optional<ChannelSockets> sockets = makeChannelSockets();
    QVERIFY(sockets);
    FrameChannel channel(sockets->parentEnd);
    Inbox inbox(channel);
    // 22 bytes: header(9, 6) is 8, "abcdef" is 6 and header(10, 0) is 8. The cuts at 3 and 11 fall
    // inside the first header and after "abc".
    const QByteArray whole = header(9, 6) + "abcdef" + header(10, 0);
    // Cut inside the header, then inside the payload.
    writeRaw(sockets->childEnd, whole.left(3));
    // Lets the channel read the partial bytes, so a message delivered too early would show in the
    // check below.
    QTest::qWait(20);
    writeRaw(sockets->childEnd, whole.mid(3, 8));
    QTest::qWait(20);
    QVERIFY(inbox.messages.isEmpty());
    writeRaw(sockets->childEnd, whole.mid(11));
    QTRY_COMPARE(inbox.messages.size(), 2);
    QCOMPARE(inbox.messages.at(0).payload, QByteArray("abcdef"));
    QCOMPARE(inbox.messages.at(1).kind, 10u);
    // Two whole frames leave the channel open; the raw end is closed so the descriptor is not left
    // behind.
    QVERIFY(channel.isOpen());
    ::close(sockets->childEnd);
}

void TestFrameChannel::theChannelEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("closeAfter");
    QTest::newRow("the other side closes") << QByteArray() << true;
    // The header promises 10 bytes but only 3 arrive before the close, so the partial message must
    // be dropped.
    QTest::newRow("closes in a message") << header(1, 10) + "abc" << true;
    QTest::newRow("a message over the limit")
        << header(1, quint32(FrameChannel::maxMessageBytes + 1)) << false;
    QTest::newRow("a size no message has") << header(1, 0xFFFFFFFF) << false;
}

void TestFrameChannel::theChannelEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, closeAfter);
    const std::optional<ChannelSockets> sockets = makeChannelSockets();
    QVERIFY(sockets);
    FrameChannel channel(sockets->parentEnd);
    Inbox inbox(channel);
    QSignalSpy ended(&channel, &FrameChannel::ended);
    // The "ok" frame comes first, so each row also checks that frames completed before the end are
    // delivered.
    writeRaw(sockets->childEnd, header(7, 2) + "ok" + bytes);
    if (closeAfter)
        ::close(sockets->childEnd);
    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(!channel.isOpen());
    // What came whole before the end was taken, nothing after it.
    QCOMPARE(inbox.messages.size(), 1);
    QCOMPARE(inbox.messages.first().payload, QByteArray("ok"));
    channel.send(1, "nowhere"); // does nothing
    // In the rows where the channel ended by itself, the raw end is still open and is closed here.
    if (!closeAfter)
        ::close(sockets->childEnd);
}

void TestFrameChannel::childGetsItsEnd()
{
    const std::optional<ChannelSockets> sockets = makeChannelSockets();
    QVERIFY(sockets);
    QProcess child;
    // Runs this same test binary; main sees the flag and runs echoChild instead of the tests.
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--echo-child")});
    // The child's output and failure messages appear in the test log.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QVERIFY(startWithChannel(child, sockets->childEnd));
    FrameChannel channel(sockets->parentEnd);
    Inbox inbox(channel);
    channel.send(41, "ping");
    QTRY_COMPARE(inbox.messages.size(), 1);
    // The child sends back 41 plus one.
    QCOMPARE(inbox.messages.first().kind, 42u);
    QCOMPARE(inbox.messages.first().payload, QByteArray("ping"));
    // The child sees the end of the channel as this side closes it, and has no other copy
    // of its end that would keep it open.
    channel.close();
    QVERIFY(child.waitForFinished(10'000));
    QCOMPARE(child.exitCode(), 7);
}

int main(int argc, char **argv)
{
    // Checked before any application object exists, so the child builds its own in echoChild.
    if (argc > 1 && qstrcmp(argv[1], "--echo-child") == 0)
        return echoChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestFrameChannel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_framechannel.moc"
