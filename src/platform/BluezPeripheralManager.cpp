/*
 * Drives a BLE peripheral through BlueZ on a private system-bus connection. It picks the first
 * adapter found that offers a GATT manager, follows its power state and the devices under it, and
 * registers the BluezGattApplication's service and advertisement with that adapter. The delegate
 * learns of state only through setState(), which reports transitions only. Every asynchronous call
 * captures a generation counter, and bumping m_refreshGeneration, m_applicationGeneration or
 * m_advertisementGeneration makes replies to older calls be ignored. Writes from bonded devices
 * under the adapter are kept in m_pendingWrites under a request id until respond() answers them;
 * writes from other devices are refused at once.
 */
#include "BluezPeripheralManager.h"

#include "BluezTypes.h"
#include "Log.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>

namespace {

// Names the centrals by their BlueZ object paths.
constexpr QUuid centralNamespace{0x5d0e3c52, 0x8a47, 0x4c1e, 0x9b, 0x2f,
                                 0x61, 0x7e, 0x0a, 0x93, 0xd4, 0x15};

// Read on every connection, not once per process as libdbus does, so that a test can bring
// up a private system bus of its own.
QString systemBusAddress()
{
    const QString address = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    // An unset or empty variable falls back to the usual system-bus socket path.
    return address.isEmpty() ? QStringLiteral("unix:path=/var/run/dbus/system_bus_socket")
                             : address;
}

QString describe(const QDBusMessage &error)
{
    // Joins the error name and its message with a colon, e.g. Name: message, for the delegate's
    // error text.
    return error.errorName() + QStringLiteral(": ") + error.errorMessage();
}

} // namespace

// The connection name carries this object's address in hex, so two managers in one process get
// separate connections and the destructor closes exactly its own.
BluezPeripheralManager::BluezPeripheralManager(PeripheralManagerDelegate &delegate,
                                               QObject *parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_connectionName(QStringLiteral("pelorn-ble-%1").arg(quintptr(this), 0, 16))
    , m_bus(QDBusConnection::connectToBus(systemBusAddress(), m_connectionName))
{
    Bluez::registerTypes();
    // Converted to the Listener base explicitly, so the application holds this object's Listener
    // part.
    BluezGattApplication::Listener &listener = *this;
    // Created even when the bus is not connected, so the methods that use m_application always
    // find one.
    m_application = std::make_unique<BluezGattApplication>(m_bus, listener);
    // Queued so the delegate is not called back before this constructor has returned.
    if (!m_bus.isConnected()) {
        // Reported like every other state: as a callback, after construction.
        QMetaObject::invokeMethod(
            this, [this] { setState(PeripheralManagerState::unsupported); },
            Qt::QueuedConnection);
        return;
    }
    // Registration means BlueZ appeared and the adapter is looked up again; unregistration means
    // it left and everything registered with it is gone.
    m_watcher = new QDBusServiceWatcher(Bluez::service, m_bus,
                                        QDBusServiceWatcher::WatchForRegistration
                                            | QDBusServiceWatcher::WatchForUnregistration,
                                        this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this,
            &BluezPeripheralManager::refresh);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            &BluezPeripheralManager::onBluezVanished);
    // Matches PropertiesChanged from every BlueZ object; the handler filters by interface and
    // path.
    m_bus.connect(Bluez::service, QString(), Bluez::propertiesInterface,
                  QStringLiteral("PropertiesChanged"), this,
                  SLOT(onPropertiesChanged(QDBusMessage)));
    m_bus.connect(Bluez::service, QStringLiteral("/"), Bluez::objectManagerInterface,
                  QStringLiteral("InterfacesAdded"), this,
                  SLOT(onInterfacesAdded(QDBusMessage)));
    m_bus.connect(Bluez::service, QStringLiteral("/"), Bluez::objectManagerInterface,
                  QStringLiteral("InterfacesRemoved"), this,
                  SLOT(onInterfacesRemoved(QDBusMessage)));
    // The first lookup; the delegate hears the resulting state only once the reply arrives.
    refresh();
}

BluezPeripheralManager::~BluezPeripheralManager()
{
    // BlueZ drops our registrations when our connection closes.
    delete m_watcher;
    // The application unregisters its objects here, while the connection is still open.
    m_application.reset();
    QDBusConnection::disconnectFromBus(m_connectionName);
}

void BluezPeripheralManager::refresh()
{
    // A later refresh or onBluezVanished() bumps the counter, so only the latest reply is acted
    // on.
    const quint64 generation = ++m_refreshGeneration;
    callBluez(QStringLiteral("/"), Bluez::objectManagerInterface,
              QStringLiteral("GetManagedObjects"), {},
              [this, generation](const QDBusMessage &reply) {
        if (generation != m_refreshGeneration)
            return;
        // Only an access-denied error maps to unauthorized; any other error, such as no BlueZ on
        // the bus, counts as unsupported.
        if (reply.type() == QDBusMessage::ErrorMessage) {
            m_adapterPath.clear();
            setState(reply.errorName() == Bluez::accessDeniedError
                         ? PeripheralManagerState::unauthorized
                         : PeripheralManagerState::unsupported);
            return;
        }
        const auto objects = qdbus_cast<BluezManagedObjects>(reply.arguments().value(0));
        for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
            // An object must offer both the Adapter and GattManager interfaces; the first such
            // object found is used and the rest are ignored.
            if (!it->contains(Bluez::adapterInterface)
                || !it->contains(Bluez::gattManagerInterface)) {
                continue;
            }
            // Switching to a different adapter drops the registrations and device state tied to
            // the old path; finding the same adapter again keeps them, so a repeated refresh
            // registers nothing twice.
            if (m_adapterPath != it.key().path()) {
                m_adapterPath = it.key().path();
                m_applicationRegistered = false;
                m_advertisementRegistered = false;
                m_subscriptions.reset();
                m_devices.clear();
            }
            // A missing Powered property reads as false, so the state becomes poweredOff.
            const bool powered =
                it->value(Bluez::adapterInterface).value(QStringLiteral("Powered")).toBool();
            setState(powered ? PeripheralManagerState::poweredOn
                             : PeripheralManagerState::poweredOff);
            // Phones may be connected already, bonded ones still subscribed.
            for (auto device = objects.cbegin(); device != objects.cend(); ++device) {
                // Only devices whose paths lie under the chosen adapter count; devices of other
                // adapters are skipped.
                if (!isOurDevice(device.key().path())
                    || !device->contains(Bluez::deviceInterface)) {
                    continue;
                }
                const QVariantMap properties = device->value(Bluez::deviceInterface);
                // Bond state is recorded before the connection, so an already connected, bonded
                // device counts as bonded when its connection is reported.
                deviceChanged(device.key().path(), properties);
                if (properties.value(QStringLiteral("Connected")).toBool())
                    m_subscriptions.deviceConnected(device.key().path());
                else
                    m_subscriptions.deviceDisconnected(device.key().path());
            }
            return;
        }
        // No usable adapter: unsupported, and isOurDevice() rejects every path until one is found.
        m_adapterPath.clear();
        setState(PeripheralManagerState::unsupported);
    });
}

void BluezPeripheralManager::onBluezVanished()
{
    // Whatever BlueZ knew about us is gone with it.
    ++m_refreshGeneration;
    adapterGone();
    setState(PeripheralManagerState::resetting);
}

void BluezPeripheralManager::adapterGone()
{
    m_adapterPath.clear();
    // Bumping both generations makes pending Register replies from the old adapter be ignored, so
    // they can neither report success nor clear the flags later.
    ++m_applicationGeneration;
    ++m_advertisementGeneration;
    m_applicationRegistered = false;
    m_advertisementRegistered = false;
    m_application->forgetSubscriptions();
    m_subscriptions.reset();
    m_devices.clear();
    // Pending writes are dropped unanswered; respond() for one of these ids then finds an empty
    // message and sends nothing.
    m_pendingWrites.clear();
}

void BluezPeripheralManager::deviceChanged(const QString &path, const QVariantMap &changed)
{
    // Only bond-related properties are kept. A changed map carries just what changed, so merging
    // keeps earlier values: Paired true and later Trusted true leave both in the record.
    static const QStringList bondProperties = {QStringLiteral("Paired"),
                                               QStringLiteral("Trusted"),
                                               QStringLiteral("Bonded")};
    // operator[] creates an empty record the first time a path is seen.
    QVariantMap &known = m_devices[path];
    for (const QString &name : bondProperties) {
        if (changed.contains(name))
            known.insert(name, changed.value(name));
    }
    // Recomputed after every device update, even when no bond property changed.
    m_subscriptions.setBonded(path, BluezSubscriptions::countsAsBonded(known));
}

void BluezPeripheralManager::setState(PeripheralManagerState state)
{
    // Duplicates are dropped, so two refreshes that both find a powered adapter report poweredOn
    // once.
    if (state == m_state)
        return;
    m_state = state;
    m_delegate.peripheralManagerDidUpdateState(state);
}

void BluezPeripheralManager::onPropertiesChanged(const QDBusMessage &message)
{
    // The arguments are interface name, changed map and invalidated list; only the first two are
    // read.
    const QVariantList arguments = message.arguments();
    const QString interface = arguments.value(0).toString();
    const auto changed = qdbus_cast<QVariantMap>(arguments.value(1));
    // Power changes are taken only from the adapter in use and only when Powered is among the
    // changed properties.
    if (interface == Bluez::adapterInterface && message.path() == m_adapterPath
        && changed.contains(QStringLiteral("Powered"))) {
        const bool powered = changed.value(QStringLiteral("Powered")).toBool();
        // Switched off, the adapter ends every subscription; the link forgets them itself.
        if (!powered)
            m_subscriptions.forgetSubscriptions();
        setState(powered ? PeripheralManagerState::poweredOn
                         : PeripheralManagerState::poweredOff);
    } else if (interface == Bluez::deviceInterface && isOurDevice(message.path())) {
        // Bonding first: a device that pairs and connects at once counts at once.
        deviceChanged(message.path(), changed);
        // A change without Connected stops here, with its bond part already applied.
        if (!changed.contains(QStringLiteral("Connected")))
            return;
        // BlueZ keeps a bonded device's subscription when it leaves and calls no StopNotify:
        // this is the only word that the phone has gone.
        if (changed.value(QStringLiteral("Connected")).toBool())
            m_subscriptions.deviceConnected(message.path());
        else
            m_subscriptions.deviceDisconnected(message.path());
    }
}

void BluezPeripheralManager::onInterfacesAdded(const QDBusMessage &message)
{
    const QString path = qvariant_cast<QDBusObjectPath>(message.arguments().value(0)).path();
    const auto interfaces = qdbus_cast<BluezInterfaceMap>(message.arguments().value(1));
    // A new adapter is looked for only while none is in use; otherwise only new devices under the
    // current adapter are recorded.
    if (m_adapterPath.isEmpty() && interfaces.contains(Bluez::adapterInterface)) {
        refresh();
    } else if (isOurDevice(path) && interfaces.contains(Bluez::deviceInterface)) {
        const QVariantMap properties = interfaces.value(Bluez::deviceInterface);
        deviceChanged(path, properties);
        // Unlike refresh(), a device that appears disconnected is not reported as disconnected,
        // since it had no connection to end.
        if (properties.value(QStringLiteral("Connected")).toBool())
            m_subscriptions.deviceConnected(path);
    }
}

void BluezPeripheralManager::onInterfacesRemoved(const QDBusMessage &message)
{
    const QString path = qvariant_cast<QDBusObjectPath>(message.arguments().value(0)).path();
    const auto interfaces = qdbus_cast<QStringList>(message.arguments().value(1));
    if (path == m_adapterPath && interfaces.contains(Bluez::adapterInterface)) {
        // Reported before looking for another adapter, so that finding one publishes again.
        adapterGone();
        setState(PeripheralManagerState::unsupported);
        refresh();
    } else if (isOurDevice(path) && interfaces.contains(Bluez::deviceInterface)) {
        // A removed device loses its subscriptions, bond record and refusal note, so a device that
        // reappears at the same path starts fresh.
        m_subscriptions.deviceRemoved(path);
        m_devices.remove(path);
        m_refusedDevices.remove(path);
    }
}

bool BluezPeripheralManager::isOurDevice(const QString &path) const
{
    // The trailing slash keeps a sibling adapter from matching: with adapter /a/hci1, the path
    // /a/hci10/dev starts with /a/hci1 but not with /a/hci1/.
    return !m_adapterPath.isEmpty() && path.startsWith(m_adapterPath + QLatin1Char('/'));
}

QUuid BluezPeripheralManager::centralFor(const QString &objectPath) const
{
    // A name-based version 5 UUID, so the same object path always gives the same central without
    // keeping a table.
    return QUuid::createUuidV5(centralNamespace, objectPath);
}

void BluezPeripheralManager::addService(const GattService &service)
{
    // Answered through the delegate on a later turn of the event loop, as a reply from BlueZ would
    // be.
    if (m_adapterPath.isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this] { m_delegate.didAddService(QStringLiteral("no Bluetooth adapter")); },
            Qt::QueuedConnection);
        return;
    }
    // The old tree is unregistered without waiting for a reply, and is sent on this connection
    // before the new registration.
    if (m_applicationRegistered) {
        sendToBluez(m_adapterPath, Bluez::gattManagerInterface,
                    QStringLiteral("UnregisterApplication"),
                    {QVariant::fromValue(QDBusObjectPath(BluezGattApplication::rootPath))});
    }
    m_application->setService(service);
    // The subscriptions belonged to the previous service's characteristics.
    m_subscriptions.forgetSubscriptions();
    registerApplication();
}

void BluezPeripheralManager::registerApplication()
{
    // The flag is set before the reply arrives, so a removal or a new service added while the call
    // is in flight still sends UnregisterApplication.
    const quint64 generation = ++m_applicationGeneration;
    m_applicationRegistered = true;
    callBluez(m_adapterPath, Bluez::gattManagerInterface, QStringLiteral("RegisterApplication"),
              {QVariant::fromValue(QDBusObjectPath(BluezGattApplication::rootPath)),
               QVariantMap()},
              [this, generation](const QDBusMessage &reply) {
        if (generation != m_applicationGeneration)
            return;
        if (reply.type() != QDBusMessage::ErrorMessage) {
            m_delegate.didAddService(std::nullopt);
            return;
        }
        // On failure the delegate gets the D-Bus error text; access denied also moves the state to
        // unauthorized.
        m_applicationRegistered = false;
        m_delegate.didAddService(describe(reply));
        if (reply.errorName() == Bluez::accessDeniedError)
            setState(PeripheralManagerState::unauthorized);
    });
}

void BluezPeripheralManager::startAdvertising(const QList<QUuid> &serviceUuids,
                                              const QString &localName)
{
    if (m_adapterPath.isEmpty()) {
        QMetaObject::invokeMethod(
            this,
            [this] { m_delegate.didStartAdvertising(QStringLiteral("no Bluetooth adapter")); },
            Qt::QueuedConnection);
        return;
    }
    // Unregisters a running advertisement and bumps the generation, so a reply to an earlier
    // RegisterAdvertisement is ignored.
    stopAdvertising();
    m_application->setAdvertisement(serviceUuids, localName);
    registerAdvertisement();
}

void BluezPeripheralManager::registerAdvertisement()
{
    const quint64 generation = ++m_advertisementGeneration;
    m_advertisementRegistered = true;
    callBluez(m_adapterPath, Bluez::advertisingManagerInterface,
              QStringLiteral("RegisterAdvertisement"),
              {QVariant::fromValue(QDBusObjectPath(BluezGattApplication::advertisementPath)),
               QVariantMap()},
              [this, generation](const QDBusMessage &reply) {
        if (generation != m_advertisementGeneration)
            return;
        if (reply.type() != QDBusMessage::ErrorMessage) {
            m_delegate.didStartAdvertising(std::nullopt);
            return;
        }
        m_advertisementRegistered = false;
        m_delegate.didStartAdvertising(describe(reply));
        if (reply.errorName() == Bluez::accessDeniedError)
            setState(PeripheralManagerState::unauthorized);
    });
}

void BluezPeripheralManager::stopAdvertising()
{
    // Bumped even when nothing is registered, which also discards the reply of a registration
    // still in flight.
    ++m_advertisementGeneration;
    if (!m_advertisementRegistered || m_adapterPath.isEmpty())
        return;
    m_advertisementRegistered = false;
    sendToBluez(m_adapterPath, Bluez::advertisingManagerInterface,
                QStringLiteral("UnregisterAdvertisement"),
                {QVariant::fromValue(QDBusObjectPath(BluezGattApplication::advertisementPath))});
}

void BluezPeripheralManager::removeAllServices()
{
    // As in stopAdvertising(), the bump discards the reply of a registration still in flight.
    ++m_applicationGeneration;
    if (m_applicationRegistered && !m_adapterPath.isEmpty()) {
        sendToBluez(m_adapterPath, Bluez::gattManagerInterface,
                    QStringLiteral("UnregisterApplication"),
                    {QVariant::fromValue(QDBusObjectPath(BluezGattApplication::rootPath))});
    }
    m_applicationRegistered = false;
    // With no service, the service and characteristic objects are withdrawn, and the root stays
    // exported with an empty object map.
    m_application->setService(std::nullopt);
    m_subscriptions.forgetSubscriptions();
}

bool BluezPeripheralManager::updateValue(const QByteArray &value, const QUuid &characteristic)
{
    return m_application->updateValue(characteristic, value);
}

void BluezPeripheralManager::respond(const AttWriteRequest &request, AttResult result)
{
    // take() removes the entry, so a second respond() for the same id finds a default message and
    // sends nothing.
    const QDBusMessage call = m_pendingWrites.take(request.id);
    // Writes without response come without a reply expected.
    if (call.type() != QDBusMessage::MethodCallMessage || !call.isReplyRequired())
        return;
    // Each result answers the delayed WriteValue call, either with an empty success reply or with
    // a not-supported error.
    switch (result) {
    case AttResult::success:
        m_bus.send(call.createReply());
        break;
    case AttResult::requestNotSupported:
        m_bus.send(call.createErrorReply(Bluez::notSupportedError,
                                         QStringLiteral("Request not supported")));
        break;
    }
}

void BluezPeripheralManager::characteristicWritten(const QUuid &characteristic,
                                                   const QByteArray &value,
                                                   const QString &devicePath,
                                                   const QDBusMessage &call)
{
    // Only a device bonded with this computer speaks for the phone. BlueZ names the writer
    // in the "device" option; a write that names none cannot be vouched for either.
    if (!isOurDevice(devicePath) || !m_subscriptions.isBonded(devicePath)) {
        // A write without response expects no reply, so only a refused write with response gets
        // the error.
        if (call.isReplyRequired()) {
            m_bus.send(call.createErrorReply(Bluez::notAuthorizedError,
                                             QStringLiteral("Not paired with this computer")));
        }
        // Once per device and connection: a stranger must not fill the log either.
        if (!m_refusedDevices.contains(devicePath)) {
            // The note is cleared on disconnect and on removal, so the log line comes back once
            // per connection; an empty path is one entry shared by all unnamed writers.
            m_refusedDevices.insert(devicePath);
            Log::write(QStringLiteral("BLE: refused a write from a device that is not paired "
                                      "with this computer: ")
                       + Log::peerText(devicePath.isEmpty() ? QStringLiteral("(unnamed)")
                                                            : devicePath));
        }
        return;
    }
    // Ids start at 1 and rise with each accepted write; the delayed call stays stored under its id
    // until respond().
    const quint64 id = ++m_nextRequestId;
    m_pendingWrites.insert(id, call);
    // An accepted write counts as use of the service by that device, as a read does.
    m_subscriptions.deviceUsedService(devicePath);
    m_delegate.didReceiveWriteRequests({AttWriteRequest{id, centralFor(devicePath),
                                                        characteristic, value}});
}

void BluezPeripheralManager::characteristicRead(const QUuid &, const QString &devicePath)
{
    // Reads from devices outside the adapter, or from unnamed ones, are not recorded.
    if (isOurDevice(devicePath))
        m_subscriptions.deviceUsedService(devicePath);
}

void BluezPeripheralManager::notifyingChanged(const QUuid &characteristic, bool notifying)
{
    m_subscriptions.notifyingChanged(characteristic, notifying);
}

void BluezPeripheralManager::subscribed(const QString &device, const QUuid &characteristic)
{
    m_delegate.centralDidSubscribe(centralFor(device), characteristic);
}

void BluezPeripheralManager::unsubscribed(const QString &device, const QUuid &characteristic)
{
    m_delegate.centralDidUnsubscribe(centralFor(device), characteristic);
}

void BluezPeripheralManager::disconnected(const QString &device)
{
    // Clearing the note lets a refused write after the next connection be logged again.
    m_refusedDevices.remove(device);
    m_delegate.centralDidDisconnect(centralFor(device));
}

void BluezPeripheralManager::advertisementReleased()
{
    // BlueZ has already let go of the advertisement, so stopAdvertising() will not send
    // UnregisterAdvertisement for it.
    m_advertisementRegistered = false;
}

void BluezPeripheralManager::callBluez(const QString &path, const QString &interface,
                                       const QString &method, const QVariantList &arguments,
                                       std::function<void(const QDBusMessage &)> done)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Bluez::service, path, interface, method);
    call.setArguments(arguments);
    // The watcher's parent is this object, so it is deleted with the manager and the callback does
    // not run.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [done = std::move(done)](QDBusPendingCallWatcher *finished) {
        // deleteLater(), because the watcher is still emitting finished when this runs.
        finished->deleteLater();
        done(finished->reply());
    });
}

void BluezPeripheralManager::sendToBluez(const QString &path, const QString &interface,
                                         const QString &method, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Bluez::service, path, interface, method);
    call.setArguments(arguments);
    // Sent without waiting for a reply; the answer, success or error, is not looked at.
    m_bus.send(call);
}
