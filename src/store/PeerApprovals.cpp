#include "PeerApprovals.h"

#include "platform/Log.h"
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
    const QHostAddress address(text.trimmed());
    if (address.isNull())
        return std::nullopt;
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    if (mapped)
        return QHostAddress(ipv4).toString();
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

void PeerApprovals::setPairingScreenVisible(bool visible)
{
    // Only connections that arrive while the code is shown are let in by it: a device that
    // was already waiting still needs an answer.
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
    Log::write(QStringLiteral("Device at ") + *address + QStringLiteral(" approved"));
    m_blockedUntil.remove(*address);
    m_approved.remember(*address, now());
    emit approvedPeersChanged();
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
    m_blockedUntil.insert(*address, now() + m_blockTime.count() / 1000.0);
    const QList<quint64> ids = takeRequest(*address);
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
    // A forgotten device is no longer the phone; when it comes back it asks again.
    QList<quint64> connected;
    for (auto it = m_admitted.cbegin(); it != m_admitted.cend(); ++it) {
        if (it.value() == *address)
            connected.append(it.key());
    }
    if (!connected.isEmpty() && m_requireApproval)
        emit refused(connected);
    return true;
}

void PeerApprovals::connectionOpened(quint64 id, const QString &address)
{
    if (!m_requireApproval) {
        admit(id, address);
        return;
    }
    refreshConnected();
    if (isBlocked(address)) {
        Log::write(QStringLiteral("Refused a connection from ") + address
                   + QStringLiteral(": denied recently"));
        emit refused({id});
        return;
    }
    if (m_approved.contains(address, now())) {
        admit(id, address);
        return;
    }
    if (m_pairingScreenVisible) {
        // The user shows the code: this is the phone being paired.
        Log::write(QStringLiteral("Device at ") + address
                   + QStringLiteral(" approved while pairing"));
        m_approved.remember(address, now());
        emit approvedPeersChanged();
        admit(id, address);
        return;
    }

    auto it = m_requests.find(address);
    if (it != m_requests.end()) {
        // The same device again (a second socket): one question covers both.
        it->second.ids.append(id);
        return;
    }
    Request &request = m_requests[address];
    request.ids = {id};
    request.order = m_nextOrder++;
    request.timer = std::make_unique<QTimer>();
    request.timer->setSingleShot(true);
    request.timer->setInterval(m_answerTimeout);
    connect(request.timer.get(), &QTimer::timeout, this,
            [this, address] { onTimedOut(address); });
    request.timer->start();
    Log::write(QStringLiteral("A device at ") + address
               + QStringLiteral(" wants to connect; waiting for the user's answer"));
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
            // The device gave up: nothing is left to answer.
            const QString address = it->first;
            takeRequest(address);
        }
        break;
    }
    // Every connection that was not admitted gets a final verdict: the link keeps what a
    // connection sent until then, in case it was admitted just as it went.
    emit refused({id});
}

bool PeerApprovals::isBlocked(const QString &address)
{
    const auto it = m_blockedUntil.constFind(address);
    if (it == m_blockedUntil.cend())
        return false;
    if (now() < it.value())
        return true;
    m_blockedUntil.erase(it);
    return false;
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
    Log::write(QStringLiteral("No answer about the device at ") + address
               + QStringLiteral("; its connection is closed"));
    const QList<quint64> ids = takeRequest(address);
    if (!ids.isEmpty())
        emit refused(ids);
}
