/*
 * Publishes one DNS-SD service through the Avahi daemon over D-Bus, all asynchronously. publish()
 * records what is wanted and start() asks the server's state; once the server runs, an entry group
 * is created, the service added and committed, and the group's state signals then report
 * publication, collisions (answered with an alternative name) and failures. m_epoch is raised by
 * start() and dropGroup(), and every reply handler registered through whenAnswered compares it, so
 * replies to requests made before a restart or drop are ignored or passed to their stale handler.
 * A watcher on the daemon's bus name forgets the group when the daemon goes and starts over when
 * one appears.
 */
#include "AvahiServiceAnnouncer.h"

#include "Log.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>

#include <functional>

namespace {

const QString avahiService = QStringLiteral("org.freedesktop.Avahi");
const QString serverPath = QStringLiteral("/");
const QString serverInterface = QStringLiteral("org.freedesktop.Avahi.Server");
const QString groupInterface = QStringLiteral("org.freedesktop.Avahi.EntryGroup");
const QString stateChanged = QStringLiteral("StateChanged");
const QString collisionError = QStringLiteral("org.freedesktop.Avahi.CollisionError");

// Avahi's server and entry-group states, as numbered on its D-Bus API.
enum ServerState { serverRegistering = 1, serverRunning = 2, serverCollision = 3 };
enum GroupState { groupEstablished = 2, groupCollision = 3, groupFailure = 4 };

// AVAHI_IF_UNSPEC and AVAHI_PROTO_UNSPEC: every allowed interface, IPv4 and IPv6.
constexpr qint32 anyInterface = -1;
constexpr qint32 anyProtocol = -1;

} // namespace

// The watcher is parented to this object, so it is freed with the announcer even when no reply
// comes; the epoch is taken now and compared when the reply arrives.
template<typename OnReply>
void AvahiServiceAnnouncer::whenAnswered(const QDBusPendingCall &call, OnReply &&onReply,
                                         std::function<void(const QDBusMessage &)> onStale)
{
    auto *watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, epoch = m_epoch, onReply = std::forward<OnReply>(onReply),
             onStale = std::move(onStale)] {
                // deleteLater, because this runs inside the watcher's own signal.
                watcher->deleteLater();
                const QDBusMessage reply = watcher->reply();
                if (epoch == m_epoch)
                    onReply(reply);
                else if (onStale)
                    onStale(reply);
            });
}

AvahiServiceAnnouncer::AvahiServiceAnnouncer(const QDBusConnection &bus)
    : m_bus(bus)
{
    // The TXT record travels as "aay"; Qt needs to be told how to write that.
    static const QMetaType txtType = qDBusRegisterMetaType<QList<QByteArray>>();
    Q_UNUSED(txtType)
    if (!m_bus.isConnected())
        return;
    m_daemonWatcher = new QDBusServiceWatcher(avahiService, m_bus,
                                              QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_daemonWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &oldOwner, const QString &newOwner) {
                onDaemonOwnerChanged(oldOwner, newOwner);
            });
    // The sender is checked in the slot against the daemon's current unique name, which
    // changes when the daemon restarts.
    m_bus.connect(QString(), serverPath, serverInterface, stateChanged, this,
                  SLOT(onServerStateChanged(int, QString, QDBusMessage)));
}

AvahiServiceAnnouncer::~AvahiServiceAnnouncer()
{
    // Frees the group on the daemon while the bus is still usable.
    withdraw();
    if (m_bus.isConnected()) {
        m_bus.disconnect(QString(), serverPath, serverInterface, stateChanged, this,
                         SLOT(onServerStateChanged(int, QString, QDBusMessage)));
    }
}

void AvahiServiceAnnouncer::publish(const QString &name, const QString &type, quint16 port,
                                    const TxtRecord &txt)
{
    // Frees any previous group and invalidates its pending replies before the new values are
    // stored.
    dropGroup(true);
    m_wanted = true;
    m_serviceName = fitServiceName(name);
    m_type = type;
    m_port = port;
    m_txt.clear();
    // Each entry becomes key=value: the key in UTF-8, the value's bytes appended as they are.
    for (const auto &[key, value] : txt)
        m_txt.append(key.toUtf8() + '=' + value);
    start();
}

void AvahiServiceAnnouncer::withdraw()
{
    m_wanted = false;
    m_serviceName.clear();
    dropGroup(true);
}

// Cuts the name to at most 63 UTF-8 bytes by whole code points, so no multi-byte sequence is
// split; e.g. 62 ASCII characters followed by a two-byte character give 64 bytes, and the last
// character is dropped. The loop stops at the first character that does not fit, even if shorter
// ones follow.
QString AvahiServiceAnnouncer::fitServiceName(const QString &name)
{
    constexpr qsizetype maxBytes = 63;
    if (name.toUtf8().size() <= maxBytes)
        return name;
    QString fitted;
    qsizetype bytes = 0;
    for (const uint codePoint : name.toUcs4()) {
        const char32_t c = codePoint;
        const QString piece = QString::fromUcs4(&c, 1);
        bytes += piece.toUtf8().size();
        if (bytes > maxBytes)
            break;
        fitted += piece;
    }
    return fitted;
}

void AvahiServiceAnnouncer::start()
{
    // A GetState or EntryGroupNew still pending from before is now stale, so its group is no
    // longer being created here.
    ++m_epoch;
    m_creatingGroup = false;
    if (!m_bus.isConnected()) {
        const QString reason = m_bus.lastError().message();
        reportUnavailable(reason.isEmpty() ? QStringLiteral("no system bus") : reason);
        return;
    }
    whenAnswered(m_bus.asyncCall(serverCall(QStringLiteral("GetState"))),
                 [this](const QDBusMessage &reply) {
                     if (reply.type() == QDBusMessage::ErrorMessage) {
                         reportError(reply);
                         return;
                     }
                     // The reply's sender is the daemon's unique name; from now on only its
                     // signals count.
                     m_daemonName = reply.service();
                     applyServerState(reply.arguments().value(0).toInt());
                 });
}

void AvahiServiceAnnouncer::onDaemonOwnerChanged(const QString &oldOwner,
                                                 const QString &newOwner)
{
    // A non-empty old owner means a daemon went or was replaced; its groups went with it, so the
    // daemon is not asked to free ours.
    m_daemonName = newOwner;
    if (!oldOwner.isEmpty()) {
        // The daemon frees a client's groups when either goes; ours went with it.
        dropGroup(false);
        if (m_wanted && newOwner.isEmpty())
            reportUnavailable(QStringLiteral("the Avahi daemon left the bus"));
    }
    // A daemon that appears while a publication is wanted gets the whole sequence again, from
    // GetState.
    if (!newOwner.isEmpty() && m_wanted)
        start();
}

bool AvahiServiceAnnouncer::isFromDaemon(const QDBusMessage &signal) const
{
    // Until the daemon's name is known nothing counts; its state is asked for as soon as a
    // daemon appears.
    if (m_daemonName.isEmpty())
        return false;
    if (signal.service() == m_daemonName)
        return true;
    // Every rejected signal is logged, each time.
    Log::write(QStringLiteral("DNS-SD: ignored ") + signal.member() + QStringLiteral(" from ")
               + signal.service() + QStringLiteral(", which is not the Avahi daemon"));
    return false;
}

void AvahiServiceAnnouncer::onServerStateChanged(int state, const QString &,
                                                 const QDBusMessage &message)
{
    if (!isFromDaemon(message))
        return;
    applyServerState(state);
}

void AvahiServiceAnnouncer::applyServerState(int state)
{
    // States that arrive while nothing is wanted are ignored.
    if (!m_wanted)
        return;
    switch (state) {
    case serverRunning:
        // Both checks keep a repeated running state from making a second group.
        if (m_groupPath.isEmpty() && !m_creatingGroup)
            createGroup();
        break;
    case serverRegistering:
    case serverCollision:
        // The host name is being (re)established; services go back once the server runs.
        dropGroup(true);
        break;
    default:
        break;
    }
}

void AvahiServiceAnnouncer::createGroup()
{
    m_creatingGroup = true;
    // The stale handler below works on its own copy of the connection and uses nothing of this
    // object.
    QDBusConnection bus = m_bus;
    whenAnswered(
        m_bus.asyncCall(serverCall(QStringLiteral("EntryGroupNew"))),
        [this](const QDBusMessage &reply) {
            m_creatingGroup = false;
            if (reply.type() == QDBusMessage::ErrorMessage) {
                reportError(reply);
                return;
            }
            // Only the current group's StateChanged signals are subscribed; dropGroup() removes
            // the subscription.
            m_groupPath = qvariant_cast<QDBusObjectPath>(reply.arguments().value(0)).path();
            m_bus.connect(QString(), m_groupPath, groupInterface, stateChanged, this,
                          SLOT(onGroupStateChanged(int, QString, QDBusMessage)));
            addService();
        },
        [bus](const QDBusMessage &reply) mutable {
            // A group made for a publication that is no longer wanted.
            if (reply.type() != QDBusMessage::ReplyMessage)
                return;
            const QString path = qvariant_cast<QDBusObjectPath>(reply.arguments().value(0)).path();
            // Frees the orphan group so the daemon does not keep it for this client.
            bus.send(QDBusMessage::createMethodCall(avahiService, path, groupInterface,
                                                    QStringLiteral("Free")));
        });
}

void AvahiServiceAnnouncer::addService()
{
    QDBusMessage call = groupCall(QStringLiteral("AddService"));
    // Arguments in the order AddService takes them: interface, protocol, flags (none), name, type,
    // domain, host, port, TXT.
    call << anyInterface << anyProtocol << quint32(0) << m_serviceName << m_type
         << QString() // default domain
         << QString() // this host
         << QVariant::fromValue(m_port) << QVariant::fromValue(m_txt);
    whenAnswered(m_bus.asyncCall(call), [this](const QDBusMessage &reply) {
        // Checked before the generic error below, since a collision is an error reply too; nothing
        // is in the group yet, so no reset is needed.
        if (reply.errorName() == collisionError) {
            // Another group of this daemon holds the name already.
            takeAlternativeName(false);
            return;
        }
        if (reply.type() == QDBusMessage::ErrorMessage) {
            reportError(reply);
            return;
        }
        // Publication is reported from the group's state signal, not from the Commit reply.
        commit();
    });
}

void AvahiServiceAnnouncer::commit()
{
    whenAnswered(m_bus.asyncCall(groupCall(QStringLiteral("Commit"))),
                 [this](const QDBusMessage &reply) {
                     if (reply.type() == QDBusMessage::ErrorMessage)
                         reportError(reply);
                 });
}

void AvahiServiceAnnouncer::onGroupStateChanged(int state, const QString &error,
                                                const QDBusMessage &message)
{
    // Paths are reused by a restarted daemon; only the current group counts.
    if (m_groupPath.isEmpty() || message.path() != m_groupPath || !isFromDaemon(message))
        return;
    switch (state) {
    case groupEstablished:
        // Once established, a later outage is logged again; m_published keeps the published line
        // to one per group.
        m_unavailableReported = false;
        if (!m_published) {
            m_published = true;
            reportPublished(m_serviceName);
        }
        break;
    case groupCollision:
        m_published = false;
        // The group already holds the committed entry, so it is reset before the renamed one is
        // added.
        takeAlternativeName(true);
        break;
    case groupFailure:
        m_published = false;
        reportFailure(error);
        break;
    default:
        break;
    }
}

void AvahiServiceAnnouncer::takeAlternativeName(bool resetGroup)
{
    QDBusMessage call = serverCall(QStringLiteral("GetAlternativeServiceName"));
    call << m_serviceName;
    whenAnswered(m_bus.asyncCall(call), [this, resetGroup](const QDBusMessage &reply) {
        if (reply.type() == QDBusMessage::ErrorMessage) {
            reportError(reply);
            return;
        }
        m_serviceName = reply.arguments().value(0).toString();
        Log::write(QStringLiteral("DNS-SD name in use, renamed to: ") + m_serviceName);
        // Calls on one connection are handled in order: the reset lands before the new entry.
        if (resetGroup)
            m_bus.send(groupCall(QStringLiteral("Reset")));
        addService();
    });
}

void AvahiServiceAnnouncer::dropGroup(bool tellDaemon)
{
    // Raising the epoch makes any pending EntryGroupNew reply go to the stale handler, which frees
    // the group it made.
    ++m_epoch;
    m_creatingGroup = false;
    m_published = false;
    if (m_groupPath.isEmpty())
        return;
    m_bus.disconnect(QString(), m_groupPath, groupInterface, stateChanged, this,
                     SLOT(onGroupStateChanged(int, QString, QDBusMessage)));
    // False when the daemon is already gone and the group with it.
    if (tellDaemon)
        m_bus.send(groupCall(QStringLiteral("Free")));
    m_groupPath.clear();
}

void AvahiServiceAnnouncer::reportError(const QDBusMessage &reply)
{
    // These say there is no daemon to talk to; any other error is about the service.
    static const QStringList noDaemon = {
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.NoReply"),
        QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
        QStringLiteral("org.freedesktop.DBus.Error.NoServer"),
        QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
        QStringLiteral("org.freedesktop.DBus.Error.Spawn.ChildExited"),
    };
    // Unavailability is logged once until a group is established; every other failure is logged
    // each time.
    if (noDaemon.contains(reply.errorName()))
        reportUnavailable(reply.errorMessage());
    else
        reportFailure(reply.errorMessage());
}

void AvahiServiceAnnouncer::reportUnavailable(const QString &reason)
{
    if (m_unavailableReported)
        return;
    m_unavailableReported = true;
    Log::write(QStringLiteral("DNS-SD unavailable: ") + reason);
}

void AvahiServiceAnnouncer::reportFailure(const QString &reason)
{
    Log::write(QStringLiteral("DNS-SD registration failed: ") + reason);
}

QDBusMessage AvahiServiceAnnouncer::serverCall(const QString &method) const
{
    return QDBusMessage::createMethodCall(avahiService, serverPath, serverInterface, method);
}

QDBusMessage AvahiServiceAnnouncer::groupCall(const QString &method) const
{
    return QDBusMessage::createMethodCall(avahiService, m_groupPath, groupInterface, method);
}

std::unique_ptr<ServiceAnnouncer> createAvahiServiceAnnouncer(const QDBusConnection &bus)
{
    return std::make_unique<AvahiServiceAnnouncer>(bus);
}

std::unique_ptr<ServiceAnnouncer> createAvahiServiceAnnouncer()
{
    // Uses the system bus, where the Avahi daemon lives.
    return createAvahiServiceAnnouncer(QDBusConnection::systemBus());
}
