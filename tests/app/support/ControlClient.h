#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariant>
#include <QVariantList>

// The caller's side of the app's control interface. Calls go out asynchronously and wait
// with the event loop running, so that a service in this same thread can answer meanwhile.
namespace ControlClient {

QDBusMessage call(QDBusConnection connection, const QString &method,
                  const QVariantList &arguments = {});
// The property's value; invalid when the service did not answer with one.
QVariant property(QDBusConnection connection, const QString &name);

} // namespace ControlClient
