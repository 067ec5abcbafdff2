// What the views leave behind once they are released: the process's anonymous memory and the
// heap in use before the panel was ever opened, then after each of several rounds of opening
// the panel, closing it and letting the views go. Memory that grows from round to round is
// kept per open; what the first round adds and later rounds do not is kept once.
//
//     bench_release [ROUNDS]      (5 by default)
//
// Runs on the platform Qt picks (best an X server: the same font and window code as Pelorn),
// drawn by the software scene graph as Pelorn draws it. RELEASE_EXIT_AFTER=N ends the process
// at once after round N (0: before the first open), without freeing anything, so that a heap
// profiler's "leaked" figures are what was held at that point (heaptrack: `heaptrack_print
// --flamegraph-cost-type leaked`, compared with a run that ends after round 0).
// RELEASE_SMAPS=PREFIX keeps each round's /proc/self/smaps and malloc_info().

#include "PanelBench.h"

#include "app/AppDelegate.h"
#include "app/ShellWindows.h"
#include "platform/IdleMemoryTrim.h"
#include "platform/SettingsPreferences.h"
#include "store/NotificationStore.h"
#include "views/ViewHost.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include <malloc.h>
#include <unistd.h>

namespace {

// kB figures of /proc/self/smaps_rollup.
qint64 rollup(const QByteArray &field)
{
    QFile file(QStringLiteral("/proc/self/smaps_rollup"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = file.readLine(); !line.isEmpty(); line = file.readLine()) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The number of threads, and their names.
QByteArray threads()
{
    QByteArray names;
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            names += ' ' + comm.readAll().trimmed();
        ++count;
    }
    return QByteArray::number(count) + ':' + names;
}

void report(const char *when)
{
    const struct mallinfo2 heap = mallinfo2();
    std::printf("%-26s anonymous %6.1f MB  RSS %6.1f MB  heap in use %6.1f MB of %6.1f MB"
                " (+%5.1f MB mapped)  threads %s\n",
                when, rollup("Anonymous") / 1024.0, rollup("Rss") / 1024.0,
                heap.uordblks / 1048576.0, heap.arena / 1048576.0, heap.hblkhd / 1048576.0,
                threads().constData());
    std::fflush(stdout);
}

// RELEASE_SMAPS=PREFIX keeps /proc/self/smaps and malloc_info() of each round as
// PREFIX-ROUND.smaps and PREFIX-ROUND.malloc.xml.
void keepDetails(int round)
{
    const QByteArray prefix = qgetenv("RELEASE_SMAPS");
    if (prefix.isEmpty())
        return;
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    QFile copy(QString::fromLocal8Bit(prefix) + QStringLiteral("-%1.smaps").arg(round));
    if (smaps.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly))
        copy.write(smaps.readAll());
    const QByteArray xml = prefix + '-' + QByteArray::number(round) + ".malloc.xml";
    if (FILE *out = std::fopen(xml.constData(), "w")) {
        malloc_info(0, out);
        std::fclose(out);
    }
}

// What the environment asks for at the end of a round (0: before the first open).
void endOfRound(int round)
{
    keepDetails(round);
    bool set = false;
    const int exitAfter = qEnvironmentVariableIntValue("RELEASE_EXIT_AFTER", &set);
    if (set && exitAfter == round) {
        // A heap profiler writes from a thread of its own: give it a moment.
        QThread::msleep(200);
        ::_exit(0);
    }
}

// Opens the panel; returns the milliseconds to its first frame.
double openPanel(AppDelegate &app)
{
    const double ms = openPanelToFirstFrame(app);
    // A few frames more, as a panel that stays open a moment draws.
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    return ms;
}

void closeAndRelease(AppDelegate &app)
{
    QEventLoop released;
    QObject::connect(app.viewHost(), &ViewHost::engineReleased, &released, &QEventLoop::quit);
    QTimer::singleShot(10'000, &released, &QEventLoop::quit);
    app.closePanel();
    released.exec();
    // What the release posted (deferred deletes) runs, then the heap settles.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As Pelorn starts.
    IdleMemoryTrim::limitRetainedMemory();
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    QApplication qapp(argc, argv);
    ShellWindows::chooseSceneGraph();
    QTemporaryDir dir;
    SettingsPreferences preferences(dir.filePath("prefs.ini"));
    preferences.setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    AppDelegate app(preferences, AppServices{});
    app.setViewReleaseDelay(std::chrono::milliseconds(0));
    app.applicationDidFinishLaunching();
    addTypicalNotifications(*app.store());
    QCoreApplication::processEvents();
    report("before the first open");
    endOfRound(0);
    for (int round = 1; round <= rounds; ++round) {
        const double openMs = openPanel(app);
        closeAndRelease(app);
        char when[64];
        std::snprintf(when, sizeof when, "round %d (open %.0f ms)", round, openMs);
        report(when);
        endOfRound(round);
    }
    return 0;
}
