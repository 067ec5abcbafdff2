/*
 * Holds copies of the approval lists another process sends through update(), emitting each notify
 * signal only when its lists differ. Every answer from the views becomes one m_answer call
 * carrying the answer's name and address. Pairing screen visibility reaches its callback only on a
 * real change.
 */
#include "PeerApprovalsMirror.h"

PeerApprovalsMirror::PeerApprovalsMirror(
    std::function<void(const QString &, const QString &)> answer,
    std::function<void(bool)> pairingScreen, QObject *parent)
    : QObject(parent)
    , m_answer(std::move(answer))
    , m_pairingScreen(std::move(pairingScreen))
{
}

void PeerApprovalsMirror::setPairingScreenVisible(bool visible)
{
    // std::exchange stores the new value and returns the old one; equal means no change, so
    // neither the callback nor the signal fires.
    if (visible == std::exchange(m_pairingScreenVisible, visible))
        return;
    m_pairingScreen(visible);
    emit pairingScreenVisibleChanged();
}

void PeerApprovalsMirror::update(const QStringList &pending, const QStringList &pairing,
                                 const QStringList &changedHardware, const QStringList &recent)
{
    // The three lists share one notify signal, so a single emission covers any of them changing.
    if (pending != m_pending || pairing != m_pairing || changedHardware != m_changedHardware) {
        m_pending = pending;
        m_pairing = pairing;
        m_changedHardware = changedHardware;
        emit pendingPeersChanged();
    }
    if (recent != m_recent) {
        m_recent = recent;
        emit recentApprovalsChanged();
    }
}

bool PeerApprovalsMirror::approve(const QString &address)
{
    m_answer(QStringLiteral("approve"), address);
    // Returns true at once; the outcome arrives later through update().
    return true;
}

bool PeerApprovalsMirror::deny(const QString &address)
{
    m_answer(QStringLiteral("deny"), address);
    return true;
}

bool PeerApprovalsMirror::forget(const QString &address)
{
    m_answer(QStringLiteral("forget"), address);
    return true;
}

void PeerApprovalsMirror::acknowledgeApproval(const QString &address)
{
    m_answer(QStringLiteral("acknowledgeApproval"), address);
}
