/*
 * Builds a two-namespace mDNS lab for tests and reads avahi-browse output back as services.
 * AvahiLab::start checks for root and for every tool, clears namespaces left by dead earlier runs,
 * and creates both namespaces joined by a veth pair. Then, for each side, it starts a private bus,
 * writes an Avahi config and starts the daemon inside the namespace on that bus. Commands go
 * through tool() to find their program, and run() keeps the failing command's message in m_error.
 * ServiceBrowser uses the lab's startInside to run avahi-browse on one side, turning its parsable
 * lines into resolved services and removal counts per name.
 */
#include "AvahiLab.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <cctype>
#include <cerrno>

#include <signal.h>
#include <unistd.h>

namespace {

// Searched only when PATH has no match, so tools kept in sbin folders are still found when PATH
// leaves those folders out.
const QStringList systemPaths = {"/usr/sbin", "/sbin", "/usr/bin", "/bin"};

// Returns an empty string when neither PATH nor systemPaths holds the program; start() checks
// every tool it needs this way before creating anything.
QString tool(const QString &name)
{
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, systemPaths);
    return path;
}

// Turns avahi-browse's escaped label (\DDD for a byte, \c for a character) back into text.
QString unescapedLabel(const QByteArray &label)
{
    // Raw bytes are collected and decoded as UTF-8 only at the end, so a multi-byte character
    // escaped as several \DDD groups comes back whole; for example "Ann\032Desk" gives "Ann Desk".
    QByteArray bytes;
    for (qsizetype i = 0; i < label.size(); ++i) {
        // Three decimal digits after the backslash make one byte; i + 3 < size guarantees all
        // three exist, and i then steps past them.
        if (label[i] == '\\' && i + 3 < label.size() && std::isdigit(uchar(label[i + 1]))
            && std::isdigit(uchar(label[i + 2])) && std::isdigit(uchar(label[i + 3]))) {
            bytes.append(char(label.mid(i + 1, 3).toInt()));
            i += 3;
        } else if (label[i] == '\\' && i + 1 < label.size()) {
            // Any other escaped character is taken literally without its backslash; a backslash
            // that is the last byte fails i + 1 < size and is kept as it is.
            bytes.append(label[++i]);
        } else {
            bytes.append(label[i]);
        }
    }
    return QString::fromUtf8(bytes);
}

} // namespace

AvahiLab::AvahiLab() = default;

// Teardown runs in reverse of start(): daemons are stopped before the buses they were started on
// are reset, and only namespaces start() marked as created are deleted, so a start() that failed
// halfway still removes what it made.
AvahiLab::~AvahiLab()
{
    for (Side side : {A, B})
        stopAvahi(side);
    for (auto &bus : m_buses)
        bus.reset();
    for (Side side : {A, B}) {
        if (m_namespaces[side])
            run({"ip", "netns", "delete", namespaceName(side)});
    }
}

QString AvahiLab::namespaceName(Side side) const
{
    // The process id lets removeStaleNamespaces tell a live run from a dead one: pid 4242 gives
    // "pelorn-t4242-a" and "pelorn-t4242-b".
    return QStringLiteral("pelorn-t%1-%2").arg(::getpid()).arg(side == A ? 'a' : 'b');
}

QString AvahiLab::hostName(Side side) const
{
    return side == A ? QStringLiteral("pelorn-lab-a") : QStringLiteral("pelorn-lab-b");
}

QString AvahiLab::address(Side side) const
{
    return side == A ? QStringLiteral("192.0.2.1") : QStringLiteral("192.0.2.2");
}

bool AvahiLab::run(const QStringList &command)
{
    // Waits up to 30 s; stdout and stderr are merged so a failure leaves "command args: output" in
    // m_error, or QProcess's own error string when nothing was printed, as when the program never
    // started.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool(command.first()), command.mid(1));
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        const QString output = QString::fromUtf8(process.readAll()).trimmed();
        m_error = command.join(' ') + ": " + (output.isEmpty() ? process.errorString() : output);
        return false;
    }
    return true;
}

// Namespaces left behind by a test process that died before cleaning up.
void AvahiLab::removeStaleNamespaces()
{
    // Static, so nothing here touches m_error: a failure to list or delete simply leaves those
    // namespaces in place.
    QProcess list;
    list.start(tool("ip"), {"netns", "list"});
    list.waitForFinished(30000);
    // Only names shaped like namespaceName()'s output are considered; capture group 1 is the pid
    // of the run that made them.
    static const QRegularExpression ours("^pelorn-t(\\d+)-[ab]\\b");
    for (const QString &line : QString::fromUtf8(list.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch match = ours.match(line);
        if (!match.hasMatch())
            continue;
        const pid_t owner = match.captured(1).toInt();
        // Signal 0 only probes the pid: the namespace is kept when the process exists, and also on
        // any error other than ESRCH, such as a process that exists but may not be signalled.
        if (::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        // The first space-separated word of the listed line is taken as the namespace name.
        QProcess::execute(tool("ip"), {"netns", "delete", line.section(' ', 0, 0)});
    }
}

bool AvahiLab::start()
{
    // Checks that change nothing come first (root, each tool, the temporary folder), so a machine
    // that cannot host the lab returns false before anything is created.
    if (::geteuid() != 0) {
        m_error = "creating network namespaces needs root";
        return false;
    }
    for (const char *name : {"ip", "dbus-daemon", "avahi-daemon", "avahi-browse", "sh"}) {
        if (tool(name).isEmpty()) {
            m_error = QString("%1 is missing (scripts/install-deps.sh installs it)").arg(name);
            return false;
        }
    }
    if (!m_dir.isValid()) {
        m_error = "no temporary folder";
        return false;
    }
    removeStaleNamespaces();

    for (Side side : {A, B}) {
        if (!run({"ip", "netns", "add", namespaceName(side)})) {
            m_error = "cannot create a network namespace: " + m_error;
            return false;
        }
        // Marked right after it exists, so the destructor deletes it even if a later step fails.
        m_namespaces[side] = true;
    }
    // Both ends are made inside the namespaces; the pair never touches the host's.
    const QString a = namespaceName(A);
    const QString b = namespaceName(B);
    if (!run({"ip", "-n", a, "link", "add", "pv-a", "type", "veth", "peer", "name", "pv-b",
              "netns", b})
        || !run({"ip", "-n", a, "address", "add", address(A) + "/24", "dev", "pv-a"})
        || !run({"ip", "-n", b, "address", "add", address(B) + "/24", "dev", "pv-b"})
        || !run({"ip", "-n", a, "link", "set", "pv-a", "up"})
        || !run({"ip", "-n", b, "link", "set", "pv-b", "up"})
        || !run({"ip", "-n", a, "link", "set", "lo", "up"})
        || !run({"ip", "-n", b, "link", "set", "lo", "up"})) {
        return false;
    }

    for (Side side : {A, B}) {
        // The bus has to exist before this side's daemon starts, because startInside reads
        // busAddress(side), which dereferences m_buses[side].
        m_buses[side] = std::make_unique<PrivateBus>();
        if (!m_buses[side]->start()) {
            m_error = m_buses[side]->error();
            return false;
        }
        if (!writeAvahiConfig(side) || !startAvahi(side))
            return false;
    }
    return true;
}

bool AvahiLab::writeAvahiConfig(Side side)
{
    // Side prints as its enum value, so the files are avahi-0.conf and avahi-1.conf; startAvahi
    // builds the same path.
    QFile file(m_dir.filePath(QString("avahi-%1.conf").arg(side)));
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    // allow-interfaces names only this side's veth end, and IPv6 and wide-area are off, so the
    // daemon publishes IPv4 mDNS on the pair alone under the fixed hostName(side).
    file.write(QStringLiteral("[server]\n"
                              "host-name=%1\n"
                              "use-ipv4=yes\n"
                              "use-ipv6=no\n"
                              "allow-interfaces=%2\n"
                              "enable-dbus=yes\n"
                              "[wide-area]\n"
                              "enable-wide-area=no\n"
                              "[publish]\n"
                              "publish-hinfo=no\n"
                              "publish-workstation=no\n")
                   .arg(hostName(side), side == A ? "pv-a" : "pv-b")
                   .toUtf8());
    return true;
}

void AvahiLab::startInside(QProcess &process, Side side, const QString &program,
                           const QStringList &arguments) const
{
    // The child inherits the whole environment with only DBUS_SYSTEM_BUS_ADDRESS replaced, so its
    // system bus is this side's private bus.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SYSTEM_BUS_ADDRESS", busAddress(side));
    process.setProcessEnvironment(environment);
    PrivateBus::endWithParent(process);
    process.start(tool("ip"),
                  QStringList{"netns", "exec", namespaceName(side), program} + arguments);
}

bool AvahiLab::startAvahi(Side side)
{
    // Stopping first lets a test restart the daemon: any earlier process for this side is gone
    // before the new one is made.
    stopAvahi(side);
    m_avahi[side] = std::make_unique<QProcess>();
    QProcess &avahi = *m_avahi[side];
    avahi.setProcessChannelMode(QProcess::MergedChannels);
    // The daemon keeps its pid file and socket in a fixed folder under /run: each daemon gets
    // an empty /run of its own, inside the mount namespace that `ip netns exec` makes.
    const QString script = "mount -t tmpfs tmpfs /run && mkdir /run/avahi-daemon"
                           " && exec \"$1\" -f \"$2\" --no-drop-root --no-chroot --no-rlimits"
                           " --no-proc-title";
    // sh receives "sh" as $0, the daemon path as $1 and the config path as $2; exec replaces the
    // shell with the daemon once /run is ready.
    startInside(avahi, side, tool("sh"),
                {"-c", script, "sh", tool("avahi-daemon"),
                 m_dir.filePath(QString("avahi-%1.conf").arg(side))});

    // A named connection per side, removed again after the wait, so the lab keeps no bus
    // connection of its own while tests run.
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress(side),
                                                        QString("avahi-lab-%1").arg(side));
    // True either when the process has exited or when GetState answers 2; each call blocks at most
    // 1 s, and an error reply while the daemon is not yet on the bus just means another try.
    const auto running = [&] {
        if (avahi.state() == QProcess::NotRunning)
            return true;
        const QDBusMessage reply = bus.call(
            QDBusMessage::createMethodCall("org.freedesktop.Avahi", "/",
                                           "org.freedesktop.Avahi.Server", "GetState"),
            QDBus::Block, 1000);
        return reply.type() == QDBusMessage::ReplyMessage
               && reply.arguments().value(0).toInt() == 2;
    };
    // The second check tells apart the two ways the wait can end: a process that exited is a
    // failure even though running() returned true.
    const bool serving = QTest::qWaitFor(running, 30000) && avahi.state() != QProcess::NotRunning;
    QDBusConnection::disconnectFromBus(QString("avahi-lab-%1").arg(side));
    if (!serving) {
        // Channels are merged, so this carries whatever the shell or the daemon printed.
        m_error = "avahi-daemon did not start: " + QString::fromUtf8(avahi.readAll());
        return false;
    }
    return true;
}

void AvahiLab::stopAvahi(Side side)
{
    if (!m_avahi[side])
        return;
    // SIGTERM first with 10 s to exit, then SIGKILL; the last wait lets the process finish before
    // the QProcess is destroyed.
    m_avahi[side]->terminate();
    if (!m_avahi[side]->waitForFinished(10000))
        m_avahi[side]->kill();
    m_avahi[side]->waitForFinished(10000);
    m_avahi[side].reset();
}

ServiceBrowser::ServiceBrowser(const AvahiLab &lab, AvahiLab::Side side, const QString &type)
{
    // Connected before the process starts so no output is missed. Output can arrive mid-line:
    // m_pending keeps the tail until its newline comes, so "=;pv-b;IPv4;De" waits for "sk;...\n"
    // and the line is parsed once, whole.
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
        m_pending += m_process.readAllStandardOutput();
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 1);
            m_output += QString::fromUtf8(line) + '\n';
            parse(line);
        }
    });
    // --parsable gives the semicolon-separated lines parse() reads, and --resolve adds the "="
    // lines carrying host, address, port and TXT.
    lab.startInside(m_process, side, tool("avahi-browse"),
                    {"--resolve", "--parsable", "--no-db-lookup", type});
}

ServiceBrowser::~ServiceBrowser()
{
    // Same stop order as AvahiLab::stopAvahi: SIGTERM, up to 10 s, then SIGKILL and a final wait.
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished(10000);
}

void ServiceBrowser::parse(const QByteArray &line)
{
    // "=;iface;proto;name;type;domain;host;address;port;txt" and "-;iface;proto;name;type;domain"
    const QList<QByteArray> fields = line.split(';');
    // Lines with fewer than six fields carry no service name and are ignored.
    if (fields.size() < 6)
        return;
    const QString name = unescapedLabel(fields[3]);
    // A removal forgets the resolved entry and counts one more for the name, even if that name was
    // never resolved.
    if (fields[0] == "-") {
        m_services.remove(name);
        m_removals[name] += 1;
        return;
    }
    // Only resolved lines are kept; "+" lines and any other kind are skipped. Only the name is
    // unescaped; type, host and address are taken as printed.
    if (fields[0] != "=" || fields.size() < 10)
        return;
    Service service;
    service.name = name;
    service.type = QString::fromUtf8(fields[4]);
    service.host = QString::fromUtf8(fields[6]);
    service.address = QString::fromUtf8(fields[7]);
    service.port = fields[8].toInt();
    // The TXT strings stand in double quotes; none of ours holds a quote itself.
    static const QRegularExpression quoted("\"([^\"]*)\"");
    // A TXT value may itself contain ';', which split() cut apart, so fields 9 onward are joined
    // back before the quoted strings are picked out.
    const QString txt = QString::fromUtf8(fields.mid(9).join(';'));
    for (auto it = quoted.globalMatch(txt); it.hasNext();)
        service.txt.append(it.next().captured(1));
    // Sorted so tests compare TXT regardless of the order the record listed its strings.
    service.txt.sort();
    // A later resolution of the same name replaces the earlier one.
    m_services[name] = service;
}
