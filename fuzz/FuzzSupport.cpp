#include "FuzzSupport.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

void fuzzFailed(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "Invariant broken at %s:%d: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

void fuzzSetUp(int *argc, char ***argv)
{
    static QCoreApplication *app = nullptr;
    if (app)
        return;
    if (!std::getenv("PELORN_FUZZ_LOG")) {
        std::fflush(stdout);
        const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (devNull >= 0) {
            ::dup2(devNull, STDOUT_FILENO);
            ::close(devNull);
        }
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives until the process ends, as libFuzzer's targets do.
    app = new QCoreApplication(*argc, *argv);
}

void fuzzDrainEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Lines still queued for the logging thread look like a leak to libFuzzer, which then
    // searches the whole heap after that input: ten times fewer inputs a second.
    Log::flush();
}

QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

QList<QByteArray> fuzzLines(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\n');
}
