/*
 * Runs a load test against the desktop over WebSockets: each simulated phone repeatedly claims a
 * connection number, connects, sends its share of notifications, removals, call and battery
 * messages and screenshots, then pings and closes once the pong arrives. Phones keep going until
 * the configured number of connections has been handed out or they fail too often in a row.
 * Alongside them, a PingProbe on its own thread pings at a fixed interval and records latency.
 * When every phone is finished, finishIfDone asks the probe to close, its figures come back to the
 * run's thread, and end emits finished with 0 or 1; reportJson serialises the counters.
 */
#include "LoadRun.h"

#include "PhoneMessages.h"
#include "platform/HandOff.h"

#include <QDateTime>
#include <QSslConfiguration>
#include <QWebSocket>
#include <QtEndian>

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>

namespace {

// Pairs of display name and package; sendShare picks one row uniformly for each notification.
const char *const apps[][2] = {
    {"Messages", "com.google.android.apps.messaging"}, {"Chat", "org.example.chat"},
    {"Mail", "org.example.mail"},   {"Calendar", "org.example.calendar"},
    {"News", "org.example.news"},   {"Bank", "org.example.bank"},
    {"Photos", "org.example.photos"}, {"Weather", "org.example.weather"},
};
// Eight rows here, so the app distribution in sendShare draws from 0 to 7.
constexpr int appCount = int(sizeof apps / sizeof apps[0]);

bool isPong(const QString &text)
{
    // Parsing without exceptions yields a discarded value on malformed text, which is not an
    // object, so bad input counts as "not a pong" instead of throwing.
    const auto json = nlohmann::json::parse(text.toStdString(), nullptr, false);
    return json.is_object() && json.value("type", std::string()) == "pong";
}

QWebSocket *newSocket(QObject *parent)
{
    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, parent);
    // The desktop's identity is self-signed; this run is about load, not trust.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // QSslConfiguration is a value, so only this socket's copy changes; the process-wide default
    // stays as it was.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket->setSslConfiguration(tls);
    return socket;
}

// A screenshot-sized payload: an uncompressed 24-bit BMP of 320×320 noisy pixels (about
// 300 kB), base64 in the message. It is a real image, so the desktop saves it.
QString screenshotMessage()
{
    // 54 header bytes: a 14-byte file header followed by a 40-byte info header.
    constexpr quint32 side = 320;
    constexpr quint32 headerSize = 14 + 40;
    // 320 × 320 × 3 = 307,200 bytes of pixels.
    constexpr quint32 pixelBytes = side * side * 3; // rows of 960 bytes need no padding
    QByteArray image(headerSize + pixelBytes, '\0');
    auto put32 = [&image](int at, quint32 value) { qToLittleEndian(value, image.data() + at); };
    auto put16 = [&image](int at, quint16 value) { qToLittleEndian(value, image.data() + at); };
    image[0] = 'B';
    image[1] = 'M';
    // File size field: 54 + 307,200 = 307,254.
    put32(2, headerSize + pixelBytes);
    // Pixel data starts directly after both headers.
    put32(10, headerSize);
    put32(14, 40); // BITMAPINFOHEADER
    put32(18, side);
    put32(22, side);
    put16(26, 1);  // planes
    put16(28, 24); // bits per pixel
    put32(34, pixelBytes);
    // A xorshift generator with a fixed start fills every byte after the headers, so each run
    // sends the same image.
    quint32 x = 2463534242u;
    for (qsizetype at = headerSize; at < image.size(); ++at) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        image[at] = char(x);
    }
    // Built once in the constructor and sent unchanged for every screenshot.
    return PhoneMessages::screenshot(image, QStringLiteral("load.bmp"));
}

} // namespace

struct LoadRun::Phone
{
    // A phone cycles connecting → open → closing → idle and back to connecting; finished is final
    // and only finishIfDone reads it.
    enum class State { idle, connecting, open, closing, finished };

    int index = 0;
    State state = State::idle;
    QWebSocket *socket = nullptr;
    QTimer timeout;
    // A failed attempt keeps this number so the retry counts as the same connection; onPhoneGone
    // resets it to -1 so the next attempt claims a new one.
    qint64 connection = -1; // the global number of the current connection
    int failuresInARow = 0;
    // sendShare keeps at most the 64 newest ids.
    std::deque<QString> recentIds; // ids this phone posted and may remove
    // Advances through a six-entry cycle of call states, one step per call message.
    int callStep = 0;
};

// The pinging connection, on a thread of its own.
class PingProbe : public QObject
{
public:
    struct Figures
    {
        // Counts answered pings only; a ping that never gets a pong adds only to worstMs.
        qint64 pings = 0;
        qint64 over100ms = 0;
        double worstMs = 0;
        bool lost = false;
    };

    PingProbe(QUrl url, std::chrono::milliseconds interval)
        : m_url(std::move(url))
        , m_interval(interval)
    {}

    // On the probe's thread, as are the rest.
    void open()
    {
        // Created here rather than in the constructor so the socket and timer are made on the
        // probe's thread and are deleted with it.
        m_socket = newSocket(this);
        m_timer = new QTimer(this);
        m_timer->setInterval(m_interval);
        // Precise: the probe is to look at the desktop, not wait for a coarse timer.
        m_timer->setTimerType(Qt::PreciseTimer);
        connect(m_timer, &QTimer::timeout, this, &PingProbe::send);
        connect(m_socket, &QWebSocket::connected, this, [this] {
            send();
            m_timer->start();
        });
        connect(m_socket, &QWebSocket::textMessageReceived, this, &PingProbe::onText);
        connect(m_socket, &QWebSocket::disconnected, this, [this] {
            // Only a close that finish did not start counts as losing the link.
            if (!m_finishing)
                m_figures.lost = true;
            m_timer->stop();
        });
        m_socket->open(m_url);
    }

    // Closes the link and hands over the figures, once.
    void finish(std::function<void(const Figures &)> done)
    {
        // Set before closing so the disconnected handler in open does not mark the link as lost.
        m_finishing = true;
        m_timer->stop();
        // A ping still unanswered at the end counts its wait so far toward the worst figure.
        if (m_outstanding)
            m_figures.worstMs = std::max(m_figures.worstMs, m_clock.nsecsElapsed() / 1e6);
        const auto report = [this, done = std::move(done)] {
            // Both the disconnected signal and the 5-second timer can fire; m_reported lets only
            // the first call done.
            if (!std::exchange(m_reported, true))
                done(m_figures);
        };
        // Never connected or already dropped: there is nothing to close, so the figures go out at
        // once.
        if (m_socket->state() != QAbstractSocket::ConnectedState) {
            report();
            return;
        }
        connect(m_socket, &QWebSocket::disconnected, this, report);
        QTimer::singleShot(5'000, this, report);
        m_socket->close();
    }

private:
    void send()
    {
        // At most one ping is in flight; a tick while waiting only updates the worst wait.
        if (m_outstanding) {
            // Still waiting: the wait so far counts, even if no pong ever comes.
            m_figures.worstMs = std::max(m_figures.worstMs, m_clock.nsecsElapsed() / 1e6);
            return;
        }
        m_outstanding = true;
        m_clock.start();
        m_socket->sendTextMessage(PhoneMessages::ping());
    }

    void onText(const QString &text)
    {
        // A pong with no ping outstanding, or any other message, leaves the figures alone.
        if (!m_outstanding || !isPong(text))
            return;
        m_outstanding = false;
        // Nanoseconds to milliseconds: 2,500,000 ns gives 2.5 ms.
        const double ms = m_clock.nsecsElapsed() / 1e6;
        ++m_figures.pings;
        if (ms > 100)
            ++m_figures.over100ms;
        m_figures.worstMs = std::max(m_figures.worstMs, ms);
    }

    QUrl m_url;
    std::chrono::milliseconds m_interval;
    QWebSocket *m_socket = nullptr;
    QTimer *m_timer = nullptr;
    QElapsedTimer m_clock;
    bool m_outstanding = false;
    bool m_finishing = false;
    bool m_reported = false;
    Figures m_figures;
};

LoadRun::LoadRun(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_random(m_options.seed)
{
    // The image is only built when screenshots are requested.
    if (m_options.screenshots > 0)
        m_screenshot = screenshotMessage();
}

LoadRun::~LoadRun()
{
    if (m_pingThread) {
        // deleteLater is posted before quit so the probe is deleted on its own thread; wait then
        // blocks until that thread has ended.
        m_pingProbe->deleteLater();
        m_pingThread->quit();
        m_pingThread->wait();
    }
}

void LoadRun::start()
{
    m_runClock.start();
    m_pingThread = std::make_unique<QThread>();
    m_pingProbe = new PingProbe(m_options.url, m_options.pingInterval);
    // Moved before the thread starts, then opened through a queued call so open runs on the
    // probe's thread.
    m_pingProbe->moveToThread(m_pingThread.get());
    m_pingThread->start();
    QMetaObject::invokeMethod(
        m_pingProbe, handedOver([probe = m_pingProbe] { probe->open(); }),
        Qt::QueuedConnection);
    for (int i = 0; i < m_options.phones; ++i) {
        // Each Phone is held by unique_ptr, so the references captured in lambdas stay valid while
        // m_phones grows.
        auto phone = std::make_unique<Phone>();
        phone->index = i;
        phone->timeout.setSingleShot(true);
        phone->timeout.setInterval(m_options.timeout);
        Phone &p = *phone;
        connect(&p.timeout, &QTimer::timeout, this, [this, &p] {
            // No answer in time: a connection that never opened is tried again, one that
            // opened is given up.
            const bool opened = p.state != Phone::State::connecting;
            p.state = Phone::State::idle;
            p.socket->abort();
            if (opened) {
                ++m_report.connectionsDropped;
                onPhoneGone(p);
            } else {
                connectionFailed(p);
            }
        });
        m_phones.push_back(std::move(phone));
    }
    // All phones are created before any connects, so finishIfDone never sees a partial list.
    for (auto &phone : m_phones)
        connectPhone(*phone);
    // Covers zero phones: with none to wait for, the run ends immediately.
    finishIfDone();
}

void LoadRun::connectPhone(Phone &phone)
{
    // A retry keeps its number; only a phone without one claims the next.
    if (phone.connection < 0) {
        // With 10 connections, numbers 0 to 9 go to whichever phone asks next; the phone asking
        // after 9 is finished.
        if (m_connectionsStarted >= m_options.connections) {
            phone.state = Phone::State::finished;
            finishIfDone();
            return;
        }
        phone.connection = m_connectionsStarted++;
    }
    // Deleted later rather than now, since this can run from inside that socket's own signal.
    if (phone.socket)
        phone.socket->deleteLater();
    phone.socket = newSocket(this);
    QWebSocket *socket = phone.socket;
    connect(socket, &QWebSocket::connected, this, [this, &phone, socket] {
        // Signals from a socket this phone has already replaced are ignored.
        if (phone.socket == socket)
            onPhoneOpen(phone);
    });
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, &phone, socket](const QString &text) {
                if (phone.socket == socket)
                    onPhoneText(phone, text);
            });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this, &phone, socket] {
                // Errors after the handshake are left to the disconnected handler and the timeout.
                if (phone.socket != socket || phone.state != Phone::State::connecting)
                    return;
                // Refused, reset or failed handshake: the same connection is tried again.
                phone.state = Phone::State::idle;
                connectionFailed(phone);
            });
    connect(socket, &QWebSocket::disconnected, this, [this, &phone, socket] {
        if (phone.socket != socket)
            return;
        if (phone.state == Phone::State::open)
            ++m_report.connectionsDropped; // the desktop closed it before the phone was done
        // A disconnect while idle or connecting is ignored here; the error handler or timeout
        // deals with those.
        if (phone.state == Phone::State::open || phone.state == Phone::State::closing) {
            phone.state = Phone::State::idle;
            onPhoneGone(phone);
        }
    });
    phone.state = Phone::State::connecting;
    // The timeout first covers the handshake; onPhoneOpen restarts it for the exchange.
    phone.timeout.start();
    QUrl url = m_options.url;
    if (!m_options.hosts.isEmpty())
        url.setHost(m_options.hosts.at(phone.index % m_options.hosts.size()));
    socket->open(url);
}

void LoadRun::connectionFailed(Phone &phone)
{
    ++m_report.connectionsRefused;
    phone.timeout.stop();
    // The 51st consecutive failure stops the phone; any successful open resets the count.
    if (++phone.failuresInARow > 50) {
        // The desktop is gone or refuses everything: this phone stops.
        phone.state = Phone::State::finished;
        finishIfDone();
        return;
    }
    // Retries after 50 ms with the same connection number.
    QTimer::singleShot(50, this, [this, &phone] { connectPhone(phone); });
}

void LoadRun::onPhoneOpen(Phone &phone)
{
    ++m_report.connectionsOpened;
    phone.failuresInARow = 0;
    phone.state = Phone::State::open;
    phone.timeout.start();
    sendShare(phone);
    // The pong comes after everything sent before it has been read.
    phone.socket->sendTextMessage(PhoneMessages::ping());
}

void LoadRun::sendShare(Phone &phone)
{
    const qint64 c = phone.connection;
    const qint64 total = m_options.connections;
    // Even split with the remainder going to the lowest numbers: 10 over 4 connections gives 3, 3,
    // 2, 2.
    const qint64 notifications = m_options.notifications / total
                                 + (c < m_options.notifications % total ? 1 : 0);
    // Differences of floors add up to the exact total: 3 screenshots over 4 connections gives 0,
    // 1, 1, 1.
    const qint64 screenshots = (c + 1) * m_options.screenshots / total
                               - c * m_options.screenshots / total;
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> app(0, appCount - 1);

    for (qint64 i = 0; i < notifications; ++i) {
        const int a = app(m_random);
        PhoneMessages::Notification n;
        // The counter is shared by all phones, so ids are unique across the run.
        n.id = QStringLiteral("load-%1").arg(m_nextId++);
        n.appName = QString::fromLatin1(apps[a][0]);
        n.appPackage = QString::fromLatin1(apps[a][1]);
        n.title = QStringLiteral("Message %1").arg(m_notificationsSent);
        n.text = QStringLiteral("Phone %1, connection %2: the quick brown fox jumps over the "
                                "lazy dog")
                     .arg(phone.index)
                     .arg(c);
        n.timestamp = double(QDateTime::currentMSecsSinceEpoch());
        // Reply and plain actions are each drawn independently, about one notification in five
        // each.
        if (percent(m_random) < 20)
            n.replyActions = {QStringLiteral("Reply")};
        if (percent(m_random) < 20)
            n.actions = {QStringLiteral("Mark as read")};
        phone.socket->sendTextMessage(PhoneMessages::notificationPosted(n));
        ++m_notificationsSent;
        ++m_report.notifications;
        phone.recentIds.push_back(n.id);
        if (phone.recentIds.size() > 64)
            phone.recentIds.pop_front();

        // Rolls 0–9 remove an id, 10–11 change the call state, 12 sends battery status, the rest
        // send nothing extra; the id list is never empty here since one was just pushed.
        const int roll = percent(m_random);
        if (roll < 10 && !phone.recentIds.empty()) {
            std::uniform_int_distribution<size_t> pick(0, phone.recentIds.size() - 1);
            const auto it = phone.recentIds.begin() + qsizetype(pick(m_random));
            phone.socket->sendTextMessage(PhoneMessages::notificationRemoved(*it));
            phone.recentIds.erase(it);
            ++m_report.removals;
        } else if (roll < 12) {
            static const char *const states[] = {"ringing", "offhook", "idle", "ringing",
                                                 "missed", "idle"};
            const char *state = states[phone.callStep++ % 6];
            phone.socket->sendTextMessage(PhoneMessages::callState(
                QString::fromLatin1(state), QStringLiteral("+49 30 1234567"),
                QStringLiteral("Ann")));
            ++m_report.callChanges;
        } else if (roll < 13) {
            phone.socket->sendTextMessage(PhoneMessages::batteryStatus(percent(m_random),
                                                                       roll % 2 == 0));
        }
    }
    for (qint64 i = 0; i < screenshots; ++i) {
        phone.socket->sendTextMessage(m_screenshot);
        ++m_report.screenshots;
    }
}

void LoadRun::onPhoneText(Phone &phone, const QString &text)
{
    // Only a pong while open ends the connection; everything else the desktop sends is ignored.
    if (phone.state != Phone::State::open || !isPong(text))
        return;
    // Closing rather than open makes the coming disconnect count as orderly, not dropped.
    phone.state = Phone::State::closing;
    phone.socket->close();
}

void LoadRun::onPhoneGone(Phone &phone)
{
    phone.timeout.stop();
    phone.connection = -1;
    // Back to the event loop first: the socket that just closed is still in its signal.
    QTimer::singleShot(0, this, [this, &phone] { connectPhone(phone); });
}

void LoadRun::finishIfDone()
{
    // Every finishing phone calls this; the flag keeps the end sequence to one run.
    if (m_done)
        return;
    for (const auto &phone : m_phones) {
        if (phone->state != Phone::State::finished)
            return;
    }
    m_done = true;
    // Measured when the last phone finishes, before the probe's close adds its wait.
    m_report.seconds = m_runClock.nsecsElapsed() / 1e9;
    // The pinging connection is closed properly too, before the report ends the run.
    QMetaObject::invokeMethod(
        m_pingProbe,
        [this, probe = m_pingProbe] {
            // Runs on the probe's thread; the figures are copied into a call queued back so
            // m_report is only written on the run's thread.
            probe->finish([this](const PingProbe::Figures &figures) {
                QMetaObject::invokeMethod(
                    this,
                    [this, figures] {
                        m_report.pings = figures.pings;
                        m_report.pingsOver100ms = figures.over100ms;
                        m_report.worstPingMs = figures.worstMs;
                        m_report.pingLinkLost = figures.lost;
                        end();
                    },
                    Qt::QueuedConnection);
            });
        },
        Qt::QueuedConnection);
}

void LoadRun::end()
{
    // end runs at most once; finished is emitted a single time.
    if (m_reported)
        return;
    m_reported = true;
    // Passes only if every numbered connection opened, the probe link stayed up and at least one
    // pong came back.
    const bool ok = m_report.connectionsOpened == m_options.connections && !m_report.pingLinkLost
                    && m_report.pings > 0;
    emit finished(ok ? 0 : 1);
}

QString LoadRun::reportJson() const
{
    const Report &r = m_report;
    const nlohmann::json json = {
        {"seconds", r.seconds},
        {"connectionsOpened", r.connectionsOpened},
        {"connectionsRefused", r.connectionsRefused},
        {"connectionsDropped", r.connectionsDropped},
        {"notifications", r.notifications},
        {"removals", r.removals},
        {"callChanges", r.callChanges},
        {"screenshots", r.screenshots},
        {"pings", r.pings},
        {"pingsOver100ms", r.pingsOver100ms},
        {"worstPingMs", r.worstPingMs},
        {"pingLinkLost", r.pingLinkLost},
    };
    // dump without indentation gives single-line JSON.
    return QString::fromStdString(json.dump());
}
