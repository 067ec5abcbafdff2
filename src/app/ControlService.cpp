/*
 * Publishes the store's state, the peer approvals and AppDelegate's login setting on the session
 * bus, and forwards bus method calls to AppDelegate. Every notify signal of an attached source
 * leads to scheduleAnnounce, which merges bursts into at most one announce per spacing window.
 * announce compares a snapshot of all properties with m_announced and sends PropertiesChanged with
 * the values inline, or by name only. Methods check argument sizes and report failures as bus
 * error replies only when a bus call is being handled.
 */
#include "ControlService.h"

#include "AppDelegate.h"

#include "store/PeerApprovals.h"
#include "store/NotificationStore.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QMetaProperty>
#include <QNetworkInterface>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

QString dumped(const nlohmann::json &json)
{
    return QString::fromStdString(json.dump());
}

// Properties that only ever go out by name: they grow with what the phone sends.
bool alwaysInvalidated(const QString &name)
{
    return name == QLatin1String("Notifications") || name == QLatin1String("Screenshots");
}

// Texts count UTF-16 units, and lists add one per entry, so ["ab","c"] gives 5. Other types give 0
// and are never invalidated for size.
qsizetype textSize(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().size();
    case QMetaType::QStringList: {
        qsizetype size = 0;
        for (const QString &text : value.toStringList())
            size += text.size() + 1;
        return size;
    }
    default:
        return 0;
    }
}

} // namespace

ControlService::ControlService(AppDelegate &app, QObject *parent)
    : QObject(parent)
    , m_app(app)
{}

ControlService::~ControlService()
{
    release();
}

ControlService::Claim ControlService::claim(const QDBusConnection &bus)
{
    // Drops any earlier registration, so a second claim leaves nothing behind.
    release();
    QDBusConnection connection = bus;
    if (!connection.isConnected() || !connection.interface()
        || !connection.registerObject(objectPath, this,
                                      QDBusConnection::ExportScriptableSlots
                                          | QDBusConnection::ExportScriptableProperties)) {
        return Claim::failed;
    }
    m_bus = connection;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        connection.interface()->registerService(serviceName,
                                                QDBusConnectionInterface::DontQueueService,
                                                QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_ownsName = true;
        return Claim::owned;
    }
    // A valid reply that is not ServiceRegistered means another owner has the name. An invalid
    // reply means the call itself failed.
    release();
    return reply.isValid() ? Claim::heldElsewhere : Claim::failed;
}

void ControlService::release()
{
    // Nothing was claimed, or it was already released.
    if (!m_bus)
        return;
    if (m_ownsName && m_bus->interface())
        m_bus->interface()->unregisterService(serviceName);
    m_ownsName = false;
    m_bus->unregisterObject(objectPath);
    m_bus.reset();
}

void ControlService::attachStore(NotificationStore *store)
{
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (!store)
        return;
    // The baseline is taken after attaching, so the values the store brings are never announced;
    // only later changes are.
    m_announced = snapshot();
    watchProperties(store);
}

void ControlService::attachPeerApprovals(PeerApprovals *approvals)
{
    if (m_approvals)
        disconnect(m_approvals, nullptr, this, nullptr);
    m_approvals = approvals;
    if (!approvals)
        return;
    m_announced = snapshot();
    watchProperties(approvals);
}

void ControlService::watchProperties(QObject *source)
{
    // Every published property: one announcement per turn of the event loop, with only the
    // properties whose value really changed.
    const QMetaObject *meta = source->metaObject();
    const QMetaMethod announce = metaObject()->method(
        metaObject()->indexOfSlot("scheduleAnnounce()"));
    // propertyOffset limits the loop to properties declared by the source's most-derived class,
    // leaving out QObject's objectName.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.hasNotifySignal())
            connect(source, property.notifySignal(), this, announce);
    }
}

QVariantMap ControlService::snapshot() const
{
    QVariantMap values;
    const QMetaObject *meta = metaObject();
    // Reads every Q_PROPERTY of this class through its READ getter. This is the single view that
    // announce diffs.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        values.insert(QString::fromLatin1(property.name()), property.read(this));
    }
    return values;
}

void ControlService::scheduleAnnounce()
{
    if (m_announcePending)
        return;
    m_announcePending = true;
    // At most a few announcements a second: a phone that sends many notifications changes
    // the list many times a second, and each announcement carries the whole list. A change
    // after a quiet spell is announced at once.
    const qint64 wait = m_lastAnnounce.isValid()
                            ? std::max<qint64>(0, minAnnounceSpacingMs - m_lastAnnounce.elapsed())
                            : 0;
    QTimer::singleShot(int(wait), this, &ControlService::announce);
}

void ControlService::announce()
{
    // Cleared first, so a change that happens during or after this call schedules a new announce.
    m_announcePending = false;
    m_lastAnnounce.start();
    const QVariantMap now = snapshot();
    QVariantMap changed;
    QStringList invalidated;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        // value() gives an invalid QVariant for a key not yet present, so a new property always
        // counts as changed.
        if (m_announced.value(it.key()) == it.value())
            continue;
        if (alwaysInvalidated(it.key()) || textSize(it.value()) > maxInlineValueSize)
            invalidated.append(it.key());
        else
            changed.insert(it.key(), it.value());
    }
    // Updated even without a bus, so a later claim does not replay old changes.
    m_announced = now;
    if ((changed.isEmpty() && invalidated.isEmpty()) || !m_bus)
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    // The standard signal arguments: the interface name, the changed values as a{sv}, then the
    // invalidated names.
    signal << interfaceName << changed << invalidated;
    m_bus->send(signal);
}

bool ControlService::connected() const
{
    return m_store && m_store->isPhoneConnected();
}

QString ControlService::transport() const
{
    switch (m_store ? m_store->activeTransport() : PhoneTransport::none) {
    case PhoneTransport::websocket:
        return QStringLiteral("websocket");
    case PhoneTransport::bluetooth:
        return QStringLiteral("bluetooth");
    case PhoneTransport::none:
        break;
    }
    return QStringLiteral("none");
}

bool ControlService::serverListening() const
{
    return m_store && m_store->isServerListening();
}

bool ControlService::encrypted() const
{
    return m_store && m_store->isServerEncrypted();
}

qlonglong ControlService::batteryLevel() const
{
    // The store's level is optional; a missing one is published as -1.
    if (!m_store || !m_store->batteryLevel())
        return -1;
    return *m_store->batteryLevel();
}

bool ControlService::charging() const
{
    return m_store && m_store->isCharging();
}

qlonglong ControlService::unreadCount() const
{
    return m_store ? m_store->unreadCount() : 0;
}

QString ControlService::callState() const
{
    return m_store ? m_store->incomingCallState().value_or(QString()) : QString();
}

QString ControlService::callNumber() const
{
    return m_store ? m_store->incomingCallNumber().value_or(QString()) : QString();
}

QString ControlService::callContact() const
{
    return m_store ? m_store->incomingCallContact().value_or(QString()) : QString();
}

bool ControlService::findingPhone() const
{
    return m_store && m_store->isFindingPhone();
}

QString ControlService::notifications() const
{
    // With no store this is "[]". "url" is added only when the notification has one, and "pinned"
    // is looked up in the store's pinned ids.
    nlohmann::json list = nlohmann::json::array();
    if (!m_store)
        return dumped(list);
    for (const PhoneNotification &n : m_store->notifications()) {
        nlohmann::json actions = nlohmann::json::array();
        for (const NotificationAction &a : n.actions) {
            actions.push_back({{"id", utf8(a.id)},
                               {"label", utf8(a.label)},
                               {"hasRemoteInput", a.hasRemoteInput}});
        }
        nlohmann::json item = {{"id", utf8(n.id)},
                               {"appName", utf8(n.appName)},
                               {"appPackage", utf8(n.appPackage)},
                               {"title", utf8(n.title)},
                               {"text", utf8(n.text)},
                               {"timestamp", n.timestamp},
                               {"actions", actions},
                               {"pinned", m_store->pinnedIds().contains(n.id)}};
        if (n.url)
            item["url"] = utf8(*n.url);
        list.push_back(std::move(item));
    }
    return dumped(list);
}

QString ControlService::screenshots() const
{
    nlohmann::json list = nlohmann::json::array();
    if (!m_store)
        return dumped(list);
    for (const ReceivedScreenshot &s : m_store->recentScreenshots()) {
        // The id is written without braces.
        list.push_back({{"id", utf8(s.id.toString(QUuid::WithoutBraces))},
                        {"fileName", utf8(s.fileName)},
                        {"filePath", utf8(s.filePath)},
                        {"timestamp", s.timestamp}});
    }
    return dumped(list);
}

QStringList ControlService::pinnedIds() const
{
    return m_store ? m_store->pinnedIdList() : QStringList();
}

QStringList ControlService::blockedApps() const
{
    return m_store ? m_store->blockedAppList() : QStringList();
}

bool ControlService::launchAtLogin() const
{
    return m_app.isLaunchAtLoginEnabled();
}

void ControlService::setLaunchAtLogin(bool enabled)
{
    m_app.setLaunchAtLogin(enabled);
    // LaunchAtLogin has no notify signal to watch, so a bus write announces the change itself.
    scheduleAnnounce();
}

QStringList ControlService::pendingPeers() const
{
    return m_approvals ? m_approvals->pendingPeers() : QStringList();
}

QStringList ControlService::approvedPeers() const
{
    return m_approvals ? m_approvals->approvedPeers() : QStringList();
}

bool ControlService::withinBound(const QString &value, qsizetype maxBytes, const char *what)
{
    // Cheap first: a UTF-8 text is at least as long in bytes as in UTF-16 units.
    if (value.size() <= maxBytes && value.toUtf8().size() <= maxBytes)
        return true;
    // A direct C++ call gets only the false result, with no error reply.
    if (calledFromDBus()) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("The %1 is longer than %2 bytes")
                                                    .arg(QLatin1String(what))
                                                    .arg(maxBytes));
    }
    return false;
}

std::optional<QString> ControlService::peerArgument(const QString &address)
{
    if (!withinBound(address, maxAddressBytes, "address"))
        return std::nullopt;
    // A link-local address names a device only together with its own network interface.
    const QHostAddress host(address.trimmed());
    // For "fe80::1%eth0" the scope "eth0" must name an interface that exists and is not loopback.
    // An address without a scope, or one that does not parse, goes through unchanged.
    if (!host.scopeId().isEmpty()) {
        const QNetworkInterface interface = QNetworkInterface::interfaceFromName(host.scopeId());
        if (!interface.isValid() || interface.type() == QNetworkInterface::Loopback) {
            replyNoAddress(address);
            return std::nullopt;
        }
    }
    // The untrimmed text is returned, exactly as the caller sent it.
    return address;
}

void ControlService::ApprovePeer(const QString &address)
{
    const std::optional<QString> peer = peerArgument(address);
    // A missing peer has already had its error reply; here the error covers a missing
    // PeerApprovals object or a refusal.
    if (peer && (!m_approvals || !m_approvals->approve(*peer)))
        replyNoAddress(address);
}

void ControlService::DenyPeer(const QString &address)
{
    const std::optional<QString> peer = peerArgument(address);
    if (peer && (!m_approvals || !m_approvals->deny(*peer)))
        replyNoAddress(address);
}

void ControlService::ForgetPeer(const QString &address)
{
    const std::optional<QString> peer = peerArgument(address);
    // Returns quietly after a successful forget, or when peerArgument has already replied.
    if (!peer || (m_approvals && m_approvals->forget(*peer)))
        return;
    if (calledFromDBus()) {
        sendErrorReply(QDBusError::InvalidArgs,
                       QStringLiteral("%1 is not an approved address").arg(address));
    }
}

void ControlService::replyNoAddress(const QString &address)
{
    if (calledFromDBus()) {
        sendErrorReply(QDBusError::InvalidArgs,
                       QStringLiteral("%1 is not a single device's network address").arg(address));
    }
}

void ControlService::reportUnsent(bool sent)
{
    // A caller must not take a message that went nowhere for one the phone has.
    if (!sent && calledFromDBus())
        sendErrorReply(noPhoneError, QStringLiteral("no phone connected"));
}

void ControlService::Dismiss(const QString &id)
{
    reportUnsent(m_app.dismissNotification(id));
}

void ControlService::ClearAll()
{
    reportUnsent(m_app.clearAllNotifications());
}

void ControlService::ClearApp(const QString &appPackage)
{
    reportUnsent(m_app.clearApp(appPackage));
}

void ControlService::ExecuteAction(const QString &notificationId, const QString &actionId,
                                   const QString &replyText)
{
    // The handler needs the action itself (its label goes into the log), so it is looked up
    // among the notification's actions.
    const QString id = canonicalText(notificationId);
    const QString wantedAction = canonicalText(actionId);
    // Uses the first notification whose id matches and the first matching action in it. An empty
    // replyText is passed on as no reply.
    if (m_store) {
        for (const PhoneNotification &n : m_store->notifications()) {
            if (n.id != id)
                continue;
            for (const NotificationAction &action : n.actions) {
                if (action.id == wantedAction) {
                    reportUnsent(m_app.executeAction(
                        n.id, action,
                        replyText.isEmpty() ? std::nullopt : std::optional(replyText)));
                    return;
                }
            }
        }
    }
    // Reached when there is no store or no match; the error quotes the arguments as they were
    // sent.
    if (calledFromDBus()) {
        sendErrorReply(QDBusError::InvalidArgs,
                       QStringLiteral("No action %1 on notification %2")
                           .arg(actionId, notificationId));
    }
}

void ControlService::FindPhone()
{
    reportUnsent(m_app.findPhone());
}

void ControlService::StopFindPhone()
{
    reportUnsent(m_app.stopFindPhone());
}

void ControlService::TogglePin(const QString &id)
{
    m_app.togglePin(id);
}

void ControlService::ToggleBlockedApp(const QString &appPackage)
{
    if (!withinBound(appPackage, maxAppBytes, "app package name"))
        return;
    // The filter list changes the store directly; so does this.
    if (m_store)
        m_store->toggleBlockedApp(appPackage);
}

void ControlService::AcceptCall()
{
    reportUnsent(m_app.acceptCall());
}

void ControlService::RejectCall()
{
    reportUnsent(m_app.rejectCall());
}

void ControlService::DismissMissedCall()
{
    m_app.dismissMissedCall();
}

void ControlService::CheckForUpdates()
{
    m_app.checkForUpdates();
}

void ControlService::OpenURL(const QString &url)
{
    if (!withinBound(url, maxUrlBytes, "link"))
        return;
    m_app.handleURL(url);
}

void ControlService::ShowPanel()
{
    // After the reply: the caller, a second start of Pelorn, is not kept waiting while the
    // window opens.
    QTimer::singleShot(0, &m_app, [app = &m_app] { app->showPelorn(); });
}

void ControlService::Quit()
{
    // Deferred the same way, so the bus reply is sent before the quit begins.
    QTimer::singleShot(0, &m_app, [app = &m_app] { app->quitApp(); });
}
