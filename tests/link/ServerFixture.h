#pragma once

#include "fakes/LogCapture.h"
#include "fakes/MemoryPreferences.h"
#include "link/DeviceIdentifier.h"
#include "link/WebSocketServer.h"
#include "platform/ServiceAnnouncer.h"
#include "store/NotificationStore.h"

#include <QDir>
#include <QMutex>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

// What the server announced, and from which thread.
struct AnnouncementRecord
{
    QMutex mutex;
    QString thread;
    QString name;
    QString type;
    quint16 port = 0;
    ServiceAnnouncer::TxtRecord txt;
    int withdrawals = 0;
    // Whether the network takes the service at once, as a working DNS-SD daemon does.
    bool confirms = true;
};

class RecordingAnnouncer final : public ServiceAnnouncer
{
public:
    explicit RecordingAnnouncer(std::shared_ptr<AnnouncementRecord> record)
        : m_record(std::move(record))
    {}
    void publish(const QString &name, const QString &type, quint16 port,
                 const TxtRecord &txt) override
    {
        QMutexLocker lock(&m_record->mutex);
        m_record->name = name;
        m_record->type = type;
        m_record->port = port;
        m_record->txt = txt;
        if (m_record->confirms)
            reportPublished(name);
    }
    void withdraw() override
    {
        QMutexLocker lock(&m_record->mutex);
        ++m_record->withdrawals;
    }

private:
    std::shared_ptr<AnnouncementRecord> m_record;
};

// A clock the test moves by hand; read on the server's thread.
class ManualClock
{
public:
    WebSocketServer::Clock function()
    {
        return [this] {
            return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(m_now.load()));
        };
    }
    void advance(std::chrono::nanoseconds by) { m_now += by.count(); }

private:
    std::atomic<std::int64_t> m_now{std::chrono::nanoseconds(std::chrono::hours(1)).count()};
};

// A store and a server on a free loopback port, plain TCP (no openssl) or TLS.
struct ServerFixture
{
    enum class Mode { plain, tls };

    MemoryPreferences preferences;
    NotificationStore store{preferences};
    WebSocketServer server{preferences};
    std::shared_ptr<AnnouncementRecord> announced = std::make_shared<AnnouncementRecord>();
    Mode mode = Mode::plain;

    explicit ServerFixture(Mode mode = Mode::plain)
        : mode(mode)
    {
        server.setPort(0);
        if (mode == Mode::plain) {
            // No bundle and no way to make one: the server falls back to plain TCP.
            server.setTLSIdentityFolder(QDir::homePath() + QStringLiteral("/no-identity"));
            server.setOpenSSLPath(QStringLiteral("/nonexistent/openssl"));
        }
        server.setAnnouncerFactory([record = announced] {
            {
                QMutexLocker lock(&record->mutex);
                record->thread = QThread::currentThread()->objectName();
            }
            return std::make_unique<RecordingAnnouncer>(record);
        });
    }

    // Starts the server and waits until it listens.
    bool start()
    {
        server.dispatcher().setDelegate(nullptr);
        server.start(&store);
        return QTest::qWaitFor([this] { return store.isServerListening(); }, 30'000)
               && server.listeningPort() != 0;
    }

    QUrl url() const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2")
                        .arg(mode == Mode::tls ? QStringLiteral("wss") : QStringLiteral("ws"))
                        .arg(server.listeningPort()));
    }
};
