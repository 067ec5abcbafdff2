/*
 * Qt Test cases that pin down how IncomingMessage::decode turns JSON bytes into a message, and how
 * OutgoingMessage::encode writes one back as compact JSON text. The helpers in the anonymous
 * namespace build the inputs: posted() gives a complete notification_posted object and can append
 * one extra key, and withAction() puts a single action object inside it. Decoding is checked as
 * all-or-nothing: malformed text, a value of the wrong JSON type or one bad action makes the
 * result empty, while null values and unknown keys are tolerated. Encoding cases compare exact
 * output strings, and one case parses the output again with QJsonDocument to check that it
 * round-trips.
 */
#include "link/IncomingMessage.h"
#include "link/OutgoingMessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Registers OutgoingMessage with the meta-type system, so encode_data can put it in a QTest column
// and QFETCH can read it back.
Q_DECLARE_METATYPE(OutgoingMessage)

namespace {

// Thin wrapper so each test reads decode(json); the returned optional is empty when the message is
// rejected.
std::optional<IncomingMessage> decode(const QByteArray &json)
{
    return IncomingMessage::decode(json);
}

// A complete, valid "notification_posted" with `member` (a "key":value text) replaced or
// added; an empty `member` leaves it as it is.
QByteArray posted(const QByteArray &member = {})
{
    QByteArray json = R"({"type":"notification_posted","id":"n1","appName":"Chat",)"
                      R"("appPackage":"com.chat","title":"Ann","text":"Hi","timestamp":1500)";
    // The member is appended, never spliced in, so a key that posted() already holds ends up
    // repeated. Decode keeps the last occurrence, as repeatedKeysCountWithTheirLastValue shows,
    // which is why for example "timestamp":NaN takes effect after "timestamp":1500.
    if (!member.isEmpty())
        json += ',' + member;
    return json + '}';
}

// posted() with one action object holding `members`.
QByteArray withAction(const QByteArray &members)
{
    // Produces ...,"timestamp":1500,"actions":[{members}]}, so each case varies only the fields of
    // the one action.
    return posted(R"("actions":[{)" + members + "}]");
}

} // namespace

// Each private slot is a test. A slot ending in _data fills the table that QTest uses to run the
// slot of the same name once per row.
class TestMessages : public QObject
{
    Q_OBJECT

private slots:
    void theWholeMessageFails_data();
    void theWholeMessageFails();
    void everyFieldDecodes();
    void nullCountsAsAbsent();
    void unknownKeysAreIgnored();
    void repeatedKeysCountWithTheirLastValue_data();
    void repeatedKeysCountWithTheirLastValue();
    void batteryLevelIsAnIntegralNumberWithin64Bits_data();
    void batteryLevelIsAnIntegralNumberWithin64Bits();
    void actionsAbsentNullOrEmpty();
    void timestampIsMilliseconds();
    void deepNestingNeitherCrashesNorThrows();

    void encode_data();
    void encode();
    void encodedTextParsesBackToTheSameValues();
};

// Every row must make decode return nothing. The rows cover syntax errors, a top level that is not
// an object, a missing or non-string type, bad UTF-8 anywhere (even in an unknown key), a known
// key holding the wrong JSON type, and any malformed action.
void TestMessages::theWholeMessageFails_data()
{
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut off") << QByteArray(R"({"type":"ping")");
    QTest::newRow("trailing text") << QByteArray(R"({"type":"ping"} x)");
    QTest::newRow("two objects") << QByteArray(R"({"type":"ping"}{"type":"ping"})");
    QTest::newRow("comment") << QByteArray(R"({"type":"ping" /* hi */})");
    QTest::newRow("single quotes") << QByteArray("{'type':'ping'}");
    // NaN is not a JSON token, so this row already fails at parsing, even though timestamp is a
    // numeric field.
    QTest::newRow("NaN") << posted(R"("timestamp":NaN)");
    QTest::newRow("array") << QByteArray(R"([{"type":"ping"}])");
    QTest::newRow("string") << QByteArray(R"("ping")");
    QTest::newRow("number") << QByteArray("42");
    QTest::newRow("null") << QByteArray("null");
    QTest::newRow("missing type") << QByteArray(R"({"id":"n1"})");
    QTest::newRow("type null") << QByteArray(R"({"type":null})");
    QTest::newRow("type number") << QByteArray(R"({"type":1})");
    QTest::newRow("type array") << QByteArray(R"({"type":["ping"]})");
    QTest::newRow("invalid UTF-8 byte") << posted("\"title\":\"\xff\"");
    QTest::newRow("overlong UTF-8") << posted("\"title\":\"\xc0\xaf\"");
    QTest::newRow("UTF-8 surrogate") << posted("\"title\":\"\xed\xa0\x80\"");
    QTest::newRow("cut UTF-8 sequence") << posted("\"title\":\"\xe2\x82\"");
    QTest::newRow("lone surrogate escape") << posted(R"("title":"\ud800")");
    QTest::newRow("invalid UTF-8 in unknown key") << posted("\"extra\":\"\xfe\"");

    QTest::newRow("id number") << posted(R"("id":1)");
    QTest::newRow("appName bool") << posted(R"("appName":true)");
    QTest::newRow("appPackage array") << posted(R"("appPackage":["com.chat"])");
    QTest::newRow("title object") << posted(R"("title":{})");
    QTest::newRow("text number") << posted(R"("text":0)");
    QTest::newRow("timestamp string") << posted(R"("timestamp":"1500")");
    QTest::newRow("timestamp bool") << posted(R"("timestamp":true)");
    QTest::newRow("url number") << posted(R"("url":1)");
    QTest::newRow("batteryLevel string")
        << QByteArray(R"({"type":"battery_status","batteryLevel":"42","isCharging":true})");
    QTest::newRow("isCharging number") << QByteArray(R"({"type":"battery_status",)"
                                                     R"("batteryLevel":42,"isCharging":1})");
    // The type value "x" is not a known message type, yet other tests accept it; that leaves the
    // string-typed isCharging as the only cause of the failure.
    QTest::newRow("isCharging string") << QByteArray(R"({"type":"x","isCharging":"true"})");
    QTest::newRow("imageData number") << QByteArray(R"({"type":"screenshot","imageData":7})");
    QTest::newRow("fileName array") << QByteArray(R"({"type":"screenshot","fileName":[]})");
    QTest::newRow("callState number") << QByteArray(R"({"type":"call_state","callState":2})");
    QTest::newRow("phoneNumber number") << QByteArray(R"({"type":"x","phoneNumber":5551234})");
    QTest::newRow("contactName bool") << QByteArray(R"({"type":"x","contactName":false})");
    // Only the type of a key matters, not whether the message type reads it.
    QTest::newRow("wrong type in a key the type ignores")
        << QByteArray(R"({"type":"ping","id":1})");

    QTest::newRow("actions object") << posted(R"("actions":{})");
    QTest::newRow("actions string") << posted(R"("actions":"reply")");
    QTest::newRow("action not an object") << posted(R"("actions":[1])");
    QTest::newRow("action null") << posted(R"("actions":[null])");
    // An action needs id, label and hasRemoteInput. Only remoteInputKey may be left out, as the
    // second action in everyFieldDecodes is.
    QTest::newRow("action without id") << withAction(R"("label":"L","hasRemoteInput":false)");
    QTest::newRow("action without label") << withAction(R"("id":"a","hasRemoteInput":false)");
    QTest::newRow("action without hasRemoteInput") << withAction(R"("id":"a","label":"L")");
    QTest::newRow("action id null")
        << withAction(R"("id":null,"label":"L","hasRemoteInput":false)");
    QTest::newRow("action hasRemoteInput string")
        << withAction(R"("id":"a","label":"L","hasRemoteInput":"true")");
    QTest::newRow("action hasRemoteInput number")
        << withAction(R"("id":"a","label":"L","hasRemoteInput":1)");
    QTest::newRow("action label number")
        << withAction(R"("id":"a","label":2,"hasRemoteInput":true)");
    QTest::newRow("action remoteInputKey number")
        << withAction(R"("id":"a","label":"L","hasRemoteInput":true,"remoteInputKey":3)");
    // One bad entry rejects the whole message; decode does not drop the bad action and keep the
    // others.
    QTest::newRow("one bad action among good ones")
        << posted(R"("actions":[{"id":"a","label":"A","hasRemoteInput":false},)"
                  R"({"id":"b","hasRemoteInput":false}])");
}

void TestMessages::theWholeMessageFails()
{
    QFETCH(QByteArray, json);
    // An empty optional is the only failure signal, so no partial message is ever inspected.
    QVERIFY(!decode(json));
}

void TestMessages::everyFieldDecodes()
{
    const QByteArray json = R"({"type":"notification_posted","id":"0|com.chat|7|null|10077",)"
                            R"("appName":"Chat \u00e9","appPackage":"com.chat",)"
                            R"("title":"Ann \/ Bob",)"
                            R"("text":"line1\nline2 \ud83d\ude00","timestamp":1700000000123.5,)"
                            R"("actions":[{"id":"reply","label":"Reply","hasRemoteInput":true,)"
                            R"("remoteInputKey":"key_text"},)"
                            R"({"id":"read","label":"Mark read","hasRemoteInput":false}],)"
                            R"("url":"https://example.org/a","batteryLevel":87,)"
                            R"("isCharging":false,)"
                            R"("imageData":"aGk=","fileName":"s.png","callState":"ringing",)"
                            R"("phoneNumber":"+1 555","contactName":"Ann"})";
    const auto m = decode(json);
    QVERIFY(m);
    QCOMPARE(m->type, QString("notification_posted"));
    QCOMPARE(m->id, QString("0|com.chat|7|null|10077"));
    QCOMPARE(m->appName, QString("Chat é"));
    QCOMPARE(m->appPackage, QString("com.chat"));
    QCOMPARE(m->title, QString("Ann / Bob"));
    QCOMPARE(m->text, QString("line1\nline2 \U0001F600"));
    QCOMPARE(m->timestamp, 1700000000123.5);
    const QList<NotificationAction> actions = {{"reply", "Reply", true, "key_text"},
                                               {"read", "Mark read", false, std::nullopt}};
    QCOMPARE(m->actions, actions);
    QCOMPARE(m->url, QString("https://example.org/a"));
    QCOMPARE(m->batteryLevel, 87);
    QCOMPARE(m->isCharging, false);
    // imageData is compared as the same std::string text it had in the JSON, so decoding does not
    // convert its contents.
    QCOMPARE(m->imageData, std::string("aGk="));
    QCOMPARE(m->fileName, QString("s.png"));
    QCOMPARE(m->callState, QString("ringing"));
    QCOMPARE(m->phoneNumber, QString("+1 555"));
    QCOMPARE(m->contactName, QString("Ann"));
}

// A null in any field leaves that field as if absent, even fields a ping never uses. A wrong type,
// by contrast, rejects the whole message.
void TestMessages::nullCountsAsAbsent()
{
    const QByteArray json = R"({"type":"ping","id":null,"appName":null,"appPackage":null,)"
                            R"("title":null,"text":null,"timestamp":null,"actions":null,)"
                            R"("url":null,"batteryLevel":null,"isCharging":null,)"
                            R"("imageData":null,"fileName":null,"callState":null,)"
                            R"("phoneNumber":null,"contactName":null})";
    const auto m = decode(json);
    QVERIFY(m);
    QCOMPARE(m->type, QString("ping"));
    QVERIFY(!m->id && !m->appName && !m->appPackage && !m->title && !m->text);
    QVERIFY(!m->timestamp && !m->actions && !m->url && !m->batteryLevel && !m->isCharging);
    QVERIFY(!m->imageData && !m->fileName && !m->callState && !m->phoneNumber);
    QVERIFY(!m->contactName);

    const auto withNullKey = decode(
        withAction(R"("id":"a","label":"L","hasRemoteInput":true,"remoteInputKey":null)"));
    QVERIFY(withNullKey);
    // A null remoteInputKey counts as no key. A null id inside an action is still rejected (see
    // theWholeMessageFails).
    QCOMPARE(withNullKey->actions->first().remoteInputKey, std::nullopt);
}

void TestMessages::unknownKeysAreIgnored()
{
    // Key matching is case-sensitive, so "Type" and "ID" are unknown keys and id stays empty. An
    // unknown key may hold any nested value, and an unknown "icon" inside an action is skipped as
    // well.
    const auto m = decode(R"({"type":"ping","Type":"pong","ID":5,"extra":{"deep":[1,null]},)"
                          R"("actions":[{"id":"a","label":"L","hasRemoteInput":false,)"
                          R"("icon":1}]})");
    QVERIFY(m);
    QCOMPARE(m->type, QString("ping"));
    QVERIFY(!m->id);
    QCOMPARE(m->actions->size(), 1);
}

// Each row repeats a key, and only the last value is checked. An earlier wrong value does no harm,
// while a later wrong or null value decides the result: {"id":"a","id":null} decodes with no id.
void TestMessages::repeatedKeysCountWithTheirLastValue_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("id");     // "-" for absent
    QTest::addColumn<int>("actionCount"); // -1 for absent

    QTest::newRow("wrong, then right") << QByteArray(R"({"type":"x","id":1,"id":"b"})") << true
                                       << "b" << -1;
    QTest::newRow("right, then wrong") << QByteArray(R"({"type":"x","id":"a","id":1})") << false
                                       << "-" << -1;
    QTest::newRow("right, then null") << QByteArray(R"({"type":"x","id":"a","id":null})")
                                      << true << "-" << -1;
    QTest::newRow("type, then null") << QByteArray(R"({"type":"x","type":null})") << false
                                     << "-" << -1;
    QTest::newRow("bad actions, then good")
        << QByteArray(R"({"type":"x","actions":[{"id":"a"}],"actions":[]})") << true << "-" << 0;
    QTest::newRow("good actions, then bad")
        << QByteArray(R"({"type":"x","actions":[],"actions":{}})") << false << "-" << -1;
    QTest::newRow("action label wrong, then right")
        << QByteArray(R"({"type":"x","actions":[{"id":"a","label":1,"label":"L",)"
                      R"("hasRemoteInput":false}]})")
        << true << "-" << 1;
    // Keys named id, actions or type that sit inside unknown values, or inside an action's extra
    // object, do not count as top-level keys.
    QTest::newRow("nested unknown values")
        << QByteArray(R"({"u":{"id":1,"actions":[1,{"x":[]}]},"type":"x","id":"a",)"
                      R"("actions":[{"id":"a","label":"L","hasRemoteInput":true,)"
                      R"("extra":{"id":2,"k":[[{}]]}}],"v":[{"type":3}]})")
        << true << "a" << 1;
    QTest::newRow("action as array") << QByteArray(R"({"type":"x","actions":[["a"]]})") << false
                                     << "-" << -1;
    QTest::newRow("action field as object")
        << QByteArray(R"({"type":"x","actions":[{"id":{},"label":"L","hasRemoteInput":true}]})")
        << false << "-" << -1;
}

void TestMessages::repeatedKeysCountWithTheirLastValue()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, ok);
    QFETCH(QString, id);
    QFETCH(int, actionCount);

    const auto m = decode(json);
    // Comparing bool(m) with ok checks both directions. The field checks run only when decoding
    // was expected to succeed.
    QCOMPARE(bool(m), ok);
    if (!ok)
        return;
    QCOMPARE(m->type, QString("x"));
    QCOMPARE(m->id.value_or("-"), id);
    // An absent list maps to -1 and an empty one to 0, so the two cases stay apart.
    QCOMPARE(m->actions ? int(m->actions->size()) : -1, actionCount);
}

// batteryLevel accepts any JSON number whose value is a whole number that fits in qint64, however
// it is spelled. So 42.0 and 1e2 give 42 and 100, and 250 and -1 pass because no percentage range
// is enforced. 42.5 fails, and so do 2^63, -2^63-1, 2^64 and 1e19, which lie outside the range.
void TestMessages::batteryLevelIsAnIntegralNumberWithin64Bits_data()
{
    QTest::addColumn<QByteArray>("level");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("expected");

    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    QTest::newRow("percent") << QByteArray("87") << true << qint64(87);
    QTest::newRow("zero") << QByteArray("0") << true << qint64(0);
    QTest::newRow("negative") << QByteArray("-1") << true << qint64(-1);
    QTest::newRow("above 100") << QByteArray("250") << true << qint64(250);
    QTest::newRow("integral float") << QByteArray("42.0") << true << qint64(42);
    QTest::newRow("exponent") << QByteArray("1e2") << true << qint64(100);
    QTest::newRow("largest") << QByteArray("9223372036854775807") << true << max;
    QTest::newRow("smallest") << QByteArray("-9223372036854775808") << true << min;
    QTest::newRow("fraction") << QByteArray("42.5") << false << qint64(0);
    QTest::newRow("one past the largest") << QByteArray("9223372036854775808") << false
                                          << qint64(0);
    QTest::newRow("one past the smallest") << QByteArray("-9223372036854775809") << false
                                           << qint64(0);
    QTest::newRow("beyond 64 bits") << QByteArray("18446744073709551616") << false << qint64(0);
    QTest::newRow("huge exponent") << QByteArray("1e19") << false << qint64(0);
    QTest::newRow("overflowing exponent") << QByteArray("1e400") << false << qint64(0);
    QTest::newRow("string") << QByteArray("\"42\"") << false << qint64(0);
    QTest::newRow("bool") << QByteArray("true") << false << qint64(0);
}

void TestMessages::batteryLevelIsAnIntegralNumberWithin64Bits()
{
    QFETCH(QByteArray, level);
    QFETCH(bool, ok);
    QFETCH(qint64, expected);

    // The level is spliced in as raw JSON text, so the row "\"42\"" arrives as a JSON string and
    // "true" as a bool.
    const auto m = decode(R"({"type":"battery_status","isCharging":true,"batteryLevel":)" + level
                          + "}");
    QCOMPARE(bool(m), ok);
    if (ok)
        QCOMPARE(m->batteryLevel, expected);
}

void TestMessages::actionsAbsentNullOrEmpty()
{
    // Absent and null both give std::nullopt, but [] gives an empty list, so a caller can tell no
    // list from an empty list.
    QCOMPARE(decode(posted())->actions, std::nullopt);
    QCOMPARE(decode(posted(R"("actions":null)"))->actions, std::nullopt);
    QCOMPARE(decode(posted(R"("actions":[])"))->actions, QList<NotificationAction>());
}

void TestMessages::timestampIsMilliseconds()
{
    // Decoding keeps the number; turning it into seconds is the record's job.
    QCOMPARE(decode(posted())->timestamp, 1500.0);
    QCOMPARE(decode(posted(R"("timestamp":0.5)"))->timestamp, 0.5);
    QCOMPARE(decode(posted(R"("timestamp":-1)"))->timestamp, -1.0);
    // This value is beyond qint64, yet timestamp accepts it as a double, unlike batteryLevel. Both
    // sides of the comparison round it to the same double, 2^64.
    QCOMPARE(decode(posted(R"("timestamp":18446744073709551615)"))->timestamp,
             18446744073709551615.0);
    // A message holding only its type still decodes; a missing timestamp is not an error.
    QVERIFY(!decode(R"({"type":"notification_posted"})")->timestamp);
}

// Nests 200000 arrays. Balanced inside an unknown key, they must still decode. Left unclosed, they
// must fail. As the value of actions, they fail because the items are arrays, not objects.
void TestMessages::deepNestingNeitherCrashesNorThrows()
{
    const int depth = 200000;
    const QByteArray nested = QByteArray(depth, '[') + QByteArray(depth, ']');
    const auto m = decode(R"({"type":"ping","extra":)" + nested + "}");
    QVERIFY(m);
    QCOMPARE(m->type, QString("ping"));
    QVERIFY(!decode(R"({"type":"ping","extra":)" + QByteArray(depth, '[')));
    QVERIFY(!decode(posted(R"("actions":)" + nested)));
}

// Expected strings are exact. Keys come in the order type, id, actionId, replyText, and a key
// whose optional is empty is left out. The slash is written as \/, and quotes, backslashes,
// newline, tab and control characters are escaped, while é and the emoji stay literal.
void TestMessages::encode_data()
{
    QTest::addColumn<OutgoingMessage>("message");
    QTest::addColumn<QString>("expected");

    QTest::newRow("pong") << OutgoingMessage{"pong", {}, {}, {}} << R"({"type":"pong"})";
    QTest::newRow("find phone") << OutgoingMessage{"find_phone", {}, {}, {}}
                                << R"({"type":"find_phone"})";
    QTest::newRow("dismiss escapes the slash")
        << OutgoingMessage{"dismiss", "0|com.a/b|1", {}, {}}
        << R"({"type":"dismiss","id":"0|com.a\/b|1"})";
    QTest::newRow("action without typed text")
        << OutgoingMessage{"execute_action", "n1", "read", {}}
        << R"({"type":"execute_action","id":"n1","actionId":"read"})";
    QTest::newRow("inline reply")
        << OutgoingMessage{"execute_action", "n1", "reply", "He said \"hi\"\n\tcafé / 😀 \\"}
        << "{\"type\":\"execute_action\",\"id\":\"n1\",\"actionId\":\"reply\","
           "\"replyText\":\"He said \\\"hi\\\"\\n\\tcafé \\/ 😀 \\\\\"}";
    QTest::newRow("control characters") << OutgoingMessage{"dismiss", QString("a\u0001b"), {}, {}}
                                        << R"({"type":"dismiss","id":"a\u0001b"})";
}

void TestMessages::encode()
{
    QFETCH(OutgoingMessage, message);
    QFETCH(QString, expected);
    // The comparison is on the whole text, so spacing and key order matter as much as the values.
    QCOMPARE(message.encode(), expected);
}

void TestMessages::encodedTextParsesBackToTheSameValues()
{
    const OutgoingMessage message{"execute_action", "0|com.x/y|3|null|1", "reply",
                                  "Ok </script> \"quoted\" \\ ünïcödé"};
    // The reply mixes </script>, quotes, a backslash and non-ASCII letters, so the escaping must
    // survive a real JSON parser.
    const QString text = *message.encode();
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Exactly four keys, so no fields beyond the four set optionals are written.
    QCOMPARE(object.size(), 4);
    QCOMPARE(object.value("type").toString(), message.type);
    QCOMPARE(object.value("id").toString(), *message.id);
    QCOMPARE(object.value("actionId").toString(), *message.actionId);
    QCOMPARE(object.value("replyText").toString(), *message.replyText);
    // Checks compact output: there is no ": " separator and no unescaped quote after a space. The
    // quote in the reply that follows a space is preceded by its escaping backslash, so it does
    // not match.
    QVERIFY(!text.contains(' ' + QString("\"")) && !text.contains(": "));
}

// Runs the slots without a GUI application object. The .moc include supplies the Q_OBJECT code for
// the class in this file.
QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
