#include "BLEPeripheralServer.h"

#include "BLEPeripheralWorker.h"
#include "DeviceIdentifier.h"
#include "MessageDispatcher.h"

#include "platform/HandOff.h"
#include "platform/BluezPeripheralManager.h"

#include <QStringDecoder>
#include <QtEndian>

QStringList BLEPeripheralServer::InboundBuffer::feed(const QByteArray &bytes)
{
    data.append(bytes);
    QStringList messages;
    // Consumed bytes are cut off once at the end: a write packed with small frames would
    // otherwise move the rest of the buffer once per frame.
    qsizetype at = 0;
    for (;;) {
        if (!expected) {
            if (data.size() - at < 4)
                break;
            expected = qFromBigEndian<quint32>(data.constData() + at);
            at += 4;
        }
        if (*expected > maxFrameLength || data.size() - at < *expected)
            break;

        const QByteArrayView payload(data.constData() + at, qsizetype(*expected));
        at += qsizetype(*expected);
        expected.reset();

        // A payload that is not UTF-8 is lost; the next frame starts right after it.
        // A byte order mark is kept as a character, like any other.
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless
                                   | QStringConverter::Flag::ConvertInitialBom);
        QString text = decoder.decode(payload);
        if (!decoder.hasError())
            messages.append(std::move(text));
    }
    data.remove(0, at);
    return messages;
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
        handedOver([worker = m_worker, dispatcher = std::move(dispatcher),
                    closeStale = std::move(closeStaleConnections), deviceIdentifier,
                    factory = m_factory] {
            worker->start(dispatcher, closeStale, deviceIdentifier, factory);
        }),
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
        m_worker, handedOver([worker = m_worker, message] { worker->send(message); }),
        Qt::QueuedConnection);
    return true;
}
