/*
 * Turns SIGINT and SIGTERM into a Qt signal through a socket pair. The handler writes the signal
 * number as one byte to one end, a QSocketNotifier watches the other end, and onReadable() reads
 * the byte and emits received() from the event loop. The destructor restores default handlers
 * before it closes the sockets.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Index 0 is the read end watched by the notifier, and 1 the write end used by the handler. Both
// stay -1 until socketpair() succeeds.
int signalSockets[2] = {-1, -1};

extern "C" void onTerminationSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const auto written = ::write(signalSockets[1], &byte, 1);
}

void handle(int number, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls restart instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(number, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    // On failure no handler is installed and m_notifier stays null, so both signals keep their
    // default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0)
        return;
    m_notifier = new QSocketNotifier(signalSockets[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::onReadable);
    handle(SIGINT, onTerminationSignal);
    handle(SIGTERM, onTerminationSignal);
}

TerminationSignals::~TerminationSignals()
{
    handle(SIGINT, SIG_DFL);
    handle(SIGTERM, SIG_DFL);
    delete m_notifier;
    for (int &fd : signalSockets) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void TerminationSignals::onReadable()
{
    unsigned char byte = 0;
    // One byte per activation, and any byte left keeps the socket readable, so each pending signal
    // is emitted in turn.
    if (::read(signalSockets[0], &byte, 1) == 1)
        emit received(byte);
}
