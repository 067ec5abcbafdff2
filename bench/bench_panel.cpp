// How long the panel takes to open: the first time (the views' engine is made then) and
// later times, from the call to the first frame on screen. Runs on the platform Qt picks
// (QT_QPA_PLATFORM); under Xvfb with QT_QUICK_BACKEND=software for a machine without a GPU.

#include "app/AppDelegate.h"
#include "platform/SettingsPreferences.h"
#include "store/NotificationStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// Milliseconds from showPanel() to the panel's first frame.
double openPanel(AppDelegate &app)
{
    QElapsedTimer clock;
    clock.start();
    app.showPanel();
    QQuickWindow *panel = app.menuPanel();
    QEventLoop loop;
    QObject::connect(panel, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QTemporaryDir dir;
    SettingsPreferences preferences(dir.filePath("prefs.ini"));
    preferences.setBoolean(AppDelegate::hasLaunchedBeforeKey, true);
    AppDelegate app(preferences, AppServices{});
    app.applicationDidFinishLaunching();
    for (int i = 0; i < 20; ++i) {
        PhoneNotification n;
        n.id = QString::number(i);
        n.appName = "Chat";
        n.appPackage = QString("com.app%1").arg(i % 4);
        n.title = "Someone";
        n.text = "A message that is long enough to wrap onto a second line in the panel";
        app.store()->addNotification(n);
    }

    const double cold = openPanel(app);
    app.closePanel();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    double warmTotal = 0;
    double warmWorst = 0;
    constexpr int warmRuns = 10;
    for (int i = 0; i < warmRuns; ++i) {
        const double ms = openPanel(app);
        warmTotal += ms;
        warmWorst = std::max(warmWorst, ms);
        app.closePanel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("panel open, first (cold): %.1f ms\n", cold);
    std::printf("panel open, later (warm): %.1f ms on average, %.1f ms at worst\n",
                warmTotal / warmRuns, warmWorst);
    return 0;
}
