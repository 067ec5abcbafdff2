#include "PeerRequestPopups.h"

#include "platform/Log.h"
#include "platform/SystemNotifier.h"
#include "store/PeerApprovals.h"

namespace {

// How many addresses the question names before it only counts the rest.
constexpr int namedAddresses = 3;

} // namespace

PeerRequestPopups::PeerRequestPopups(SystemNotifier &notifier, PeerApprovals &approvals,
                                     std::function<void()> showPanel, QObject *parent)
    : QObject(parent)
    , m_notifier(notifier)
    , m_approvals(&approvals)
    , m_showPanel(std::move(showPanel))
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(defaultMinimumInterval);
    connect(&m_quiet, &QTimer::timeout, this, [this] {
        if (std::exchange(m_changedMeanwhile, false))
            update();
    });
    connect(&approvals, &PeerApprovals::pendingPeersChanged, this, &PeerRequestPopups::changed);
    connect(&approvals, &PeerApprovals::pairingScreenVisibleChanged, this,
            &PeerRequestPopups::changed);
}

QString PeerRequestPopups::title(const QStringList &pending)
{
    if (pending.size() == 1)
        return tr("A device at %1 wants to connect").arg(pending.first());
    return tr("%n devices want to connect", nullptr, int(pending.size()));
}

QString PeerRequestPopups::body(const QStringList &pending)
{
    if (pending.size() == 1)
        return tr("Allow it only if it is your phone.");
    const QStringList named = pending.mid(0, namedAddresses);
    const int more = int(pending.size() - named.size());
    const QString list = more > 0 ? tr("%1 and %n more", nullptr, more).arg(named.join(QStringLiteral(", ")))
                                  : named.join(QStringLiteral(", "));
    return tr("From %1. Allow only your phone.").arg(list);
}

void PeerRequestPopups::changed()
{
    if (!m_approvals)
        return;
    const bool shouldShow =
        !m_approvals->pendingPeers().isEmpty() && !m_approvals->pairingScreenVisible();
    // Taking the question away is never held back; showing or changing it is, so that a
    // stream of devices makes a notification every few seconds at most.
    if (m_quiet.isActive() && shouldShow) {
        m_changedMeanwhile = true;
        return;
    }
    update();
}

void PeerRequestPopups::update()
{
    if (!m_approvals)
        return;
    const QStringList pending = m_approvals->pendingPeers();
    if (pending.isEmpty() || m_approvals->pairingScreenVisible()) {
        // The pairing screen shows the requests: the desktop need not ask as well.
        if (!std::exchange(m_shown, {}).isEmpty())
            m_notifier.close(requestId);
        return;
    }
    if (pending == m_shown)
        return;
    m_shown = pending;

    SystemNotification popup;
    popup.title = title(pending);
    popup.body = body(pending);
    const QString address = pending.size() == 1 ? pending.first() : QString();
    if (pending.size() == 1)
        popup.buttons = {{allowKey, tr("Allow")}, {denyKey, tr("Deny")}};
    else
        popup.buttons = {{showKey, tr("Show")}};
    popup.defaultAction = tr("Open");
    // The question stands until it is answered or times out (two minutes): on most desktops a
    // critical notification stays on screen, and none expires on its own.
    popup.urgency = NotificationUrgency::critical;
    popup.expiry = NotificationExpiry::never;
    const QPointer<PeerRequestPopups> self(this);
    popup.onAction = [self, address](const QString &key) {
        if (self)
            self->answer(key, address);
    };
    popup.onClosed = [self](NotificationCloseReason) {
        // Gone from the desktop (the user closed it, or it expired): the next change asks
        // anew. A question replaced by a newer one is not reported closed.
        if (self)
            self->m_shown.clear();
    };
    m_notifier.post(requestId, popup, [](const std::optional<QString> &error) {
        if (error)
            Log::write(QStringLiteral("Failed to schedule notification: ") + *error);
    });
    m_quiet.start();
}

void PeerRequestPopups::answer(const QString &key, const QString &address)
{
    if (!m_approvals)
        return;
    if (key == allowKey && !address.isEmpty())
        m_approvals->approve(address);
    else if (key == denyKey && !address.isEmpty())
        m_approvals->deny(address);
    else if ((key == showKey || key == SystemNotifier::defaultActionKey) && m_showPanel)
        m_showPanel();
}
