#include "Application.h"

#include "AppDelegate.h"
#include "ControlService.h"
#include "DisplayPlatform.h"
#include "LogAlertPresenter.h"
#include "MessageBoxAlertPresenter.h"
#include "ShellWindows.h"
#include "TerminationSignals.h"
#include "TransportLinks.h"
#include "Translations.h"
#include "ViewsMain.h"

#include "link/MessageDispatcher.h"
#include "platform/BusReconnector.h"
#include "platform/DBusFileManager.h"
#include "platform/DBusSystemNotifier.h"
#include "platform/IdleMemoryTrim.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/MemoryTrim.h"
#include "platform/SettingsPreferences.h"
#include "platform/DesktopStatusItem.h"
#include "platform/XdgAutostart.h"
#include "update/UpdateChecker.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDialog>
#include <QScopeGuard>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

constexpr int forwardTimeoutMs = 5000;

const QCommandLineOption showOption(
    QStringLiteral("show"),
    QStringLiteral("Show Pelorn: the panel by its tray icon, or its window on a desktop "
                   "without a tray. Starts Pelorn when it is not running."));
const QCommandLineOption quitOption(QStringLiteral("quit"),
                                    QStringLiteral("Quit the running Pelorn."));

void describeCommandLine(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Your Android phone's notifications on this desktop. Started again "
                       "while it runs, Pelorn shows its panel (or window) and exits."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(showOption);
    parser.addOption(quitOption);
    parser.addPositionalArgument(QStringLiteral("url"),
                                 QStringLiteral("A pelorn: link to open."),
                                 QStringLiteral("[url]"));
}

// Options that only ask something and never start Pelorn: they need no display.
bool onlyAsks(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--help" || argument == "-h" || argument == "-?"
            || argument == "--help-all" || argument == "--version" || argument == "-v"
            || argument == "--quit") {
            return true;
        }
    }
    return false;
}

// The pelorn: link among the arguments (the desktop passes one when a link is opened).
QString pelornUrlArgument(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument.startsWith(QLatin1String("pelorn:"), Qt::CaseInsensitive))
            return argument;
    }
    return {};
}

QDBusMessage callRunningInstance(const QDBusConnection &bus, const QString &method,
                                 const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        ControlService::serviceName, ControlService::objectPath, ControlService::interfaceName,
        method);
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, forwardTimeoutMs);
}

// A second start: the link goes to the running Pelorn, or else it is asked to show itself.
void forwardToRunningInstance(const QDBusConnection &bus, const QString &url)
{
    if (url.isEmpty()) {
        const QDBusMessage reply = callRunningInstance(bus, QStringLiteral("ShowPanel"));
        if (reply.type() == QDBusMessage::ErrorMessage) {
            Log::write(QStringLiteral("Pelorn is already running but did not show itself: ")
                       + reply.errorMessage());
        } else {
            Log::write(QStringLiteral("Pelorn is already running; it was asked to show itself"));
        }
        return;
    }
    const QDBusMessage reply = callRunningInstance(bus, QStringLiteral("OpenURL"), {url});
    if (reply.type() == QDBusMessage::ErrorMessage) {
        Log::write(QStringLiteral("Pelorn is already running but did not take the link: ")
                   + reply.errorMessage());
    } else {
        Log::write(QStringLiteral("Pelorn is already running; the link was handed to it"));
    }
}

// --help, --version and --quit: answered without a display and without starting Pelorn.
int runAsker(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    describeCommandLine(parser);
    // Prints and exits for --help and --version, and for options it does not know.
    parser.process(app);
    if (!parser.isSet(quitOption))
        return 0;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()
        || !bus.interface()->isServiceRegistered(ControlService::serviceName).value()) {
        Log::write(QStringLiteral("Pelorn is not running"));
        return 0;
    }
    const QDBusMessage reply = callRunningInstance(bus, QStringLiteral("Quit"));
    if (reply.type() == QDBusMessage::ErrorMessage) {
        Log::write(QStringLiteral("Pelorn did not quit: ") + reply.errorMessage());
        return 1;
    }
    Log::write(QStringLiteral("Pelorn was asked to quit"));
    return 0;
}

// The services that talk over the session bus themselves; they move to a new connection when
// the bus drops the one they had.
struct BusUsers
{
    DBusSystemNotifier *notifier = nullptr;
    DBusFileManager *fileManager = nullptr;
    // The connection a tray icon made from now on uses.
    std::shared_ptr<QDBusConnection> trayBus;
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
    services.neighbours = std::make_unique<KernelNeighbourTable>();
    if (const QString sway = SwayWindowMover::sessionSocket(); !sway.isEmpty())
        services.windowMover = std::make_unique<SwayWindowMover>(sway);
    services.headless = headless;
    // The windows live in a process of their own, which ends a while after the last of them
    // closed and takes the views' memory with it; PELORN_VIEWS_PROCESS=0 keeps them here.
    if (qEnvironmentVariable("PELORN_VIEWS_PROCESS") != QLatin1String("0"))
        services.viewsProgram = QCoreApplication::applicationFilePath();
    if (!headless) {
        busUsers.trayBus = std::make_shared<QDBusConnection>(bus);
        services.makeStatusItem = [trayBus = busUsers.trayBus]() -> std::unique_ptr<StatusItem> {
            return std::make_unique<DesktopStatusItem>(*trayBus);
        };
    }
    return services;
}

} // namespace

int runApplication(int argc, char *argv[])
{
    IdleMemoryTrim::limitRetainedMemory();
    QCoreApplication::setApplicationName(QStringLiteral("Pelorn"));
    QCoreApplication::setOrganizationName(QStringLiteral("Pelorn"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELORN_VERSION));
    if (onlyAsks(argc, argv))
        return runAsker(argc, argv);

    const DisplayPlatform::Environment environment = DisplayPlatform::current();
    const DisplayPlatform::Choice choice =
        DisplayPlatform::choose(environment, &DisplayPlatform::waylandPluginInstalled,
                                &DisplayPlatform::waylandSocketExists,
                                &DisplayPlatform::x11ServerReachable);
    if (choice.error) {
        // Qt would abort on a platform it cannot load; this says what to do instead.
        Log::write(*choice.error);
        Log::flush();
        std::fprintf(stderr, "%s\n", qPrintable(*choice.error));
        return 1;
    }
    if (!choice.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", choice.platform.toUtf8());
    if (argc > 1 && qstrcmp(argv[1], viewsProcessArgument) == 0)
        return runViews(argc, argv);

    QApplication app(argc, argv);
    // Before any window, menu or alert: they take their texts and direction from it.
    const QString language = Translations::install();
    ShellWindows::chooseSceneGraph();
    // The application id on Wayland and the window class on X11 name pelorn.desktop.
    QApplication::setDesktopFileName(QStringLiteral("pelorn"));
    // Pelorn lives in the tray: closing its last window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    // Every window (and the About view) shows Pelorn's icon.
    QApplication::setWindowIcon(ShellWindows::appIcon());

    QCommandLineParser parser;
    describeCommandLine(parser);
    if (!parser.parse(QApplication::arguments())) {
        Log::write(parser.errorText() + QStringLiteral(" (pelorn --help lists the options)"));
        Log::flush();
        return 1;
    }
    const QString url = pelornUrlArgument(parser.positionalArguments());

    const QString platform = QGuiApplication::platformName();
    const bool headless = platform == QLatin1String("offscreen")
                          || platform == QLatin1String("minimal");
    if (headless) {
        Log::write(QStringLiteral("Pelorn runs headless (no display): no tray icon or windows, "
                                  "alerts go to this log"));
    }
    Log::write(QStringLiteral("Language: ") + language);
    Log::write(QStringLiteral("Display platform: ")
               + DisplayPlatform::describe(platform, environment));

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
        forwardToRunningInstance(bus, url);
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
                             if (busUsers.trayBus)
                                 *busUsers.trayBus = connection;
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
                     [&terminationRequested, &closeDialogs, &delegate] {
                         terminationRequested = true;
                         // A launch still under way starts nothing more.
                         delegate.beginTermination();
                         closeDialogs.start();
                         QCoreApplication::quit();
                     });

    delegate.applicationDidFinishLaunching();
    // After a burst of phone messages the memory it took goes back to the system. Only the
    // phone's messages count as work: other main-thread work (the pairing screen's model, the
    // views) is not what leaves a heap behind.
    IdleMemoryTrim memoryTrim(&MessageDispatcher::messagesQueued);
    // Phone messages reach the main thread as posted blocks: they wake the trim's timer,
    // which otherwise sleeps while Pelorn idles.
    setMainThreadWorkHook([&memoryTrim] { memoryTrim.wake(); });
    const auto noWorkHook = qScopeGuard([] { setMainThreadWorkHook({}); });

    if (!terminationRequested) {
        delegate.handleURL(url);
        if (parser.isSet(showOption))
            delegate.showPelorn();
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
