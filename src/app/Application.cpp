#include "Application.h"

#include "AppDelegate.h"
#include "ControlService.h"
#include "LogAlertPresenter.h"
#include "MessageBoxAlertPresenter.h"
#include "ShellWindows.h"
#include "TerminationSignals.h"
#include "TransportLinks.h"

#include "link/MessageDispatcher.h"
#include "platform/BusReconnector.h"
#include "platform/DBusFileManager.h"
#include "platform/DBusSystemNotifier.h"
#include "platform/IdleMemoryTrim.h"
#include "platform/Log.h"
#include "platform/MemoryTrim.h"
#include "platform/SettingsPreferences.h"
#include "platform/SystemTrayStatusItem.h"
#include "platform/XdgAutostart.h"
#include "update/UpdateChecker.h"

#include <QApplication>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDialog>
#include <QScopeGuard>
#include <QTimer>

#include <optional>

namespace {

constexpr int forwardTimeoutMs = 5000;

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The pelorn: link among the arguments (the desktop passes one when a link is opened).
QString pelornUrlArgument(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i).startsWith(QLatin1String("pelorn:"), Qt::CaseInsensitive))
            return arguments.at(i);
    }
    return {};
}

void forwardToRunningInstance(const QDBusConnection &bus, const QString &url)
{
    if (url.isEmpty()) {
        Log::write(QStringLiteral("Pelorn is already running"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        ControlService::serviceName, ControlService::objectPath, ControlService::interfaceName,
        QStringLiteral("OpenURL"));
    call << url;
    const QDBusMessage reply = bus.call(call, QDBus::Block, forwardTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        Log::write(QStringLiteral("Pelorn is already running but did not take the link: ")
                   + reply.errorMessage());
    } else {
        Log::write(QStringLiteral("Pelorn is already running; the link was handed to it"));
    }
}

// The services that talk over the session bus themselves; they move to a new connection when
// the bus drops the one they had.
struct BusUsers
{
    DBusSystemNotifier *notifier = nullptr;
    DBusFileManager *fileManager = nullptr;
};

AppServices liveServices(Preferences &preferences, const QDBusConnection &bus, bool headless,
                         BusUsers &busUsers)
{
    AppServices services;
    auto notifier = std::make_unique<DBusSystemNotifier>(bus, QStringLiteral("Pelorn"),
                                                         QStringLiteral("pelorn"));
    busUsers.notifier = notifier.get();
    services.notifier = std::move(notifier);
    if (headless)
        services.alerts = std::make_unique<LogAlertPresenter>();
    else
        services.alerts = std::make_unique<MessageBoxAlertPresenter>();
    services.makeContentViewModel = [&preferences] {
        return std::make_unique<ContentViewModel>(preferences);
    };
    services.makeLinks = [&preferences] { return std::make_unique<TransportLinks>(preferences); };
    services.startUpdateChecks = [] { UpdateChecker::shared().startPeriodicChecks(); };
    services.checkForUpdates = [] { UpdateChecker::shared().checkForUpdates(true); };
    services.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    services.launchAtLogin = std::make_unique<XdgAutostart>();
    auto fileManager = std::make_unique<DBusFileManager>(bus, services.openUrl);
    busUsers.fileManager = fileManager.get();
    services.fileManager = std::move(fileManager);
    if (!headless) {
        services.makeStatusItem = []() -> std::unique_ptr<StatusItem> {
            if (!SystemTrayStatusItem::isAvailable()) {
                Log::write(QStringLiteral("No system tray on this desktop: Pelorn runs without "
                                          "a tray icon; the control interface still works"));
                return nullptr;
            }
            return std::make_unique<SystemTrayStatusItem>();
        };
    }
    return services;
}

} // namespace

int runApplication(int argc, char *argv[])
{
    IdleMemoryTrim::limitRetainedMemory();
    // Without a display Pelorn still mirrors, notifies and answers on the bus.
    if (!hasDisplay() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Under Wayland a client may neither place its own windows nor learn where the pointer
    // is, and the panel needs both: Pelorn runs on XWayland unless told otherwise.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }

    QApplication app(argc, argv);
    ShellWindows::chooseSceneGraph();
    QApplication::setApplicationName(QStringLiteral("Pelorn"));
    QApplication::setOrganizationName(QStringLiteral("Pelorn"));
    QApplication::setApplicationVersion(QStringLiteral(PELORN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("pelorn"));
    // Pelorn lives in the tray: closing its last window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    const QString platform = QGuiApplication::platformName();
    const bool headless = platform == QLatin1String("offscreen")
                          || platform == QLatin1String("minimal");
    if (headless) {
        Log::write(QStringLiteral("Pelorn runs headless (no display): no tray icon or windows, "
                                  "alerts go to this log"));
    }

    SettingsPreferences preferences;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    BusUsers busUsers;
    AppDelegate delegate(preferences, liveServices(preferences, bus, headless, busUsers));

    UpdateChecker &updateChecker = UpdateChecker::shared();
    updateChecker.setPreferences(&preferences);
    updateChecker.setPresenter(delegate.alertPresenter());
    // The checker outlives this function; it must not reach what ends with it.
    const auto detachUpdateChecker = qScopeGuard([&updateChecker] {
        updateChecker.setPresenter(nullptr);
        updateChecker.setPreferences(nullptr);
    });

    const AppDelegate::Registration registration = delegate.registerURLHandler(bus);
    if (registration == AppDelegate::Registration::alreadyRunning) {
        forwardToRunningInstance(bus, pelornUrlArgument(QApplication::arguments()));
        return 0;
    }
    // The bus may drop Pelorn's connection later; everything on it then moves to a new one.
    std::optional<BusReconnector> sessionBus;
    if (registration == AppDelegate::Registration::registered) {
        sessionBus.emplace(
            bus,
            [](const QString &name) {
                return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
            },
            QStringLiteral("session bus"));
        QObject::connect(&*sessionBus, &BusReconnector::reconnected, &delegate,
                         [&delegate, &busUsers](const QDBusConnection &connection) {
                             busUsers.notifier->setBus(connection);
                             busUsers.fileManager->setBus(connection);
                             delegate.rejoinBus(connection);
                         });
    }

    // From here on, Ctrl-C and SIGTERM end Pelorn through its termination sequence; a
    // signal that arrives during the launch (the welcome may wait for the user) is kept.
    // Until the main loop runs, quit() has no loop to end: a dialog waiting for the user is
    // closed instead, the one showing and any that shows before the launch is over, so that
    // the session's SIGTERM at logout is not kept waiting behind a window.
    bool terminationRequested = false;
    QTimer closeDialogs;
    closeDialogs.setInterval(std::chrono::milliseconds(50));
    QObject::connect(&closeDialogs, &QTimer::timeout, &app, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->done(QDialog::Rejected);
    });
    TerminationSignals signalWatcher;
    QObject::connect(&signalWatcher, &TerminationSignals::received, &app,
                     [&terminationRequested, &closeDialogs] {
                         terminationRequested = true;
                         closeDialogs.start();
                         QCoreApplication::quit();
                     });

    delegate.applicationDidFinishLaunching();
    // After a burst of phone messages the memory it took goes back to the system. Only the
    // phone's messages count as work: the pairing screen's model refreshes every few seconds
    // for as long as Pelorn runs, and counting that would keep the trim from ever running.
    const IdleMemoryTrim memoryTrim(&MessageDispatcher::messagesQueued);
    delegate.handleURL(pelornUrlArgument(QApplication::arguments()));

    if (!terminationRequested) {
        Log::write(QStringLiteral("Pelorn %1 running; press Ctrl-C to quit")
                       .arg(QApplication::applicationVersion()));
        // What starting up needed and idling does not goes back to the system.
        QTimer::singleShot(std::chrono::seconds(30), &app, [] {
            MemoryTrim::releaseIdleMemory();
        });
        QApplication::exec();
    }
    delegate.applicationWillTerminate();
    return 0;
}
