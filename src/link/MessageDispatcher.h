#pragma once

#include "OutgoingMessage.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class MainThreadBatch;
class NotificationStore;
class WebSocketServerDelegate;

// The one dispatch of every message from the phone, whichever link it came over: decodes it
// and turns it into one store change or delegate call on the main thread. Both links share
// one dispatcher; each holds it for as long as it runs.
class MessageDispatcher
{
public:
    // Sends one message back over the link the message came from; called, if at all, before
    // the handling call returns.
    using Reply = std::function<void(const OutgoingMessage &)>;
    using StoreChange = std::function<void(NotificationStore &)>;
    // Whether a message is logged as it is handled: by its type, the notification's id and
    // its size only, never by what it says.
    enum class Trace { none, summary };

    MessageDispatcher();
    ~MessageDispatcher();
    MessageDispatcher(const MessageDispatcher &) = delete;
    MessageDispatcher &operator=(const MessageDispatcher &) = delete;

    // Main thread. Held weakly: both are looked up on the main thread when a block runs, not
    // when it is queued. A delegate that is a QObject is forgotten when it is destroyed.
    void setStore(NotificationStore *store);
    void setDelegate(WebSocketServerDelegate *delegate);
    NotificationStore *store() const;

    // Decodes one complete message and applies it: store changes and delegate calls are
    // queued to the main thread, in arrival order; "ping" is answered at once through `reply`.
    // Safe to call from any thread; never fails towards the caller. Returns whether work
    // was queued to the main thread (a ping or a message that was dropped queues none).
    bool handleMessage(const QString &text, const Reply &reply) const;
    // The same for a message in UTF-8. The bytes are let go as soon as they are read: hand
    // them over (std::move) and a large message is not held twice. With a `batch`, the
    // main-thread work is added to it instead of posted; whoever gathers it posts it before
    // anything else it sends the main thread, which keeps the order.
    bool handleUtf8(QByteArray utf8, const Reply &reply, Trace trace = Trace::none,
                    MainThreadBatch *batch = nullptr) const;

    // Any thread: queues `change` to the main thread, where it is applied to the store if
    // there still is one (the links report their state this way).
    void updateStore(StoreChange change) const;

    // Any thread: how many messages from the phone, over any link and any dispatcher, have
    // been turned into main-thread work since the start (pings and dropped messages make
    // none). It tells the phone's traffic apart from the main thread's own periodic work,
    // which never stops; the idle memory trim waits for this figure to stand still.
    static std::uint64_t messagesQueued();

private:
    // What the queued blocks look up; touched on the main thread only.
    struct Targets;
    // Owned here alone: blocks still queued when the dispatcher goes find nothing.
    std::shared_ptr<Targets> m_targets;
};
