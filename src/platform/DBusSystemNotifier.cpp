#include "DBusSystemNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <algorithm>
#include <utility>

namespace {
const QString notificationsInterface = QStringLiteral("org.freedesktop.Notifications");
// Let the server decide how long a notification stays; or keep it until it is closed.
constexpr int serverDefaultTimeout = -1;
constexpr int neverExpires = 0;

SystemNotifier::Capabilities parseCapabilities(const QStringList &names)
{
    SystemNotifier::Capabilities capabilities;
    capabilities.actions = names.contains(QLatin1String("actions"));
    capabilities.inlineReply = names.contains(QLatin1String("inline-reply"));
    capabilities.bodyMarkup = names.contains(QLatin1String("body-markup"));
    return capabilities;
}

// GNOME Shell draws the first three buttons of a notification and drops the rest; the other
// servers Pelorn meets show them all (or none).
std::optional<int> maxButtonsOf(const SystemNotifier::ServerInformation &server)
{
    if (server.name.compare(QLatin1String("gnome-shell"), Qt::CaseInsensitive) == 0)
        return DBusSystemNotifier::gnomeShellMaxButtons;
    return std::nullopt;
}
} // namespace

DBusSystemNotifier::DBusSystemNotifier(const QDBusConnection &bus, const QString &appName,
                                       const QString &desktopEntry, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_appName(appName)
    , m_desktopEntry(desktopEntry)
{
    subscribe();
}

void DBusSystemNotifier::setBus(const QDBusConnection &bus)
{
    delete m_serverWatcher;
    m_serverWatcher = nullptr;
    m_bus = bus;
    // What was learnt over the old connection is asked again.
    m_capabilities.reset();
    m_serverMissing.reset();
    subscribe();
}

void DBusSystemNotifier::subscribe()
{
    if (m_bus.isConnected()) {
        m_bus.connect(serviceName, objectPath, notificationsInterface,
                      QStringLiteral("NotificationClosed"), this,
                      SLOT(onNotificationClosed(uint,uint)));
        m_bus.connect(serviceName, objectPath, notificationsInterface,
                      QStringLiteral("ActionInvoked"), this,
                      SLOT(onActionInvoked(uint,QString)));
        m_bus.connect(serviceName, objectPath, notificationsInterface,
                      QStringLiteral("NotificationReplied"), this,
                      SLOT(onNotificationReplied(uint,QString)));
        m_serverWatcher = new QDBusServiceWatcher(serviceName, m_bus,
                                                  QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(m_serverWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                &DBusSystemNotifier::onServerChanged);
    }
}

QString DBusSystemNotifier::describe(const QDBusMessage &reply) const
{
    // Without a bus the reply only says "not connected"; the bus knows why.
    if (!m_bus.isConnected() && !m_bus.lastError().message().isEmpty())
        return m_bus.lastError().message();
    if (reply.type() == QDBusMessage::ErrorMessage) {
        if (!reply.errorMessage().isEmpty())
            return reply.errorMessage();
        if (!reply.errorName().isEmpty())
            return reply.errorName();
    }
    return QStringLiteral("unexpected answer from the notification service");
}

QString DBusSystemNotifier::escapedForMarkup(const QString &text)
{
    // Only what starts a tag or an entity, and only with the entities every server knows:
    // GNOME Shell, for one, keeps &amp; &quot; &apos; &lt; &gt; and shows any other entity
    // (&#39;) as typed. Quotes need no escaping outside a tag.
    QString escaped;
    escaped.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            escaped += QLatin1String("&amp;");
            break;
        case '<':
            escaped += QLatin1String("&lt;");
            break;
        case '>':
            escaped += QLatin1String("&gt;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

void DBusSystemNotifier::requestAuthorization(Completion completion)
{
    // The freedesktop service asks nobody for permission: being able to reach it and read
    // its capabilities is what "allowed" means here.
    askCapabilities([this, completion = std::move(completion)](const QDBusMessage &reply) {
        if (reply.type() == QDBusMessage::ReplyMessage)
            completion(std::nullopt);
        else
            completion(describe(reply));
    });
}

void DBusSystemNotifier::askCapabilities(std::function<void(const QDBusMessage &)> onReply)
{
    const QDBusMessage call = QDBusMessage::createMethodCall(
        serviceName, objectPath, notificationsInterface, QStringLiteral("GetCapabilities"));
    m_askingCapabilities = true;
    callAsync(call, [this, onReply = std::move(onReply)](const QDBusMessage &reply) mutable {
        const QList<QVariant> arguments = reply.arguments();
        if (reply.type() != QDBusMessage::ReplyMessage || arguments.size() != 1) {
            capabilitiesLearnt(reply, std::nullopt, onReply);
            return;
        }
        Capabilities capabilities = parseCapabilities(arguments.first().toStringList());
        // Which server it is decides the rest (GNOME Shell's three buttons).
        const QDBusMessage information = QDBusMessage::createMethodCall(
            serviceName, objectPath, notificationsInterface,
            QStringLiteral("GetServerInformation"));
        callAsync(information, [this, reply, capabilities, onReply = std::move(onReply)](
                                   const QDBusMessage &answer) mutable {
            const QList<QVariant> fields = answer.arguments();
            // A server that cannot say is taken as one without limits.
            if (answer.type() == QDBusMessage::ReplyMessage && fields.size() == 4) {
                capabilities.server = {fields.at(0).toString(), fields.at(1).toString(),
                                       fields.at(2).toString()};
                capabilities.maxButtons = maxButtonsOf(capabilities.server);
            }
            capabilitiesLearnt(reply, capabilities, onReply);
        });
    });
}

void DBusSystemNotifier::capabilitiesLearnt(const QDBusMessage &reply,
                                            const std::optional<Capabilities> &capabilities,
                                            const std::function<void(const QDBusMessage &)> &onReply)
{
    m_askingCapabilities = false;
    if (capabilities)
        m_capabilities = capabilities;
    if (reply.type() == QDBusMessage::ErrorMessage
        && reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")) {
        m_serverMissing = describe(reply);
        m_serverMissingSince.start();
    }
    if (onReply)
        onReply(reply);
    // Without an answer the waiting requests go ahead with nothing assumed; the next
    // request asks again, in case a server has started since.
    const QList<std::function<void()>> waiting = std::exchange(m_afterCapabilities, {});
    for (const auto &then : waiting)
        then();
}

void DBusSystemNotifier::withCapabilities(std::function<void()> then)
{
    if (m_capabilities) {
        then();
        return;
    }
    m_afterCapabilities.append(std::move(then));
    if (!m_askingCapabilities)
        askCapabilities([](const QDBusMessage &) {});
}

std::optional<QString> DBusSystemNotifier::knownMissing()
{
    if (m_serverMissing && m_serverMissingSince.hasExpired(serverMissingRecheckMs))
        m_serverMissing.reset();
    return m_serverMissing;
}

void DBusSystemNotifier::post(const QString &requestId, const SystemNotification &notification,
                              Completion completion)
{
    // Without a server every request would be one more call over the bus that fails: a phone
    // sending many notifications would keep the bus busy for nothing.
    if (const std::optional<QString> missing = knownMissing()) {
        if (completion) {
            QTimer::singleShot(0, this, [completion = std::move(completion), error = *missing] {
                completion(error);
            });
        }
        return;
    }
    withCapabilities([this, requestId, request = Request{notification, std::move(completion)}] {
        m_closeOnArrival.remove(requestId);
        m_handlers.insert(requestId, {request.notification.onAction,
                                      request.notification.onReply,
                                      request.notification.onClosed});
        if (m_inFlight.contains(requestId)) {
            // The earlier request's server id is not known yet; sending now would stack a
            // second notification. An older waiting request is superseded and counts as
            // delivered.
            const auto superseded = m_waiting.find(requestId);
            if (superseded != m_waiting.end() && superseded->completion)
                superseded->completion(std::nullopt);
            m_waiting.insert(requestId, request);
            return;
        }
        notify(requestId, request);
    });
}

void DBusSystemNotifier::notify(const QString &requestId, const Request &request)
{
    const SystemNotification &n = request.notification;
    const Capabilities caps = capabilities();

    QStringList actions;
    QVariantMap hints{{QStringLiteral("desktop-entry"), m_desktopEntry},
                      {QStringLiteral("urgency"), QVariant::fromValue(uchar(n.urgency))}};
    if (n.playsSound)
        hints.insert(QStringLiteral("sound-name"), soundName);
    if (n.resident)
        hints.insert(QStringLiteral("resident"), true);
    if (!n.category.isEmpty())
        hints.insert(QStringLiteral("category"), n.category);
    // A server without buttons ignores actions; none are sent so that none are promised.
    if (caps.actions) {
        if (n.defaultAction)
            actions << defaultActionKey << *n.defaultAction;
        // The reply is worth most: its field (which is no button) or its button goes first.
        QList<NotificationButton> buttons = n.buttons;
        if (n.inlineReply && caps.inlineReply) {
            actions << inlineReplyKey << n.inlineReply->label;
            hints.insert(replyPlaceholderHint, n.inlineReply->placeholder);
        } else if (n.inlineReply && n.inlineReply->fallback) {
            buttons.prepend(*n.inlineReply->fallback);
        }
        // Buttons past the server's limit would be dropped by it in some order of its own;
        // here the least useful ones go.
        if (caps.maxButtons && buttons.size() > *caps.maxButtons)
            buttons.resize(std::max(0, *caps.maxButtons));
        for (const NotificationButton &button : buttons)
            actions << button.key << button.label;
    }
    // The summary is plain text on every server; the body is markup where the server says so.
    const QString body = caps.bodyMarkup ? escapedForMarkup(n.body) : n.body;
    const int timeout = n.expiry == NotificationExpiry::never ? neverExpires
                                                              : serverDefaultTimeout;

    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath,
                                                       notificationsInterface,
                                                       QStringLiteral("Notify"));
    // The icon is the theme's icon of the desktop entry's name, as installed with it.
    call << m_appName << m_serverIds.value(requestId, 0u) << m_desktopEntry << n.title << body
         << actions << hints << timeout;

    m_inFlight.insert(requestId);
    callAsync(call, [this, requestId, completion = request.completion](const QDBusMessage &reply) {
        finish(requestId, reply, completion);
    });
}

void DBusSystemNotifier::callAsync(const QDBusMessage &call,
                                   std::function<void(const QDBusMessage &)> onReply)
{
    const QDBusPendingCall pending = m_bus.asyncCall(call);
    if (pending.isFinished()) {
        // Without a bus the call fails at once and no watcher would ever report it; the
        // answer still comes later, like every other.
        QTimer::singleShot(0, this, [onReply = std::move(onReply), reply = pending.reply()] {
            onReply(reply);
        });
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [onReply = std::move(onReply)](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                onReply(w->reply());
            });
}

void DBusSystemNotifier::finish(const QString &requestId, const QDBusMessage &reply,
                                const Completion &completion)
{
    m_inFlight.remove(requestId);
    const QList<QVariant> arguments = reply.arguments();
    if (reply.type() == QDBusMessage::ReplyMessage && arguments.size() == 1
        && arguments.first().typeId() == QMetaType::UInt) {
        const uint serverId = arguments.first().toUInt();
        // One server id names one notification; an older holder is stale.
        if (const QString holder = requestIdOf(serverId); !holder.isEmpty() && holder != requestId)
            unfollow(holder);
        m_serverIds.insert(requestId, serverId);
        follow(requestId);
        if (completion)
            completion(std::nullopt);
    } else {
        if (completion)
            completion(describe(reply));
        // Nothing is on screen to answer, unless an earlier notification still is.
        if (!m_serverIds.contains(requestId) && !m_waiting.contains(requestId))
            m_handlers.remove(requestId);
    }

    if (const auto next = m_waiting.find(requestId); next != m_waiting.end()) {
        const Request request = std::move(*next);
        m_waiting.erase(next);
        notify(requestId, request);
        return;
    }
    if (m_closeOnArrival.remove(requestId)) {
        if (const auto serverId = m_serverIds.find(requestId); serverId != m_serverIds.end())
            sendClose(*serverId);
    }
}

void DBusSystemNotifier::close(const QString &requestId)
{
    if (const auto waiting = m_waiting.find(requestId); waiting != m_waiting.end()) {
        // Never shown; it was superseded by the close.
        if (waiting->completion)
            waiting->completion(std::nullopt);
        m_waiting.erase(waiting);
    }
    if (m_inFlight.contains(requestId)) {
        m_closeOnArrival.insert(requestId);
        return;
    }
    if (m_closeOnArrival.contains(requestId))
        return;
    // The handlers stay until the server reports the notification closed: a button pressed
    // just before the close still reaches its owner, which knows it is too late.
    if (const auto serverId = m_serverIds.constFind(requestId); serverId != m_serverIds.cend())
        sendClose(*serverId);
}

void DBusSystemNotifier::follow(const QString &requestId)
{
    m_followed.removeOne(requestId);
    m_followed.append(requestId);
    while (m_followed.size() > maxFollowed) {
        const QString oldest = m_followed.takeFirst();
        m_serverIds.remove(oldest);
        // A newer notification of the same request id on its way keeps its handlers.
        if (m_inFlight.contains(oldest) || m_waiting.contains(oldest))
            continue;
        // Its buttons are no longer answered: the owner hears that as a close.
        const Handlers handlers = m_handlers.take(oldest);
        if (handlers.onClosed)
            handlers.onClosed(NotificationCloseReason::undefined);
    }
}

void DBusSystemNotifier::unfollow(const QString &requestId)
{
    m_serverIds.remove(requestId);
    m_followed.removeOne(requestId);
}

void DBusSystemNotifier::sendClose(uint serverId)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        serviceName, objectPath, notificationsInterface, QStringLiteral("CloseNotification"));
    call << serverId;
    // The outcome shows as NotificationClosed; a failure leaves nothing to do.
    callAsync(call, [](const QDBusMessage &) {});
}

QString DBusSystemNotifier::requestIdOf(uint serverId) const
{
    for (auto it = m_serverIds.cbegin(); it != m_serverIds.cend(); ++it) {
        if (it.value() == serverId)
            return it.key();
    }
    return {};
}

void DBusSystemNotifier::onActionInvoked(uint serverId, const QString &key)
{
    // Every client of the server hears every action; only ours are answered.
    const QString requestId = requestIdOf(serverId);
    if (requestId.isEmpty())
        return;
    if (const auto handlers = m_handlers.constFind(requestId);
        handlers != m_handlers.cend() && handlers->onAction) {
        const auto onAction = handlers->onAction;
        onAction(key);
    }
}

void DBusSystemNotifier::onNotificationReplied(uint serverId, const QString &text)
{
    const QString requestId = requestIdOf(serverId);
    if (requestId.isEmpty())
        return;
    if (const auto handlers = m_handlers.constFind(requestId);
        handlers != m_handlers.cend() && handlers->onReply) {
        const auto onReply = handlers->onReply;
        onReply(text);
    }
}

void DBusSystemNotifier::onServerChanged()
{
    // The popups went with the old server, and a new one numbers its notifications afresh:
    // a stale id would route the new server's signals to the wrong notification. What the
    // new server can show is asked again.
    m_serverIds.clear();
    m_followed.clear();
    m_capabilities.reset();
    m_serverMissing.reset();
    const QHash<QString, Handlers> gone = std::exchange(m_handlers, {});
    for (auto it = gone.cbegin(); it != gone.cend(); ++it) {
        // A notification on its way to the new server keeps its handlers.
        if (m_inFlight.contains(it.key()) || m_waiting.contains(it.key())) {
            m_handlers.insert(it.key(), it.value());
            continue;
        }
        if (it->onClosed)
            it->onClosed(NotificationCloseReason::undefined);
    }
}

void DBusSystemNotifier::onNotificationClosed(uint serverId, uint reason)
{
    // A closed notification cannot be replaced any more; the next one for the same request
    // id starts afresh.
    const QString requestId = requestIdOf(serverId);
    if (requestId.isEmpty())
        return;
    unfollow(requestId);
    // A newer notification of the same request id on its way keeps its handlers.
    if (m_inFlight.contains(requestId))
        return;
    const Handlers handlers = m_handlers.take(requestId);
    if (handlers.onClosed) {
        const bool known = reason >= uint(NotificationCloseReason::expired)
                           && reason <= uint(NotificationCloseReason::undefined);
        handlers.onClosed(known ? NotificationCloseReason(reason)
                                : NotificationCloseReason::undefined);
    }
}
