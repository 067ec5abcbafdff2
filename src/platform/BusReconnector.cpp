/*
 * Watches one bus connection for the Disconnected signal that the library sends. When the
 * connection is lost, it calls the given Connect function under a fresh connection name until an
 * attempt succeeds, doubling the wait each time up to the maximum. A successful attempt takes the
 * place of the connection in use, closes the previous connection made here, subscribes to
 * Disconnected again and emits reconnected().
 */
#include "BusReconnector.h"

#include "Log.h"

#include <QDBusError>

#include <atomic>

namespace {

const QString localPath = QStringLiteral("/org/freedesktop/DBus/Local");
const QString localInterface = QStringLiteral("org.freedesktop.DBus.Local");
const QString disconnected = QStringLiteral("Disconnected");

// Connection names are process-wide: every reconnector and attempt gets its own.
std::atomic<int> connectionCount{0};

} // namespace

BusReconnector::BusReconnector(const QDBusConnection &bus, Connect connectAgain,
                               const QString &busName, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_connect(std::move(connectAgain))
    , m_busName(busName)
{
    // A single-shot timer: each failed attempt arms it once, so nothing runs while connected.
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &BusReconnector::tryConnect);
    watch();
}

BusReconnector::~BusReconnector()
{
    // Only connections made here are closed; the one passed to the constructor is left to whoever
    // made it.
    if (!m_ownName.isEmpty())
        QDBusConnection::disconnectFromBus(m_ownName);
}

void BusReconnector::setRetryIntervals(std::chrono::milliseconds first,
                                       std::chrono::milliseconds max)
{
    m_firstRetry = first;
    m_maxRetry = max;
    m_nextRetry = first;
}

void BusReconnector::watch()
{
    // Only the library sends this signal, from no sender, on the connection that ended.
    if (m_bus.isConnected())
        m_bus.connect(QString(), localPath, localInterface, disconnected, this,
                      SLOT(onDisconnected()));
}

void BusReconnector::onDisconnected()
{
    // A second Disconnected that arrives while a retry is pending, or after the connection is
    // back, starts nothing new.
    if (m_bus.isConnected() || m_retry.isActive())
        return;
    Log::write(QStringLiteral("The %1 was lost; connecting again").arg(m_busName));
    emit lost();
    m_attempts = 0;
    m_nextRetry = m_firstRetry;
    tryConnect();
}

void BusReconnector::tryConnect()
{
    ++m_attempts;
    const QString name = QStringLiteral("pelorn-bus-%1").arg(++connectionCount);
    QDBusConnection bus = m_connect(name);
    if (!bus.isConnected()) {
        // The failed attempt's name is released, so it does not stay among QtDBus's named
        // connections.
        QDBusConnection::disconnectFromBus(name);
        // The first failure is logged, then only every tenth, not one line per try.
        if (m_attempts == 1 || m_attempts % 10 == 0) {
            Log::write(QStringLiteral("The %1 is not back yet (%2); trying again in %3 s")
                           .arg(m_busName, bus.lastError().message())
                           .arg(double(m_nextRetry.count()) / 1000.0));
        }
        m_retry.start(m_nextRetry);
        // With the default intervals the waits go 1, 2, 4, 8, 16, 32, 60 and then 60 s.
        m_nextRetry = std::min(m_nextRetry * 2, m_maxRetry);
        return;
    }
    // The previous connection made here is closed only once a new one is up.
    if (!m_ownName.isEmpty())
        QDBusConnection::disconnectFromBus(m_ownName);
    m_ownName = name;
    m_bus = bus;
    watch();
    Log::write(QStringLiteral("Connected to the %1 again").arg(m_busName));
    emit reconnected(m_bus);
}
