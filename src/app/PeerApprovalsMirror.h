#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

// What the views of another process show of the devices that ask to connect, as Pelorn's
// PeerApprovals tells it, with the same names for the views; the answers go back to Pelorn.
class PeerApprovalsMirror : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList pendingPeers READ pendingPeers NOTIFY pendingPeersChanged)
    Q_PROPERTY(QStringList pairingRequests READ pairingRequests NOTIFY pendingPeersChanged)
    Q_PROPERTY(QStringList changedHardwarePeers READ changedHardwarePeers
                   NOTIFY pendingPeersChanged)
    Q_PROPERTY(QStringList recentApprovals READ recentApprovals NOTIFY recentApprovalsChanged)
    Q_PROPERTY(bool pairingScreenVisible READ pairingScreenVisible
                   WRITE setPairingScreenVisible NOTIFY pairingScreenVisibleChanged)

public:
    // `answer` takes the answer's name and the address; `pairingScreen` whether it shows.
    PeerApprovalsMirror(std::function<void(const QString &, const QString &)> answer,
                        std::function<void(bool)> pairingScreen, QObject *parent = nullptr);

    QStringList pendingPeers() const { return m_pending; }
    QStringList pairingRequests() const { return m_pairing; }
    QStringList changedHardwarePeers() const { return m_changedHardware; }
    QStringList recentApprovals() const { return m_recent; }
    bool pairingScreenVisible() const { return m_pairingScreenVisible; }
    void setPairingScreenVisible(bool visible);

    // The lists as Pelorn sent them.
    void update(const QStringList &pending, const QStringList &pairing,
                const QStringList &changedHardware, const QStringList &recent);

    // As PeerApprovals' own: the answer goes to Pelorn, which tells the lists again.
    Q_INVOKABLE bool approve(const QString &address);
    Q_INVOKABLE bool deny(const QString &address);
    Q_INVOKABLE bool forget(const QString &address);
    Q_INVOKABLE void acknowledgeApproval(const QString &address);

signals:
    void pendingPeersChanged();
    void recentApprovalsChanged();
    void pairingScreenVisibleChanged();

private:
    std::function<void(const QString &, const QString &)> m_answer;
    std::function<void(bool)> m_pairingScreen;
    QStringList m_pending;
    QStringList m_pairing;
    QStringList m_changedHardware;
    QStringList m_recent;
    bool m_pairingScreenVisible = false;
};
