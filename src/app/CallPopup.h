#pragma once

#include "platform/SystemNotifier.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The desktop notification of the phone's call: "Incoming call" with Accept and Decline while
// it rings (critical, on screen until the call moves on), replaced by "Missed call" when it
// was missed, closed when it is answered or over. The buttons end in the shell's handlers,
// the same ones the panel's call banner uses. Main thread.
class CallPopup : public QObject
{
    Q_OBJECT

public:
    struct Handlers
    {
        std::function<void()> accept;
        std::function<void()> decline;
        std::function<void()> dismissMissed;
        // A click on the popup: the panel, which shows the call's banner.
        std::function<void()> showPanel;
    };

    static inline const QString requestId = QStringLiteral("pelorn:call");
    static inline const QString acceptKey = QStringLiteral("accept");
    static inline const QString declineKey = QStringLiteral("decline");
    static inline const QString dismissKey = QStringLiteral("dismiss");
    // The phone's caller name and number are cut to these many characters.
    static constexpr qsizetype maxCallerLength = 200;

    // `notifier` must outlive the popup.
    CallPopup(SystemNotifier &notifier, Handlers handlers, QObject *parent = nullptr);

    // The call as the store has it now. `windowShows`: a Pelorn window shows the call's
    // banner, so no popup is needed.
    void update(const std::optional<QString> &state, const std::optional<QString> &number,
                const std::optional<QString> &contact, bool windowShows);
    // A Pelorn window now shows the call: the popup goes, and comes back only for a change
    // of the call.
    void closeForWindow();
    bool isShown() const { return m_shown; }

    // What the popup shows for a ringing or missed call; nothing for other states.
    static std::optional<SystemNotification> content(const std::optional<QString> &state,
                                                     const std::optional<QString> &number,
                                                     const std::optional<QString> &contact);

private:
    void onAction(const QString &key);
    void close();

    SystemNotifier &m_notifier;
    Handlers m_handlers;
    bool m_shown = false;
    // What the popup last showed (state and caller), so that a repeated report of the same
    // call does not show it again.
    QString m_lastShown;
    // The call state the popup was made for: its buttons answer only in it.
    QString m_state;
    // Counts the popups posted, so that a late close of a replaced one is told apart.
    quint64 m_generation = 0;
};
