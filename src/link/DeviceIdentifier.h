#pragma once

#include <QString>

class Preferences;

// The identifier that names this computer to the phone: in the DNS-SD announcement, the
// pairing code and the Bluetooth device-id characteristic.
class DeviceIdentifier
{
public:
    static inline const QString preferenceKey = QStringLiteral("pelornDeviceId");

    // The stored identifier; a new one is made and stored when there is none (or it is
    // empty). Called where the preferences live, the main thread.
    static QString read(Preferences &preferences);
};
