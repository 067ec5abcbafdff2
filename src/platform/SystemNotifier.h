#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One button of a desktop notification: `key` comes back when it is pressed, `label` is shown.
struct NotificationButton
{
    QString key;
    QString label;

    bool operator==(const NotificationButton &) const = default;
};

// Why a desktop notification went away, as the notification server reports it.
enum class NotificationCloseReason {
    expired = 1,
    dismissedByUser = 2,
    closedByRequest = 3,
    undefined = 4,
};

// How much a desktop notification asks for the user's attention. A critical one stays on
// screen until it is answered on most desktops, and shows also in "do not disturb".
enum class NotificationUrgency { low = 0, normal = 1, critical = 2 };

// How long a desktop notification stays on screen.
enum class NotificationExpiry {
    serverDefault, // as the desktop decides (usually some seconds)
    never,         // until the user or Pelorn closes it
};

// What a desktop notification shows and how it answers. The texts are plain text; the
// notifier adapts them and the buttons to what the notification server can show.
struct SystemNotification
{
    // A text field inside the popup (where the server offers one) whose text comes back
    // through `onReply`.
    struct InlineReply
    {
        // The field's send button and the grey text of the empty field.
        QString label;
        QString placeholder;
        // The button shown instead where the server has no reply field; it comes back
        // through `onAction` like any other button. Without one, nothing stands in.
        std::optional<NotificationButton> fallback;
    };

    QString title;
    QString body;
    // Buttons by value, the most useful first; only where the server shows buttons at all.
    // A server that shows only a few keeps the first ones. The reply's stand-in button
    // (InlineReply::fallback) comes before all of them.
    QList<NotificationButton> buttons;
    // With a label (read out by screen readers), a click on the popup itself reports
    // `SystemNotifier::defaultActionKey` to `onAction`.
    std::optional<QString> defaultAction;
    std::optional<InlineReply> inlineReply;
    // Plays the desktop's usual sound for an arriving message.
    bool playsSound = true;
    NotificationUrgency urgency = NotificationUrgency::normal;
    NotificationExpiry expiry = NotificationExpiry::serverDefault;
    // Stays in the server's list after a button was pressed, until closed (servers that
    // keep notifications otherwise remove them on any button).
    bool resident = false;
    // The freedesktop category ("call.incoming", "im.received", …); empty for none.
    QString category;

    // Called later on the notifier's (main) thread while the popup is on screen; a later
    // notification under the same request id takes over its handlers.
    std::function<void(const QString &key)> onAction;
    std::function<void(const QString &text)> onReply;
    // The popup is gone for good; no handler of it runs after this one.
    std::function<void(NotificationCloseReason reason)> onClosed;
};

// Notifications on the user's desktop. Completions and handlers run later on the calling
// (main) thread.
class SystemNotifier
{
public:
    // Carries the error's description, or nothing when the request succeeded.
    using Completion = std::function<void(const std::optional<QString> &error)>;

    // Which notification server runs, as it names itself.
    struct ServerInformation
    {
        QString name;    // "gnome-shell", "Plasma", "Xfce Notify Daemon", "dunst", …
        QString vendor;  // "GNOME", "KDE", …
        QString version;

        bool operator==(const ServerInformation &) const = default;
    };

    // What the notification server can show, as far as it is known.
    struct Capabilities
    {
        bool actions = false;      // buttons and a default action
        bool inlineReply = false;  // a reply field in the popup
        bool bodyMarkup = false;   // the body is read as markup
        // How many buttons a popup shows at most (the default action aside); none: no limit
        // known.
        std::optional<int> maxButtons;
        ServerInformation server;

        bool operator==(const Capabilities &) const = default;
    };

    // The key `onAction` receives for a click on the popup itself.
    static inline const QString defaultActionKey = QStringLiteral("default");

    virtual ~SystemNotifier() = default;

    // Finds out whether notifications can be shown at all, and what the server can show.
    virtual void requestAuthorization(Completion completion) = 0;
    // Known once the server has answered; until then nothing is assumed.
    virtual Capabilities capabilities() const = 0;

    // Shows a notification. A later one with the same `requestId` takes the place of the
    // earlier one on the desktop.
    virtual void post(const QString &requestId, const SystemNotification &notification,
                      Completion completion) = 0;
    // Takes the notification of `requestId` off the desktop; nothing when there is none.
    virtual void close(const QString &requestId) = 0;

    // A notification with a title, a body and the default sound, and no buttons.
    void post(const QString &requestId, const QString &title, const QString &body,
              Completion completion)
    {
        SystemNotification notification;
        notification.title = title;
        notification.body = body;
        post(requestId, notification, std::move(completion));
    }
};
