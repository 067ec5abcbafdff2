#include "MessageDispatcher.h"

#include "IncomingMessage.h"
#include "ReadPages.h"
#include "WebSocketServerDelegate.h"

#include "platform/Log.h"
#include "platform/MainThread.h"
#include "store/NotificationStore.h"
#include "store/PhoneTextLimits.h"

#include <QDateTime>
#include <QPointer>

#include <atomic>
#include <charconv>
#include <string_view>

namespace {

std::atomic<std::uint64_t> queuedCount{0};

// Strict base64: the standard alphabet with "=" padding to a multiple of four, nothing else.
// The text is read once: its memory is given back as it is decoded, so that the text and the
// bytes made of it are not resident in full at once; it reads as zeros afterwards.
std::optional<QByteArray> decodeStrictBase64(std::string &text)
{
    const auto size = qsizetype(text.size());
    if (size % 4 != 0)
        return std::nullopt;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = text[size_t(i)];
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
                              || (c >= '0' && c <= '9') || c == '+' || c == '/';
        // Padding only in the last two places, and only as a tail.
        const bool padding = c == '=' && i >= size - 2
                             && (i == size - 1 || text[size_t(i) + 1] == '=');
        if (!alphabet && !padding)
            return std::nullopt;
    }
    // Decoded a MiB at a time, read where it is; every piece but the last is a multiple of
    // four characters, so each stands on its own.
    constexpr qsizetype piece = 1024 * 1024;
    QByteArray bytes;
    bytes.reserve(size / 4 * 3);
    const char *releaseFrom = text.data();
    for (qsizetype at = 0; at < size; at += piece) {
        const qsizetype length = std::min(piece, size - at);
        const auto decoded = QByteArray::fromBase64Encoding(
            QByteArray::fromRawData(text.data() + at, length),
            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        bytes.append(*decoded);
        releaseFrom = ReadPages::release(releaseFrom, text.data() + at + length);
    }
    return bytes;
}

} // namespace

struct MessageDispatcher::Targets
{
    QPointer<NotificationStore> store;
    QPointer<QObject> delegateObject;
    WebSocketServerDelegate *delegate = nullptr;
    bool delegateGuarded = false;

    // The delegate, or null once a QObject delegate is destroyed.
    WebSocketServerDelegate *liveDelegate() const
    {
        if (delegateGuarded && !delegateObject)
            return nullptr;
        return delegate;
    }
};

MessageDispatcher::MessageDispatcher()
    : m_targets(std::make_shared<Targets>())
{}

MessageDispatcher::~MessageDispatcher() = default;

void MessageDispatcher::setStore(NotificationStore *store)
{
    m_targets->store = store;
}

void MessageDispatcher::setDelegate(WebSocketServerDelegate *delegate)
{
    m_targets->delegate = delegate;
    m_targets->delegateObject = dynamic_cast<QObject *>(delegate);
    m_targets->delegateGuarded = !m_targets->delegateObject.isNull();
}

NotificationStore *MessageDispatcher::store() const
{
    return m_targets->store.data();
}

void MessageDispatcher::updateStore(StoreChange change) const
{
    onMainThread([targets = std::weak_ptr<Targets>(m_targets), change = std::move(change)] {
        const std::shared_ptr<Targets> live = targets.lock();
        if (live && live->store)
            change(*live->store);
    });
}

bool MessageDispatcher::handleMessage(const QString &text, const Reply &reply) const
{
    return handleUtf8(text.toUtf8(), reply);
}

bool MessageDispatcher::handleUtf8(QByteArray utf8, const Reply &reply, Trace trace,
                                   MainThreadBatch *batch) const
{
    // Main-thread work: now, or with the batch.
    const auto post = [batch](std::function<void()> block) {
        if (batch)
            batch->add(std::move(block));
        else
            onMainThread(std::move(block));
    };
    const qsizetype size = utf8.size();
    // A large message is read only here: its memory goes back as it is read.
    std::optional<IncomingMessage> decoded = IncomingMessage::decodeReleasing(utf8);
    if (!decoded) {
        Log::write(QStringLiteral("Failed to decode message: ") + Log::peerUtf8(utf8));
        return false;
    }
    if (trace == Trace::summary) {
        // What the phone's notifications say stays out of the log, as the user's replies do.
        // One line per message: put together in place, in UTF-8, as cheaply as it can be.
        Log::LineBuffer line;
        const auto literal = [&line](std::string_view text) {
            line.append(text.data(), qsizetype(text.size()));
        };
        literal("Received message: ");
        Log::appendPeerText(line, decoded->type);
        if (decoded->id
            && (decoded->type == QLatin1String("notification_posted")
                || decoded->type == QLatin1String("notification_removed"))) {
            literal(", id ");
            Log::appendPeerText(line, *decoded->id);
        }
        literal(", ");
        char digits[24];
        literal(std::string_view(digits, std::to_chars(digits, digits + sizeof digits, size).ptr));
        literal(" bytes");
        Log::writeUtf8(QByteArrayView(line.constData(), line.size()));
    }
    // Everything needed is in the record now. A screenshot's text goes before its bytes are
    // made: only one large copy at a time.
    utf8 = QByteArray();
    // Fields are moved out of the decoded message: it is thrown away after the dispatch.
    IncomingMessage &m = *decoded;

    // The store and the delegate are looked up on the main thread, inside each block, not
    // when the block is queued; a dispatcher gone by then leaves nothing to look up.
    const std::weak_ptr<Targets> targets(m_targets);
    const auto store = [targets]() -> NotificationStore * {
        const std::shared_ptr<Targets> live = targets.lock();
        return live ? live->store.data() : nullptr;
    };
    const auto delegate = [targets]() -> WebSocketServerDelegate * {
        const std::shared_ptr<Targets> live = targets.lock();
        return live ? live->liveDelegate() : nullptr;
    };
    if (m.type == QLatin1String("notification_posted")) {
        if (!m.id || !m.appName || !m.appPackage || !m.title || !m.text || !m.timestamp)
            return false;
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
        // Cut to size before anything else reads the texts, and again in the canonical form,
        // which can be longer.
        bool kept = PhoneTextLimits::bound(n);
        if (kept && n.makeCanonical())
            kept = PhoneTextLimits::bound(n);
        if (!kept) {
            Log::write(QStringLiteral("Notification ignored: its id is %1 bytes long")
                           .arg(PhoneTextLimits::utf8Size(n.id)));
            return false;
        }
        // One weak reference for both look-ups keeps the block small: a burst makes many.
        // The notification travels packed: its texts here go as soon as this call ends, and
        // the block holds a single allocation of this thread until it comes back.
        post([targets, packed = PackedNotification(n)] {
            if (targets.expired())
                return;
            // What the store and the desktop popups keep for long is allocated here, apart
            // from this thread's short-lived memory, which can then go back after a burst.
            const PhoneNotification own = packed.unpack();
            if (const std::shared_ptr<Targets> live = targets.lock(); live && live->store)
                live->store->addNotification(own);
            if (const std::shared_ptr<Targets> live = targets.lock()) {
                if (WebSocketServerDelegate *d = live->liveDelegate())
                    d->didReceiveNotification(own);
            }
        });
    } else if (m.type == QLatin1String("notification_removed")) {
        if (!m.id)
            return false;
        const QString id = *m.id;
        post([store, delegate, id] {
            if (NotificationStore *st = store())
                st->removeNotification(id);
            if (WebSocketServerDelegate *d = delegate())
                d->didRemoveNotification(id);
        });
    } else if (m.type == QLatin1String("battery_status")) {
        if (!m.batteryLevel || !m.isCharging)
            return false;
        const qint64 level = *m.batteryLevel;
        const bool charging = *m.isCharging;
        post([store, level, charging] {
            if (NotificationStore *st = store())
                st->updateBattery(level, charging);
        });
    } else if (m.type == QLatin1String("call_state")) {
        if (!m.callState)
            return false;
        // The store cuts the texts to size.
        post([store, state = *m.callState, number = m.phoneNumber,
                      contact = m.contactName] {
            if (NotificationStore *st = store())
                st->updateCallState(state, number, contact);
        });
    } else if (m.type == QLatin1String("screenshot")) {
        if (!m.imageData)
            return false;
        std::optional<QByteArray> bytes = decodeStrictBase64(*m.imageData);
        m.imageData.reset();
        if (!bytes)
            return false;
        // Whole seconds, the fraction cut off.
        const QString fileName = m.fileName.value_or(
            QStringLiteral("screenshot_%1.png")
                .arg(QDateTime::currentMSecsSinceEpoch() / 1000));
        post([delegate, data = std::move(*bytes), fileName] {
            if (WebSocketServerDelegate *d = delegate())
                d->didReceiveScreenshot(data, fileName);
        });
    } else if (m.type == QLatin1String("ping")) {
        if (reply)
            reply(OutgoingMessage{QStringLiteral("pong"), {}, {}, {}});
        return false;
    } else {
        Log::write(QStringLiteral("Unknown message type: ") + Log::peerText(m.type));
        return false;
    }
    queuedCount.fetch_add(1, std::memory_order_relaxed);
    return true;
}

std::uint64_t MessageDispatcher::messagesQueued()
{
    return queuedCount.load(std::memory_order_relaxed);
}
