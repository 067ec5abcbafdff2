#include "link/BLEPeripheralServer.h"

#include <QTest>
#include <QtEndian>

namespace {

QByteArray header(quint32 length)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(length, bytes.data());
    return bytes;
}

QByteArray frame(const QByteArray &payload)
{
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
        // One entry per write: the message it yields, or an invalid QVariant for none.
        QTest::addColumn<QVariantList>("messages");
        // The announced length still awaited after the last write; -1 when none.
        QTest::addColumn<qint64>("expectedAfter");

        const QVariant none;
        const QByteArray ping = R"({"type":"ping"})";

        QTest::newRow("header in two halves, payload in three writes")
            << QList<QByteArray>{header(15).left(2), header(15).mid(2), ping.left(5),
                                 ping.mid(5, 5), ping.mid(10)}
            << QVariantList{none, none, none, none, QString::fromUtf8(ping)} << qint64(-1);

        const QByteArray second = frame("bc");
        QTest::newRow("one frame and the start of the next")
            << QList<QByteArray>{frame("a") + second.left(3), second.mid(3)}
            << QVariantList{QStringLiteral("a"), QStringLiteral("bc")} << qint64(-1);

        QTest::newRow("two frames in one write: the second leaves with the next write")
            << QList<QByteArray>{frame("a") + frame("b"), QByteArray()}
            << QVariantList{QStringLiteral("a"), QStringLiteral("b")} << qint64(-1);

        QTest::newRow("a waiting frame leaves with a write that starts another")
            << QList<QByteArray>{frame("a") + frame("b"), header(2) + "c", "d"}
            << QVariantList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("cd")}
            << qint64(-1);

        QTest::newRow("length zero yields an empty text")
            << QList<QByteArray>{frame(QByteArray())} << QVariantList{QString()} << qint64(-1);

        QTest::newRow("invalid UTF-8 is lost, the next frame is read")
            << QList<QByteArray>{frame("\xff\xfe"), frame("ok")}
            << QVariantList{none, QStringLiteral("ok")} << qint64(-1);

        QTest::newRow("a truncated UTF-8 sequence is invalid")
            << QList<QByteArray>{frame("ab\xc3")} << QVariantList{none} << qint64(-1);

        const QByteArray accented = frame("caf\xc3\xa9");
        QTest::newRow("a character split over two writes")
            << QList<QByteArray>{accented.left(8), accented.mid(8)}
            << QVariantList{none, QString::fromUtf8("caf\xc3\xa9")} << qint64(-1);

        QTest::newRow("the length is unsigned and big-endian")
            << QList<QByteArray>{header(0x80000001) + "xyz"} << QVariantList{none}
            << qint64(0x80000001);
    }

    void feed()
    {
        QFETCH(QList<QByteArray>, writes);
        QFETCH(QVariantList, messages);
        QFETCH(qint64, expectedAfter);

        BLEPeripheralServer::InboundBuffer buffer;
        QVariantList produced;
        for (const QByteArray &write : writes) {
            const std::optional<QString> message = buffer.feed(write);
            produced.append(message ? QVariant(*message) : QVariant());
        }
        QCOMPARE(produced, messages);
        QCOMPARE(buffer.expected.value_or(-1), expectedAfter);
    }
};

QTEST_GUILESS_MAIN(BleFraming)
#include "tst_bleframing.moc"
