// How long the panel takes to open: the first time (the views' engine is made then), later
// times while the views stay loaded, and times after the views were released (as they are
// once every window has been closed for a while), from the call to the first frame on
// screen. Runs on the platform Qt picks (QT_QPA_PLATFORM), drawn as Pelorn draws it (the
// software scene graph unless QT_QUICK_BACKEND says otherwise).

#include "PanelBench.h"

#include "app/AppDelegate.h"
#include "app/ShellWindows.h"
#include "platform/SettingsPreferences.h"
#include "store/NotificationStore.h"
#include "views/ViewHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <vector>

#include <cstdio>
#include <ctime>

namespace {

// The process's CPU time in milliseconds, all threads: on a busy machine the wall-clock
// time says more about the other processes than about the panel.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double lastCpuMs = 0;

// Milliseconds from showPanel() to the panel's first frame; the CPU time it took goes to
// lastCpuMs.
double openPanel(AppDelegate &app)
{
    const double cpu0 = cpuMs();
    const double ms = openPanelToFirstFrame(app);
    lastCpuMs = cpuMs() - cpu0;
    return ms;
}

struct Series
{
    std::vector<double> ms;
    std::vector<double> cpu;
    void add(double wall)
    {
        ms.push_back(wall);
        cpu.push_back(lastCpuMs);
    }
    void print(const char *what)
    {
        std::sort(ms.begin(), ms.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf("panel open, %s: median %.1f ms, worst %.1f ms; CPU median %.1f ms, "
                    "worst %.1f ms (%zu runs)\n",
                    what, ms[ms.size() / 2], ms.back(), cpu[cpu.size() / 2], cpu.back(),
                    ms.size());
    }
};

void closeAndSettle(AppDelegate &app)
{
    app.closePanel();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    ShellWindows::chooseSceneGraph();
    QTemporaryDir dir;
    SettingsPreferences preferences(dir.filePath("prefs.ini"));
    preferences.setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    AppDelegate app(preferences, AppServices{});
    app.setViewReleaseDelay(std::chrono::milliseconds(-1));
    app.applicationDidFinishLaunching();
    addTypicalNotifications(*app.store());

    const double cold = openPanel(app);
    const double coldCpu = lastCpuMs;
    closeAndSettle(app);
    constexpr int runs = 15;
    Series warm;
    for (int i = 0; i < runs; ++i) {
        warm.add(openPanel(app));
        closeAndSettle(app);
    }
    // The views go as soon as the panel has closed; each open loads them again.
    app.setViewReleaseDelay(std::chrono::milliseconds(0));
    Series reloaded;
    for (int i = 0; i < runs; ++i) {
        QEventLoop released;
        QObject::connect(app.viewHost(), &ViewHost::engineReleased, &released, &QEventLoop::quit);
        QTimer::singleShot(10'000, &released, &QEventLoop::quit);
        if (app.viewHost()->engine())
            released.exec();
        reloaded.add(openPanel(app));
        closeAndSettle(app);
    }
    std::printf("panel open, first (cold): %.1f ms; CPU %.1f ms\n", cold, coldCpu);
    warm.print("views loaded (warm)");
    reloaded.print("views released after the last close (reloaded)");
    return 0;
}
