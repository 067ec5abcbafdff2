#include "WebSocketServer.h"

#include "IncomingMessage.h"
#include "MainThread.h"
#include "TlsIdentity.h"
#include "WebSocketListener.h"
#include "WebSocketServerDelegate.h"

#include "platform/Log.h"
#include "platform/Preferences.h"
#include "store/NotificationStore.h"
#include "store/PeerApprovals.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QUuid>

namespace {

// Strict base64: the standard alphabet with "=" padding to a multiple of four, nothing else.
std::optional<QByteArray> decodeStrictBase64(const QString &text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    const QByteArray ascii = text.toLatin1();
    for (qsizetype i = 0; i < ascii.size(); ++i) {
        const char c = ascii.at(i);
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
                              || (c >= '0' && c <= '9') || c == '+' || c == '/';
        // Padding only in the last two places, and only as a tail.
        const bool padding = c == '=' && i >= ascii.size() - 2
                             && (i == ascii.size() - 1 || ascii.at(i + 1) == '=');
        if (!alphabet && !padding)
            return std::nullopt;
        if (text.at(i).unicode() > 0x7f)
            return std::nullopt;
    }
    auto result = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

} // namespace

WebSocketServer::WebSocketServer(Preferences &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_counters(std::make_unique<WebSocketServerCounters>())
{}

WebSocketServer::~WebSocketServer()
{
    // The listener and its sockets are deleted on their own thread as it finishes.
    m_thread.quit();
    m_thread.wait();
}

void WebSocketServer::start(NotificationStore *store)
{
    m_store = store;
    if (m_listener)
        return;

    WebSocketListener::Config config;
    config.port = m_port;
    // Preferences are read here, on the main thread, never on the server's thread.
    config.tls = TLSIdentitySettings::fromPreferences(m_preferences);
    if (!m_openSSLPath.isEmpty())
        config.tls.openSSLPath = m_openSSLPath;
    if (!m_tlsFolder.isEmpty())
        config.tls.folder = m_tlsFolder;
    config.deviceIdentifier = deviceIdentifier(m_preferences);
    config.announcerFactory = m_announcerFactory;
    config.clock = m_clock;
    config.handshakeTimeout = m_handshakeTimeout;
    config.store = store;
    config.approvals = m_approvals;

    m_listener = new WebSocketListener(std::move(config), *this, *m_counters);
    m_listener->moveToThread(&m_thread);
    if (m_approvals) {
        // Queued: the verdicts are carried out on the server's thread.
        connect(m_approvals, &PeerApprovals::admitted, m_listener, &WebSocketListener::admit);
        connect(m_approvals, &PeerApprovals::refused, m_listener, &WebSocketListener::refuse);
    }
    connect(&m_thread, &QThread::finished, m_listener, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("com.pelorn.websocket"));
    m_thread.start();
    // The TLS identity may take a while (openssl); it is made there, not here.
    QMetaObject::invokeMethod(m_listener, &WebSocketListener::start, Qt::QueuedConnection);
}

void WebSocketServer::stop()
{
    if (m_listener)
        QMetaObject::invokeMethod(m_listener, &WebSocketListener::stop, Qt::QueuedConnection);
}

void WebSocketServer::send(const OutgoingMessage &message)
{
    const std::optional<QString> text = message.encode();
    if (!text || !m_listener)
        return;
    QMetaObject::invokeMethod(
        m_listener, [listener = m_listener, text = *text] { listener->sendToAll(text); },
        Qt::QueuedConnection);
}

bool WebSocketServer::hasConnections() const
{
    return connectionCount() > 0;
}

int WebSocketServer::connectionCount() const
{
    return m_counters->connections.load();
}

quint16 WebSocketServer::listeningPort() const
{
    return m_counters->listeningPort.load();
}

void WebSocketServer::closeStaleConnections(double idleThreshold)
{
    if (!m_listener)
        return;
    QMetaObject::invokeMethod(
        m_listener,
        [listener = m_listener, idleThreshold] { listener->closeStaleConnections(idleThreshold); },
        Qt::QueuedConnection);
}

QString WebSocketServer::deviceIdentifier(Preferences &preferences)
{
    const std::optional<QString> stored = preferences.text(QStringLiteral("pelornDeviceId"));
    if (stored && !stored->isEmpty())
        return *stored;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    preferences.setText(QStringLiteral("pelornDeviceId"), id);
    return id;
}

void WebSocketServer::setDelegate(WebSocketServerDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateGuarded = !m_delegateObject.isNull();
}

void WebSocketServer::setPeerApprovals(PeerApprovals *approvals)
{
    m_approvals = approvals;
}

void WebSocketServer::setStore(NotificationStore *store)
{
    m_store = store;
}

WebSocketServerDelegate *WebSocketServer::liveDelegate() const
{
    // A delegate that is a QObject may be gone by now.
    if (m_delegateGuarded && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void WebSocketServer::handleMessage(const QString &text, const Reply &reply) const
{
    handleMessage(text, text.toUtf8(), reply);
}

void WebSocketServer::handleMessage(const QString &text, const QByteArray &utf8,
                                    const Reply &reply) const
{
    std::optional<IncomingMessage> decoded = IncomingMessage::decode(utf8);
    if (!decoded) {
        Log::write(QStringLiteral("Failed to decode message: ") + text);
        return;
    }
    // Fields are moved out of the decoded message: it is thrown away after the dispatch.
    IncomingMessage &m = *decoded;

    // The store and the delegate are looked up on the main thread, inside each block, not
    // when the block is queued; the server itself is held weakly.
    const QPointer<const WebSocketServer> self(this);
    const auto store = [self]() -> NotificationStore * {
        return self ? self->m_store.data() : nullptr;
    };
    const auto delegate = [self]() -> WebSocketServerDelegate * {
        return self ? self->liveDelegate() : nullptr;
    };

    if (m.type == QLatin1String("notification_posted")) {
        if (!m.id || !m.appName || !m.appPackage || !m.title || !m.text || !m.timestamp)
            return;
        PhoneNotification n;
        n.id = std::move(*m.id);
        n.appName = std::move(*m.appName);
        n.appPackage = std::move(*m.appPackage);
        n.title = std::move(*m.title);
        n.text = std::move(*m.text);
        n.timestamp = *m.timestamp / 1000.0;
        if (m.actions)
            n.actions = std::move(*m.actions);
        n.url = std::move(m.url);
        n = n.canonical();
        onMainThread([store, delegate, n = std::move(n)] {
            if (NotificationStore *st = store())
                st->addNotification(n);
            if (WebSocketServerDelegate *d = delegate())
                d->didReceiveNotification(n);
        });
    } else if (m.type == QLatin1String("notification_removed")) {
        if (!m.id)
            return;
        const QString id = *m.id;
        onMainThread([store, delegate, id] {
            if (NotificationStore *st = store())
                st->removeNotification(id);
            if (WebSocketServerDelegate *d = delegate())
                d->didRemoveNotification(id);
        });
    } else if (m.type == QLatin1String("battery_status")) {
        if (!m.batteryLevel || !m.isCharging)
            return;
        const qint64 level = *m.batteryLevel;
        const bool charging = *m.isCharging;
        onMainThread([store, level, charging] {
            if (NotificationStore *st = store())
                st->updateBattery(level, charging);
        });
    } else if (m.type == QLatin1String("call_state")) {
        if (!m.callState)
            return;
        onMainThread([store, state = *m.callState, number = m.phoneNumber,
                      contact = m.contactName] {
            if (NotificationStore *st = store())
                st->updateCallState(state, number, contact);
        });
    } else if (m.type == QLatin1String("screenshot")) {
        if (!m.imageData)
            return;
        const std::optional<QByteArray> bytes = decodeStrictBase64(*m.imageData);
        if (!bytes)
            return;
        // Whole seconds, the fraction cut off.
        const QString fileName = m.fileName.value_or(
            QStringLiteral("screenshot_%1.png")
                .arg(QDateTime::currentMSecsSinceEpoch() / 1000));
        onMainThread([delegate, data = *bytes, fileName] {
            if (WebSocketServerDelegate *d = delegate())
                d->didReceiveScreenshot(data, fileName);
        });
    } else if (m.type == QLatin1String("ping")) {
        if (reply)
            reply(OutgoingMessage{QStringLiteral("pong"), {}, {}, {}});
    } else {
        Log::write(QStringLiteral("Unknown message type: ") + m.type);
    }
}
