#pragma once

#include <QString>

class QDBusConnection;

// computerDisplayName() asking systemd-hostnamed on `bus` instead of the system bus.
QString computerDisplayName(const QDBusConnection &bus);
