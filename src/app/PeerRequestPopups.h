#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class PeerApprovals;
class SystemNotifier;

// The desktop notification that asks whether a device on the network may connect, with
// "Allow" and "Deny"; it goes away once the question is settled (answered in the panel or on
// the bus, timed out, or the device left). Main thread.
class PeerRequestPopups : public QObject
{
    Q_OBJECT

public:
    static inline const QString allowKey = QStringLiteral("allow");
    static inline const QString denyKey = QStringLiteral("deny");

    // Both must outlive this object. `showPanel` opens the panel, where the same request is
    // shown; a click on the notification itself does that.
    PeerRequestPopups(SystemNotifier &notifier, PeerApprovals &approvals,
                      std::function<void()> showPanel, QObject *parent = nullptr);

    // The desktop's request id of the question about `address`; apart from the phone's ids.
    static QString requestId(const QString &address);
    static QString title(const QString &address);

private:
    void ask(const QString &address);
    void withdraw(const QString &address);

    SystemNotifier &m_notifier;
    QPointer<PeerApprovals> m_approvals;
    std::function<void()> m_showPanel;
};
