#pragma once

#include "ApprovedPeers.h"

#include "platform/Log.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class NeighbourTable;
class Preferences;

// Who may be the phone on the local network. The phone's protocol carries no secret, so a
// new device is let in only when the user says so: a connection from an address the user
// approved before is admitted at once; any other waits as a request until the user allows or
// denies it, or until nobody answers in time. Nothing is approved without the user's click:
// the pairing screen only makes the question easy to see (a device that asks while it shows
// is a pairing request), since any device on the network can connect the moment it opens.
// Where the system can tell, an approval also binds the hardware address that answered for
// the IP address; a different one later asks again (the address was handed to another
// device). Lives on the main thread; the WebSocket link reports its connections here
// (queued) and carries out the answers given through admitted() and refused().
class PeerApprovals : public QObject
{
    Q_OBJECT
    // Addresses of devices waiting for an answer, oldest request first.
    Q_PROPERTY(QStringList pendingPeers READ pendingPeers NOTIFY pendingPeersChanged)
    // The waiting devices that asked while the pairing screen showed, and had neither asked
    // without an answer nor been denied shortly before: most likely the phone being paired.
    Q_PROPERTY(QStringList pairingRequests READ pairingRequests NOTIFY pendingPeersChanged)
    // Waiting devices that were approved before but now answer with another hardware address.
    Q_PROPERTY(QStringList changedHardwarePeers READ changedHardwarePeers
                   NOTIFY pendingPeersChanged)
    // Addresses let in for good, sorted.
    Q_PROPERTY(QStringList approvedPeers READ approvedPeers NOTIFY approvedPeersChanged)
    // Addresses approved since start, newest first, until the user acknowledges them: the
    // panel shows each with a way to take the approval back.
    Q_PROPERTY(QStringList recentApprovals READ recentApprovals NOTIFY recentApprovalsChanged)
    // Set by the views while the pairing screen (the QR code) is shown: a device that asks
    // then is shown as the likely phone.
    Q_PROPERTY(bool pairingScreenVisible READ pairingScreenVisible
                   WRITE setPairingScreenVisible NOTIFY pairingScreenVisibleChanged)
    // Off: every connection is admitted, as on a network the user trusts. Kept in the
    // preferences.
    Q_PROPERTY(bool requireApproval READ requireApproval WRITE setRequireApproval
                   NOTIFY requireApprovalChanged)

public:
    static inline const QString requireApprovalKey =
        QStringLiteral("com.pelorn.requireApproval");
    static constexpr std::chrono::milliseconds defaultAnswerTimeout{2 * 60 * 1000};
    static constexpr std::chrono::milliseconds defaultBlockTime{10 * 60 * 1000};
    // How many approvals the panel keeps showing at most.
    static constexpr int maxRecentApprovals = 5;

    // Seconds since the Unix epoch.
    using Clock = std::function<double()>;

    // `preferences` must outlive this object.
    explicit PeerApprovals(Preferences &preferences, QObject *parent = nullptr);
    ~PeerApprovals() override;

    // The text form used for an address everywhere (lists, preferences, the prompt): an IPv4
    // address carried in IPv6 reads as IPv4. Nothing when `text` is no single device's address
    // (not an address, unspecified, broadcast or multicast).
    static std::optional<QString> normalizedAddress(const QString &text);

    // Where hardware addresses are looked up; without a table (the default) approvals are by
    // IP address alone. The table must outlive this object.
    void setNeighbourTable(const NeighbourTable *table) { m_neighbours = table; }

    // Tests: the time, how long a request waits for an answer, how long a denial lasts.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setAnswerTimeout(std::chrono::milliseconds timeout) { m_answerTimeout = timeout; }
    void setBlockTime(std::chrono::milliseconds time) { m_blockTime = time; }

    QStringList pendingPeers() const;
    QStringList pairingRequests() const;
    QStringList changedHardwarePeers() const;
    QStringList approvedPeers() const { return m_approved.addresses(); }
    QStringList recentApprovals() const { return m_recentApprovals; }
    bool pairingScreenVisible() const { return m_pairingScreenVisible; }
    void setPairingScreenVisible(bool visible);
    bool requireApproval() const { return m_requireApproval; }
    void setRequireApproval(bool required);

    // The user's answers. Approving remembers the address (with the hardware address that
    // asked from it, when known) and admits whatever waits from it; denying refuses it and
    // every connection from it for the block time, and takes back an earlier approval, closing
    // its connections. Both accept an address that is not waiting (approve it ahead, keep it
    // out); false when `address` is no device's address.
    Q_INVOKABLE bool approve(const QString &address);
    Q_INVOKABLE bool deny(const QString &address);
    // Drops a remembered address and disconnects it; its next connection asks again. False
    // when it was not approved.
    Q_INVOKABLE bool forget(const QString &address);
    // The user has seen that `address` was approved: the panel stops showing it.
    Q_INVOKABLE void acknowledgeApproval(const QString &address);

    // From the link: connection `id` from `address` has been opened and waits for a verdict.
    void connectionOpened(quint64 id, const QString &address);
    // From the link: connection `id` has gone, admitted or not. One that was not admitted
    // is refused once more, so that the link lets go of what it kept for it.
    void connectionClosed(quint64 id);

signals:
    void pendingPeersChanged();
    void approvedPeersChanged();
    void pairingScreenVisibleChanged();
    void requireApprovalChanged();
    void recentApprovalsChanged();

    // A device asks to connect: the shell asks the user.
    void requestAdded(const QString &address);
    // The request is answered, timed out or its device left: the shell withdraws the question.
    void requestRemoved(const QString &address);

    // For the link: these connections are the phone now / are to be closed.
    void admitted(const QList<quint64> &ids);
    void refused(const QList<quint64> &ids);

private:
    struct Request
    {
        QList<quint64> ids;
        std::unique_ptr<QTimer> timer;
        quint64 order = 0;
        // The hardware address it asked from, when known.
        QString linkAddress;
        bool duringPairing = false;
        bool hardwareChanged = false;
    };

    double now() const;
    // A device that is connected right now is seen now: it must not expire while it stays.
    void refreshConnected();
    // Whether `until` holds `address` with a time still to come; drops it once past.
    bool stillMarked(QHash<QString, double> &until, const QString &address) const;
    bool isBlocked(const QString &address);
    // Asked before without an answer (timed out or gave up) a short while ago.
    bool askedRecently(const QString &address);
    QString linkAddressOf(const QString &address) const;
    void addRequest(quint64 id, const QString &address, const QString &linkAddress,
                    bool hardwareChanged);
    void noteApproval(const QString &address);
    void dropRecentApproval(const QString &address);
    void admit(quint64 id, const QString &address);
    // The admitted connections from `address`, in the order they came.
    QList<quint64> admittedFrom(const QString &address) const;
    // Ends the request of `address`; returns the connections that waited.
    QList<quint64> takeRequest(const QString &address);
    void onTimedOut(const QString &address);

    Preferences &m_preferences;
    ApprovedPeers m_approved;
    const NeighbourTable *m_neighbours = nullptr;
    Clock m_clock;
    std::chrono::milliseconds m_answerTimeout = defaultAnswerTimeout;
    std::chrono::milliseconds m_blockTime = defaultBlockTime;
    bool m_pairingScreenVisible = false;
    bool m_requireApproval = true;

    std::map<QString, Request> m_requests;
    quint64 m_nextOrder = 0;
    // Admitted connections, to keep their address's last-seen time and to close them when
    // the address is forgotten.
    QHash<quint64, QString> m_admitted;
    // Denied addresses and until when (seconds since the Unix epoch).
    QHash<QString, double> m_blockedUntil;
    // Addresses whose request went unanswered, and until when that counts against them.
    QHash<QString, double> m_unansweredUntil;
    QStringList m_recentApprovals;
    // What a device makes happen by connecting is logged a few times a minute at most per
    // address: one that reconnects in a loop must not flood the log.
    Log::Throttle m_deviceLines{10, std::chrono::minutes(1)};
};
