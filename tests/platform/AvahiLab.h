#pragma once

#include "fakes/PrivateBus.h"

#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <optional>

// Two network namespaces of the test's own, joined by a veth pair, with addresses from the
// documentation range. Each side has its own system bus and an Avahi daemon allowed onto its
// end of the pair only, so mDNS never reaches the machine's real interfaces.
class AvahiLab
{
public:
    enum Side { A, B };

    AvahiLab();
    ~AvahiLab();

    // Builds the namespaces and starts both daemons; false with error() where this machine
    // cannot (not root, no namespaces, a tool missing).
    bool start();
    QString error() const { return m_error; }

    QString busAddress(Side side) const { return m_buses[side]->address(); }
    QString hostName(Side side) const;
    QString address(Side side) const;

    // Starts the side's Avahi daemon and waits until it serves.
    bool startAvahi(Side side);
    // Stops it (SIGTERM) and waits until it has gone.
    void stopAvahi(Side side);

    // Starts `program` inside the side's namespace, on the side's bus.
    void startInside(QProcess &process, Side side, const QString &program,
                     const QStringList &arguments) const;

private:
    bool run(const QStringList &command);
    bool writeAvahiConfig(Side side);
    QString namespaceName(Side side) const;
    static void removeStaleNamespaces();

    QTemporaryDir m_dir;
    std::array<std::unique_ptr<PrivateBus>, 2> m_buses;
    std::array<std::unique_ptr<QProcess>, 2> m_avahi;
    std::array<bool, 2> m_namespaces{};
    QString m_error;
};

// Follows `avahi-browse` for one service type on one side of the lab.
class ServiceBrowser
{
public:
    struct Service
    {
        QString name;
        QString type;
        QString host;
        QString address;
        int port = 0;
        QStringList txt; // sorted
    };

    ServiceBrowser(const AvahiLab &lab, AvahiLab::Side side, const QString &type);
    ~ServiceBrowser();

    // The service as last resolved, unless it has gone since.
    std::optional<Service> service(const QString &name) const { return m_services.value(name); }
    // How often the service has gone away.
    int removals(const QString &name) const { return m_removals.value(name); }
    // Everything the browser printed, for failure messages.
    QString output() const { return m_output; }

private:
    void parse(const QByteArray &line);

    QProcess m_process;
    QByteArray m_pending;
    QString m_output;
    QMap<QString, std::optional<Service>> m_services;
    QMap<QString, int> m_removals;
};
