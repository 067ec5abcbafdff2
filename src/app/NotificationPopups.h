#pragma once

#include "platform/SystemNotifier.h"
#include "store/NotificationAction.h"
#include "store/PhoneNotification.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class NotificationStore;

// The desktop notification ("popup") of each phone notification, and what its buttons do: a
// reply (a field in the popup where the server offers one, otherwise a button that opens the
// panel at the row's reply field), one per plain action of the phone notification, "Dismiss",
// and a click that opens the panel at the notification's group. Every answer goes through
// the shell's own handlers, the same ones the panel uses. Main thread.
//
// Bursts: within a window of time only a few popups show one by one, a few per app; what
// comes beyond is held and summed up when the window ends, in one popup per app ("12 new
// notifications from Chat", replaced as more come) or, with many apps, one for all. The
// burst ends with a window in which nothing more came.
class NotificationPopups : public QObject
{
    Q_OBJECT

public:
    // The shell's handlers the popups end in.
    struct Handlers
    {
        std::function<void(const QString &groupKey, const QString &replyNotificationId)>
            showPanel;
        std::function<void(const QString &id)> dismiss;
        std::function<void(const QString &id, const NotificationAction &action,
                           const std::optional<QString> &replyText)>
            executeAction;
    };

    // The phone's plain actions beyond these many get no button; the panel has them all.
    static constexpr int maxActionButtons = 3;
    // Popups shown one by one within a burst window, of one app and of all apps.
    static constexpr int popupsPerAppInWindow = 3;
    static constexpr int popupsInWindow = 5;
    // Past these many apps with held notifications, one popup sums up all of them.
    static constexpr int maxSummaries = 3;
    // Held notifications of more apps than these are counted together.
    static constexpr int maxHeldApps = 64;
    static constexpr std::chrono::milliseconds defaultBurstWindow{2000};
    static inline const QString dismissKey = QStringLiteral("dismiss");
    static inline const QString replyKey = QStringLiteral("reply");
    // A plain action's button is this followed by the action's id.
    static inline const QString actionKeyPrefix = QStringLiteral("action:");
    // The request id of an app's summary is this followed by the app's package; the summary
    // of all apps has the prefix alone.
    static inline const QString summaryIdPrefix = QStringLiteral("pelorn:summary/");

    // `notifier` must outlive the popups.
    NotificationPopups(SystemNotifier &notifier, Handlers handlers, QObject *parent = nullptr);

    // The store the answers look the notifications up in; held weakly.
    void setStore(NotificationStore *store);

    // Shows the popup of `notification`, or replaces the one shown for its id; in a burst it
    // is held for the summary instead (`completion` then reports success at once).
    void post(const PhoneNotification &notification, SystemNotifier::Completion completion);
    // The phone notification is gone: so is its popup.
    void close(const QString &notificationId);
    // Closes every popup still on screen, summaries too, and forgets the burst: the panel
    // shows all of it now.
    void closeAll();

    // How long a burst window lasts; tests shorten it.
    void setBurstWindow(std::chrono::milliseconds window) { m_burstWindow.setInterval(window); }
    // Whether a burst window is open (popups are counted, or held for a summary).
    bool isGathering() const { return m_burstWindow.isActive(); }

    // What the popup of `notification` shows, without its handlers.
    static SystemNotification content(const PhoneNotification &notification);
    // What a summary of `count` held notifications shows: of the app `appName`, or of
    // `appCount` apps when `appName` is empty (negative: too many to count).
    static SystemNotification summaryContent(int count, const QString &appName, int appCount);

private:
    // The notifications of one app held in the current burst.
    struct Held
    {
        QString appName;
        int count = 0;
        // The one held notification while it is the only one: it is then shown itself.
        std::optional<PhoneNotification> only;
        // Held since the last summary.
        bool changed = false;
        bool summarised = false;
    };

    void show(const PhoneNotification &notification, SystemNotifier::Completion completion);
    void showSummary(const QString &requestId, const SystemNotification &content,
                     const QString &groupKey);
    void onBurstWindowEnd();
    // Takes a popup off the desktop, as the notifier knows it by `requestId`.
    void closePopup(const QString &requestId);
    void forgetBurst();
    void onAction(const QString &notificationId, const QString &key);
    void onReply(const QString &notificationId, const QString &text);
    // The notification as the store lists it now; nothing (logged) when it is gone.
    std::optional<PhoneNotification> listed(const QString &notificationId) const;
    QString groupKeyOf(const PhoneNotification &notification) const;

    SystemNotifier &m_notifier;
    Handlers m_handlers;
    QPointer<NotificationStore> m_store;
    // The request ids of the popups on screen, as far as known.
    QSet<QString> m_onScreen;

    QTimer m_burstWindow;
    // Shown one by one in the current window: of all apps, of each app.
    int m_shownInWindow = 0;
    QHash<QString, int> m_shownPerApp;
    // Held notifications, by app package, since the burst began; while there are any, the
    // burst goes on and everything new is held.
    QHash<QString, Held> m_held;
    // The packages of m_held in the order they were first held: the summaries follow it.
    QStringList m_heldOrder;
    // Held notifications of apps past maxHeldApps, and whether more came since the summary.
    int m_heldOfOtherApps = 0;
    bool m_otherAppsChanged = false;
    bool m_allAppsSummarised = false;
};
