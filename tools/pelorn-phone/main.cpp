// pelorn-phone: plays the phone's side of the link so that Pelorn can be tried without one.
#include "LoadRun.h"
#include "PhoneMessages.h"
#include "PhoneSession.h"

#include "platform/HandOff.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QWebSocket>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Shown by --help as the application description.
const char *const description =
    "Plays the phone's side of Pelorn's link: sends the phone's messages to the desktop\n"
    "and prints every message the desktop sends as one JSON line on standard output.\n"
    "\n"
    "Commands:\n"
    "  notify TITLE TEXT      post a notification (--app, --package, --id, --action,\n"
    "                         --reply-action, --url)\n"
    "  remove ID              the notification ID is gone from the phone\n"
    "  battery LEVEL          battery state (--charging)\n"
    "  call STATE             ringing, offhook, missed or idle (--number, --contact)\n"
    "  screenshot FILE        send an image file as a screenshot\n"
    "  ping                   ask for a pong and print it\n"
    "  cert                   print the desktop's TLS certificate (PEM), for --pin-cert\n"
    "  load                   a long, heavy run of several phones (--phones, --connections,\n"
    "                         --notifications, --screenshots, --seed, --phone-hosts);\n"
    "                         prints a report\n"
    "Without a command, every line of standard input is sent as one message.";

// Written to by the signal handler and read through a QSocketNotifier, so that a signal turns into
// an ordinary event on the main thread.
int interruptPipe[2] = {-1, -1};

void onInterrupt(int)
{
    // Only write() is called here, since it is one of the few calls allowed inside a signal
    // handler; the byte's value is never read.
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(interruptPipe[1], &byte, 1);
}

int usage(const QString &message)
{
    // Exit status 2 marks bad usage, kept apart from 1, which means a failed connection or run.
    std::fprintf(stderr, "pelorn-phone: %s (see --help)\n", qPrintable(message));
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelorn-phone"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(description));
    parser.addHelpOption();
    // Options with an empty valueName are flags; the default value shows whenever the option is
    // not given.
    const auto option = [](const char *name, const char *help, const char *valueName = "",
                           const char *defaultValue = "") {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(help),
                                  QString::fromLatin1(valueName),
                                  QString::fromLatin1(defaultValue));
    };
    const auto host = option("host", "Desktop address (127.0.0.1).", "address", "127.0.0.1");
    const auto port = option("port", "Desktop port (9876).", "port", "9876");
    const auto tls = option("tls", "Connect over TLS (the default).");
    const auto plain = option("plain", "Connect over plain TCP.");
    const auto pin = option("pin-cert", "Accept only this certificate (PEM), as 'cert' prints it.",
                            "file");
    const auto stay = option("stay", "After sending, print what the desktop sends until Ctrl-C.");
    const auto timeout = option("timeout",
                                "Seconds to wait for the desktop to connect and to answer (10).",
                                "seconds");
    const auto frameSize = option("frame-size",
                                  "Largest WebSocket frame sent, in bytes; longer messages are "
                                  "split (524288). 0: every message in one frame.",
                                  "bytes");
    const auto app_ = option("app", "notify: app name.", "name", "Messages");
    const auto package = option("package", "notify: app package.", "package",
                                "org.example.messages");
    const auto id = option("id", "notify: notification id.", "id");
    const auto action = option("action", "notify: an action button.", "label");
    const auto replyAction = option("reply-action", "notify: an inline-reply button.", "label");
    const auto url = option("url", "notify: link of the notification.", "url");
    const auto charging = option("charging", "battery: the phone is charging.");
    const auto number = option("number", "call: phone number.", "number");
    const auto contact = option("contact", "call: contact name.", "name");
    const auto phones = option("phones", "load: phones at once (8).", "count", "8");
    const auto connections = option("connections", "load: connections in total (10000).",
                                    "count", "10000");
    const auto notifications = option("notifications", "load: notifications (1000000).",
                                      "count", "1000000");
    const auto screenshots = option("screenshots", "load: screenshots (200).", "count", "200");
    const auto seed = option("seed", "load: seed of the random choices (1).", "number", "1");
    const auto phoneHosts = option("phone-hosts",
                                   "load: addresses the phones connect to, one per phone in "
                                   "turn, comma-separated (--host).",
                                   "addresses");
    parser.addOptions({host, port, tls, plain, pin, stay, timeout, frameSize, app_, package, id,
                       action, replyAction, url, charging, number, contact, phones, connections,
                       notifications, screenshots, seed, phoneHosts});
    parser.addPositionalArgument("command", "One of the commands above; none reads stdin.",
                                 "[command [arguments]]");
    // process() handles --help and unknown options itself and ends the program in those cases.
    parser.process(app);

    // --tls only matters for this check; TLS is already used whenever --plain is absent.
    if (parser.isSet(tls) && parser.isSet(plain))
        return usage("--tls and --plain exclude each other");
    bool portOk = false;
    const uint portNumber = parser.value(port).toUInt(&portOk);
    // toUInt fails on text, so "abc", "0" and "70000" are all rejected here.
    if (!portOk || portNumber == 0 || portNumber > 65535)
        return usage("--port takes a number from 1 to 65535");

    PhoneSession::Options options;
    // wss is the default, matching --tls.
    options.url.setScheme(parser.isSet(plain) ? "ws" : "wss");
    options.url.setHost(parser.value(host));
    options.url.setPort(int(portNumber));
    if (parser.isSet(pin)) {
        const QList<QSslCertificate> pinned =
            QSslCertificate::fromPath(parser.value(pin), QSsl::Pem);
        // fromPath gives an empty list when the file is missing or holds no PEM certificate; only
        // the first certificate is used.
        if (pinned.isEmpty())
            return usage("no PEM certificate in " + parser.value(pin));
        options.pinned = pinned.first();
    }
    if (parser.isSet(timeout)) {
        bool ok = false;
        const int seconds = parser.value(timeout).toInt(&ok);
        if (!ok || seconds < 1)
            return usage("--timeout takes a whole number of seconds, at least 1");
        options.timeout = std::chrono::seconds(seconds);
    }
    if (parser.isSet(frameSize)) {
        bool ok = false;
        const quint64 bytes = parser.value(frameSize).toULongLong(&ok);
        if (!ok)
            return usage("--frame-size takes a number of bytes");
        // 0 asks for the largest frame Qt allows, so each message goes out as a single frame.
        options.frameSize = bytes == 0 ? QWebSocket::maxOutgoingFrameSize() : bytes;
    }

    const QStringList args = parser.positionalArguments();
    const QString command = args.value(0);

    if (command == "load") {
        // ok accumulates across every call: one bad or too-small value makes it false. --phones 0
        // fails its least of 1, while --notifications 0 passes.
        const auto count = [&](const QCommandLineOption &o, qint64 least, bool &ok) {
            bool parsed = false;
            const qint64 value = parser.value(o).toLongLong(&parsed);
            ok = ok && parsed && value >= least;
            return value;
        };
        // Starts false if anything follows "load", so extra arguments are rejected too.
        bool ok = args.size() == 1;
        LoadRun::Options load;
        load.url = options.url;
        // Values above 1000 are clamped rather than rejected: --phones 5000 runs 1000 phones.
        load.phones = int(std::min<qint64>(count(phones, 1, ok), 1000));
        load.connections = count(connections, 1, ok);
        load.notifications = count(notifications, 0, ok);
        load.screenshots = count(screenshots, 0, ok);
        load.seed = quint32(count(seed, 0, ok));
        if (parser.isSet(phoneHosts))
            load.hosts = parser.value(phoneHosts).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (!ok)
            return usage("load takes whole numbers: --phones and --connections at least 1");
        LoadRun run(load);
        QObject::connect(&run, &LoadRun::finished, &app, [&run](int exitCode) {
            // The report is printed before exiting, whatever the exit code.
            std::printf("%s\n", qPrintable(run.reportJson()));
            std::fflush(stdout);
            QCoreApplication::exit(exitCode);
        });
        run.start();
        return app.exec();
    }
    // args[0] is the command itself, so "notify" with TITLE and TEXT needs three positional
    // arguments.
    const auto needArguments = [&](qsizetype count) { return args.size() == count + 1; };
    QStringList texts;
    // Default for the commands below; stdin, ping and cert override it.
    options.ending = parser.isSet(stay) ? PhoneSession::Ending::never
                                        : PhoneSession::Ending::afterSending;

    if (command.isEmpty()) {
        // With no command, messages come from standard input, and the session closes after its
        // end.
        options.ending = PhoneSession::Ending::afterInput;
    } else if (command == "notify") {
        if (!needArguments(2))
            return usage("notify takes TITLE and TEXT");
        PhoneMessages::Notification n;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Without --id, the current millisecond time makes the id unique from run to run.
        n.id = parser.isSet(id) ? parser.value(id) : QStringLiteral("pelorn-phone-%1").arg(now);
        n.appName = parser.value(app_);
        n.appPackage = parser.value(package);
        n.title = args[1];
        n.text = args[2];
        n.timestamp = double(now);
        n.actions = parser.values(action);
        n.replyActions = parser.values(replyAction);
        if (parser.isSet(url))
            n.url = parser.value(url);
        texts.append(PhoneMessages::notificationPosted(n));
    } else if (command == "remove") {
        if (!needArguments(1))
            return usage("remove takes ID");
        texts.append(PhoneMessages::notificationRemoved(args[1]));
    } else if (command == "battery") {
        bool ok = false;
        // args.value(1) is empty when LEVEL is missing, so ok is false as well.
        const qint64 level = args.value(1).toLongLong(&ok);
        if (!needArguments(1) || !ok)
            return usage("battery takes LEVEL, a whole number");
        texts.append(PhoneMessages::batteryStatus(level, parser.isSet(charging)));
    } else if (command == "call") {
        if (!needArguments(1))
            return usage("call takes STATE");
        const auto optional = [&](const QCommandLineOption &o) {
            // Distinguishes "not given" from "given empty", which callState turns into a missing
            // key versus an empty string.
            return parser.isSet(o) ? std::optional<QString>(parser.value(o)) : std::nullopt;
        };
        texts.append(PhoneMessages::callState(args[1], optional(number), optional(contact)));
    } else if (command == "screenshot") {
        if (!needArguments(1))
            return usage("screenshot takes FILE");
        QFile file(args[1]);
        if (!file.open(QIODevice::ReadOnly))
            return usage("cannot read " + args[1] + ": " + file.errorString());
        // Only the last path component is sent as the file name.
        texts.append(PhoneMessages::screenshot(file.readAll(), QFileInfo(args[1]).fileName()));
    } else if (command == "ping") {
        if (!needArguments(0))
            return usage("ping takes no arguments");
        texts.append(PhoneMessages::ping());
        // --stay wins over waiting for the pong.
        if (!parser.isSet(stay))
            options.ending = PhoneSession::Ending::afterPong;
    } else if (command == "cert") {
        // A plain connection has no certificate to print.
        if (!needArguments(0) || parser.isSet(plain))
            return usage("cert takes no arguments and needs TLS");
        options.ending = PhoneSession::Ending::afterCertificate;
    } else {
        return usage("unknown command " + command);
    }

    PhoneSession session(options, texts);
    // The session's exit code becomes the program's exit status.
    QObject::connect(&session, &PhoneSession::finished, &app, &QCoreApplication::exit);

    // Ctrl-C closes the connection properly (close frame) before leaving.
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, interruptPipe);
    // Signals the main loop when the signal handler has written its byte.
    QSocketNotifier interrupted(interruptPipe[0], QSocketNotifier::Read);
    QObject::connect(&interrupted, &QSocketNotifier::activated, &session, [&session] {
        char byte;
        // Reading the byte empties the socket, so the notifier does not fire again for the same
        // signal.
        [[maybe_unused]] const auto got = ::read(interruptPipe[0], &byte, 1);
        session.interrupt();
    });
    std::signal(SIGINT, onInterrupt);
    // SIGTERM is handled like Ctrl-C, through the same interrupt().
    std::signal(SIGTERM, onInterrupt);

    if (options.ending == PhoneSession::Ending::afterInput) {
        // Standard input may be a terminal, a pipe or a file; a plain blocking reader suits
        // them all. It is left behind at exit.
        std::thread([&session] {
            // Runs on its own thread; session is only touched through invokeMethod, so addText and
            // endOfInput run on the session's thread.
            std::string line;
            while (std::getline(std::cin, line)) {
                // Surrounding whitespace is trimmed, and blank lines send nothing.
                const QString text = QString::fromStdString(line).trimmed();
                if (!text.isEmpty()) {
                    QMetaObject::invokeMethod(&session, handedOver([&session, text] {
                        session.addText(text);
                    }));
                }
            }
            // Posted after every addText from this same thread, so end of input is handled only
            // after all the lines before it.
            QMetaObject::invokeMethod(&session,
                                      handedOver([&session] { session.endOfInput(); }));
        }).detach();
    }

    // start() comes after the reader thread, but lines posted early are queued until exec runs the
    // loop.
    session.start();
    return app.exec();
}
