#include "FakeNotificationServer.h"

#include "platform/DBusSystemNotifier.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

QVariant unwrapped(const QVariant &value)
{
    if (value.canConvert<QDBusVariant>())
        return value.value<QDBusVariant>().variant();
    return value;
}

QVariantMap toMap(const QVariant &value)
{
    QVariantMap map;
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

QList<FakeNotificationServer::NotifyCall> FakeNotificationServer::notifyCalls() const
{
    QDBusMessage call = mockCall(QStringLiteral("GetMethodCalls"));
    call << QStringLiteral("Notify");
    const QDBusMessage reply = m_bus.call(call);
    QList<NotifyCall> calls;
    if (reply.type() != QDBusMessage::ReplyMessage)
        return calls;
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        qulonglong time = 0;
        QVariantList args;
        list.beginStructure();
        list >> time >> args;
        list.endStructure();
        if (args.size() != 8)
            continue;
        NotifyCall notify;
        notify.appName = unwrapped(args.at(0)).toString();
        notify.replacesId = unwrapped(args.at(1)).toUInt();
        notify.summary = unwrapped(args.at(3)).toString();
        notify.body = unwrapped(args.at(4)).toString();
        notify.hints = toMap(unwrapped(args.at(6)));
        calls.append(notify);
    }
    list.endArray();
    return calls;
}

void FakeNotificationServer::clearCalls() const
{
    m_bus.call(mockCall(QStringLiteral("ClearCalls")));
}

void FakeNotificationServer::closeFromServer(uint serverId) const
{
    QDBusMessage call = mockCall(QStringLiteral("EmitSignal"));
    call << QString() << QStringLiteral("NotificationClosed") << QStringLiteral("uu")
         << QVariantList{QVariant::fromValue(serverId), QVariant::fromValue(2u)};
    m_bus.call(call);
}
