#include "DBusSystemNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace {
const QString notificationsInterface = QStringLiteral("org.freedesktop.Notifications");
// Let the server decide how long a notification stays.
constexpr int serverDefaultTimeout = -1;
} // namespace

DBusSystemNotifier::DBusSystemNotifier(const QDBusConnection &bus, const QString &appName,
                                       const QString &desktopEntry, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_appName(appName)
    , m_desktopEntry(desktopEntry)
{
    if (m_bus.isConnected()) {
        m_bus.connect(serviceName, objectPath, notificationsInterface,
                      QStringLiteral("NotificationClosed"), this,
                      SLOT(onNotificationClosed(uint,uint)));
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

void DBusSystemNotifier::requestAuthorization(Completion completion)
{
    // The freedesktop service asks nobody for permission: being able to reach it and read
    // its capabilities is what "allowed" means here.
    const QDBusMessage call = QDBusMessage::createMethodCall(
        serviceName, objectPath, notificationsInterface, QStringLiteral("GetCapabilities"));
    callAsync(call, [this, completion = std::move(completion)](const QDBusMessage &reply) {
        if (reply.type() == QDBusMessage::ReplyMessage)
            completion(std::nullopt);
        else
            completion(describe(reply));
    });
}

void DBusSystemNotifier::post(const QString &requestId, const QString &title,
                              const QString &body, Completion completion)
{
    Request request{title, body, std::move(completion)};
    if (m_inFlight.contains(requestId)) {
        // The earlier request's server id is not known yet; sending now would stack a second
        // notification. An older waiting request is superseded and counts as delivered.
        const auto superseded = m_waiting.find(requestId);
        if (superseded != m_waiting.end() && superseded->completion)
            superseded->completion(std::nullopt);
        m_waiting.insert(requestId, std::move(request));
        return;
    }
    notify(requestId, request);
}

void DBusSystemNotifier::notify(const QString &requestId, const Request &request)
{
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath,
                                                       notificationsInterface,
                                                       QStringLiteral("Notify"));
    const QVariantMap hints{
        {QStringLiteral("sound-name"), soundName},
        {QStringLiteral("desktop-entry"), m_desktopEntry},
    };
    call << m_appName << m_serverIds.value(requestId, 0u) << QString() << request.title
         << request.body << QStringList() << hints << serverDefaultTimeout;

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
        m_serverIds.insert(requestId, arguments.first().toUInt());
        if (completion)
            completion(std::nullopt);
    } else if (completion) {
        completion(describe(reply));
    }

    if (const auto next = m_waiting.find(requestId); next != m_waiting.end()) {
        const Request request = std::move(*next);
        m_waiting.erase(next);
        notify(requestId, request);
    }
}

void DBusSystemNotifier::onNotificationClosed(uint serverId, uint)
{
    // A closed notification cannot be replaced any more; the next one for the same request
    // id starts afresh.
    for (auto it = m_serverIds.begin(); it != m_serverIds.end(); ++it) {
        if (it.value() == serverId) {
            m_serverIds.erase(it);
            return;
        }
    }
}
