#pragma once

#include "ServiceAnnouncer.h"

#include <QDBusConnection>
#include <QObject>

#include <functional>

class QDBusMessage;
class QDBusPendingCall;
class QDBusServiceWatcher;

// DNS-SD through the Avahi daemon's D-Bus API. Every call is asynchronous, so the thread that
// owns the announcer never waits for the daemon. The daemon may come and go: while a service
// is wanted, it is published again whenever a daemon appears on the bus.
class AvahiServiceAnnouncer final : public QObject, public ServiceAnnouncer
{
    Q_OBJECT

public:
    explicit AvahiServiceAnnouncer(const QDBusConnection &bus);
    ~AvahiServiceAnnouncer() override;

    void publish(const QString &name, const QString &type, quint16 port,
                 const TxtRecord &txt) override;
    void withdraw() override;

    // The name asked for, cut to what a DNS-SD label holds, or Avahi's alternative after a
    // collision. Empty while nothing is wanted.
    QString serviceName() const { return m_serviceName; }
    // The daemon has confirmed the service (its entry group is established) and it has not
    // been withdrawn or lost since.
    bool isPublished() const { return m_published; }
    // The daemon's object for the service (its entry group); empty while there is none.
    QString groupPath() const { return m_groupPath; }

    // A DNS-SD instance name is one DNS label: at most 63 bytes of UTF-8.
    static QString fitServiceName(const QString &name);

private slots:
    // Slots by name: QDBusConnection::connect has no functor form.
    void onServerStateChanged(int state, const QString &error, const QDBusMessage &message);
    void onGroupStateChanged(int state, const QString &error, const QDBusMessage &message);

private:
    void start();
    void onDaemonOwnerChanged(const QString &oldOwner, const QString &newOwner);
    bool isFromDaemon(const QDBusMessage &signal) const;
    void applyServerState(int state);
    void createGroup();
    void addService();
    void commit();
    void takeAlternativeName(bool resetGroup);
    void dropGroup(bool tellDaemon);
    void reportError(const QDBusMessage &reply);
    void reportUnavailable(const QString &reason);
    void reportFailure(const QString &reason);

    // Runs `onReply` on this thread when the call ends; `onStale` instead when the state the
    // call was made in has passed meanwhile.
    template<typename OnReply>
    void whenAnswered(const QDBusPendingCall &call, OnReply &&onReply,
                      std::function<void(const QDBusMessage &)> onStale = {});
    QDBusMessage serverCall(const QString &method) const;
    QDBusMessage groupCall(const QString &method) const;

    QDBusConnection m_bus;
    QDBusServiceWatcher *m_daemonWatcher = nullptr;
    // The unique bus name of the Avahi daemon, as its answers and the bus report it; empty
    // while unknown. Signals count only from it: any client of the bus can send one.
    QString m_daemonName;

    bool m_wanted = false;
    QString m_serviceName;
    QString m_type;
    quint16 m_port = 0;
    QList<QByteArray> m_txt;

    // Bumped whenever the daemon or the wanted service changes; answers to calls made before
    // belong to a past state and are dropped.
    quint64 m_epoch = 0;
    bool m_creatingGroup = false;
    QString m_groupPath;
    bool m_published = false;
    bool m_unavailableReported = false;
};

// For tests and tools: an announcer on a given bus.
std::unique_ptr<ServiceAnnouncer> createAvahiServiceAnnouncer(const QDBusConnection &bus);
