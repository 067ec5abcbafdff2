// The panel's cost: time to its first frame, cold (first in the process) and warm (a new
// panel from the same engine), and the time of one incoming notification, from the message
// text to the next frame the window's own render loop renders. The store holds 200
// notifications of 20 apps, 5 of them pinned, and 7 screenshots.
//
// The window renders as a real one does: the scene graph's render loop draws only what
// changed (the software renderer repaints dirty regions) and the time ends when the frame is
// swapped. By default it runs on the offscreen platform with the software renderer; set
// QT_QPA_PLATFORM=xcb (e.g. under Xvfb) and QT_QUICK_BACKEND to measure another setup. The
// platform's frame pacing is switched off (QT_QPA_UPDATE_IDLE_TIME=0), so the figures are the
// work a frame costs, not the wait for the next vertical blank.
//
// With --process-start [N] it measures instead what a process of its own would take to show
// the panel: it starts itself N times (10) and times each from the start to the panel's first
// frame, filling of the store included (as views kept in a process of their own, started when
// a window opens, would have to).
//
// Accepts and ignores the benchmark library's options, so bench/run.sh can run it.

#include "BenchPreferences.h"

#include "link/MessageDispatcher.h"
#include "store/NotificationStore.h"
#include "views/ViewActions.h"
#include "views/ViewHost.h"
#include "views/WindowSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <cstdio>
#include <vector>

namespace {

class NoActions final : public ViewActions
{
public:
    void dismiss(const QString &) override {}
    void togglePin(const QString &) override {}
    void executeAction(const QString &, const QString &, const QString &) override {}
    void clearAll() override {}
    void clearApp(const QString &) override {}
    void findPhone() override {}
    void stopFindPhone() override {}
    void acceptCall() override {}
    void rejectCall() override {}
    void dismissMissedCall() override {}
    void detach() override {}
    void dockBack() override {}
    void showReferral() override {}
    void quit() override {}
    void openUrl(const QString &) override {}
    void showInFileManager(const QString &) override {}
    void openFolder(const QString &) override {}
};

QString postedMessage(int serial, int app, qint64 timestampMs)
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
        .arg(timestampMs);
}

double milliseconds(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

// CPU time the process has used, all threads: on a shared machine the wall clock also
// counts the time other processes had the cores.
qint64 processCpuTime()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Waits for the next frame `window` swaps and returns the clock's reading at that moment
// (taken on the render thread when there is one).
class FrameWatch
{
public:
    explicit FrameWatch(QQuickWindow *window)
    {
        QObject::connect(window, &QQuickWindow::afterSynchronizing, window, [this] {
            m_synced = m_clock.nsecsElapsed();
        }, Qt::DirectConnection);
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
            m_swapped = m_clock.nsecsElapsed();
            m_swappedCpu = processCpuTime();
            m_frames.fetch_add(1);
        }, Qt::DirectConnection);
        m_clock.start();
    }

    qint64 now() const { return m_clock.nsecsElapsed(); }

    // Runs the event loop until the window has swapped more than `framesBefore` frames.
    bool waitForFrame(int framesBefore)
    {
        QElapsedTimer limit;
        limit.start();
        while (m_frames.load() == framesBefore) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            5);
            if (limit.elapsed() > 10'000)
                return false;
        }
        return true;
    }
    int frames() const { return m_frames.load(); }
    qint64 synced() const { return m_synced; }
    qint64 swapped() const { return m_swapped; }
    qint64 swappedCpu() const { return m_swappedCpu; }

private:
    QElapsedTimer m_clock;
    std::atomic<int> m_frames{0};
    std::atomic<qint64> m_synced{0};
    std::atomic<qint64> m_swapped{0};
    std::atomic<qint64> m_swappedCpu{0};
};

// Builds a panel in a new window and waits for its first frame; returns the time taken, and
// the CPU time in `cpu`.
qint64 firstFrame(ViewHost &host, std::unique_ptr<QQuickWindow> &window,
                  std::unique_ptr<FrameWatch> &watch, double &cpu)
{
    QElapsedTimer timer;
    timer.start();
    const qint64 cpuBefore = processCpuTime();
    window = std::make_unique<QQuickWindow>();
    window->resize(380, 460);
    watch = std::make_unique<FrameWatch>(window.get());
    QQuickItem *content = host.createContent(ViewHost::Content::panel, window.get());
    if (!content)
        qFatal("The panel could not be made");
    window->show();
    if (!watch->waitForFrame(0))
        qFatal("No frame was rendered");
    cpu = milliseconds(watch->swappedCpu() - cpuBefore);
    return timer.nsecsElapsed();
}

void report(const char *what, const std::vector<double> &values)
{
    std::printf("%-38s median %7.2f ms   p99 %7.2f ms   max %7.2f ms\n", what,
                percentile(values, 0.5), percentile(values, 0.99), percentile(values, 1));
}

// Starts this program `runs` times to show its panel once and end; prints the times from each
// start to the panel's first frame.
int measureProcessStarts(int runs)
{
    std::vector<double> total;
    std::vector<double> inside;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first-frame")});
        if (!child.waitForReadyRead(30'000))
            qFatal("The started program showed no panel");
        total.push_back(milliseconds(clock.nsecsElapsed()));
        inside.push_back(child.readLine().trimmed().toDouble());
        child.waitForFinished(30'000);
    }
    std::printf("platform %s, scene graph backend %s\n",
                qPrintable(QGuiApplication::platformName()),
                qPrintable(qEnvironmentVariable("QT_QUICK_BACKEND", QStringLiteral("default"))));
    report("process start to panel's first frame", total);
    report("  of it from main() on", inside);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list.append(QString::fromLocal8Bit(argv[i]));
        return list;
    }();
    const bool firstFrameOnly = arguments.contains(QStringLiteral("--first-frame"));
    const qsizetype processStart = arguments.indexOf(QStringLiteral("--process-start"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            qputenv("QT_QUICK_BACKEND", "software");
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QGuiApplication app(argc, argv);
    if (processStart >= 0) {
        bool given = false;
        const int runs = arguments.value(processStart + 1).toInt(&given);
        return measureProcessStarts(given && runs > 0 ? runs : 10);
    }

    BenchPreferences preferences;
    NotificationStore store(preferences);
    MessageDispatcher dispatcher;
    dispatcher.setStore(&store);
    store.setWebSocketConnected(true);
    store.updateBattery(72, false);
    const qint64 start = qint64(currentUnixTime() * 1000) - 3'600'000;
    for (int i = 0; i < NotificationStore::maxNotifications; ++i)
        dispatcher.handleMessage(postedMessage(i, i % 20, start + i * 1000), {});
    QCoreApplication::sendPostedEvents();
    for (int i = 0; i < 5; ++i)
        store.togglePinned(QStringLiteral("0|com.example.app%1|%2|null|10%2").arg(i * 3 % 20)
                               .arg(i * 3 + 180));
    for (int i = 0; i < 7; ++i)
        store.addScreenshot(QStringLiteral("Screenshot_%1.png").arg(i),
                            QStringLiteral("/tmp/Screenshot_%1.png").arg(i));
    if (store.pinnedIds().size() != 5)
        qFatal("The pins were not applied");

    NoActions actions;
    WindowSettings settings;
    ViewHost host(&store, nullptr, &actions, &settings);

    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<FrameWatch> watch;
    double coldCpu = 0;
    const double cold = milliseconds(firstFrame(host, window, watch, coldCpu));
    if (firstFrameOnly) {
        std::printf("%.2f\n", milliseconds(sinceMain.nsecsElapsed()));
        std::fflush(stdout);
        return 0;
    }
    std::vector<double> warm;
    std::vector<double> warmCpu;
    for (int i = 0; i < 20; ++i) {
        watch.reset();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        double cpu = 0;
        warm.push_back(milliseconds(firstFrame(host, window, watch, cpu)));
        warmCpu.push_back(cpu);
    }
    // Lets the first frames' leftovers settle: the rows out of sight, which the list makes
    // between frames, animations, late polish.
    QElapsedTimer settling;
    settling.start();
    const QQmlIncubationController *incubation = host.engine()->incubationController();
    while (incubation && incubation->incubatingObjectCount() > 0 && settling.elapsed() < 30'000) {
        const int before = watch->frames();
        window->update();
        watch->waitForFrame(before);
    }
    const double settled = double(settling.elapsed());
    for (int i = 0; i < 10; ++i) {
        const int before = watch->frames();
        window->update();
        watch->waitForFrame(before);
    }

    // One message at a time, each followed by a rendered frame. Every app's turn moves its
    // group to the top, and the full store drops its oldest entry. A frame is asked for
    // after each message, as a change out of sight would not otherwise produce one.
    std::vector<double> updates;
    std::vector<double> modelOnly;
    std::vector<double> syncPart;
    std::vector<double> renderPart;
    std::vector<double> cpu;
    const int messages = 1000;
    QList<QString> texts;
    for (int i = 0; i < messages; ++i)
        texts.append(postedMessage(10'000 + i, (i * 7) % 20, start + 3'600'000 + i * 1000));
    for (int i = 0; i < messages; ++i) {
        const int before = watch->frames();
        const qint64 began = watch->now();
        const qint64 beganCpu = processCpuTime();
        dispatcher.handleMessage(texts.at(i), {});
        QCoreApplication::sendPostedEvents();
        const qint64 applied = watch->now();
        window->update();
        if (!watch->waitForFrame(before))
            qFatal("No frame was rendered");
        updates.push_back(milliseconds(watch->swapped() - began));
        cpu.push_back(milliseconds(watch->swappedCpu() - beganCpu));
        modelOnly.push_back(milliseconds(applied - began));
        syncPart.push_back(milliseconds(watch->synced() - applied));
        renderPart.push_back(milliseconds(watch->swapped() - watch->synced()));
    }
    if (store.notifications().size() != NotificationStore::maxNotifications)
        qFatal("The messages were not applied");

    std::printf("platform %s, scene graph backend %s\n", qPrintable(app.platformName()),
                qPrintable(QQuickWindow::sceneGraphBackend().isEmpty()
                               ? QStringLiteral("default") : QQuickWindow::sceneGraphBackend()));
    std::printf("%-38s %7.2f ms   (CPU time %.2f ms)\n", "panel first frame, cold", cold,
                coldCpu);
    report("panel first frame, warm", warm);
    report("panel first frame, warm, CPU time", warmCpu);
    std::printf("%-38s %7.0f ms\n", "rows out of sight made after", settled);
    report("update to rendered frame", updates);
    report("update, CPU time used", cpu);
    report("  store and models", modelOnly);
    report("  polish and scene graph sync", syncPart);
    report("  render and swap", renderPart);
    return 0;
}
