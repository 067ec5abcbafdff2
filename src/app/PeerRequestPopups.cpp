#include "PeerRequestPopups.h"

#include "platform/Log.h"
#include "platform/SystemNotifier.h"
#include "store/PeerApprovals.h"

PeerRequestPopups::PeerRequestPopups(SystemNotifier &notifier, PeerApprovals &approvals,
                                     std::function<void()> showPanel, QObject *parent)
    : QObject(parent)
    , m_notifier(notifier)
    , m_approvals(&approvals)
    , m_showPanel(std::move(showPanel))
{
    connect(&approvals, &PeerApprovals::requestAdded, this, &PeerRequestPopups::ask);
    connect(&approvals, &PeerApprovals::requestRemoved, this, &PeerRequestPopups::withdraw);
}

QString PeerRequestPopups::requestId(const QString &address)
{
    // The phone's notification ids are its own; this prefix keeps the question apart from
    // them in practice (a phone is approved before it can post anything).
    return QStringLiteral("pelorn.peer-request/") + address;
}

QString PeerRequestPopups::title(const QString &address)
{
    return QStringLiteral("A device at %1 wants to connect").arg(address);
}

void PeerRequestPopups::ask(const QString &address)
{
    SystemNotification popup;
    popup.title = title(address);
    popup.body = QStringLiteral("Allow it only if it is your phone.");
    popup.buttons = {{allowKey, QStringLiteral("Allow")}, {denyKey, QStringLiteral("Deny")}};
    popup.defaultAction = QStringLiteral("Open");
    const QPointer<PeerRequestPopups> self(this);
    popup.onAction = [self, address](const QString &key) {
        if (!self || !self->m_approvals)
            return;
        if (key == allowKey)
            self->m_approvals->approve(address);
        else if (key == denyKey)
            self->m_approvals->deny(address);
        else if (key == SystemNotifier::defaultActionKey && self->m_showPanel)
            self->m_showPanel();
    };
    m_notifier.post(requestId(address), popup, [](const std::optional<QString> &error) {
        if (error)
            Log::write(QStringLiteral("Failed to schedule notification: ") + *error);
    });
}

void PeerRequestPopups::withdraw(const QString &address)
{
    m_notifier.close(requestId(address));
}
