#pragma once

#include <QObject>

namespace PhoneTransportNs {
Q_NAMESPACE

// The link the phone is reached over; the WebSocket link wins when both are up.
enum class PhoneTransport { none, websocket, bluetooth };
Q_ENUM_NS(PhoneTransport)

} // namespace PhoneTransportNs

using PhoneTransportNs::PhoneTransport;
