#include "BLEPeripheralServer.h"

#include "BLEPeripheralWorker.h"
#include "DeviceIdentifier.h"
#include "MessageDispatcher.h"

#include "platform/BluezPeripheralManager.h"

#include <QStringDecoder>
#include <QtEndian>

std::optional<QString> BLEPeripheralServer::InboundBuffer::feed(const QByteArray &bytes)
{
    data.append(bytes);
    if (!expected) {
        if (data.size() < 4)
            return std::nullopt;
        expected = qFromBigEndian<quint32>(data.constData());
        data.remove(0, 4);
    }
    if (data.size() < *expected)
        return std::nullopt;

    const QByteArray payload = data.left(qsizetype(*expected));
    data.remove(0, qsizetype(*expected));
    expected.reset();

    // A payload that is not UTF-8 is lost; the next frame starts right after it.
    // A byte order mark is kept as a character, like any other.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless
                               | QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(payload);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

BLEPeripheralServer::BLEPeripheralServer(Preferences &preferences, QObject *parent)
    : BLEPeripheralServer(
        preferences,
        [](PeripheralManagerDelegate &delegate) -> std::unique_ptr<PeripheralManager> {
            return std::make_unique<BluezPeripheralManager>(delegate);
        },
        parent)
{}

BLEPeripheralServer::BLEPeripheralServer(Preferences &preferences,
                                         PeripheralManagerFactory factory, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_factory(std::move(factory))
{
    m_queue.setObjectName(QStringLiteral("com.pelorn.ble"));
    m_worker = new BLEPeripheralWorker(m_subscribed);
    m_worker->moveToThread(&m_queue);
    m_queue.start();
}

BLEPeripheralServer::~BLEPeripheralServer()
{
    // Work queued earlier runs first; the stack is released on its own thread. The worker
    // never waits for the main thread, so this cannot deadlock.
    QMetaObject::invokeMethod(m_worker, &BLEPeripheralWorker::shutDown,
                              Qt::BlockingQueuedConnection);
    // Deleted on its thread as the thread finishes.
    m_worker->deleteLater();
    m_queue.quit();
    m_queue.wait();
}

void BLEPeripheralServer::startPeripheral(std::shared_ptr<const MessageDispatcher> dispatcher,
                                          CloseStaleConnections closeStaleConnections)
{
    // Read here, on the main thread, where the preferences live. The identifier never
    // changes once created.
    const QString deviceIdentifier = DeviceIdentifier::read(m_preferences);
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker, dispatcher = std::move(dispatcher),
         closeStale = std::move(closeStaleConnections), deviceIdentifier, factory = m_factory] {
            worker->start(dispatcher, closeStale, deviceIdentifier, factory);
        },
        Qt::QueuedConnection);
}

void BLEPeripheralServer::stopPeripheral()
{
    QMetaObject::invokeMethod(m_worker, &BLEPeripheralWorker::stop, Qt::QueuedConnection);
}

bool BLEPeripheralServer::send(const OutgoingMessage &message)
{
    if (!hasSubscribers())
        return false;
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, message] { worker->send(message); },
        Qt::QueuedConnection);
    return true;
}
