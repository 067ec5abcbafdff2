/*
 * Checks BLEPeripheralServer::InboundBuffer, which turns one central's writes into texts. Each
 * frame is a 4-byte big-endian unsigned length followed by that many payload bytes. Every feed()
 * call returns the payloads its write completed, decoded from UTF-8, while `data` keeps the
 * leftover bytes and `expected` the announced length still awaited. The table feeds writes cut at
 * awkward points and compares the output write by write; a second test makes sure packed writes
 * leave no backlog.
 */
#include "link/BLEPeripheralServer.h"

#include <QTest>
#include <QtEndian>

namespace {

// The 4-byte big-endian prefix: 15 becomes 00 00 00 0F.
QByteArray header(quint32 length)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(length, bytes.data());
    return bytes;
}

QByteArray frame(const QByteArray &payload)
{
    // Announces exactly the payload's size, so every frame built here is complete.
    return header(quint32(payload.size())) + payload;
}

} // namespace

// Reassembly of the length-prefixed frames one central writes.
class BleFraming : public QObject
{
    Q_OBJECT

private slots:
    void feed_data()
    {
        QTest::addColumn<QList<QByteArray>>("writes");
        // One entry per write: the messages it yields, in order.
        QTest::addColumn<QList<QStringList>>("messages");
        // The announced length still awaited after the last write; -1 when none.
        QTest::addColumn<qint64>("expectedAfter");

        const QStringList none;
        // Fifteen bytes long, which is why the first row uses header(15).
        const QByteArray ping = R"({"type":"ping"})";

        // Writes of 2, 2, 5, 5 and 5 bytes; only the last one completes the frame.
        QTest::newRow("header in two halves, payload in three writes")
            << QList<QByteArray>{header(15).left(2), header(15).mid(2), ping.left(5),
                                 ping.mid(5, 5), ping.mid(10)}
            << QList<QStringList>{none, none, none, none, {QString::fromUtf8(ping)}}
            << qint64(-1);

        const QByteArray second = frame("bc");
        // frame("a") is 5 bytes; second.left(3) adds three of the next frame's four header bytes,
        // so the length is still unknown after the first write.
        QTest::newRow("one frame and the start of the next")
            << QList<QByteArray>{frame("a") + second.left(3), second.mid(3)}
            << QList<QStringList>{{QStringLiteral("a")}, {QStringLiteral("bc")}} << qint64(-1);

        QTest::newRow("two frames in one write leave together")
            << QList<QByteArray>{frame("a") + frame("b")}
            << QList<QStringList>{{QStringLiteral("a"), QStringLiteral("b")}} << qint64(-1);

        // frame("xy") is 6 bytes, and left(5) stops before "y". The second write finishes it, adds
        // two whole frames and a header announcing 2 followed by "c"; the final "d" completes
        // "cd".
        QTest::newRow("the end of one frame, two whole ones and the start of another")
            << QList<QByteArray>{frame("xy").left(5),
                                 frame("xy").mid(5) + frame("a") + frame("b") + header(2) + "c",
                                 "d"}
            << QList<QStringList>{none,
                                  {QStringLiteral("xy"), QStringLiteral("a"),
                                   QStringLiteral("b")},
                                  {QStringLiteral("cd")}}
            << qint64(-1);

        // Twelve zero bytes are three headers announcing length zero.
        QTest::newRow("a write of empty frames yields one empty text each")
            << QList<QByteArray>{QByteArray(12, '\0')}
            << QList<QStringList>{{QString(), QString(), QString()}} << qint64(-1);

        QTest::newRow("length zero yields an empty text")
            << QList<QByteArray>{frame(QByteArray())} << QList<QStringList>{{QString()}}
            << qint64(-1);

        // The invalid frame yields nothing, not even an empty text, and the frame after it is
        // still read.
        QTest::newRow("invalid UTF-8 is lost, the next frame in the same write is read")
            << QList<QByteArray>{frame("\xff\xfe") + frame("ok")}
            << QList<QStringList>{{QStringLiteral("ok")}} << qint64(-1);

        // The frame is complete, but its last byte starts a multi-byte sequence that never
        // finishes.
        QTest::newRow("a truncated UTF-8 sequence is invalid")
            << QList<QByteArray>{frame("ab\xc3")} << QList<QStringList>{none} << qint64(-1);

        const QByteArray accented = frame("caf\xc3\xa9");
        // The frame is 4 + 5 bytes, so left(8) ends after the first byte of the two-byte
        // character.
        QTest::newRow("a character split over two writes")
            << QList<QByteArray>{accented.left(8), accented.mid(8)}
            << QList<QStringList>{none, {QString::fromUtf8("caf\xc3\xa9")}} << qint64(-1);

        // 0x80000001 would be negative as a signed 32-bit value; `expected` must hold it as a
        // positive length, and "xyz" waits without output.
        QTest::newRow("the length is unsigned and big-endian")
            << QList<QByteArray>{header(0x80000001) + "xyz"} << QList<QStringList>{none}
            << qint64(0x80000001);

        // "a" still comes out; after the all-ones header, frame("b") is only payload still
        // awaited.
        QTest::newRow("frames before an announcement over the cap still leave")
            << QList<QByteArray>{frame("a") + header(0xffffffff) + frame("b")}
            << QList<QStringList>{{QStringLiteral("a")}} << qint64(0xffffffff);
    }

    void feed()
    {
        QFETCH(QList<QByteArray>, writes);
        QFETCH(QList<QStringList>, messages);
        QFETCH(qint64, expectedAfter);

        // A fresh buffer for every row.
        BLEPeripheralServer::InboundBuffer buffer;
        QList<QStringList> produced;
        for (const QByteArray &write : writes)
            produced.append(buffer.feed(write));
        QCOMPARE(produced, messages);
        // `expected` is an optional; -1 stands for "nothing awaited".
        QCOMPARE(buffer.expected.value_or(-1), expectedAfter);
    }

    // A central that packs many small frames into every write must not build up a backlog:
    // what stays behind is never more than the start of one frame.
    void packedWritesLeaveNothingBehind()
    {
        // A 512-byte write of zeros is 128 empty frames, and each write must be used up
        // completely.
        BLEPeripheralServer::InboundBuffer buffer;
        const QByteArray zeros(512, '\0');
        for (int i = 0; i < 1000; ++i) {
            QCOMPARE(buffer.feed(zeros).size(), 128);
            QVERIFY(buffer.data.isEmpty());
        }
        // Frames that straddle writes: 4 + 513 bytes each, out of step with the writes.
        const QByteArray payload(513, 'x');
        // 40 frames of 517 bytes make 20680 bytes, fed as 41 slices of at most 512. The slices
        // start mid-frame, yet what is left over never reaches a whole frame.
        const QByteArray stream = frame(payload).repeated(40);
        qsizetype delivered = 0;
        for (qsizetype at = 0; at < stream.size(); at += 512) {
            delivered += buffer.feed(stream.mid(at, 512)).size();
            QVERIFY(buffer.data.size() < 4 + payload.size());
        }
        QCOMPARE(delivered, 40);
        QVERIFY(buffer.data.isEmpty());
    }
};

QTEST_GUILESS_MAIN(BleFraming)
#include "tst_bleframing.moc"
