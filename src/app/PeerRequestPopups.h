#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>

class PeerApprovals;
class SystemNotifier;

// The desktop notification that asks whether devices on the network may connect. One
// question covers every waiting device: one device gets "Allow" and "Deny", several get one
// notification that names how many wait and opens the panel, where each is answered. It
// changes at most once per `minimumInterval`, however many devices come and go, and goes away
// once nothing waits or while the pairing screen shows the requests itself. Main thread.
class PeerRequestPopups : public QObject
{
    Q_OBJECT

public:
    static inline const QString allowKey = QStringLiteral("allow");
    static inline const QString denyKey = QStringLiteral("deny");
    static inline const QString showKey = QStringLiteral("show");
    // The desktop's request id of the question; apart from the phone's ids.
    static inline const QString requestId = QStringLiteral("pelorn.peer-requests");
    static constexpr std::chrono::milliseconds defaultMinimumInterval{2000};

    // Both must outlive this object. `showPanel` opens the panel, where the same requests are
    // shown; a click on the notification itself does that.
    PeerRequestPopups(SystemNotifier &notifier, PeerApprovals &approvals,
                      std::function<void()> showPanel, QObject *parent = nullptr);

    // Tests.
    void setMinimumInterval(std::chrono::milliseconds interval) { m_quiet.setInterval(interval); }

    // The question's title for these waiting addresses, oldest first.
    static QString title(const QStringList &pending);
    static QString body(const QStringList &pending);

private:
    void changed();
    void update();
    void answer(const QString &key, const QString &address);

    SystemNotifier &m_notifier;
    QPointer<PeerApprovals> m_approvals;
    std::function<void()> m_showPanel;
    // Started by each question shown; changes meanwhile wait for it.
    QTimer m_quiet;
    bool m_changedMeanwhile = false;
    // What the question on the desktop is about; empty when none is shown.
    QStringList m_shown;
};
