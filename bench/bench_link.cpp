// The LAN link against a bare server on the same Qt WebSockets stack, in the same run:
// ping -> pong round trips over TLS (p50, p99), and notification_posted ingest into the store.
#include "BenchPreferences.h"

#include "link/IncomingMessage.h"
#include "link/TlsIdentity.h"
#include "link/WebSocketServer.h"
#include "link/WebSocketOptions.h"
#include "link/WebSocketServerDelegate.h"
#include "store/NotificationStore.h"

#include <QCoreApplication>
#include <QHash>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>
#include <QWebSocket>
#include <QWebSocketServer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include <sched.h>
#include <time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int messagesPerBatch = 1000;

class CountingDelegate final : public WebSocketServerDelegate
{
public:
    void didReceiveNotification(const PhoneNotification &) override { ++notifications; }
    void didRemoveNotification(const QString &) override {}
    void didReceiveScreenshot(const QByteArray &, const QString &) override {}
    int notifications = 0;
};

// The reference: Qt's WebSocket server with nothing of ours. Echoes texts, or counts them
// (after decoding them, if asked) and tells the main thread after every batch.
class BareServer : public QObject
{
public:
    enum Mode { echo, count, decodeAndCount, decodeAndHandOver };
    std::atomic<quint16> port{0};
    std::atomic<Mode> mode{echo};
    std::atomic<int> *batchesOnMain = nullptr;
    // decodeAndHandOver: the decoded messages themselves go to the main thread, in blocks of
    // up to WebSocketOptions::maxBatch posted once the frames read together are through, as
    // the phone link hands them over.
    int *messagesOnMain = nullptr;

    void start(const TLSIdentity &identity)
    {
        m_server = new QWebSocketServer("bare", QWebSocketServer::SecureMode, this);
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(identity.certificate);
        tls.setPrivateKey(identity.privateKey);
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server->setSslConfiguration(tls);
        m_server->listen(QHostAddress::Any, 0);
        connect(m_server, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket *socket = m_server->nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QWebSocket::textMessageReceived, socket,
                        [this, socket](const QString &text) {
                            if (mode == echo) {
                                socket->sendTextMessage(text);
                                return;
                            }
                            if (mode == decodeAndHandOver) {
                                handOver(IncomingMessage::decode(text.toUtf8()));
                                return;
                            }
                            if (mode == decodeAndCount)
                                benchmark::DoNotOptimize(IncomingMessage::decode(text.toUtf8()));
                            if (++m_received % messagesPerBatch == 0) {
                                QMetaObject::invokeMethod(
                                    qApp, [counter = batchesOnMain] { ++*counter; },
                                    Qt::QueuedConnection);
                            }
                        });
            }
        });
        port = m_server->serverPort();
    }

private:
    void handOver(std::optional<IncomingMessage> message)
    {
        m_decoded.push_back(std::move(message));
        if (m_decoded.size() >= WebSocketOptions::maxBatch)
            postDecoded();
        else if (m_decoded.size() == 1)
            QMetaObject::invokeMethod(this, &BareServer::postDecoded, Qt::QueuedConnection);
    }
    void postDecoded()
    {
        if (m_decoded.empty())
            return;
        // Counted there, then destroyed back here, where they were allocated, as the phone
        // link's blocks are.
        QMetaObject::invokeMethod(
            qApp,
            [this, counter = messagesOnMain, block = std::exchange(m_decoded, {})]() mutable {
                *counter += int(block.size());
                QMetaObject::invokeMethod(
                    this, [spent = std::move(block)] {}, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

    QWebSocketServer *m_server = nullptr;
    int m_received = 0;
    std::vector<std::optional<IncomingMessage>> m_decoded;
};

void spinUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

std::unique_ptr<QWebSocket> connectTo(quint16 port)
{
    auto socket = std::make_unique<QWebSocket>();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket->setSslConfiguration(tls);
    socket->open(QUrl(QStringLiteral("wss://127.0.0.1:%1").arg(port)));
    spinUntil([&] { return socket->state() == QAbstractSocket::ConnectedState; });
    return socket;
}

// The sending phone of the ingest runs, on its own thread as a real phone is its own device:
// the main thread does only what the desktop does.
class IngestPhone : public QObject
{
public:
    void open(quint16 port)
    {
        m_socket = connectTo(port);
    }
    void close()
    {
        m_socket.reset();
    }
    void send(const QStringList &batch)
    {
        for (const QString &text : batch)
            m_socket->sendTextMessage(text);
    }

private:
    std::unique_ptr<QWebSocket> m_socket;
};

// Both servers over TLS with the same identity, each on its own thread. Round trips are
// measured from this thread, ingest is fed from a phone thread.
struct Rig
{
    QTemporaryDir folder;
    BenchPreferences preferences;
    NotificationStore store{preferences};
    CountingDelegate delegate;
    WebSocketServer pelorn{preferences};
    QThread bareThread;
    BareServer *bare = new BareServer;
    std::atomic<int> bareBatches{0};
    int bareMessagesOnMain = 0;
    std::unique_ptr<QWebSocket> pelornClient;
    std::unique_ptr<QWebSocket> bareClient;
    QThread phoneThread;
    IngestPhone *pelornPhone = new IngestPhone;
    IngestPhone *barePhone = new IngestPhone;
    QStringList pelornReplies;
    QStringList bareReplies;

    Rig()
    {
        pelorn.setPort(0);
        pelorn.setTLSIdentityFolder(folder.path());
        pelorn.dispatcher().setDelegate(&delegate);
        pelorn.start(&store);
        spinUntil([this] { return store.isServerListening(); });

        TLSIdentitySettings settings;
        settings.folder = folder.path();
        const std::optional<TLSIdentity> identity = loadOrCreateTLSIdentity(settings);
        bare->batchesOnMain = &bareBatches;
        bare->messagesOnMain = &bareMessagesOnMain;
        bare->moveToThread(&bareThread);
        bareThread.setObjectName(QStringLiteral("bare"));
        QObject::connect(&bareThread, &QThread::finished, bare, &QObject::deleteLater);
        bareThread.start();
        QMetaObject::invokeMethod(
            bare, [this, identity] { bare->start(*identity); }, Qt::BlockingQueuedConnection);

        pelornClient = connectTo(pelorn.listeningPort());
        bareClient = connectTo(bare->port);
        phoneThread.setObjectName(QStringLiteral("phone"));
        pelornPhone->moveToThread(&phoneThread);
        barePhone->moveToThread(&phoneThread);
        phoneThread.start();
        QMetaObject::invokeMethod(
            pelornPhone, [this, port = pelorn.listeningPort()] { pelornPhone->open(port); },
            Qt::BlockingQueuedConnection);
        QMetaObject::invokeMethod(
            barePhone, [this, port = bare->port.load()] { barePhone->open(port); },
            Qt::BlockingQueuedConnection);
        QObject::connect(pelornClient.get(), &QWebSocket::textMessageReceived,
                         [this](const QString &text) { pelornReplies.append(text); });
        QObject::connect(bareClient.get(), &QWebSocket::textMessageReceived,
                         [this](const QString &text) { bareReplies.append(text); });
    }
    ~Rig()
    {
        pelornClient.reset();
        bareClient.reset();
        for (IngestPhone *phone : {pelornPhone, barePhone}) {
            QMetaObject::invokeMethod(
                phone, [phone] { phone->close(); delete phone; }, Qt::BlockingQueuedConnection);
        }
        phoneThread.quit();
        phoneThread.wait();
        bareThread.quit();
        bareThread.wait();
    }
};

Rig *theRig = nullptr;

Rig &rig()
{
    return *theRig;
}

void reportPercentiles(benchmark::State &state, std::vector<double> &micros)
{
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[size_t(q * double(micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
}

void roundTrips(benchmark::State &state, QWebSocket &client, QStringList &replies)
{
    std::vector<double> micros;
    const QString ping = QStringLiteral(R"({"type":"ping"})");
    for (auto _ : state) {
        replies.clear();
        const auto start = Clock::now();
        client.sendTextMessage(ping);
        spinUntil([&] { return !replies.isEmpty(); });
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    reportPercentiles(state, micros);
}

void BM_RoundTripTLS_Pelorn(benchmark::State &state)
{
    roundTrips(state, *rig().pelornClient, rig().pelornReplies);
}

void BM_RoundTripTLS_BareEcho(benchmark::State &state)
{
    rig().bare->mode = BareServer::echo;
    roundTrips(state, *rig().bareClient, rig().bareReplies);
}

QStringList notificationBatch()
{
    static int next = 0;
    QStringList batch;
    for (int i = 0; i < messagesPerBatch; ++i) {
        batch.append(QStringLiteral(R"({"type":"notification_posted","id":"0|org.chat|%1|null|10)"
                                    R"(","appName":"Chat","appPackage":"org.chat","title":"Ann )"
                                    R"(Example","text":"Are we still on for lunch at noon? I )"
                                    R"(booked a table by the window.","timestamp":%2,"actions":[)"
                                    R"({"id":"reply","label":"Reply","hasRemoteInput":true,)"
                                    R"("remoteInputKey":"text"}]})")
                         .arg(next)
                         .arg(1767225600000.0 + next, 0, 'f', 0));
        ++next;
    }
    return batch;
}

// What the threads of this process with that name have run, in µs (the kernel's account).
double threadCpuMicros(const std::string &name)
{
    double total = 0;
    for (const auto &task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream commFile(task.path() / "comm");
        std::string comm;
        std::getline(commFile, comm);
        if (comm != name)
            continue;
        std::ifstream schedstat(task.path() / "schedstat");
        unsigned long long nanos = 0;
        schedstat >> nanos;
        total += double(nanos) / 1000.0;
    }
    return total;
}

// BENCH_LINK_PIN=1: each server's socket thread gets a core of its own (the first this process
// may use) and every other thread (main, phone, log writer) shares the next one, as on a machine
// with a core to spare. Without it the scheduler places the threads, which on two cores lets the
// phone and the main thread take turns on the server's core.
void pinThreadsIfAsked()
{
    if (qEnvironmentVariableIntValue("BENCH_LINK_PIN") != 1)
        return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2)
        return;
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu) {
        if (CPU_ISSET(cpu, &allowed))
            cpus.push_back(cpu);
    }
    for (const auto &task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream commFile(task.path() / "comm");
        std::string comm;
        std::getline(commFile, comm);
        const bool server = comm == "com.pelorn.webs" || comm == "bare";
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(server ? cpus[0] : cpus[1], &one);
        sched_setaffinity(std::stoi(task.path().filename().string()), sizeof one, &one);
    }
}

double thisThreadCpuMicros()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1000.0;
}

// Besides the rate, the CPU time per message of the server's thread and of the main thread:
// on a busy or small machine the rate moves with the neighbours, these much less.
void ingest(benchmark::State &state, IngestPhone *phone, const std::function<int()> &delivered,
            int perBatch, const std::string &serverThread)
{
    pinThreadsIfAsked();
    const double serverBefore = threadCpuMicros(serverThread);
    double mainMicros = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QStringList batch = notificationBatch();
        const int target = delivered() + perBatch;
        const double mainBefore = thisThreadCpuMicros();
        state.ResumeTiming();
        QMetaObject::invokeMethod(phone, [phone, batch] { phone->send(batch); });
        spinUntil([&] { return delivered() >= target; });
        mainMicros += thisThreadCpuMicros() - mainBefore;
    }
    const double messages = double(state.iterations()) * messagesPerBatch;
    state.SetItemsProcessed(state.iterations() * messagesPerBatch);
    state.counters["server_us_msg"] = (threadCpuMicros(serverThread) - serverBefore) / messages;
    state.counters["main_us_msg"] = mainMicros / messages;
}

void BM_IngestTLS_Pelorn(benchmark::State &state)
{
    // Counted when the store has taken the notification, on the main thread.
    ingest(state, rig().pelornPhone, [] { return rig().delegate.notifications; },
           messagesPerBatch, "com.pelorn.webs");
}

void BM_IngestTLS_BareEcho(benchmark::State &state)
{
    rig().bare->mode = BareServer::count;
    ingest(state, rig().barePhone, [] { return rig().bareBatches.load(); }, 1, "bare");
}

// The bare server plus the one step every dispatch must take: decoding the JSON.
void BM_IngestTLS_BareEchoWithDecode(benchmark::State &state)
{
    rig().bare->mode = BareServer::decodeAndCount;
    ingest(state, rig().barePhone, [] { return rig().bareBatches.load(); }, 1, "bare");
}

// The bare server, decoding, and handing every decoded message over to the main thread in
// blocks: the least any server does that applies its messages on another thread than it reads
// them, as Pelorn's store on the main thread and its link on its own thread do.
void BM_IngestTLS_BareEchoDecodeHandOver(benchmark::State &state)
{
    rig().bare->mode = BareServer::decodeAndHandOver;
    ingest(state, rig().barePhone, [] { return rig().bareMessagesOnMain; }, messagesPerBatch,
           "bare");
}

} // namespace

BENCHMARK(BM_RoundTripTLS_Pelorn)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundTripTLS_BareEcho)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IngestTLS_Pelorn)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IngestTLS_BareEcho)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IngestTLS_BareEchoWithDecode)
    ->MinTime(2.0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IngestTLS_BareEchoDecodeHandOver)
    ->MinTime(2.0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The server's log lines (one per received message) go to the null device, as a desktop
    // session's journal would take them; the report keeps the real standard output.
    const int reportFd = ::dup(STDOUT_FILENO);
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    std::ofstream report("/proc/self/fd/" + std::to_string(reportFd));

    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&report);
    reporter.SetErrorStream(&report);
    theRig = new Rig;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    delete theRig;
    return 0;
}
