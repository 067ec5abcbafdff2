// A phone that sends faster than the main thread applies its messages: the link stops
// reading from it while the main thread is behind, and everything still arrives, in order.
// The phones run on threads of their own, so that the test can keep the main thread from
// running its event loop while they send.
#include "platform/HandOff.h"
#include "ServerFixture.h"

#include "link/WebSocketServerDelegate.h"
#include "platform/MainThread.h"

#include <QDeadlineTimer>
#include <QSslConfiguration>
#include <QWebSocket>

#include <atomic>
#include <functional>

namespace {

const QString ping = QStringLiteral(R"({"type":"ping"})");
const QString pong = QStringLiteral(R"({"type":"pong"})");

QString posted(int i)
{
    return QStringLiteral(R"({"type":"notification_posted","id":"n%1","appName":"Chat",)"
                          R"("appPackage":"org.chat","title":"Ann","text":"Hi %1",)"
                          R"("timestamp":%2})")
        .arg(i)
        .arg(1000 + i);
}

// `count` notifications n0, n1, …; their ids, in order, go to `ids`.
QStringList postedBurst(int count, QStringList &ids)
{
    QStringList burst;
    for (int i = 0; i < count; ++i) {
        burst.append(posted(i));
        ids.append(QStringLiteral("n%1").arg(i));
    }
    return burst;
}

// Waits for `condition` without running the main thread's event loop.
bool waitWithoutEvents(const std::function<bool()> &condition)
{
    const QDeadlineTimer deadline(30'000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
    return true;
}

// A phone on a thread of its own.
class ThreadedPhone
{
public:
    explicit ThreadedPhone(const QUrl &url)
    {
        m_thread.start();
        m_socket = new QWebSocket;
        m_socket->moveToThread(&m_thread);
        run([this, url] {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setPeerVerifyMode(QSslSocket::VerifyNone); // self-signed
            m_socket->setSslConfiguration(tls);
            QObject::connect(m_socket, &QWebSocket::connected, m_socket, [this] { open = true; });
            QObject::connect(m_socket, &QWebSocket::textMessageReceived, m_socket,
                             [this](const QString &text) {
                                 if (text == pong)
                                     ++pongs;
                             });
            m_socket->open(url);
        });
    }
    ~ThreadedPhone()
    {
        // The work queued before is seen to be over here through an atomic, which the thread
        // checker sees (Qt's own wait it does not: this object's memory is reused next).
        std::atomic<bool> over{false};
        run([&over] { over.store(true, std::memory_order_release); });
        while (!over.load(std::memory_order_acquire))
            QThread::yieldCurrentThread();
        // Deleted as the thread ends.
        m_socket->deleteLater();
        m_thread.quit();
        m_thread.wait();
    }

    void send(const QStringList &texts)
    {
        run([this, texts] {
            for (const QString &text : texts)
                m_socket->sendTextMessage(text);
            m_socket->flush();
        });
    }
    // Drops the TCP connection without a closing handshake, as a phone that loses its
    // network does; what it sent before is on its way.
    void drop()
    {
        run([this] {
            while (m_socket->flush()) {
            }
            m_socket->abort();
        });
    }

    std::atomic<bool> open{false};
    std::atomic<int> pongs{0};

private:
    void run(std::function<void()> work)
    {
        QMetaObject::invokeMethod(m_socket, handedOver(std::move(work)), Qt::QueuedConnection);
    }

    QThread m_thread;
    QWebSocket *m_socket = nullptr;
};

// Every notification id in the order the main thread got it; removals as "-id".
class RecordingDelegate final : public WebSocketServerDelegate
{
public:
    void didReceiveNotification(const PhoneNotification &n) override { ids.append(n.id); }
    void didRemoveNotification(const QString &id) override { ids.append(u'-' + id); }
    void didReceiveScreenshot(const QByteArray &, const QString &) override {}
    QStringList ids;
};

QString removed(int i)
{
    return QStringLiteral(R"({"type":"notification_removed","id":"n%1"})").arg(i);
}

} // namespace

class BackPressureTest : public QObject
{
    Q_OBJECT

private slots:
    void burstWaitsForTheMainThread_data();
    void burstWaitsForTheMainThread();
    void phoneThatGoesWhilePausedStillCounts();
    void phoneThatGoesMidBurstStillCounts_data();
    void phoneThatGoesMidBurstStillCounts();
};

void BackPressureTest::burstWaitsForTheMainThread_data()
{
    QTest::addColumn<bool>("tls");
    QTest::newRow("plain") << false;
    QTest::newRow("tls") << true;
}

void BackPressureTest::burstWaitsForTheMainThread()
{
    QFETCH(bool, tls);
    ServerFixture f(tls ? ServerFixture::Mode::tls : ServerFixture::Mode::plain);
    RecordingDelegate delegate;
    QVERIFY(f.start());
    f.server.dispatcher().setDelegate(&delegate);

    ThreadedPhone busy(f.url());
    ThreadedPhone quiet(f.url());
    QVERIFY(waitWithoutEvents([&] { return busy.open && quiet.open; }));
    QCoreApplication::processEvents();

    // Far more than the main thread may fall behind by, then a ping that waits behind them.
    const int count = int(4 * WebSocketOptions::pauseReadingAtBacklog);
    QStringList expected;
    QStringList burst = postedBurst(count, expected);
    burst.append(ping);
    busy.send(burst);

    // The main thread runs nothing: the link stops reading the busy phone at the bound.
    QVERIFY(waitWithoutEvents([&] { return f.server.pausedConnectionCount() == 1; }));
    // The other phone is still read and answered on the link's thread.
    quiet.send({ping});
    QVERIFY(waitWithoutEvents([&] { return quiet.pongs == 1; }));
    QVERIFY2(mainThreadBacklog() <= WebSocketOptions::pauseReadingAtBacklog + 2,
             qPrintable(QString::number(mainThreadBacklog())));
    QCOMPARE(busy.pongs.load(), 0);
    QVERIFY(delegate.ids.isEmpty());

    // Once the main thread runs, the rest is read: all of it, in the order it was sent.
    QTRY_COMPARE_WITH_TIMEOUT(busy.pongs.load(), 1, 30'000);
    // The pong leaves once the link has read everything before it, maybe before the main
    // thread has applied the last of it.
    QTRY_COMPARE(delegate.ids.size(), qsizetype(count));
    QCOMPARE(delegate.ids, expected);
    QCOMPARE(f.store.unreadCount(), qint64(count));
    QCOMPARE(f.server.pausedConnectionCount(), 0);
}

void BackPressureTest::phoneThatGoesWhilePausedStillCounts()
{
    ServerFixture f;
    RecordingDelegate delegate;
    QVERIFY(f.start());
    f.server.dispatcher().setDelegate(&delegate);

    ThreadedPhone phone(f.url());
    QVERIFY(waitWithoutEvents([&] { return phone.open.load(); }));
    QTRY_COMPARE(f.server.connectionCount(), 1);

    const int count = int(2 * WebSocketOptions::pauseReadingAtBacklog);
    QStringList expected;
    QStringList burst = postedBurst(count, expected);
    phone.send(burst);
    QVERIFY(waitWithoutEvents([&] { return f.server.pausedConnectionCount() == 1; }));
    phone.drop();
    QVERIFY(waitWithoutEvents([&] { return f.server.connectionCount() == 0; }));
    QCOMPARE(f.server.pausedConnectionCount(), 0);

    QTRY_COMPARE_WITH_TIMEOUT(delegate.ids.size(), qsizetype(count), 30'000);
    QCOMPARE(delegate.ids, expected);
}

void BackPressureTest::phoneThatGoesMidBurstStillCounts_data()
{
    QTest::addColumn<int>("count");
    // Less than one hand-over to the main thread, and several with a part left over.
    QTest::newRow("a few") << 5;
    QTest::newRow("several batches") << int(3 * WebSocketOptions::maxBatch + 7);
}

void BackPressureTest::phoneThatGoesMidBurstStillCounts()
{
    // Postings and removals, handed to the main thread in batches, then the phone goes: every
    // message takes effect in the order sent, and before the store hears that it went.
    QFETCH(int, count);
    ServerFixture f;
    RecordingDelegate delegate;
    QVERIFY(f.start());
    f.server.dispatcher().setDelegate(&delegate);

    ThreadedPhone phone(f.url());
    QVERIFY(waitWithoutEvents([&] { return phone.open.load(); }));
    QTRY_VERIFY(f.store.isPhoneConnected());
    qsizetype appliedWhenGone = -1;
    QObject::connect(&f.store, &NotificationStore::isPhoneConnectedChanged, &f.store, [&] {
        if (!f.store.isPhoneConnected())
            appliedWhenGone = delegate.ids.size();
    });

    QStringList burst;
    QStringList expected;
    for (int i = 0; i < count; ++i) {
        burst.append(posted(i));
        expected.append(QStringLiteral("n%1").arg(i));
        if (i % 3 == 2) {
            burst.append(removed(i - 1));
            expected.append(QStringLiteral("-n%1").arg(i - 1));
        }
    }
    phone.send(burst);
    phone.drop();

    QTRY_COMPARE(appliedWhenGone, expected.size());
    QCOMPARE(delegate.ids, expected);
    QCOMPARE(mainThreadBacklog(), size_t(0));
}

QTEST_GUILESS_MAIN(BackPressureTest)
#include "tst_backpressure.moc"
