/*
 * Works through the Mock interface that python3-dbusmock adds at the notifier's object path.
 * Recorded calls are fetched with GetMethodCalls and decoded into plain Qt values,
 * GetServerInformation is redefined with AddMethod, and server signals are sent with EmitSignal.
 * Every request is a blocking call on the connection given at construction, and a reply that is
 * not an ordinary reply yields an empty result. Recorded values arrive either as D-Bus variants or
 * as still-marshalled D-Bus arguments, so the helpers handle both before any field is read.
 */
#include "FakeNotificationServer.h"

#include "platform/DBusSystemNotifier.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

QVariant unwrapped(const QVariant &value)
{
    // Arguments recorded as D-Bus variants carry the real value inside; anything else is returned
    // unchanged.
    if (value.canConvert<QDBusVariant>())
        return value.value<QDBusVariant>().variant();
    return value;
}

QVariantMap toMap(const QVariant &value)
{
    QVariantMap map;
    // Hints may come still marshalled as a QDBusArgument or already as a QVariantMap; in both
    // cases each value is then unwrapped from its variant.
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> map;
    else
        map = value.toMap();
    for (auto it = map.begin(); it != map.end(); ++it)
        *it = unwrapped(*it);
    return map;
}

QDBusMessage mockCall(const QString &method)
{
    return QDBusMessage::createMethodCall(DBusSystemNotifier::serviceName,
                                          DBusSystemNotifier::objectPath,
                                          QStringLiteral("org.freedesktop.DBus.Mock"), method);
}

} // namespace

FakeNotificationServer::FakeNotificationServer(QDBusConnection bus)
    : m_bus(std::move(bus))
{}

QList<QVariantList> FakeNotificationServer::methodCalls(const QString &method) const
{
    QDBusMessage call = mockCall(QStringLiteral("GetMethodCalls"));
    call << method;
    const QDBusMessage reply = m_bus.call(call);
    QList<QVariantList> calls;
    if (reply.type() != QDBusMessage::ReplyMessage)
        return calls;
    // The reply is an array of (timestamp, arguments) structures; the timestamp is read only to
    // move past it.
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        qulonglong time = 0;
        QVariantList args;
        list.beginStructure();
        list >> time >> args;
        list.endStructure();
        for (QVariant &arg : args)
            arg = unwrapped(arg);
        calls.append(args);
    }
    list.endArray();
    return calls;
}

QList<FakeNotificationServer::NotifyCall> FakeNotificationServer::notifyCalls() const
{
    QList<NotifyCall> calls;
    for (const QVariantList &args : methodCalls(QStringLiteral("Notify"))) {
        // Notify takes eight arguments; a record of any other length is skipped rather than read
        // out of range.
        if (args.size() != 8)
            continue;
        NotifyCall notify;
        notify.appName = args.at(0).toString();
        notify.replacesId = args.at(1).toUInt();
        notify.appIcon = args.at(2).toString();
        notify.summary = args.at(3).toString();
        notify.body = args.at(4).toString();
        // Actions arrive either as a marshalled string array or as an already converted list,
        // depending on how the argument was demarshalled.
        if (args.at(5).canConvert<QDBusArgument>())
            args.at(5).value<QDBusArgument>() >> notify.actions;
        else
            notify.actions = args.at(5).toStringList();
        notify.hints = toMap(args.at(6));
        notify.expireTimeout = args.at(7).toInt();
        calls.append(notify);
    }
    return calls;
}

QList<uint> FakeNotificationServer::closeCalls() const
{
    QList<uint> ids;
    for (const QVariantList &args : methodCalls(QStringLiteral("CloseNotification"))) {
        if (args.size() == 1)
            ids.append(args.first().toUInt());
    }
    return ids;
}

void FakeNotificationServer::clearCalls() const
{
    m_bus.call(mockCall(QStringLiteral("ClearCalls")));
}

void FakeNotificationServer::setIdentity(const Identity &identity) const
{
    // The return expression is Python source run by the mock, so backslashes are escaped before
    // quotes and each value is wrapped in double quotes; for example a"b becomes "a\"b".
    const auto quoted = [](const QString &text) {
        QString python = text;
        python.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('"'), QLatin1String("\\\""));
        return QLatin1Char('"') + python + QLatin1Char('"');
    };
    QDBusMessage call = mockCall(QStringLiteral("AddMethod"));
    // AddMethod takes the interface, the method name, an empty input signature, the output
    // signature ssss and the Python body; the fourth returned string is fixed.
    call << QStringLiteral("org.freedesktop.Notifications")
         << QStringLiteral("GetServerInformation") << QString()
         << QStringLiteral("ssss")
         << QStringLiteral("ret = (%1, %2, %3, \"1.2\")")
                .arg(quoted(identity.name), quoted(identity.vendor), quoted(identity.version));
    m_bus.call(call);
}

void FakeNotificationServer::emitSignal(const QString &name, const QString &signature,
                                        const QVariantList &arguments) const
{
    QDBusMessage call = mockCall(QStringLiteral("EmitSignal"));
    // An empty interface name lets dbusmock use the object's main interface for the signal.
    call << QString() << name << signature << arguments;
    m_bus.call(call);
}

void FakeNotificationServer::closeFromServer(uint serverId, uint reason) const
{
    emitSignal(QStringLiteral("NotificationClosed"), QStringLiteral("uu"),
               {QVariant::fromValue(serverId), QVariant::fromValue(reason)});
}

void FakeNotificationServer::invokeAction(uint serverId, const QString &key) const
{
    emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"),
               {QVariant::fromValue(serverId), key});
}

void FakeNotificationServer::reply(uint serverId, const QString &text) const
{
    emitSignal(QStringLiteral("NotificationReplied"), QStringLiteral("us"),
               {QVariant::fromValue(serverId), text});
}

QString FakeNotificationServer::parameters(const QStringList &capabilities)
{
    // Joins the capabilities with spaces inside a JSON object; for example {"actions",
    // "inline-reply"} gives {"capabilities": "actions inline-reply"}.
    return QStringLiteral("{\"capabilities\": \"") + capabilities.join(QLatin1Char(' '))
           + QStringLiteral("\"}");
}
