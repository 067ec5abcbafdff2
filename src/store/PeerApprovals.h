#pragma once

#include "ApprovedPeers.h"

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

class Preferences;

// Who may be the phone on the local network. The phone's protocol carries no secret, so a
// new device is let in only when the user says so: a connection from an address the user
// approved before, or one that arrives while the pairing screen is on screen, is admitted at
// once; any other waits as a request until the user allows or denies it, or until nobody
// answers in time. Lives on the main thread; the WebSocket link reports its connections here
// (queued) and carries out the answers given through admitted() and refused().
class PeerApprovals : public QObject
{
    Q_OBJECT
    // Addresses of devices waiting for an answer, oldest request first.
    Q_PROPERTY(QStringList pendingPeers READ pendingPeers NOTIFY pendingPeersChanged)
    // Addresses let in for good, sorted.
    Q_PROPERTY(QStringList approvedPeers READ approvedPeers NOTIFY approvedPeersChanged)
    // Set by the views while the pairing screen (the QR code) is shown: whoever connects then
    // is the phone being paired.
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

    // Seconds since the Unix epoch.
    using Clock = std::function<double()>;

    // `preferences` must outlive this object.
    explicit PeerApprovals(Preferences &preferences, QObject *parent = nullptr);
    ~PeerApprovals() override;

    // The text form used for an address everywhere (lists, preferences, the prompt): an IPv4
    // address carried in IPv6 reads as IPv4. Nothing when `text` is no address.
    static std::optional<QString> normalizedAddress(const QString &text);

    // Tests: the time, how long a request waits for an answer, how long a denial lasts.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setAnswerTimeout(std::chrono::milliseconds timeout) { m_answerTimeout = timeout; }
    void setBlockTime(std::chrono::milliseconds time) { m_blockTime = time; }

    QStringList pendingPeers() const;
    QStringList approvedPeers() const { return m_approved.addresses(); }
    bool pairingScreenVisible() const { return m_pairingScreenVisible; }
    void setPairingScreenVisible(bool visible);
    bool requireApproval() const { return m_requireApproval; }
    void setRequireApproval(bool required);

    // The user's answers. Approving remembers the address and admits whatever waits from it;
    // denying refuses it and every connection from it for the block time. Both accept an
    // address that is not waiting (approve it ahead, keep it out); false when `address` is no
    // address.
    Q_INVOKABLE bool approve(const QString &address);
    Q_INVOKABLE bool deny(const QString &address);
    // Drops a remembered address and disconnects it; its next connection asks again. False
    // when it was not approved.
    Q_INVOKABLE bool forget(const QString &address);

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
    };

    double now() const;
    // A device that is connected right now is seen now: it must not expire while it stays.
    void refreshConnected();
    bool isBlocked(const QString &address);
    void admit(quint64 id, const QString &address);
    // Ends the request of `address`; returns the connections that waited.
    QList<quint64> takeRequest(const QString &address);
    void onTimedOut(const QString &address);

    Preferences &m_preferences;
    ApprovedPeers m_approved;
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
};
