#include "ComputerName.h"

#include "ServiceAnnouncer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSysInfo>

namespace {

// hostnamed is started on demand; a stuck bus must not hold a worker thread for long.
constexpr int hostnamedTimeoutMs = 2000;

// The name ends up in a DNS-SD label and in the pairing text, where control characters have no
// place; hostnamed refuses them, but /etc/machine-info may be edited by hand.
QString cleaned(const QString &name)
{
    QString result;
    result.reserve(name.size());
    for (const QChar c : name) {
        if (c.category() != QChar::Other_Control)
            result.append(c);
    }
    return result.trimmed();
}

QString prettyHostName(const QDBusConnection &bus)
{
    if (!bus.isConnected())
        return {};
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.hostname1"), QStringLiteral("/org/freedesktop/hostname1"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.freedesktop.hostname1") << QStringLiteral("PrettyHostname");
    const QDBusMessage reply = bus.call(call, QDBus::Block, hostnamedTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const QVariant value = reply.arguments().constFirst();
    return cleaned(qvariant_cast<QDBusVariant>(value).variant().toString());
}

} // namespace

QString computerDisplayName(const QDBusConnection &bus)
{
    const QString pretty = prettyHostName(bus);
    if (!pretty.isEmpty())
        return pretty;
    return cleaned(QSysInfo::machineHostName());
}

QString computerDisplayName()
{
    return computerDisplayName(QDBusConnection::systemBus());
}
