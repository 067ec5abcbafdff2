/*
 * Holds the phone state that the views read: the notification list, hidden apps and pins, seen app
 * names, and the connection, battery, call and screenshot state. Next to the list it keeps an
 * id-count index and a running text-size total, which every list change updates or rebuilds. Most
 * mutators first hand a copy of the call to hop and return when it takes the call;
 * removeNotifications blocks on a queued call instead. Five signals change the inputs of the
 * derived lists, and each one relays to listsChanged unless m_listsChangeFollows says a later
 * signal will report them. state() copies everything out, and adopt() takes it back while emitting
 * only for fields that differ.
 */
#include "NotificationStore.h"

#include "ListFilter.h"
#include "PhoneTextLimits.h"

#include "platform/HandOff.h"
#include "platform/Preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

QStringList sortedList(const QSet<QString> &set)
{
    // Sorting gives saved sets and exposed lists one order, whatever the hash order.
    QStringList list(set.cbegin(), set.cend());
    list.sort();
    return list;
}

QVariant optionalValue(const std::optional<QString> &value)
{
    // An empty optional becomes an invalid QVariant, so "no value" stays distinct from an empty
    // string.
    return value ? QVariant(*value) : QVariant();
}

} // namespace

NotificationStore::NotificationStore(Preferences &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
{
    for (auto signal : {&NotificationStore::notificationsChanged,
                        &NotificationStore::blockedAppsChanged,
                        &NotificationStore::searchTextChanged,
                        &NotificationStore::pinnedIdsChanged,
                        &NotificationStore::seenAppsChanged}) {
        // Captures only `this`, which is the connection context, so the relay cannot outlive the
        // store.
        connect(this, signal, this, [this] {
            if (!m_listsChangeFollows)
                emit listsChanged();
        });
    }

    // Hidden apps survive a restart; pins never do.
    loadBlockedApps();
    // Loads the stored pins only to clear them. The clear is saved only when some were stored, so
    // the stored pins are empty from every start on.
    loadPinnedIds();
    if (!m_pinnedIds.isEmpty()) {
        setPinnedIds({});
        savePinnedIds();
    }
}

NotificationStore::~NotificationStore() = default;

void NotificationStore::setSearchText(const QString &text)
{
    m_searchText = text;
    emit searchTextChanged();
}

void NotificationStore::setFindingPhone(bool finding)
{
    m_isFindingPhone = finding;
    emit isFindingPhoneChanged();
}

void NotificationStore::setRecentScreenshots(const QList<ReceivedScreenshot> &screenshots)
{
    m_recentScreenshots = screenshots;
    emit recentScreenshotsChanged();
}

bool NotificationStore::isRingingTimerActive() const
{
    return m_ringingTimeoutTimer && m_ringingTimeoutTimer->isActive();
}

StoreState NotificationStore::state() const
{
    StoreState state;
    state.notifications = m_notifications;
    state.serverListening = m_isServerListening;
    state.serverEncrypted = m_isServerEncrypted;
    state.webSocketConnected = m_wsConnected;
    state.bluetoothConnected = m_bleConnected;
    state.batteryLevel = m_batteryLevel;
    state.charging = m_isCharging;
    state.blockedApps = m_blockedApps;
    state.unreadCount = m_unreadCount;
    state.findingPhone = m_isFindingPhone;
    state.callState = m_incomingCallState;
    state.callNumber = m_incomingCallNumber;
    state.callContact = m_incomingCallContact;
    state.pinnedIds = m_pinnedIds;
    state.seenApps = m_seenApps;
    state.screenshots = m_recentScreenshots;
    return state;
}

void NotificationStore::adopt(const StoreState &state)
{
    // Assigns `value` to `field` and emits `signal` when they differ; returns whether they did.
    const auto take = [this](auto &field, const auto &value, void (NotificationStore::*signal)()) {
        if (field == value)
            return false;
        field = value;
        emit(this->*signal)();
        return true;
    };
    // Collects whether any list input changed, so that one listsChanged at the end covers all of
    // them. The rollback restores the previous flag, so a batch already in progress stays one.
    bool listsChange = false;
    {
        // The derived lists are reported once below, whatever of their inputs changed.
        const QScopedValueRollback follows(m_listsChangeFollows, true);
        // Compared as the same texts, not as canonically equivalent ones: the other store's
        // texts are already in canonical form, and a view shows the text itself.
        const bool sameList = m_notifications.size() == state.notifications.size()
            && std::equal(m_notifications.cbegin(), m_notifications.cend(),
                          state.notifications.cbegin(),
                          [](const PhoneNotification &a, const PhoneNotification &b) {
                              return a.id == b.id && a.appName == b.appName
                                     && a.appPackage == b.appPackage && a.title == b.title
                                     && a.text == b.text && a.timestamp == b.timestamp
                                     && a.actions == b.actions && a.url == b.url;
                          });
        // A replaced list rebuilds the id counts and the text-byte total, both of which are
        // derived from it.
        if (!sameList) {
            m_notifications = state.notifications;
            rebuildIdIndex();
            emit notificationsChanged();
            listsChange = true;
        }
        listsChange |= take(m_blockedApps, state.blockedApps,
                            &NotificationStore::blockedAppsChanged);
        listsChange |= take(m_pinnedIds, state.pinnedIds, &NotificationStore::pinnedIdsChanged);
        listsChange |= take(m_seenApps, state.seenApps, &NotificationStore::seenAppsChanged);
    }
    take(m_isServerListening, state.serverListening, &NotificationStore::isServerListeningChanged);
    take(m_isServerEncrypted, state.serverEncrypted, &NotificationStore::isServerEncryptedChanged);
    // The two link flags have no signals of their own. Only the derived flag and transport emit,
    // and websocket wins when both links are up.
    m_wsConnected = state.webSocketConnected;
    m_bleConnected = state.bluetoothConnected;
    const bool connected = m_wsConnected || m_bleConnected;
    const PhoneTransport transport = m_wsConnected ? PhoneTransport::websocket
        : m_bleConnected                           ? PhoneTransport::bluetooth
                                                   : PhoneTransport::none;
    take(m_isPhoneConnected, connected, &NotificationStore::isPhoneConnectedChanged);
    take(m_activeTransport, transport, &NotificationStore::activeTransportChanged);
    take(m_batteryLevel, state.batteryLevel, &NotificationStore::batteryLevelChanged);
    take(m_isCharging, state.charging, &NotificationStore::isChargingChanged);
    take(m_unreadCount, state.unreadCount, &NotificationStore::unreadCountChanged);
    take(m_isFindingPhone, state.findingPhone, &NotificationStore::isFindingPhoneChanged);
    take(m_incomingCallState, state.callState, &NotificationStore::incomingCallStateChanged);
    take(m_incomingCallNumber, state.callNumber, &NotificationStore::incomingCallNumberChanged);
    take(m_incomingCallContact, state.callContact,
         &NotificationStore::incomingCallContactChanged);
    take(m_recentScreenshots, state.screenshots, &NotificationStore::recentScreenshotsChanged);
    if (listsChange)
        emit listsChanged();
}

QList<PhoneNotification> NotificationStore::filteredNotifications() const
{
    // The filter holds views into m_blockedApps and m_searchText, which stay unchanged while it is
    // in use.
    const ListFilter filter(m_blockedApps, m_searchText);
    QList<PhoneNotification> result;
    result.reserve(m_notifications.size());
    for (const PhoneNotification &n : m_notifications) {
        if (filter.accepts(n))
            result.append(n);
    }
    return result;
}

QList<NotificationGroup> NotificationStore::groupedNotifications() const
{
    // Grouping and sorting work on pointers into the list, in a few flat arrays; each visible
    // notification is copied once, into its group. The views read this list often.
    struct Item
    {
        qsizetype group; // groups are numbered in order of first appearance in the list
        const PhoneNotification *notification;
    };
    struct Range
    {
        qsizetype begin = 0;
        qsizetype end = 0;
    };

    const ListFilter filter(m_blockedApps, m_searchText);
    // Views into m_pinnedIds stay valid because the set does not change during this call.
    const TextViewSet pinnedIds = viewsOf(m_pinnedIds);
    std::vector<const PhoneNotification *> pinned;
    std::vector<Item> items;
    items.reserve(size_t(m_notifications.size()));
    QList<QString> packages;
    TextViewMap<qsizetype> groupOf;
    groupOf.reserve(32);
    // Entries of one package mostly share the package's text (see addNotification), so its
    // address finds the group without hashing the text; a new address falls back to the text.
    std::unordered_map<const QChar *, qsizetype> groupAt;
    groupAt.reserve(64);
    for (const PhoneNotification &n : m_notifications) {
        if (!filter.accepts(n))
            continue;
        // A pinned notification goes only to the Pinned group, never also to its app's group.
        if (!pinnedIds.empty() && pinnedIds.count(n.id)) {
            pinned.push_back(&n);
            continue;
        }
        // Same address and same length: same text.
        const auto at = groupAt.find(n.appPackage.constData());
        qsizetype group;
        if (at != groupAt.end() && packages.at(at->second).size() == n.appPackage.size()) {
            group = at->second;
        } else {
            // The fallback hashes the text. A new package gets the next group number and is
            // appended to packages, and its address is recorded so that later entries sharing the
            // buffer skip the hash. emplace never overwrites an address already recorded.
            const auto [it, added] = groupOf.try_emplace(n.appPackage, packages.size());
            if (added)
                packages.append(n.appPackage);
            group = it->second;
            groupAt.emplace(n.appPackage.constData(), group);
        }
        items.push_back({group, &n});
    }

    // One stable sort puts every group's entries together, newest first; equal timestamps
    // keep list order.
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
        // Orders by group number, then newest first. For example, items (group 1, t=5), (group 0,
        // t=3), (group 0, t=9) sort to (0, 9), (0, 3), (1, 5).
        if (a.group != b.group)
            return a.group < b.group;
        return a.notification->timestamp > b.notification->timestamp;
    });
    std::vector<Range> ranges(size_t(packages.size()));
    // Walking backwards, a group's first visit sets end one past its last item, and every visit
    // moves begin down. Sorted groups 0, 0, 1 give ranges {0, 2} and {2, 3}. An end of 0 works as
    // "unset" because a set end is at least 1, and every group has at least one item.
    for (qsizetype i = qsizetype(items.size()) - 1; i >= 0; --i) {
        Range &range = ranges[size_t(items[size_t(i)].group)];
        if (range.end == 0)
            range.end = i + 1;
        range.begin = i;
    }
    std::vector<qsizetype> order(ranges.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    const auto newest = [&](qsizetype group) {
        // Items within a group are newest first, so begin is the group's newest entry.
        return items[size_t(ranges[size_t(group)].begin)].notification->timestamp;
    };
    // Groups with the newest entry come first, and ties keep the order of first appearance.
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return newest(a) > newest(b); });

    QList<NotificationGroup> groups;
    groups.reserve(qsizetype(order.size()) + 1);
    // The Pinned group comes first, newest first. pinnedKey stands in its package field so that it
    // can be told apart from any app.
    if (!pinned.empty()) {
        std::stable_sort(pinned.begin(), pinned.end(),
                         [](const PhoneNotification *a, const PhoneNotification *b) {
                             return a->timestamp > b->timestamp;
                         });
        QList<PhoneNotification> list;
        list.reserve(qsizetype(pinned.size()));
        for (const PhoneNotification *n : pinned)
            list.append(*n);
        groups.append({QStringLiteral("Pinned"), QString::fromLatin1(NotificationGroup::pinnedKey),
                       std::move(list)});
    }
    for (const qsizetype group : order) {
        const Range range = ranges[size_t(group)];
        QList<PhoneNotification> list;
        list.reserve(range.end - range.begin);
        for (qsizetype i = range.begin; i < range.end; ++i)
            list.append(*items[size_t(i)].notification);
        const QString &package = packages.at(group);
        // The display name falls back to the package when no name was recorded for it.
        groups.append({m_seenApps.value(package, package), package, std::move(list)});
    }
    return groups;
}

void NotificationStore::addNotification(const PhoneNotification &notification)
{
    // The lambda holds a copy of the notification, so the original may go away before the call
    // runs.
    if (hop([this, notification] { addNotification(notification); }))
        return;

    // Texts from the phone come cut to size; what reaches the store another way is cut here,
    // and so is a text that the canonical form made longer.
    PhoneNotification n = notification;
    n.makeCanonical();
    if (!PhoneTextLimits::bound(n))
        return;

    // Records the latest app name for each package; a later arrival overwrites an older name.
    const auto seen = m_seenApps.find(n.appPackage);
    if (seen == m_seenApps.end()) {
        m_seenApps.insert(n.appPackage, n.appName);
    } else {
        seen.value() = n.appName;
        // One shared copy of each package text: the grouped list tells packages apart by it.
        n.appPackage = seen.key();
    }
    {
        // The list's own change below reports the derived lists once, for both: deriving
        // them is the costly part of an arrival.
        const QScopedValueRollback follows(m_listsChangeFollows, true);
        // Emitted inside the rollback, so it raises no listsChanged. The notificationsChanged
        // below reports the derived lists once.
        emit seenAppsChanged();
    }

    // One look-up for the usual new id; an id already listed replaces its entries.
    int &listed = m_idCounts[n.id];
    // A listed id loses all of its entries and their sizes. Its count then goes back to 1 because
    // only the new entry is left.
    if (listed > 0) {
        m_notifications.removeIf([this, &n](const PhoneNotification &e) {
            if (e.id != n.id)
                return false;
            m_textBytes -= PhoneTextLimits::memorySize(e);
            return true;
        });
    }
    listed = 1;
    m_textBytes += PhoneTextLimits::memorySize(n);
    m_notifications.prepend(std::move(n));
    // The oldest arrivals leave, pinned or not; their pins wait for the next pruning.
    while (m_notifications.size() > maxNotifications) {
        const PhoneNotification &last = m_notifications.constLast();
        const auto count = m_idCounts.find(last.id);
        if (count != m_idCounts.end() && --count.value() <= 0)
            m_idCounts.erase(count);
        m_textBytes -= PhoneTextLimits::memorySize(last);
        m_notifications.removeLast();
    }
    // The size limit runs after the count limit, on the list already trimmed by count.
    dropOldestBeyondTextBudget();
    emit notificationsChanged();

    // Every arrival adds one unread, a replacement of a listed id included.
    setUnreadCount(m_unreadCount + 1);
}

void NotificationStore::dropOldestBeyondTextBudget()
{
    // The first entry, the newest, always stays.
    for (const bool keepPinned : {true, false}) {
        // The first pass drops unpinned entries from the oldest toward index 1, and the second
        // drops pinned ones too. Both stop once the total fits; i > 0 keeps index 0.
        for (qsizetype i = m_notifications.size() - 1; i > 0 && m_textBytes > maxTextBytes; --i) {
            const PhoneNotification &n = m_notifications.at(i);
            if (keepPinned && m_pinnedIds.contains(n.id))
                continue;
            m_textBytes -= PhoneTextLimits::memorySize(n);
            const auto count = m_idCounts.find(n.id);
            if (count != m_idCounts.end() && --count.value() <= 0)
                m_idCounts.erase(count);
            m_notifications.removeAt(i);
        }
    }
}

void NotificationStore::removeNotification(const QString &id)
{
    // Canonical before the hop, so the copy that is handed on is already the key; canonicalText
    // gives canonical text back unchanged.
    const QString key = canonicalText(id);
    // The pin test runs on the store's thread too: reading the set elsewhere would race.
    if (hop([this, key] { removeNotification(key); }))
        return;
    // A pinned id removes nothing and emits nothing.
    if (m_pinnedIds.contains(key))
        return;

    // An unknown id skips the scan. Unread still drops by only one, however many entries shared
    // the id, and notificationsChanged is emitted either way.
    const qsizetype removed = m_idCounts.remove(key) ? m_notifications.removeIf(
        [this, &key](const PhoneNotification &e) {
            if (e.id != key)
                return false;
            m_textBytes -= PhoneTextLimits::memorySize(e);
            return true;
        }) : 0;
    emit notificationsChanged();
    if (removed > 0 && m_unreadCount >= 1)
        setUnreadCount(m_unreadCount - 1);
    prunePinnedIds();
}

void NotificationStore::clearAll()
{
    if (hop([this] { clearAll(); }))
        return;

    // Pinned notifications stay, yet unread goes to zero. Afterwards the pins only lose ids that
    // are no longer listed.
    m_notifications.removeIf(
        [this](const PhoneNotification &e) { return !m_pinnedIds.contains(e.id); });
    rebuildIdIndex();
    emit notificationsChanged();
    setUnreadCount(0);
    prunePinnedIds();
}

QStringList NotificationStore::removeNotifications(const QString &forApp)
{
    // The queued call writes into `ids` through a reference; this works only because the caller
    // blocks until the lambda has run on the store's thread.
    if (QThread::currentThread() != thread()) {
        QStringList ids;
        QMetaObject::invokeMethod(this, handedOver([this, &ids, forApp] {
                                      ids = removeNotifications(forApp);
                                      handOffRelease(&ids);
                                  }),
                                  Qt::BlockingQueuedConnection);
        // Qt waits where the thread checker cannot see it.
        handOffAcquire(&ids);
        return ids;
    }

    const QString package = canonicalText(forApp);
    const auto removable = [this, &package](const PhoneNotification &e) {
        return e.appPackage == package && !m_pinnedIds.contains(e.id);
    };
    // Collected with the same predicate that removeIf uses, so the returned ids are exactly the
    // removed ones. An id listed twice appears twice.
    QStringList ids;
    for (const PhoneNotification &n : std::as_const(m_notifications)) {
        if (removable(n))
            ids.append(n.id);
    }
    m_notifications.removeIf(removable);
    rebuildIdIndex();
    emit notificationsChanged();
    // Unread drops by the number of removed entries and never below zero: 2 unread minus 3 removed
    // gives 0.
    setUnreadCount(std::max<qint64>(0, m_unreadCount - ids.size()));
    return ids;
}

void NotificationStore::markAllRead()
{
    if (hop([this] { markAllRead(); }))
        return;
    setUnreadCount(0);
}

void NotificationStore::setServerListening(bool listening)
{
    if (hop([this, listening] { setServerListening(listening); }))
        return;
    m_isServerListening = listening;
    emit isServerListeningChanged();
}

void NotificationStore::setServerEncrypted(bool encrypted)
{
    if (hop([this, encrypted] { setServerEncrypted(encrypted); }))
        return;
    m_isServerEncrypted = encrypted;
    emit isServerEncryptedChanged();
}

void NotificationStore::setWebSocketConnected(bool connected)
{
    if (hop([this, connected] { setWebSocketConnected(connected); }))
        return;
    m_wsConnected = connected;
    updateConnectionState();
}

void NotificationStore::setBluetoothConnected(bool connected)
{
    if (hop([this, connected] { setBluetoothConnected(connected); }))
        return;
    m_bleConnected = connected;
    updateConnectionState();
}

void NotificationStore::updateConnectionState()
{
    bool connected = false;
    PhoneTransport transport = PhoneTransport::none;
    // Websocket wins when both links are up.
    if (m_wsConnected) {
        connected = true;
        transport = PhoneTransport::websocket;
    } else if (m_bleConnected) {
        connected = true;
        transport = PhoneTransport::bluetooth;
    }

    m_isPhoneConnected = connected;
    // Emits unconditionally, even when nothing changed, unlike adopt.
    emit isPhoneConnectedChanged();
    m_activeTransport = transport;
    emit activeTransportChanged();

    // The battery of a disconnected phone is never shown.
    if (!connected) {
        m_batteryLevel.reset();
        emit batteryLevelChanged();
        m_isCharging = false;
        emit isChargingChanged();
    }
}

void NotificationStore::updateBattery(qint64 level, bool isCharging)
{
    if (hop([this, level, isCharging] { updateBattery(level, isCharging); }))
        return;
    m_batteryLevel = level;
    emit batteryLevelChanged();
    m_isCharging = isCharging;
    emit isChargingChanged();
}

void NotificationStore::updateCallState(const QString &reportedState,
                                        const std::optional<QString> &reportedNumber,
                                        const std::optional<QString> &reportedContact)
{
    // `=` copies the three arguments into the lambda.
    if (hop([=, this] { updateCallState(reportedState, reportedNumber, reportedContact); }))
        return;
    // The phone's texts arrive cut to size; what comes another way is cut here.
    const auto bounded = [](const std::optional<QString> &text, qsizetype maxBytes) {
        return text ? std::optional(PhoneTextLimits::bounded(*text, maxBytes)) : text;
    };
    const QString state = PhoneTextLimits::bounded(reportedState, PhoneTextLimits::callState);
    const std::optional<QString> phoneNumber =
        bounded(reportedNumber, PhoneTextLimits::phoneNumber);
    const std::optional<QString> contactName =
        bounded(reportedContact, PhoneTextLimits::callerName);

    // Every report cancels a pending time-out, whatever it says.
    if (m_ringingTimeoutTimer) {
        m_ringingTimeoutTimer->stop();
        m_ringingTimeoutTimer->deleteLater();
        m_ringingTimeoutTimer = nullptr;
    }

    // idle clears all three fields. missed sets all three and clears a number or name that the
    // report lacks. Any other state keeps the earlier number and name where the report has none.
    if (state == QLatin1String("idle")) {
        m_incomingCallState.reset();
        emit incomingCallStateChanged();
        m_incomingCallNumber.reset();
        emit incomingCallNumberChanged();
        m_incomingCallContact.reset();
        emit incomingCallContactChanged();
        return;
    }

    if (state == QLatin1String("missed")) {
        m_incomingCallState = state;
        emit incomingCallStateChanged();
        m_incomingCallNumber = phoneNumber;
        emit incomingCallNumberChanged();
        m_incomingCallContact = contactName;
        emit incomingCallContactChanged();
        return;
    }

    m_incomingCallState = state;
    emit incomingCallStateChanged();
    // A report without a number or name keeps what an earlier report said.
    if (phoneNumber) {
        m_incomingCallNumber = phoneNumber;
        emit incomingCallNumberChanged();
    }
    if (contactName) {
        m_incomingCallContact = contactName;
        emit incomingCallContactChanged();
    }

    // Each ringing report starts a fresh single-shot timer of m_ringingTimeout milliseconds,
    // because any earlier one was cancelled above. Without another report it turns the call into
    // missed.
    if (state == QLatin1String("ringing")) {
        m_ringingTimeoutTimer = new QTimer(this);
        m_ringingTimeoutTimer->setSingleShot(true);
        // A coarse timer may fire up to 5 % early, over two seconds of a 45-second ring.
        m_ringingTimeoutTimer->setTimerType(Qt::PreciseTimer);
        connect(m_ringingTimeoutTimer, &QTimer::timeout, this,
                &NotificationStore::onRingingTimeout);
        m_ringingTimeoutTimer->start(m_ringingTimeout);
    }
}

void NotificationStore::onRingingTimeout()
{
    // The caller's number and name stay for the missed-call banner.
    if (m_incomingCallState == QLatin1String("ringing")) {
        m_incomingCallState = QStringLiteral("missed");
        emit incomingCallStateChanged();
    }
}

void NotificationStore::addScreenshot(const QString &fileName, const QString &filePath)
{
    if (hop([this, fileName, filePath] { addScreenshot(fileName, filePath); }))
        return;

    // Each screenshot gets a new UUID and goes first. Past maxScreenshots the list is cut from the
    // end, dropping the oldest.
    m_recentScreenshots.prepend({QUuid::createUuid(),
                                 PhoneTextLimits::bounded(fileName, PhoneTextLimits::fileName),
                                 filePath, currentUnixTime()});
    if (m_recentScreenshots.size() > maxScreenshots)
        m_recentScreenshots.resize(maxScreenshots);
    emit recentScreenshotsChanged();
}

void NotificationStore::setUnreadCount(qint64 count)
{
    // A negative count becomes zero.
    m_unreadCount = std::max<qint64>(0, count);
    emit unreadCountChanged();
}

void NotificationStore::setPinnedIds(const QSet<QString> &ids)
{
    m_pinnedIds = ids;
    emit pinnedIdsChanged();
}

void NotificationStore::setBlockedApps(const QSet<QString> &packages)
{
    m_blockedApps = packages;
    emit blockedAppsChanged();
}

void NotificationStore::togglePinned(const QString &id)
{
    const QString key = canonicalText(id);
    QSet<QString> ids = m_pinnedIds;
    // remove returning false means the id was not pinned, so it is added. The toggle is saved at
    // once, but the constructor clears the pins at each start.
    if (!ids.remove(key))
        ids.insert(key);
    setPinnedIds(ids);
    savePinnedIds();
}

void NotificationStore::toggleBlockedApp(const QString &package)
{
    const QString key = canonicalText(package);
    QSet<QString> packages = m_blockedApps;
    if (!packages.remove(key))
        packages.insert(key);
    setBlockedApps(packages);
    saveBlockedApps();
}

std::optional<QSet<QString>> NotificationStore::loadSet(const Preferences &preferences,
                                                        const QString &key)
{
    const std::optional<QByteArray> bytes = preferences.data(key);
    if (!bytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    // Missing, malformed or non-array data gives nullopt, and the caller then keeps its current
    // set.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QSet<QString> set;
    for (const QJsonValue &value : document.array()) {
        // One non-string element rejects the whole set, not only that element.
        if (!value.isString())
            return std::nullopt;
        // Members are stored canonical so that they match the canonical keys used in lookups.
        set.insert(canonicalText(value.toString()));
    }
    return set;
}

void NotificationStore::saveSet(const QSet<QString> &set, const QString &key)
{
    const QJsonArray array = QJsonArray::fromStringList(sortedList(set));
    m_preferences.setData(key, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void NotificationStore::rebuildIdIndex()
{
    // Recounts ids and text bytes from scratch; needed after any change that replaces or filters
    // the list wholesale.
    m_idCounts.clear();
    m_textBytes = 0;
    for (const PhoneNotification &n : std::as_const(m_notifications)) {
        ++m_idCounts[n.id];
        m_textBytes += PhoneTextLimits::memorySize(n);
    }
}

void NotificationStore::loadPinnedIds()
{
    if (const auto ids = loadSet(m_preferences, pinnedIdsKey))
        setPinnedIds(*ids);
}

void NotificationStore::savePinnedIds()
{
    saveSet(m_pinnedIds, pinnedIdsKey);
}

void NotificationStore::loadBlockedApps()
{
    if (const auto packages = loadSet(m_preferences, blockedAppsKey))
        setBlockedApps(*packages);
}

void NotificationStore::saveBlockedApps()
{
    saveSet(m_blockedApps, blockedAppsKey);
}

void NotificationStore::prunePinnedIds()
{
    // The usual case, on every removal: nothing pinned, nothing to look up.
    if (m_pinnedIds.isEmpty())
        return;
    // Keeps only pins whose ids are still listed, and saves only when at least one was dropped.
    QSet<QString> current;
    for (const PhoneNotification &n : std::as_const(m_notifications))
        current.insert(n.id);
    QSet<QString> kept;
    for (const QString &id : std::as_const(m_pinnedIds)) {
        if (current.contains(id))
            kept.insert(id);
    }
    if (kept.size() == m_pinnedIds.size())
        return;
    setPinnedIds(kept);
    savePinnedIds();
}

QVariant NotificationStore::batteryLevelValue() const
{
    return m_batteryLevel ? QVariant(*m_batteryLevel) : QVariant();
}

QStringList NotificationStore::blockedAppList() const
{
    return sortedList(m_blockedApps);
}

QVariant NotificationStore::incomingCallStateValue() const
{
    return optionalValue(m_incomingCallState);
}

QVariant NotificationStore::incomingCallNumberValue() const
{
    return optionalValue(m_incomingCallNumber);
}

QVariant NotificationStore::incomingCallContactValue() const
{
    return optionalValue(m_incomingCallContact);
}

QStringList NotificationStore::pinnedIdList() const
{
    return sortedList(m_pinnedIds);
}

QVariantMap NotificationStore::seenAppMap() const
{
    QVariantMap map;
    // Maps each package to its last recorded app name.
    for (auto it = m_seenApps.cbegin(); it != m_seenApps.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}
