#include "PeerApprovals.h"

#include "platform/Log.h"
#include "platform/NeighbourTable.h"
#include "platform/Preferences.h"

#include <QDateTime>
#include <QHostAddress>

#include <algorithm>

PeerApprovals::PeerApprovals(Preferences &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_approved(preferences)
    , m_requireApproval(preferences.boolean(requireApprovalKey).value_or(true))
{}

PeerApprovals::~PeerApprovals() = default;

std::optional<QString> PeerApprovals::normalizedAddress(const QString &text)
{
    QHostAddress address(text.trimmed());
    if (address.isNull())
        return std::nullopt;
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    if (mapped)
        address = QHostAddress(ipv4);
    // One device's address only: "any", everyone on the link or a group is nobody's.
    if (address == QHostAddress(QHostAddress::AnyIPv4) || address == QHostAddress(QHostAddress::AnyIPv6)
        || address.isBroadcast() || address.isMulticast())
        return std::nullopt;
    return address.toString();
}

double PeerApprovals::now() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

QStringList PeerApprovals::pendingPeers() const
{
    std::vector<std::pair<quint64, QString>> ordered;
    for (const auto &[address, request] : m_requests)
        ordered.emplace_back(request.order, address);
    std::sort(ordered.begin(), ordered.end());
    QStringList list;
    for (const auto &entry : ordered)
        list.append(entry.second);
    return list;
}

QStringList PeerApprovals::pairingRequests() const
{
    QStringList list = pendingPeers();
    list.removeIf([this](const QString &address) {
        return !m_requests.at(address).duringPairing;
    });
    return list;
}

QStringList PeerApprovals::changedHardwarePeers() const
{
    QStringList list = pendingPeers();
    list.removeIf([this](const QString &address) {
        return !m_requests.at(address).hardwareChanged;
    });
    return list;
}

void PeerApprovals::setPairingScreenVisible(bool visible)
{
    // Only devices that ask while the code is shown count as pairing requests: one that was
    // already waiting did not come because of it.
    if (m_pairingScreenVisible == visible)
        return;
    m_pairingScreenVisible = visible;
    emit pairingScreenVisibleChanged();
}

void PeerApprovals::setRequireApproval(bool required)
{
    if (m_requireApproval != required) {
        m_requireApproval = required;
        m_preferences.setBoolean(requireApprovalKey, required);
        emit requireApprovalChanged();
    }
    if (required)
        return;
    // Whoever waits is let in, the way it would be if it came now.
    std::vector<QString> waiting;
    for (const auto &entry : m_requests)
        waiting.push_back(entry.first);
    for (const QString &address : waiting) {
        for (quint64 id : takeRequest(address))
            admit(id, address);
    }
}

void PeerApprovals::refreshConnected()
{
    const QList<QString> connected = m_admitted.values();
    m_approved.refresh(QSet<QString>(connected.cbegin(), connected.cend()), now());
}

bool PeerApprovals::approve(const QString &text)
{
    const std::optional<QString> address = normalizedAddress(text);
    if (!address)
        return false;
    refreshConnected();
    // The hardware address that asked, or else the one answering for the address now.
    QString linkAddress;
    if (const auto request = m_requests.find(*address); request != m_requests.end())
        linkAddress = request->second.linkAddress;
    if (linkAddress.isEmpty())
        linkAddress = linkAddressOf(*address);
    Log::write(QStringLiteral("Device at ") + *address
               + (linkAddress.isEmpty() ? QString()
                                        : QStringLiteral(" (hardware address ") + linkAddress
                                              + QLatin1Char(')'))
               + QStringLiteral(" approved"));
    m_blockedUntil.remove(*address);
    m_unansweredUntil.remove(*address);
    m_approved.remember(*address, now(), linkAddress);
    emit approvedPeersChanged();
    noteApproval(*address);
    for (quint64 id : takeRequest(*address))
        admit(id, *address);
    return true;
}

bool PeerApprovals::deny(const QString &text)
{
    const std::optional<QString> address = normalizedAddress(text);
    if (!address)
        return false;
    Log::write(QStringLiteral("Device at %1 denied; it is refused for %2 minutes")
                   .arg(*address)
                   .arg(std::chrono::duration_cast<std::chrono::minutes>(m_blockTime).count()));
    const double blockSeconds = m_blockTime.count() / 1000.0;
    m_blockedUntil.insert(*address, now() + blockSeconds);
    // Once the block is over it still asked before: not a pairing request for as long again.
    m_unansweredUntil.insert(*address, now() + 2 * blockSeconds);
    QList<quint64> ids = takeRequest(*address);
    // Denying a device that was let in takes that back too: it must not stay listed as
    // approved while it is refused.
    if (m_approved.forget(*address)) {
        Log::write(QStringLiteral("Device at ") + *address + QStringLiteral(" forgotten"));
        emit approvedPeersChanged();
    }
    dropRecentApproval(*address);
    ids += admittedFrom(*address);
    if (!ids.isEmpty())
        emit refused(ids);
    return true;
}

bool PeerApprovals::forget(const QString &text)
{
    const std::optional<QString> address = normalizedAddress(text);
    if (!address || !m_approved.forget(*address))
        return false;
    Log::write(QStringLiteral("Device at ") + *address + QStringLiteral(" forgotten"));
    emit approvedPeersChanged();
    dropRecentApproval(*address);
    // A forgotten device is no longer the phone; when it comes back it asks again.
    const QList<quint64> connected = admittedFrom(*address);
    if (!connected.isEmpty() && m_requireApproval)
        emit refused(connected);
    return true;
}

QList<quint64> PeerApprovals::admittedFrom(const QString &address) const
{
    QList<quint64> ids;
    for (auto it = m_admitted.cbegin(); it != m_admitted.cend(); ++it) {
        if (it.value() == address)
            ids.append(it.key());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

void PeerApprovals::acknowledgeApproval(const QString &text)
{
    if (const std::optional<QString> address = normalizedAddress(text))
        dropRecentApproval(*address);
}

void PeerApprovals::noteApproval(const QString &address)
{
    m_recentApprovals.removeAll(address);
    m_recentApprovals.prepend(address);
    while (m_recentApprovals.size() > maxRecentApprovals)
        m_recentApprovals.removeLast();
    emit recentApprovalsChanged();
}

void PeerApprovals::dropRecentApproval(const QString &address)
{
    if (m_recentApprovals.removeAll(address) > 0)
        emit recentApprovalsChanged();
}

QString PeerApprovals::linkAddressOf(const QString &address) const
{
    if (!m_neighbours)
        return {};
    return m_neighbours->linkLayerAddress(QHostAddress(address)).value_or(QString());
}

void PeerApprovals::connectionOpened(quint64 id, const QString &address)
{
    if (!m_requireApproval) {
        admit(id, address);
        return;
    }
    refreshConnected();
    if (isBlocked(address)) {
        m_deviceLines.write(address, QStringLiteral("Refused a connection from ") + address
                                         + QStringLiteral(": denied recently"));
        emit refused({id});
        return;
    }

    auto it = m_requests.find(address);
    if (it != m_requests.end()) {
        // The same device again (a second socket): one question covers both.
        it->second.ids.append(id);
        return;
    }

    const QString linkAddress = linkAddressOf(address);
    if (m_approved.contains(address, now())) {
        const QString approvedLink = m_approved.linkAddress(address);
        if (approvedLink.isEmpty() || linkAddress.isEmpty() || approvedLink == linkAddress) {
            // Approved before the hardware address was known (or on a link without one): the
            // first one seen is kept from now on.
            if (approvedLink.isEmpty() && !linkAddress.isEmpty())
                m_approved.remember(address, now(), linkAddress);
            admit(id, address);
            return;
        }
        m_deviceLines.write(address,
                            QStringLiteral("The device at %1 answers with hardware address %2, "
                                           "not %3 as when it was approved; asking again")
                                .arg(address, linkAddress, approvedLink));
        addRequest(id, address, linkAddress, true);
        return;
    }
    addRequest(id, address, linkAddress, false);
}

void PeerApprovals::addRequest(quint64 id, const QString &address, const QString &linkAddress,
                               bool hardwareChanged)
{
    Request &request = m_requests[address];
    request.ids = {id};
    request.order = m_nextOrder++;
    request.linkAddress = linkAddress;
    request.hardwareChanged = hardwareChanged;
    // A device that asked before and was not answered, or was denied, does not become the
    // likely phone just because the pairing screen opened: a device that keeps asking would
    // otherwise be first in line whenever the user looks.
    request.duringPairing = m_pairingScreenVisible && !hardwareChanged && !askedRecently(address);
    request.timer = std::make_unique<QTimer>();
    request.timer->setSingleShot(true);
    request.timer->setInterval(m_answerTimeout);
    connect(request.timer.get(), &QTimer::timeout, this,
            [this, address] { onTimedOut(address); });
    request.timer->start();
    m_deviceLines.write(address, QStringLiteral("A device at ") + address
                                     + QStringLiteral(" wants to connect; waiting for the "
                                                      "user's answer"));
    emit pendingPeersChanged();
    emit requestAdded(address);
}

void PeerApprovals::connectionClosed(quint64 id)
{
    if (const auto admitted = m_admitted.constFind(id); admitted != m_admitted.cend()) {
        // Seen until now; a phone that stays connected for months is not forgotten.
        m_approved.refresh({admitted.value()}, now());
        m_admitted.erase(admitted);
        return;
    }
    for (auto it = m_requests.begin(); it != m_requests.end(); ++it) {
        if (!it->second.ids.removeOne(id))
            continue;
        if (it->second.ids.isEmpty()) {
            // The device gave up: nothing is left to answer, and it asked without an answer.
            const QString address = it->first;
            takeRequest(address);
            m_unansweredUntil.insert(address, now() + m_blockTime.count() / 1000.0);
        }
        break;
    }
    // Every connection that was not admitted gets a final verdict: the link keeps what a
    // connection sent until then, in case it was admitted just as it went.
    emit refused({id});
}

bool PeerApprovals::stillMarked(QHash<QString, double> &until, const QString &address) const
{
    const auto it = until.constFind(address);
    if (it == until.cend())
        return false;
    if (now() < it.value())
        return true;
    until.erase(it);
    return false;
}

bool PeerApprovals::askedRecently(const QString &address)
{
    return stillMarked(m_unansweredUntil, address);
}

bool PeerApprovals::isBlocked(const QString &address)
{
    return stillMarked(m_blockedUntil, address);
}

void PeerApprovals::admit(quint64 id, const QString &address)
{
    m_admitted.insert(id, address);
    m_approved.refresh({address}, now());
    emit admitted({id});
}

QList<quint64> PeerApprovals::takeRequest(const QString &address)
{
    const auto it = m_requests.find(address);
    if (it == m_requests.end())
        return {};
    QList<quint64> ids = std::move(it->second.ids);
    // The timer may be the caller (a time-out); it goes once control is back in the loop.
    it->second.timer->stop();
    it->second.timer.release()->deleteLater();
    m_requests.erase(it);
    emit pendingPeersChanged();
    emit requestRemoved(address);
    return ids;
}

void PeerApprovals::onTimedOut(const QString &address)
{
    m_deviceLines.write(address, QStringLiteral("No answer about the device at ") + address
                                     + QStringLiteral("; its connection is closed"));
    const QList<quint64> ids = takeRequest(address);
    m_unansweredUntil.insert(address, now() + m_blockTime.count() / 1000.0);
    if (!ids.isEmpty())
        emit refused(ids);
}
