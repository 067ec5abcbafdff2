#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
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

    // Called on the announcer's thread each time the network has taken the service, with
    // the name it holds there (another when the one asked for was taken). Never called when
    // the service cannot be published.
    using PublishedHandler = std::function<void(const QString &name)>;
    void setPublishedHandler(PublishedHandler handler) { m_publishedHandler = std::move(handler); }

protected:
    void reportPublished(const QString &name) const
    {
        if (m_publishedHandler)
            m_publishedHandler(name);
    }

private:
    PublishedHandler m_publishedHandler;
};

// Announces through the Avahi daemon on the system bus. Without a daemon it logs one line and
// publishes as soon as a daemon appears. Create it on a thread that runs an event loop.
std::unique_ptr<ServiceAnnouncer> createAvahiServiceAnnouncer();

// The computer's user-visible name: the pretty host name where one is set, else the host
// name, else empty. May wait briefly for the system bus; call it off the main thread.
QString computerDisplayName();
