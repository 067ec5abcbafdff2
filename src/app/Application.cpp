#include "Application.h"

#include "platform/Log.h"
#include "platform/SettingsPreferences.h"
#include "store/NotificationStore.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}
} // namespace

int runApplication(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Pelorn");
    QCoreApplication::setOrganizationName("Pelorn");
    QCoreApplication::setApplicationVersion(PELORN_VERSION);

    SettingsPreferences preferences;
    NotificationStore store(preferences);

    // Ctrl-C and SIGTERM end the event loop through a socket pair, the async-signal-safe way.
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe);
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [] {
        char byte;
        [[maybe_unused]] const auto got = ::read(signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    Log::write(QStringLiteral("Pelorn %1 running; press Ctrl-C to quit")
                   .arg(QCoreApplication::applicationVersion()));
    return app.exec();
}
