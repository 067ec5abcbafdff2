/*
 * Builds D-Bus method calls to the app's control service, and property reads through the standard
 * Properties interface, sending each one through a helper that waits for the pending reply.
 */
#include "ControlClient.h"

#include "app/ControlService.h"

#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QTest>

namespace {

QDBusMessage send(QDBusConnection connection, const QDBusMessage &message)
{
    QDBusPendingCall pending = connection.asyncCall(message);
    // The wait result is ignored: a call still unfinished after 30 seconds gives its reply as it
    // stands, and callers check the reply's type.
    [[maybe_unused]] const bool answered =
        QTest::qWaitFor([&] { return pending.isFinished(); }, 30'000);
    return pending.reply();
}

} // namespace

namespace ControlClient {

QDBusMessage call(QDBusConnection connection, const QString &method,
                  const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        ControlService::serviceName, ControlService::objectPath,
        ControlService::interfaceName, method);
    message.setArguments(arguments);
    return send(connection, message);
}

QVariant property(QDBusConnection connection, const QString &name)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        ControlService::serviceName, ControlService::objectPath,
        "org.freedesktop.DBus.Properties", "Get");
    message << ControlService::interfaceName << name;
    const QDBusMessage reply = send(connection, message);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    // Get answers with one argument, a D-Bus variant wrapping the property's value, which is
    // unwrapped here.
    return reply.arguments().first().value<QDBusVariant>().variant();
}

} // namespace ControlClient
