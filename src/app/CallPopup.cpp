/*
 * Turns the call state handed to update into one desktop notification, always posted under the
 * fixed requestId, or closes it. content builds the popup for the ringing and missed states only.
 * update skips a report whose state and caller text match the last one, records the state that the
 * buttons answer to, and bumps a generation counter. That counter stops a close callback from a
 * replaced popup clearing m_shown. onAction runs a handler only while the recorded state still
 * fits the pressed key.
 */
#include "CallPopup.h"

#include "platform/Log.h"

#include <QPointer>

namespace {

const QString ringingState = QStringLiteral("ringing");
const QString missedState = QStringLiteral("missed");

// Null gives an empty text. Over maxCallerLength (200) units, 250 characters become the first 200
// plus an ellipsis, or the first 199 when unit 200 opens a surrogate pair.
QString cut(const std::optional<QString> &text)
{
    if (!text)
        return {};
    QString shown = text->trimmed();
    if (shown.size() > CallPopup::maxCallerLength) {
        qsizetype end = CallPopup::maxCallerLength;
        // Not between the halves of a surrogate pair.
        if (shown.at(end - 1).isHighSurrogate())
            --end;
        shown = shown.left(end) + QChar(0x2026);
    }
    return shown;
}

// The name and the number, each on its line, as the panel's banner shows them.
QString caller(const std::optional<QString> &number, const std::optional<QString> &contact)
{
    const QString name = cut(contact);
    const QString digits = cut(number);
    if (!name.isEmpty() && !digits.isEmpty())
        return name + QLatin1Char('\n') + digits;
    if (!name.isEmpty())
        return name;
    if (!digits.isEmpty())
        return digits;
    // Reached when both are missing, empty or only whitespace after trimming.
    return CallPopup::tr("Unknown caller");
}

} // namespace

CallPopup::CallPopup(SystemNotifier &notifier, Handlers handlers, QObject *parent)
    : QObject(parent)
    , m_notifier(notifier)
    , m_handlers(std::move(handlers))
{}

std::optional<SystemNotification> CallPopup::content(const std::optional<QString> &state,
                                                     const std::optional<QString> &number,
                                                     const std::optional<QString> &contact)
{
    SystemNotification popup;
    popup.body = caller(number, contact);
    popup.defaultAction = tr("Open");
    // A missing state compares unequal to both texts, so it ends in nullopt.
    if (state == ringingState) {
        popup.title = tr("Incoming call");
        popup.buttons = {{acceptKey, tr("Accept")}, {declineKey, tr("Decline")}};
        popup.category = QStringLiteral("call.incoming");
        popup.urgency = NotificationUrgency::critical;
        popup.expiry = NotificationExpiry::never;
        // A button that reached no phone leaves the call ringing: the popup stays with it.
        popup.resident = true;
        return popup;
    }
    if (state == missedState) {
        popup.title = tr("Missed call");
        popup.buttons = {{dismissKey, tr("Dismiss")}};
        popup.category = QStringLiteral("call.unanswered");
        return popup;
    }
    return std::nullopt;
}

void CallPopup::update(const std::optional<QString> &state, const std::optional<QString> &number,
                       const std::optional<QString> &contact, bool windowShows)
{
    std::optional<SystemNotification> popup = content(state, number, contact);
    if (!popup) {
        // Answered, declined or over: nothing more to say.
        m_lastShown.clear();
        m_state.clear();
        close();
        return;
    }
    // The state is part of the key, so the same caller going from ringing to missed still counts
    // as a change.
    const QString shown = *state + QLatin1Char('\n') + popup->body;
    if (shown == m_lastShown)
        return;
    m_lastShown = shown;
    m_state = *state;
    // m_lastShown is already recorded, so a window hiding later does not bring the popup back
    // until the call changes.
    if (windowShows) {
        close();
        return;
    }

    // The callbacks may come after this object is gone; the QPointer turns them into no-ops then.
    const QPointer<CallPopup> self(this);
    const quint64 generation = ++m_generation;
    popup->onAction = [self](const QString &key) {
        if (self)
            self->onAction(key);
    };
    // close() and every later post bump m_generation, so the close of an older popup leaves
    // m_shown alone.
    popup->onClosed = [self, generation](NotificationCloseReason) {
        if (self && self->m_generation == generation)
            self->m_shown = false;
    };
    m_shown = true;
    // A failed post is only logged, and m_shown stays true.
    m_notifier.post(requestId, *popup, [](const std::optional<QString> &error) {
        if (error)
            Log::write(QStringLiteral("Failed to schedule the call notification: ") + *error);
    });
}

void CallPopup::closeForWindow()
{
    close();
}

void CallPopup::close()
{
    // Once onClosed has cleared m_shown, the notifier is not asked to close again.
    if (!m_shown)
        return;
    m_shown = false;
    ++m_generation;
    m_notifier.close(requestId);
}

void CallPopup::onAction(const QString &key)
{
    const auto run = [](const std::function<void()> &handler) {
        if (handler)
            handler();
    };
    // A button of the ringing popup pressed just as it turned into the missed one (or the
    // other way round) is too late.
    if (key == acceptKey && m_state == ringingState)
        run(m_handlers.accept);
    else if (key == declineKey && m_state == ringingState)
        run(m_handlers.decline);
    else if (key == dismissKey && m_state == missedState)
        run(m_handlers.dismissMissed);
    else if (key == SystemNotifier::defaultActionKey)
        run(m_handlers.showPanel);
}
