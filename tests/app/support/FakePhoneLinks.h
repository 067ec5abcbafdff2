/*
 * PhoneLinks for tests: it counts start and stop calls, keeps the store and delegate of the latest
 * start, and accepts a send only when its public flags allow it, appending each accepted message
 * with its route to `sent`.
 */
#pragma once

#include "app/PhoneLinks.h"

#include <QList>
#include <QPointer>

#include <functional>

class NotificationStore;

// Phone links that record what is sent over which one.
class FakePhoneLinks final : public PhoneLinks
{
public:
    enum class Route { webSocket, bluetooth };
    struct Sent
    {
        Route route;
        OutgoingMessage message;
    };

    // What the fake pretends; shared with the test through a pointer it keeps.
    bool webSocketConnected = false;
    bool bluetoothPresent = true;
    // Whether a central is subscribed to take what goes over Bluetooth.
    bool bluetoothSubscribed = true;
    int starts = 0;
    int stops = 0;
    NotificationStore *startedStore = nullptr;
    WebSocketServerDelegate *startedDelegate = nullptr;
    QList<Sent> sent;
    std::function<void()> onStart;
    std::function<void()> onStop;

    // The hook runs after the counter and pointers are updated, so it already sees this start
    // counted.
    void start(NotificationStore *store, WebSocketServerDelegate *delegate) override
    {
        ++starts;
        startedStore = store;
        startedDelegate = delegate;
        if (onStart)
            onStart();
    }
    void stop() override
    {
        ++stops;
        if (onStop)
            onStop();
    }
    bool hasWebSocketConnection() const override { return webSocketConnected; }
    bool hasBluetooth() const override { return bluetoothPresent; }
    // A refused send returns false and records nothing, so `sent` only holds messages that a route
    // accepted.
    bool sendOverWebSocket(const OutgoingMessage &message) override
    {
        if (!webSocketConnected)
            return false;
        sent.append({Route::webSocket, message});
        return true;
    }
    bool sendOverBluetooth(const OutgoingMessage &message) override
    {
        // Bluetooth needs both a present adapter and a subscribed central; if either flag is
        // false, the message is refused.
        if (!bluetoothPresent || !bluetoothSubscribed)
            return false;
        sent.append({Route::bluetooth, message});
        return true;
    }

    // Only the messages, without their routes, in the order they were sent.
    QList<OutgoingMessage> messages() const
    {
        QList<OutgoingMessage> result;
        for (const Sent &s : sent)
            result.append(s.message);
        return result;
    }
};
