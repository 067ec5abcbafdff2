#include "BenchPreferences.h"

#include "link/IncomingMessage.h"
#include "link/MessageDispatcher.h"
#include "link/WebSocketServerDelegate.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "store/NotificationStore.h"

#include <QCoreApplication>
#include <QHash>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The application shell's side of the hand-over, reduced to counting.
class CountingDelegate final : public WebSocketServerDelegate
{
public:
    void didReceiveNotification(const PhoneNotification &) override { ++received; }
    void didRemoveNotification(const QString &) override {}
    void didReceiveScreenshot(const QByteArray &, const QString &) override {}
    qint64 received = 0;
};

QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "bench_dispatch";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// A dispatcher feeding a store and the counting delegate.
struct DispatchRig
{
    BenchPreferences preferences;
    NotificationStore store{preferences};
    CountingDelegate delegate;
    MessageDispatcher dispatcher;
    DispatchRig()
    {
        dispatcher.setStore(&store);
        dispatcher.setDelegate(&delegate);
    }
};

// A typical message: a chat notification with a reply action and a plain one.
QString postedMessage(int serial, int app)
{
    return QStringLiteral(
               R"({"type":"notification_posted","id":"0|com.example.app%2|%1|null|10%1",)"
               R"("appName":"Example App %2","appPackage":"com.example.app%2",)"
               R"("title":"Someone %1","text":"Are we still on for lunch tomorrow at noon?",)"
               R"("timestamp":%3,"actions":[{"id":"reply","label":"Reply",)"
               R"("hasRemoteInput":true,"remoteInputKey":"key_text_reply"},)"
               R"({"id":"read","label":"Mark as read","hasRemoteInput":false}]})")
        .arg(serial)
        .arg(app)
        .arg(qint64(1'700'000'000'000) + serial * 1000);
}

PhoneNotification notification(int serial, int app)
{
    PhoneNotification n;
    n.id = QStringLiteral("n%1").arg(serial);
    n.appName = QStringLiteral("Example App %1").arg(app);
    n.appPackage = QStringLiteral("com.example.app%1").arg(app);
    n.title = QStringLiteral("Someone %1").arg(serial);
    n.text = QStringLiteral("Are we still on for lunch tomorrow at noon?");
    n.timestamp = 1'700'000'000.0 + (serial * 7919 % 1000);
    return n;
}

// Decode, dispatch and apply one "notification_posted" with the store already full, so each
// message also drops the oldest entry.
void BM_PostedMessageApplied(benchmark::State &state)
{
    application();
    DispatchRig rig;
    NotificationStore &store = rig.store;
    CountingDelegate &delegate = rig.delegate;
    MessageDispatcher &dispatcher = rig.dispatcher;

    constexpr int distinct = 1000;
    QList<QString> messages;
    for (int i = 0; i < distinct; ++i)
        messages.append(postedMessage(i, i % 20));
    for (int i = 0; i < NotificationStore::maxNotifications; ++i)
        store.addNotification(notification(distinct + i, i % 20));

    qint64 i = 0;
    for (auto _ : state) {
        dispatcher.handleMessage(messages.at(i++ % distinct), {});
        QCoreApplication::sendPostedEvents();
    }
    if (store.notifications().size() != NotificationStore::maxNotifications
        || delegate.received != i) {
        state.SkipWithError("messages were not applied");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostedMessageApplied);

// Decoding alone, the larger part of the above.
void BM_DecodePosted(benchmark::State &state)
{
    const QString text = postedMessage(5, 3);
    for (auto _ : state) {
        std::optional<IncomingMessage> message = IncomingMessage::decode(text.toUtf8());
        benchmark::DoNotOptimize(message);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodePosted);

// The phone link's own share of an arrival, on its thread: decode, bound, log, hand over in
// batches. Compare with BM_DecodePosted; the main thread's share (run between iterations) is
// left out of the time.
void BM_PostedMessageHandedOver(benchmark::State &state)
{
    application();
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    Log::setOutput(devNull);
    DispatchRig rig;
    CountingDelegate &delegate = rig.delegate;
    MessageDispatcher &dispatcher = rig.dispatcher;

    constexpr int distinct = 1000;
    constexpr int perBatch = 64;
    QList<QByteArray> messages;
    for (int i = 0; i < distinct; ++i)
        messages.append(postedMessage(i, i % 20).toUtf8());

    qint64 i = 0;
    for (auto _ : state) {
        {
            MainThreadBatch batch(perBatch);
            for (int k = 0; k < perBatch; ++k) {
                dispatcher.handleUtf8(messages.at(i++ % distinct), {},
                                      MessageDispatcher::Trace::summary, &batch);
            }
        }
        state.PauseTiming();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    Log::flush();
    Log::setOutput(STDOUT_FILENO);
    ::close(devNull);
    if (delegate.received != i)
        state.SkipWithError("messages were not handed over");
    state.SetItemsProcessed(i);
}
BENCHMARK(BM_PostedMessageHandedOver);

// The grouped list as the views read it: 200 notifications from 20 apps, a few pinned.
void BM_GroupedNotifications(benchmark::State &state)
{
    application();
    BenchPreferences preferences;
    NotificationStore store(preferences);
    for (int i = 0; i < NotificationStore::maxNotifications; ++i)
        store.addNotification(notification(i, i % 20));
    for (int i = 0; i < 5; ++i)
        store.togglePinned(QStringLiteral("n%1").arg(i * 13));

    for (auto _ : state) {
        QList<NotificationGroup> groups = store.groupedNotifications();
        benchmark::DoNotOptimize(groups);
    }
    if (store.groupedNotifications().size() != 21)
        state.SkipWithError("unexpected grouping");
}
BENCHMARK(BM_GroupedNotifications)->Unit(benchmark::kMicrosecond);

// The same with a search active, which lower-cases three texts of every notification.
void BM_GroupedNotificationsSearching(benchmark::State &state)
{
    application();
    BenchPreferences preferences;
    NotificationStore store(preferences);
    for (int i = 0; i < NotificationStore::maxNotifications; ++i)
        store.addNotification(notification(i, i % 20));
    store.setSearchText(QStringLiteral("Lunch"));

    for (auto _ : state) {
        QList<NotificationGroup> groups = store.groupedNotifications();
        benchmark::DoNotOptimize(groups);
    }
}
BENCHMARK(BM_GroupedNotificationsSearching)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
