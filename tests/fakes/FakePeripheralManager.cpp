/*
 * Records what the link asks for under one mutex, and plays the stack's callbacks on the thread
 * that created the fake. Each simulate call passes its callback to onOwnThread, then calls settle.
 * The recording methods lock the mutex and note any caller from another thread, and the getters
 * copy their data under that same lock. Write requests get their ids here, and the link's respond
 * calls are matched back to them by id.
 */
#include "FakePeripheralManager.h"

#include "platform/HandOff.h"

#include <QThread>

// The context object belongs to the constructing thread, so every callback runs there. The thread
// name is read once, here.
FakePeripheralManager::FakePeripheralManager(PeripheralManagerDelegate &delegate)
    : m_delegate(delegate)
    , m_context(std::make_unique<QObject>())
    , m_threadName(QThread::currentThread()->objectName())
{}

FakePeripheralManager::~FakePeripheralManager() = default;

template<typename Function>
void FakePeripheralManager::onOwnThread(Function function)
{
    // Checking the thread first keeps a call made on the fake's own thread from waiting on itself.
    // From any other thread, BlockingQueuedConnection returns only after the function has run on
    // the fake's thread.
    if (QThread::currentThread() == m_context->thread())
        function();
    else
        QMetaObject::invokeMethod(m_context.get(), handedOver(function),
                                  Qt::BlockingQueuedConnection);
}

void FakePeripheralManager::recordCaller()
{
    // Runs with m_mutex held. Once a call comes from another thread, the flag stays set for the
    // fake's whole life.
    if (QThread::currentThread() != m_context->thread())
        m_foreignCaller = true;
}

PeripheralManagerState FakePeripheralManager::state() const
{
    QMutexLocker lock(&m_mutex);
    return m_state;
}

void FakePeripheralManager::addService(const GattService &service)
{
    QMutexLocker lock(&m_mutex);
    recordCaller();
    m_services.append(service);
}

void FakePeripheralManager::startAdvertising(const QList<QUuid> &serviceUuids,
                                             const QString &localName)
{
    QMutexLocker lock(&m_mutex);
    recordCaller();
    m_advertisements.append({serviceUuids, localName});
}

void FakePeripheralManager::stopAdvertising()
{
    QMutexLocker lock(&m_mutex);
    recordCaller();
    ++m_stopAdvertisingCount;
}

void FakePeripheralManager::removeAllServices()
{
    QMutexLocker lock(&m_mutex);
    recordCaller();
    ++m_removeAllServicesCount;
}

bool FakePeripheralManager::updateValue(const QByteArray &value, const QUuid &characteristic)
{
    QMutexLocker lock(&m_mutex);
    recordCaller();
    // Scripted answers are used from the front, and once none are left the update is accepted.
    // After scriptUpdates({false, true}) the calls return false, true, true, and so on.
    const bool accepted = m_scriptedUpdates.isEmpty() || m_scriptedUpdates.takeFirst();
    m_updates.append({characteristic, value, accepted});
    return accepted;
}

void FakePeripheralManager::respond(const AttWriteRequest &request, AttResult result)
{
    QMutexLocker lock(&m_mutex);
    recordCaller();
    m_responses.append({request.id, result});
}

void FakePeripheralManager::simulateState(PeripheralManagerState state)
{
    // The lock is released before the delegate runs, because QMutex is not recursive and the
    // delegate may call state() or a recording method.
    onOwnThread([this, state] {
        {
            QMutexLocker lock(&m_mutex);
            m_state = state;
        }
        m_delegate.peripheralManagerDidUpdateState(state);
    });
    settle();
}

void FakePeripheralManager::simulateServiceAdded(const std::optional<QString> &error)
{
    onOwnThread([this, error] { m_delegate.didAddService(error); });
    settle();
}

void FakePeripheralManager::simulateAdvertisingStarted(const std::optional<QString> &error)
{
    onOwnThread([this, error] { m_delegate.didStartAdvertising(error); });
    settle();
}

void FakePeripheralManager::simulateSubscribe(const QUuid &central, const QUuid &characteristic)
{
    onOwnThread([=, this] { m_delegate.centralDidSubscribe(central, characteristic); });
    settle();
}

void FakePeripheralManager::simulateUnsubscribe(const QUuid &central,
                                                const QUuid &characteristic)
{
    onOwnThread([=, this] { m_delegate.centralDidUnsubscribe(central, characteristic); });
    settle();
}

void FakePeripheralManager::simulateDisconnect(const QUuid &central)
{
    onOwnThread([=, this] { m_delegate.centralDidDisconnect(central); });
    settle();
}

QList<int> FakePeripheralManager::simulateWrites(QList<AttWriteRequest> requests)
{
    // Requests are captured by reference: onOwnThread returns only after this lambda has run, so
    // the ids it assigns are in place when the answers are matched below.
    onOwnThread([this, &requests] {
        for (AttWriteRequest &request : requests)
            request.id = ++m_nextRequestId;
        m_delegate.didReceiveWriteRequests(requests);
    });
    settle();
    QMutexLocker lock(&m_mutex);
    QList<int> answers;
    for (const AttWriteRequest &request : requests) {
        int answer = -1;
        // The last response with a matching id wins, and an unanswered request stays -1. For ids 3
        // and 4 with one response, for 3, the answers are that result, then -1.
        for (const auto &[id, result] : m_responses) {
            if (id == request.id)
                answer = int(result);
        }
        answers.append(answer);
    }
    return answers;
}

int FakePeripheralManager::simulateWrite(const QUuid &central, const QUuid &characteristic,
                                         const std::optional<QByteArray> &value)
{
    // simulateWrites replaces the id 0, and this batch of one gives one answer.
    return simulateWrites({AttWriteRequest{0, central, characteristic, value}}).value(0);
}

void FakePeripheralManager::simulateReadyToUpdate()
{
    onOwnThread([this] { m_delegate.isReadyToUpdateSubscribers(); });
    settle();
}

void FakePeripheralManager::settle()
{
    // From another thread, this empty call waits behind the events already queued on the fake's
    // thread. On the fake's own thread it returns at once.
    onOwnThread([] {});
}

void FakePeripheralManager::scriptUpdates(const QList<bool> &answers)
{
    QMutexLocker lock(&m_mutex);
    m_scriptedUpdates = answers;
}

QList<GattService> FakePeripheralManager::addedServices() const
{
    QMutexLocker lock(&m_mutex);
    return m_services;
}

QList<FakePeripheralManager::Advertisement> FakePeripheralManager::advertisements() const
{
    QMutexLocker lock(&m_mutex);
    return m_advertisements;
}

int FakePeripheralManager::stopAdvertisingCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_stopAdvertisingCount;
}

int FakePeripheralManager::removeAllServicesCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_removeAllServicesCount;
}

QList<FakePeripheralManager::Update> FakePeripheralManager::updates() const
{
    QMutexLocker lock(&m_mutex);
    return m_updates;
}

QList<QByteArray> FakePeripheralManager::sentValues() const
{
    QMutexLocker lock(&m_mutex);
    QList<QByteArray> values;
    for (const Update &update : m_updates) {
        if (update.accepted)
            values.append(update.value);
    }
    return values;
}

bool FakePeripheralManager::calledOnOwnThreadOnly() const
{
    QMutexLocker lock(&m_mutex);
    return !m_foreignCaller;
}
