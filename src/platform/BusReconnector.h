#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// Follows one connection to a message bus and makes a new one when the bus drops it.
//
// The bus closes a client's connection for good when the client sends what breaks its limits,
// and when the daemon itself ends; Qt does not connect again by itself, and everything
// registered on the connection (names, objects, signal subscriptions) is gone with it. The
// bus tells of the loss with the org.freedesktop.DBus.Local Disconnected signal: then this
// logs it and connects anew at once, and after that at growing intervals until the bus
// answers. While the connection is up no timer runs.
class BusReconnector : public QObject
{
    Q_OBJECT

public:
    // Makes a new connection under the given connection name (each attempt has a new one).
    using Connect = std::function<QDBusConnection(const QString &connectionName)>;

    static constexpr std::chrono::milliseconds defaultFirstRetry{1000};
    static constexpr std::chrono::milliseconds defaultMaxRetry{60'000};

    // `bus` is the connection in use; `busName` names it in the log ("session bus").
    BusReconnector(const QDBusConnection &bus, Connect connectAgain, const QString &busName,
                   QObject *parent = nullptr);
    ~BusReconnector() override;

    QDBusConnection bus() const { return m_bus; }
    bool isConnected() const { return m_bus.isConnected(); }

    // Tests wait less.
    void setRetryIntervals(std::chrono::milliseconds first, std::chrono::milliseconds max);

signals:
    void lost();
    // A new connection is up; whatever lived on the old one must be put on it again.
    void reconnected(const QDBusConnection &bus);

private slots:
    void onDisconnected();

private:
    void watch();
    void tryConnect();

    QDBusConnection m_bus;
    Connect m_connect;
    QString m_busName;
    // The connections made here, by name: the latest is in use, the rest are closed.
    QString m_ownName;
    int m_attempts = 0;
    QTimer m_retry;
    std::chrono::milliseconds m_firstRetry = defaultFirstRetry;
    std::chrono::milliseconds m_maxRetry = defaultMaxRetry;
    std::chrono::milliseconds m_nextRetry = defaultFirstRetry;
};
