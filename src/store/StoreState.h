#pragma once

#include "PhoneNotification.h"
#include "ReceivedScreenshot.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Everything a store publishes but the search text, which belongs to the view that types it:
// what another process needs to show the same list, banners and status as this one.
struct StoreState
{
    QList<PhoneNotification> notifications;
    bool serverListening = false;
    bool serverEncrypted = false;
    bool webSocketConnected = false;
    bool bluetoothConnected = false;
    std::optional<qint64> batteryLevel;
    bool charging = false;
    QSet<QString> blockedApps;
    qint64 unreadCount = 0;
    bool findingPhone = false;
    std::optional<QString> callState;
    std::optional<QString> callNumber;
    std::optional<QString> callContact;
    QSet<QString> pinnedIds;
    QHash<QString, QString> seenApps;
    QList<ReceivedScreenshot> screenshots;

    friend bool operator==(const StoreState &, const StoreState &) = default;
};

// The state as bytes for another process of this program, and back. Decoding gives nothing
// for bytes that encoding did not make: another format or version, cut short, followed by
// more, or holding more entries than a store does.
QByteArray encodeStoreState(const StoreState &state);
std::optional<StoreState> decodeStoreState(const QByteArray &bytes);
