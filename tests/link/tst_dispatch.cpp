/*
 * Tests a dispatcher that takes JSON text from any thread, decodes it there, and queues its
 * effects to the main thread. On the main thread, the effects update a notification store and then
 * call a delegate. init builds fresh preferences, store, delegate, dispatcher and log capture for
 * each test, and cleanup destroys them in reverse order. dispatchFromWorker runs handleMessage on
 * a temporary thread, waits for it, and then flushes posted events so the queued blocks run here.
 * RecordingDelegate notes each call, its thread and the store's ids at that moment, while Reply
 * collects answers sent straight back to the caller.
 */
#include "link/MessageDispatcher.h"
#include "link/WebSocketServerDelegate.h"

#include "fakes/LogCapture.h"
#include "platform/MainThread.h"
#include "fakes/MemoryPreferences.h"
#include "store/Builders.h"
#include "store/PhoneTextLimits.h"

#include <QDateTime>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

namespace {

// The application shell's side of the hand-over: records each call, the thread it came on,
// and what the store held at that moment.
class RecordingDelegate : public QObject, public WebSocketServerDelegate
{
public:
    // The store is optional. Without one, each entry in storeIdsAtCall is an empty list.
    explicit RecordingDelegate(const NotificationStore *store = nullptr) : m_store(store) {}

    // Keeps a copy of each notification so tests can compare it field by field with what the store
    // holds.
    void didReceiveNotification(const PhoneNotification &notification) override
    {
        record("notification " + notification.id);
        notifications.append(notification);
    }
    void didRemoveNotification(const QString &id) override { record("removed " + id); }
    // Keeps the decoded bytes and the file name as one pair per screenshot.
    void didReceiveScreenshot(const QByteArray &imageData, const QString &fileName) override
    {
        record("screenshot " + fileName);
        screenshots.append({imageData, fileName});
    }

    // calls, threads and storeIdsAtCall all grow in record(), so index i in each describes the
    // same call. notifications and screenshots grow only for their own kind of call, so their
    // indices differ.
    QStringList calls;
    QList<PhoneNotification> notifications;
    QList<std::pair<QByteArray, QString>> screenshots;
    QList<QThread *> threads;
    QList<QStringList> storeIdsAtCall;

private:
    // Snapshots the store's ids in the store's own order as the call arrives. If the id is already
    // there, the store was updated before the delegate was told.
    void record(const QString &call)
    {
        calls.append(call);
        threads.append(QThread::currentThread());
        QStringList ids;
        if (m_store) {
            for (const PhoneNotification &n : m_store->notifications())
                ids.append(n.id);
        }
        storeIdsAtCall.append(ids);
    }
    // A QPointer becomes null when the store is deleted, as goneTargetsAreSkipped does while this
    // delegate lives on. record() then notes an empty list instead of reading a destroyed store.
    QPointer<const NotificationStore> m_store;
};

// Builds a notification_posted message with every field that postedLackingARequiredFieldIsDropped
// treats as required. `extra` is spliced in after the timestamp with its own leading comma. The
// timestamp 1500 is in milliseconds and arrives as 1.5 seconds.
QString posted(const QString &id, const QString &extra = {})
{
    return QString(R"({"type":"notification_posted","id":"%1","appName":"Chat",)"
                   R"("appPackage":"com.chat","title":"Ann","text":"Hi","timestamp":1500%2})")
        .arg(id, extra.isEmpty() ? QString() : ',' + extra);
}

// Collects what the dispatcher sends back through its reply callback, with the thread of each
// send. The function returned captures `this`, so the Reply must outlive every call made through
// it.
struct Reply
{
    QList<OutgoingMessage> messages;
    QList<QThread *> threads;
    MessageDispatcher::Reply function()
    {
        return [this](const OutgoingMessage &m) {
            messages.append(m);
            threads.append(QThread::currentThread());
        };
    }
};

} // namespace

class TestDispatch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void postedIsAppliedOnTheMainThreadStoreFirst();
    void postedWithoutOptionalFields();
    void postedLackingARequiredFieldIsDropped_data();
    void postedLackingARequiredFieldIsDropped();
    void removedGoesToStoreThenDelegate();
    void batteryNeedsBothFields();
    void callStateIsPassedThroughUnchanged();
    void phoneTextsAreCutToSize_data();
    void phoneTextsAreCutToSize();
    void notificationWithAnOverlongIdIsIgnored_data();
    void notificationWithAnOverlongIdIsIgnored();
    void screenshot_data();
    void screenshot();
    void screenshotDefaultNameHasTheWholeSeconds();
    void largeScreenshot_data();
    void largeScreenshot();
    void pingIsAnsweredThroughTheReplyOnly();
    void pingWithoutReplyDoesNothing();
    void unknownTypeIsLogged_data();
    void unknownTypeIsLogged();
    void undecodableTextIsLogged_data();
    void undecodableTextIsLogged();
    void arrivalOrderIsPreserved();
    void concurrentCallersKeepTheirOwnOrder();
    void targetsAreLookedUpWhenTheBlockRuns();
    void goneTargetsAreSkipped();
    void onlyThePhonesWorkCountsAsTraffic_data();
    void onlyThePhonesWorkCountsAsTraffic();

private:
    // Hands each text to the dispatcher from a worker thread, then runs the queued main-thread
    // blocks. `beforeMainThread` sees the state in between.
    void dispatchFromWorker(const QStringList &texts, const MessageDispatcher::Reply &reply = {},
                            const std::function<void()> &beforeMainThread = {});

    // The store borrows m_prefs, and the dispatcher and delegate point at the store, which is why
    // cleanup resets these in the opposite order to init.
    std::unique_ptr<MemoryPreferences> m_prefs;
    std::unique_ptr<NotificationStore> m_store;
    std::unique_ptr<RecordingDelegate> m_delegate;
    std::unique_ptr<MessageDispatcher> m_dispatcher;
    std::unique_ptr<LogCapture> m_log;
};

// Everything is rebuilt for each test so that store contents, delegate recordings and log lines
// never carry over between tests.
void TestDispatch::init()
{
    m_prefs = std::make_unique<MemoryPreferences>();
    m_store = std::make_unique<NotificationStore>(*m_prefs);
    // Given the store so each recorded call can show what the store already held.
    m_delegate = std::make_unique<RecordingDelegate>(m_store.get());
    m_dispatcher = std::make_unique<MessageDispatcher>();
    m_dispatcher->setStore(m_store.get());
    m_dispatcher->setDelegate(m_delegate.get());
    m_log = std::make_unique<LogCapture>();
}

void TestDispatch::cleanup()
{
    // Runs any blocks still queued before the objects they are aimed at are destroyed.
    QCoreApplication::sendPostedEvents();
    m_log.reset();
    m_dispatcher.reset();
    m_delegate.reset();
    m_store.reset();
    m_prefs.reset();
}

// Because of wait(), every handleMessage has returned before `beforeMainThread` runs. That
// callback therefore sees all texts handed over but no queued block executed yet. sendPostedEvents
// then runs those blocks on this, the main thread.
void TestDispatch::dispatchFromWorker(const QStringList &texts,
                                      const MessageDispatcher::Reply &reply,
                                      const std::function<void()> &beforeMainThread)
{
    const MessageDispatcher *dispatcher = m_dispatcher.get();
    // The texts and the reply are captured by value, so the thread does not depend on the caller's
    // references. handleMessage is called through a const pointer.
    std::unique_ptr<QThread> worker(QThread::create([dispatcher, texts, reply] {
        for (const QString &text : texts)
            dispatcher->handleMessage(text, reply);
    }));
    // The thread must finish before the unique_ptr deletes it.
    worker->start();
    worker->wait();
    if (beforeMainThread)
        beforeMainThread();
    QCoreApplication::sendPostedEvents();
}

void TestDispatch::postedIsAppliedOnTheMainThreadStoreFirst()
{
    // The escaped "\/" in the url decodes to "/". The timestamp of 1700000000500 ms becomes
    // 1700000000.5 seconds.
    const QString text = R"({"type":"notification_posted","id":"n1","appName":"Chat",)"
                         R"("appPackage":"com.chat","title":"Ann","text":"Hi",)"
                         R"("timestamp":1700000000500,"url":"https://x.org/\/a",)"
                         R"("actions":[{"id":"r","label":"Reply","hasRemoteInput":true,)"
                         R"("remoteInputKey":"k"}]})";
    // Nothing has reached the store or the delegate yet, which shows handleMessage only queues the
    // work.
    dispatchFromWorker({text}, {}, [this] {
        QVERIFY(m_store->notifications().isEmpty());
        QVERIFY(m_delegate->calls.isEmpty());
    });

    QCOMPARE(m_store->notifications().size(), 1);
    const PhoneNotification &n = m_store->notifications().first();
    QCOMPARE(n.id, QString("n1"));
    QCOMPARE(n.appName, QString("Chat"));
    QCOMPARE(n.appPackage, QString("com.chat"));
    QCOMPARE(n.title, QString("Ann"));
    QCOMPARE(n.text, QString("Hi"));
    QCOMPARE(n.timestamp, 1700000000.5);
    QCOMPARE(n.url, QString("https://x.org//a"));
    QCOMPARE(n.actions, QList<NotificationAction>({{"r", "Reply", true, "k"}}));
    QCOMPARE(m_store->unreadCount(), 1);

    QCOMPARE(m_delegate->calls, QStringList{"notification n1"});
    QCOMPARE(m_delegate->notifications.first(), n);
    QCOMPARE(m_delegate->threads.first(), QThread::currentThread());
    // n1 is already in the store when the delegate hears of it, so the store is updated first.
    QCOMPARE(m_delegate->storeIdsAtCall.first(), QStringList{"n1"});
    QVERIFY(m_log->lines().isEmpty());
}

void TestDispatch::postedWithoutOptionalFields()
{
    // With no actions and no url, the optional fields come out empty.
    dispatchFromWorker({posted("n1")});
    const PhoneNotification &n = m_store->notifications().first();
    QVERIFY(n.actions.isEmpty());
    QCOMPARE(n.url, std::nullopt);
    QCOMPARE(n.timestamp, 1.5);
}

void TestDispatch::postedLackingARequiredFieldIsDropped_data()
{
    // One row per key that posted() writes. Each row drops that key in two ways.
    QTest::addColumn<QString>("missing");
    for (const char *key : {"id", "appName", "appPackage", "title", "text", "timestamp"})
        QTest::newRow(key) << key;
}

void TestDispatch::postedLackingARequiredFieldIsDropped()
{
    QFETCH(QString, missing);
    const QString base = posted("n1");
    // Matches the member, its string or integer value and a following comma. For "timestamp", the
    // last member, this leaves `..."Hi",}`, which the next replacement turns into `..."Hi"}`.
    QRegularExpression member(QString(R"("%1":("[^"]*"|\d+),?)").arg(missing));
    QString withoutKey = base;
    withoutKey.remove(member);
    withoutKey.replace(",}", "}");
    QVERIFY(!withoutKey.contains('"' + missing + '"'));
    QString withNull = base;
    // Here the value becomes null instead. For "timestamp" this gives `"timestamp":null,}`, and
    // the comma is removed the same way.
    withNull.replace(member, QString(R"("%1":null,)").arg(missing));
    withNull.replace(",}", "}");

    dispatchFromWorker({withoutKey, withNull});

    // A message lacking a required field is dropped without a trace. The store, unread count and
    // seen apps are untouched, no delegate call is made, and no log line is written.
    QVERIFY(m_store->notifications().isEmpty());
    QCOMPARE(m_store->unreadCount(), 0);
    QVERIFY(m_store->seenApps().isEmpty());
    QVERIFY(m_delegate->calls.isEmpty());
    QVERIFY(m_log->lines().isEmpty());
}

void TestDispatch::removedGoesToStoreThenDelegate()
{
    dispatchFromWorker({posted("a"), posted("b"), posted("c")});
    // Pins b and clears the recordings, so only the removals below are checked.
    m_store->togglePinned("b");
    m_delegate->calls.clear();
    m_delegate->storeIdsAtCall.clear();

    // b is pinned and stays in the store, yet the delegate still hears "removed b". An unknown id
    // is passed on too. The message with no id reaches neither the store nor the delegate.
    dispatchFromWorker({R"({"type":"notification_removed","id":"a"})",
                        R"({"type":"notification_removed","id":"b"})",
                        R"({"type":"notification_removed","id":"unknown"})",
                        R"({"type":"notification_removed"})"});

    QCOMPARE(idsOf(m_store->notifications()), QStringList({"c", "b"}));
    QCOMPARE(m_delegate->calls, QStringList({"removed a", "removed b", "removed unknown"}));
    // a is already gone from the store when the delegate is told of its removal.
    QCOMPARE(m_delegate->storeIdsAtCall.first(), QStringList({"c", "b"}));
    QVERIFY(m_log->lines().isEmpty());
}

void TestDispatch::batteryNeedsBothFields()
{
    // Each of these three messages lacks one of the two fields, and null counts as missing. None
    // of them changes the battery state.
    dispatchFromWorker({R"({"type":"battery_status","batteryLevel":55})",
                        R"({"type":"battery_status","isCharging":true})",
                        R"({"type":"battery_status","batteryLevel":null,"isCharging":true})"});
    QCOMPARE(m_store->batteryLevel(), std::nullopt);
    QCOMPARE(m_store->isCharging(), false);

    dispatchFromWorker({R"({"type":"battery_status","batteryLevel":55,"isCharging":true})"});
    QCOMPARE(m_store->batteryLevel(), 55);
    QCOMPARE(m_store->isCharging(), true);
    // Battery messages reach the store only, never the delegate.
    QVERIFY(m_delegate->calls.isEmpty());
}

void TestDispatch::callStateIsPassedThroughUnchanged()
{
    // An hour-long ringing timeout keeps the timer from firing while the test runs.
    m_store->setRingingTimeout(std::chrono::hours(1));
    dispatchFromWorker({R"({"type":"call_state","callState":"ringing","phoneNumber":"+1 555",)"
                        R"("contactName":"Ann"})"});
    QCOMPARE(m_store->incomingCallState(), QString("ringing"));
    QCOMPARE(m_store->incomingCallNumber(), QString("+1 555"));
    QCOMPARE(m_store->incomingCallContact(), QString("Ann"));
    QVERIFY(m_store->isRingingTimerActive());

    // The first message has no callState and is ignored, so the number stays "+1 555". "Offhook"
    // is stored with its case as sent, and it stops the ringing timer.
    dispatchFromWorker({R"({"type":"call_state","phoneNumber":"+2"})",
                        R"({"type":"call_state","callState":"Offhook"})"});
    QCOMPARE(m_store->incomingCallState(), QString("Offhook"));
    QCOMPARE(m_store->incomingCallNumber(), QString("+1 555"));
    QVERIFY(!m_store->isRingingTimerActive());
}

void TestDispatch::phoneTextsAreCutToSize_data()
{
    QTest::addColumn<QString>("message"); // %1 stands for the long text
    QTest::addColumn<QString>("field");
    QTest::addColumn<qsizetype>("limit");

    // This lambda shadows the namespace posted(), hence the `::`. The label is swapped literally,
    // and other fields are swapped by a regex over their current value. In `arg(field, "%1")`,
    // field fills %1 and the literal "%1" fills %2, so the result is `"title":"%1"`, ready for the
    // long text.
    const auto posted = [](const QString &field) {
        QString message = ::posted("n1", R"("actions":[{"id":"r","label":"Reply",)"
                                         R"("hasRemoteInput":false}])");
        return field == QLatin1String("label")
                   ? message.replace(R"("label":"Reply")", R"("label":"%1")")
                   : message.replace(QRegularExpression(QString(R"("%1":"[^"]*")").arg(field)),
                                     QString(R"("%1":"%2")").arg(field, "%1"));
    };
    for (const auto &[field, limit] :
         std::initializer_list<std::pair<const char *, qsizetype>>{
             {"title", PhoneTextLimits::title},
             {"text", PhoneTextLimits::body},
             {"appName", PhoneTextLimits::appField},
             {"appPackage", PhoneTextLimits::appField},
             {"label", PhoneTextLimits::actionLabel}}) {
        // Each row carries its message, the field to read back and that field's byte limit.
        QTest::newRow(field) << posted(field) << field << limit;
    }
    QTest::newRow("contactName")
        << R"({"type":"call_state","callState":"ringing","contactName":"%1"})"
        << "contactName" << PhoneTextLimits::callerName;
    QTest::newRow("phoneNumber")
        << R"({"type":"call_state","callState":"ringing","phoneNumber":"%1"})"
        << "phoneNumber" << PhoneTextLimits::phoneNumber;
    QTest::newRow("callState") << R"({"type":"call_state","callState":"%1"})"
                               << "callState" << PhoneTextLimits::callState;
}

void TestDispatch::phoneTextsAreCutToSize()
{
    QFETCH(QString, message);
    QFETCH(QString, field);
    QFETCH(qsizetype, limit);
    // Same long timeout as callStateIsPassedThroughUnchanged, so the timer does not fire here.
    m_store->setRingingTimeout(std::chrono::hours(1));
    // Two bytes of UTF-8 a character: the limits count bytes.
    const QString huge(2 * PhoneTextLimits::body, QChar(0xe9));

    dispatchFromWorker({message.arg(huge)});

    QString kept;
    // value(0) gives a default notification for the call-state rows, where the store holds none. n
    // only matters for the notification rows.
    const PhoneNotification n = m_store->notifications().value(0);
    if (field == QLatin1String("title"))
        kept = n.title;
    else if (field == QLatin1String("text"))
        kept = n.text;
    else if (field == QLatin1String("appName"))
        kept = n.appName;
    else if (field == QLatin1String("appPackage"))
        kept = n.appPackage;
    else if (field == QLatin1String("label"))
        kept = n.actions.value(0).label;
    else if (field == QLatin1String("contactName"))
        kept = m_store->incomingCallContact().value_or(QString());
    else if (field == QLatin1String("phoneNumber"))
        kept = m_store->incomingCallNumber().value_or(QString());
    else if (field == QLatin1String("callState"))
        kept = m_store->incomingCallState().value_or(QString());

    // As much as fits with the mark, in whole characters.
    QVERIFY(kept.endsWith(PhoneTextLimits::cutMark));
    // The check treats the mark as one character of three UTF-8 bytes. For a limit of 100, (100 -
    // 3) / 2 = 48 characters of é fit: 96 bytes, plus 3 for the mark, makes 99.
    QCOMPARE(kept.chopped(1), huge.left((limit - 3) / 2));
    QVERIFY(kept.toUtf8().size() <= limit);
    // What the desktop popups get is the same.
    if (!m_delegate->notifications.isEmpty())
        QCOMPARE(m_delegate->notifications.first(), n);
}

void TestDispatch::notificationWithAnOverlongIdIsIgnored_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("logged");
    // identifier + 1 ASCII letters, one byte each, so the logged size is exactly one past the
    // limit.
    QTest::newRow("as sent") << QString(PhoneTextLimits::identifier + 1, QLatin1Char('i'))
                             << "Notification ignored: its id is 4097 bytes long";
    // U+0958 (3 bytes) fits, but its canonical form is U+0915 U+093C (6 bytes).
    QTest::newRow("once canonical")
        << QString(PhoneTextLimits::identifier / 3, QChar(0x0958))
        << "Notification ignored: its id is 8190 bytes long";
}

// The overlong id is logged once and skipped. The valid message after it still goes through.
void TestDispatch::notificationWithAnOverlongIdIsIgnored()
{
    QFETCH(QString, id);
    QFETCH(QString, logged);
    dispatchFromWorker({posted(id), posted("ok")});
    QCOMPARE(idsOf(m_store->notifications()), QStringList{"ok"});
    QCOMPARE(m_delegate->calls, QStringList{"notification ok"});
    QCOMPARE(m_log->lines(), QStringList{logged});
}

void TestDispatch::screenshot_data()
{
    // Only standard, strictly padded base64 is accepted. Whitespace, missing or extra padding,
    // padding inside the text, the URL-safe alphabet, non-ASCII and a data-URL prefix are all
    // rejected.
    QTest::addColumn<QString>("imageData");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("no padding needed") << "aGVsbG8h" << true << QByteArray("hello!");
    QTest::newRow("one pad") << "aGVsbG8=" << true << QByteArray("hello");
    QTest::newRow("two pads") << "aGVsbA==" << true << QByteArray("hell");
    QTest::newRow("binary") << "AP8Q/w+A" << true << QByteArray("\x00\xff\x10\xff\x0f\x80", 6);
    QTest::newRow("line break") << "aGVs\nbG8=" << false << QByteArray();
    QTest::newRow("CR LF") << "aGVs\r\nbG8=" << false << QByteArray();
    QTest::newRow("space") << "aGVs bG8=" << false << QByteArray();
    QTest::newRow("missing padding") << "aGVsbG8" << false << QByteArray();
    QTest::newRow("extra padding") << "aGVsbG8==" << false << QByteArray();
    QTest::newRow("padding inside") << "aG=sbG8=" << false << QByteArray();
    QTest::newRow("only padding") << "====" << false << QByteArray();
    QTest::newRow("three pads") << "aG===" << false << QByteArray();
    QTest::newRow("url-safe alphabet") << "AP8Q_w-A" << false << QByteArray();
    QTest::newRow("non-ASCII") << "aGVsbG8\u00e9" << false << QByteArray();
    QTest::newRow("data URL") << "data:image/png;base64,aGk=" << false << QByteArray();
}

void TestDispatch::screenshot()
{
    QFETCH(QString, imageData);
    QFETCH(bool, accepted);
    QFETCH(QByteArray, bytes);

    // Real CR and LF characters become JSON escapes, so the message stays valid JSON and the
    // decoder still finds line breaks inside imageData.
    const QString text =
        QString(R"({"type":"screenshot","imageData":"%1","fileName":"shot.png"})")
            .arg(imageData.replace('\n', "\\n").replace('\r', "\\r"));
    dispatchFromWorker({text});

    if (accepted) {
        QCOMPARE(m_delegate->screenshots.size(), 1);
        QCOMPARE(m_delegate->screenshots.first().first, bytes);
        QCOMPARE(m_delegate->screenshots.first().second, QString("shot.png"));
        QCOMPARE(m_delegate->threads.first(), QThread::currentThread());
    } else {
        // A rejected screenshot makes no delegate call, and the empty log shows it is dropped
        // silently.
        QVERIFY(m_delegate->calls.isEmpty());
    }
    // Screenshots go to the delegate only. Neither the store's recent screenshots nor its
    // notifications change.
    QVERIFY(m_store->recentScreenshots().isEmpty());
    QVERIFY(m_store->notifications().isEmpty());
    QVERIFY(m_log->lines().isEmpty());
}

void TestDispatch::largeScreenshot_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes"); // null: rejected

    // Several MiB, and not a whole number of MiB: decoded a MiB at a time, the pieces must
    // join up exactly, padding included.
    QByteArray image(3 * 1024 * 1024 + 1, Qt::Uninitialized);
    // A fixed seed makes the bytes the same on every run.
    QRandomGenerator generator(11);
    for (char &byte : image)
        byte = char(generator.bounded(256));
    // 3 × 1024 × 1024 is a multiple of 3, so the extra byte forms a final group of one. That gives
    // 1048576 × 4 + 4 = 4194308 characters, ending in "==".
    const QString base64 = QString::fromLatin1(image.toBase64());
    const auto message = [](const QString &imageData) {
        return R"({"type":"screenshot","fileName":"big.png","imageData":")" + imageData
               + R"("})";
    };
    QTest::newRow("several MiB") << message(base64) << image;
    // Some JSON writers escape every "/".
    QTest::newRow("escaped slashes") << message(QString(base64).replace("/", "\\/")) << image;
    // The first imageData has its A's turned to B's and the second is intact. Since the expected
    // bytes are the real image, the later key wins.
    QTest::newRow("the later of two")
        << R"({"type":"screenshot","imageData":")" + QString(base64).replace('A', 'B')
               + R"(","fileName":"big.png","imageData":")" + base64 + R"("})"
        << image;
    QString bad = base64;
    // An out-of-alphabet character two MiB in, well past the first piece decoded, must still
    // reject the whole image.
    bad[2 * 1024 * 1024 + 5] = '*';
    QTest::newRow("a bad character deep inside") << message(bad) << QByteArray();
    QString padded = base64;
    // The last character of the first MiB of text, where a piece decoded on its own could end with
    // padding. Inside the whole text it is invalid.
    padded[1024 * 1024 - 1] = '=';
    QTest::newRow("padding at the end of a MiB") << message(padded) << QByteArray();
}

// A screenshot of several MiB is decoded piece by piece, its text given back as it goes.
void TestDispatch::largeScreenshot()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    dispatchFromWorker({text});

    // A null QByteArray in the data marks the rejected rows.
    if (bytes.isNull()) {
        QVERIFY(m_delegate->calls.isEmpty());
        return;
    }
    QCOMPARE(m_delegate->screenshots.size(), 1);
    QVERIFY(m_delegate->screenshots.first().first == bytes);
    QCOMPARE(m_delegate->screenshots.first().second, QString("big.png"));
}

// Fixes the file name to truncated seconds of the current time. It works for a missing fileName
// and for a null one alike.
void TestDispatch::screenshotDefaultNameHasTheWholeSeconds()
{
    // In the second half of a second, rounding would give the next second.
    while (QDateTime::currentMSecsSinceEpoch() % 1000 < 600
           || QDateTime::currentMSecsSinceEpoch() % 1000 > 850) {
        QThread::msleep(5);
    }
    const qint64 before = QDateTime::currentMSecsSinceEpoch() / 1000;
    dispatchFromWorker({R"({"type":"screenshot","imageData":"aGk="})",
                        R"({"type":"screenshot","imageData":"aGk=","fileName":null})"});
    const qint64 after = QDateTime::currentMSecsSinceEpoch() / 1000;

    QCOMPARE(m_delegate->screenshots.size(), 2);
    for (const auto &[bytes, fileName] : std::as_const(m_delegate->screenshots)) {
        QCOMPARE(bytes, QByteArray("hi"));
        const QRegularExpressionMatch match =
            QRegularExpression(R"(^screenshot_(\d+)\.png$)").match(fileName);
        QVERIFY2(match.hasMatch(), qPrintable(fileName));
        const qint64 seconds = match.captured(1).toLongLong();
        QVERIFY2(seconds >= before && seconds <= after, qPrintable(fileName));
    }
}

void TestDispatch::pingIsAnsweredThroughTheReplyOnly()
{
    Reply reply;
    QThread *caller = nullptr;
    // Both pings, one of them with extra members, get the same bare pong.
    dispatchFromWorker({R"({"type":"ping"})", R"({"type":"ping","id":"x","extra":1})"},
                       reply.function(), [&] {
                           // Answered at once, on the caller's thread.
                           QCOMPARE(reply.messages.size(), 2);
                           // The replies exist before any posted event has run, so a ping is
                           // answered inside handleMessage on the worker thread rather than being
                           // queued.
                           caller = reply.threads.first();
                       });

    QVERIFY(caller != QThread::currentThread());
    for (const OutgoingMessage &m : std::as_const(reply.messages)) {
        // The pong carries only its type, and encoding it yields nothing else.
        QCOMPARE(m, (OutgoingMessage{"pong", {}, {}, {}}));
        QCOMPARE(m.encode(), QString(R"({"type":"pong"})"));
    }
    QVERIFY(m_delegate->calls.isEmpty());
    QVERIFY(m_log->lines().isEmpty());
}

void TestDispatch::pingWithoutReplyDoesNothing()
{
    // With no reply function, a ping is neither answered nor logged.
    dispatchFromWorker({R"({"type":"ping"})"});
    QVERIFY(m_log->lines().isEmpty());
    QVERIFY(m_delegate->calls.isEmpty());
}

void TestDispatch::unknownTypeIsLogged_data()
{
    QTest::addColumn<QString>("type");
    // Type matching is exact and case-sensitive. "Ping", "PING" and " ping" are unknown, as is
    // "pong", the dispatcher's own answer.
    for (const char *type : {"Ping", "PING", "pong", "notification-posted", "", " ping",
                             "dismiss", "find_phone"}) {
        QTest::newRow(type) << type;
    }
}

void TestDispatch::unknownTypeIsLogged()
{
    QFETCH(QString, type);
    Reply reply;
    dispatchFromWorker({QString(R"({"type":"%1","id":"n1"})").arg(type)}, reply.function());

    // The log line quotes the type as received.
    QCOMPARE(m_log->lines(), QStringList{"Unknown message type: " + type});
    QVERIFY(reply.messages.isEmpty());
    QVERIFY(m_delegate->calls.isEmpty());
}

void TestDispatch::undecodableTextIsLogged_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("logged"); // null: the text as it is
    // Wrong value types and malformed actions are logged as undecodable. A plain missing field, by
    // contrast, is dropped silently in postedLackingARequiredFieldIsDropped.
    QTest::newRow("not JSON") << "hello" << QString();
    QTest::newRow("empty") << "" << QString();
    QTest::newRow("array") << R"([{"type":"ping"}])" << QString();
    QTest::newRow("no type") << R"({"id":"n1"})" << QString();
    QTest::newRow("battery level as text")
        << R"({"type":"battery_status","batteryLevel":"42","isCharging":true})" << QString();
    QTest::newRow("malformed action")
        << posted("n1", R"("actions":[{"id":"a","hasRemoteInput":false}])") << QString();
    // A peer cannot start a log line of its own.
    QTest::newRow("multi-line") << "{\"type\":\n\"ping\"\r\nFake line"
                                << R"({"type":\n"ping"\r\nFake line)";
    // "{" plus 2000 x's is 2001 characters. Only the first 1024 are logged, followed by the full
    // size.
    const QString huge = "{" + QString(2000, 'x');
    QTest::newRow("long") << huge << huge.left(1024) + "… (2001 bytes)";
    // Read far past the part that is logged before it fails: what is logged is still the text.
    const QString cut = R"({"type":"screenshot","imageData":")" + QString(2 << 20, 'A');
    QTest::newRow("several MiB, cut short")
        << cut << cut.left(1024) + QString("… (%1 bytes)").arg(cut.size());
}

void TestDispatch::undecodableTextIsLogged()
{
    QFETCH(QString, text);
    QFETCH(QString, logged);
    Reply reply;
    dispatchFromWorker({text}, reply.function());

    QCOMPARE(m_log->lines(),
             QStringList{"Failed to decode message: " + (logged.isNull() ? text : logged)});
    QVERIFY(reply.messages.isEmpty());
    QVERIFY(m_store->notifications().isEmpty());
    QVERIFY(m_delegate->calls.isEmpty());
}

void TestDispatch::arrivalOrderIsPreserved()
{
    // The mix of kinds checks that one ordered stream is kept across store calls and delegate
    // calls alike.
    QStringList texts = {posted("a"), posted("b"), posted("c"),
                         R"({"type":"notification_removed","id":"b"})",
                         posted("b", R"("title":"Again")"),
                         R"({"type":"battery_status","batteryLevel":10,"isCharging":false})",
                         R"({"type":"battery_status","batteryLevel":20,"isCharging":true})",
                         R"({"type":"call_state","callState":"ringing"})",
                         R"({"type":"call_state","callState":"idle"})"};
    for (int i = 0; i < 250; ++i)
        texts.append(posted(QString("bulk%1").arg(i)));
    texts.append(posted("last"));

    dispatchFromWorker(texts);

    const QStringList ids = idsOf(m_store->notifications());
    // Only the newest 200 survive: "last", then bulk249 down to bulk51, which is 1 + 199 entries.
    QCOMPARE(ids.size(), 200);
    QCOMPARE(ids.first(), QString("last"));
    QCOMPARE(ids.at(1), QString("bulk249"));
    QCOMPARE(ids.last(), QString("bulk51"));
    QCOMPARE(m_store->batteryLevel(), 20);
    // The later "idle" state leaves no incoming call state.
    QCOMPARE(m_store->incomingCallState(), std::nullopt);
    QCOMPARE(m_delegate->calls.mid(0, 5), QStringList({"notification a", "notification b",
                                                       "notification c", "removed b",
                                                       "notification b"}));
    // The delegate's list holds posts only (a, b, c, b), so index 3 is the re-posted b with its
    // new title.
    QCOMPARE(m_delegate->notifications.at(3).title, QString("Again"));
    // 254 is above the 200 kept, so the unread count is not limited to what the store still holds.
    QCOMPARE(m_store->unreadCount(), 254);
}

void TestDispatch::concurrentCallersKeepTheirOwnOrder()
{
    const MessageDispatcher *dispatcher = m_dispatcher.get();
    // Each sender posts 90 notifications from its own thread, so the two streams interleave
    // freely. 180 in total stays under the 200 the store keeps.
    const auto sender = [dispatcher](const QString &prefix) {
        return [dispatcher, prefix] {
            for (int i = 0; i < 90; ++i)
                dispatcher->handleMessage(posted(prefix + QString::number(i)), {});
        };
    };
    std::unique_ptr<QThread> websocket(QThread::create(sender("ws")));
    std::unique_ptr<QThread> bluetooth(QThread::create(sender("ble")));
    websocket->start();
    bluetooth->start();
    websocket->wait();
    bluetooth->wait();
    QCoreApplication::sendPostedEvents();

    QStringList ws, ble;
    for (const QString &id : idsOf(m_store->notifications()))
        (id.startsWith("ws") ? ws : ble).prepend(id);
    QCOMPARE(ws.size(), 90);
    QCOMPARE(ble.size(), 90);
    for (int i = 0; i < 90; ++i) {
        QCOMPARE(ws.at(i), "ws" + QString::number(i));
        QCOMPARE(ble.at(i), "ble" + QString::number(i));
    }
}

// The dispatcher keeps weak references and resolves them inside each main-thread block.
void TestDispatch::targetsAreLookedUpWhenTheBlockRuns()
{
    // The new targets are set after handleMessage has returned but before its block runs.
    // otherDelegate has no store, so its snapshots are empty lists.
    MemoryPreferences otherPrefs;
    NotificationStore other(otherPrefs);
    RecordingDelegate otherDelegate;
    dispatchFromWorker({posted("n1")}, {}, [&] {
        m_dispatcher->setStore(&other);
        m_dispatcher->setDelegate(&otherDelegate);
    });

    QVERIFY(m_store->notifications().isEmpty());
    QVERIFY(m_delegate->calls.isEmpty());
    QCOMPARE(idsOf(other.notifications()), QStringList{"n1"});
    QCOMPARE(otherDelegate.calls, QStringList{"notification n1"});
}

void TestDispatch::goneTargetsAreSkipped()
{
    // The store goes: the delegate is still told.
    dispatchFromWorker({posted("n1")}, {}, [this] { m_store.reset(); });
    QCOMPARE(m_delegate->calls, QStringList{"notification n1"});

    // The delegate goes as well: nothing left to call, nothing crashes.
    dispatchFromWorker({posted("n2"), R"({"type":"notification_removed","id":"n2"})",
                        R"({"type":"screenshot","imageData":"aGk="})",
                        R"({"type":"battery_status","batteryLevel":1,"isCharging":true})"},
                       {}, [this] { m_delegate.reset(); });

    // And with the dispatcher itself gone, queued blocks do nothing.
    auto store = std::make_unique<NotificationStore>(*m_prefs);
    m_dispatcher->setStore(store.get());
    // The dispatcher is destroyed while its block is still queued, so the live store never
    // receives n3.
    dispatchFromWorker({posted("n3")}, {}, [this] { m_dispatcher.reset(); });
    QVERIFY(store->notifications().isEmpty());
    QVERIFY(m_log->lines().isEmpty());
}


void TestDispatch::onlyThePhonesWorkCountsAsTraffic_data()
{
    // counted is per message. Each text is sent twice, so the expected rise is 2 × counted.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("counted");

    QTest::newRow("notification") << posted("n1") << 1;
    QTest::newRow("removal") << R"({"type":"notification_removed","id":"n1"})" << 1;
    QTest::newRow("battery") << R"({"type":"battery_status","batteryLevel":5,"isCharging":false})"
                             << 1;
    QTest::newRow("call") << R"({"type":"call_state","callState":"ringing"})" << 1;
    QTest::newRow("screenshot") << R"({"type":"screenshot","imageData":"aGVsbG8h"})" << 1;
    // Pings are answered on the caller's thread and never queued. Unknown, incomplete and
    // undecodable messages do not count either.
    QTest::newRow("ping") << R"({"type":"ping"})" << 0;
    QTest::newRow("unknown type") << R"({"type":"wave"})" << 0;
    QTest::newRow("lacking a field") << R"({"type":"notification_removed"})" << 0;
    QTest::newRow("broken base64") << R"({"type":"screenshot","imageData":"a b"})" << 0;
    QTest::newRow("not JSON") << "hello" << 0;
}

void TestDispatch::onlyThePhonesWorkCountsAsTraffic()
{
    // The idle memory trim waits for this figure to stand still. Main-thread work that goes
    // on all the time (the pairing screen's model refreshes every few seconds) and the links'
    // own state changes must not move it, or the trim would never run.
    QFETCH(QString, text);
    QFETCH(int, counted);
    Reply reply;
    // The counter is static and keeps growing across tests, so only the rise from this point is
    // compared.
    const std::uint64_t before = MessageDispatcher::messagesQueued();
    // Main-thread work that does not come from the phone. The expected rise leaves no room for
    // either of these two calls to be counted.
    m_dispatcher->updateStore([](NotificationStore &store) { store.setServerListening(true); });
    onMainThread([] {});
    dispatchFromWorker({text, text}, reply.function());
    QCOMPARE(MessageDispatcher::messagesQueued() - before, std::uint64_t(2 * counted));
}

// Runs the tests with a QCoreApplication, so no GUI is needed and sendPostedEvents has an event
// loop to drain.
QTEST_GUILESS_MAIN(TestDispatch)
#include "tst_dispatch.moc"
