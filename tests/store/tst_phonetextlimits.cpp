#include "Builders.h"

#include "store/PhoneTextLimits.h"

#include <QTest>

using namespace PhoneTextLimits;

class TestPhoneTextLimits : public QObject
{
    Q_OBJECT

private slots:
    void cutsAtCharacterBoundaries_data();
    void cutsAtCharacterBoundaries();
    void veryLongCombiningSequenceIsCutInside();
    void loneSurrogatesCountAsWritten();
    void notificationFieldsAndActions();
    void tooLongIdRefusesTheNotification();
};

void TestPhoneTextLimits::cutsAtCharacterBoundaries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("maxBytes");
    QTest::addColumn<QString>("expected");

    const QString mark(cutMark);
    const QString a10(10, QLatin1Char('a'));
    QTest::newRow("fits") << "abc" << qsizetype(10) << "abc";
    QTest::newRow("fits exactly") << a10 << qsizetype(10) << a10;
    QTest::newRow("one byte over") << a10 + "a" << qsizetype(10) << "aaaaaaa" + mark;
    QTest::newRow("empty") << "" << qsizetype(10) << "";
    // Ten bytes of UTF-8 in six UTF-16 units: the size counts bytes, not units.
    QTest::newRow("two-byte characters fit") << "\u00e9\u00e9\u00e9\u00e9\u00e9"
                                             << qsizetype(10) << "\u00e9\u00e9\u00e9\u00e9\u00e9";
    QTest::newRow("two-byte characters cut") << QString(6, QChar(0xe9)) << qsizetype(10)
                                             << "\u00e9\u00e9\u00e9" + mark;
    QTest::newRow("three-byte characters") << QString(4, QChar(0x20ac)) << qsizetype(10)
                                           << "\u20ac\u20ac" + mark;
    // "ab" and a smiley take 6 bytes; the second smiley would split into half a pair.
    const QString smiley = QString::fromUtf8("\xf0\x9f\x98\x80");
    QTest::newRow("surrogate pair at the cut") << "ab" + smiley + smiley + smiley
                                               << qsizetype(10) << "ab" + smiley + mark;
    // An e with two accents is one character: it is kept whole or not at all.
    QTest::newRow("combining sequence at the cut")
        << "aaaae\u0301\u0301bbbbbb" << qsizetype(10) << "aaaa" + mark;
    QTest::newRow("combining sequence before the cut")
        << "ae\u0301\u0301bbbbbbbbbb" << qsizetype(12) << "ae\u0301\u0301bbb" + mark;
    const QString de = QString::fromUtf8("\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa");
    const QString fr = QString::fromUtf8("\xf0\x9f\x87\xab\xf0\x9f\x87\xb7");
    QTest::newRow("between two flags") << "ab" + de + fr << qsizetype(13) << "ab" + de + mark;
    QTest::newRow("inside a flag") << "ab" + de + fr << qsizetype(11) << "ab" + mark;
}

void TestPhoneTextLimits::cutsAtCharacterBoundaries()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, maxBytes);
    QFETCH(QString, expected);

    const QString result = bounded(text, maxBytes);
    QCOMPARE(result, expected);
    QCOMPARE(utf8Size(result), result.toUtf8().size());
    QVERIFY(result.toUtf8().size() <= maxBytes);
    // Nothing broken: the text goes through UTF-8 and back unchanged.
    QCOMPARE(QString::fromUtf8(result.toUtf8()), result);
}

void TestPhoneTextLimits::veryLongCombiningSequenceIsCutInside()
{
    // Hundreds of accents on one letter, far longer than the limit: cut where the bytes run
    // out, between two code points.
    const QString accents(300, QChar(0x301));
    const QString inside = bounded("a" + accents, 100);
    QCOMPARE(inside, "a" + accents.left(48) + cutMark);
    QCOMPARE(inside.toUtf8().size(), 100);

    // A sequence that starts shortly before the cut is left out whole.
    const QString before(40, QLatin1Char('x'));
    QCOMPARE(bounded(before + "a" + accents, 100), before + cutMark);
}

void TestPhoneTextLimits::loneSurrogatesCountAsWritten()
{
    // A low surrogate before a high one: two lone halves, written as "?" each.
    const QString text = "aaaa" + QString(QChar(0xdc00)) + QChar(0xd900);
    QCOMPARE(utf8Size(text), text.toUtf8().size());
    QCOMPARE(bounded(text, 6), text);
    QCOMPARE(bounded(text + "b", 6), "aaa" + QString(cutMark));
}

void TestPhoneTextLimits::notificationFieldsAndActions()
{
    const QString huge(1024 * 1024, QLatin1Char('h'));
    const QString longId(identifier + 1, QLatin1Char('i'));
    const QString fittingId(identifier, QLatin1Char('i'));
    PhoneNotification n = makeNotification(fittingId);
    n.appName = huge;
    n.appPackage = huge;
    n.title = huge;
    n.text = huge;
    n.url = QString(url + 1, QLatin1Char('u'));
    n.actions = {{"long id", "x", false, std::nullopt},
                 {longId, "dropped", false, std::nullopt},
                 {"long key", "dropped", true, longId},
                 {"big label", huge, true, "key"}};
    for (int i = 0; i < maxActions + 2; ++i)
        n.actions.append({QString::number(i), QString::number(i), false, std::nullopt});

    QVERIFY(bound(n));

    QCOMPARE(n.id, fittingId);
    QCOMPARE(n.appName.toUtf8().size(), appField);
    QCOMPARE(n.appPackage.toUtf8().size(), appField);
    QCOMPARE(n.title.toUtf8().size(), title);
    QCOMPARE(n.text.toUtf8().size(), body);
    QVERIFY(n.text.endsWith(cutMark));
    // A cut address would lead elsewhere: it goes.
    QCOMPARE(n.url, std::nullopt);
    QCOMPARE(n.actions.size(), maxActions);
    QCOMPARE(n.actions.at(0).id, QString("long id"));
    QCOMPARE(n.actions.at(1).id, QString("big label"));
    QCOMPARE(n.actions.at(1).label.toUtf8().size(), actionLabel);
    QCOMPARE(n.actions.at(1).remoteInputKey, QString("key"));
    QCOMPARE(n.actions.last().id, QString::number(maxActions - 3));

    PhoneNotification fitting = makeNotification("a");
    fitting.url = QString(url, QLatin1Char('u'));
    const PhoneNotification before = fitting;
    QVERIFY(bound(fitting));
    QCOMPARE(fitting, before);
}

void TestPhoneTextLimits::tooLongIdRefusesTheNotification()
{
    PhoneNotification n = makeNotification(QString(identifier + 1, QLatin1Char('i')));
    QVERIFY(!bound(n));
    // Counted in UTF-8: 1366 euro signs are 4098 bytes.
    PhoneNotification wide = makeNotification(QString(1366, QChar(0x20ac)));
    QVERIFY(!bound(wide));
}

QTEST_GUILESS_MAIN(TestPhoneTextLimits)
#include "tst_phonetextlimits.moc"
