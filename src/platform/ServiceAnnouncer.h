#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

// Publishes one DNS-SD service; lives on the thread that created it.
class ServiceAnnouncer
{
public:
    virtual ~ServiceAnnouncer() = default;

    using TxtRecord = QList<QPair<QString, QByteArray>>;

    virtual void publish(const QString &name, const QString &type, quint16 port,
                         const TxtRecord &txt) = 0;
    virtual void withdraw() = 0;
};

// Announces through the Avahi daemon on the system bus. Without a daemon it logs one line and
// publishes as soon as a daemon appears. Create it on a thread that runs an event loop.
std::unique_ptr<ServiceAnnouncer> createAvahiServiceAnnouncer();

// The computer's user-visible name: the pretty host name where one is set, else the host
// name, else empty. May wait briefly for the system bus; call it off the main thread.
QString computerDisplayName();
