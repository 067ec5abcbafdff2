#pragma once

#include "AppServices.h"
#include "ReferralSharing.h"

#include "link/WebSocketServerDelegate.h"
#include "store/NotificationAction.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class ControlService;
class NotificationPopups;
class NotificationStore;
class Preferences;
struct OutgoingMessage;
struct PhoneNotification;

// The application shell: owns every long-lived part of Pelorn, starts and stops them, and
// turns what the user does into messages for the phone. Lives on the main thread.
class AppDelegate : public QObject, public WebSocketServerDelegate
{
    Q_OBJECT

public:
    enum class Registration { registered, alreadyRunning, noBus };

    static inline const QString hasLaunchedBeforeKey =
        QStringLiteral("com.pelorn.hasLaunchedBefore");
    static constexpr std::chrono::milliseconds defaultFindPhoneTimeout{30'000};
    static constexpr std::chrono::milliseconds defaultTerminationWait{500};

    // `preferences` must outlive the delegate.
    AppDelegate(Preferences &preferences, AppServices services, QObject *parent = nullptr);
    ~AppDelegate() override;

    // The first-launch welcome.
    static Alert welcomeAlert();

    // Launch, step one: puts the control interface on `bus` and takes Pelorn's well-known
    // name there, through which pelorn: links and commands reach this process. Reports
    // whether another Pelorn already holds the name; the caller then hands over and leaves.
    Registration registerURLHandler(const QDBusConnection &bus);
    // The rest of the launch sequence; on the first launch it waits for the welcome.
    void applicationDidFinishLaunching();
    // Stops both links and gives their threads time to send the close frames.
    void applicationWillTerminate();

    // Hands a message to the preferred link: WebSocket while a phone is connected there,
    // otherwise Bluetooth while a central is subscribed, otherwise nowhere (logged). Reports
    // whether a link took it.
    bool sendToPhone(const OutgoingMessage &message);

    // Phone actions, as the views and the control interface call them. Those that message
    // the phone report false when a message could not be sent because no phone is
    // connected; their changes on this side stay.
    bool dismissNotification(const QString &id);
    bool clearAllNotifications();
    bool clearApp(const QString &appPackage);
    bool executeAction(const QString &notificationId, const NotificationAction &action,
                       const std::optional<QString> &replyText);
    bool findPhone();
    bool stopFindPhone();
    void togglePin(const QString &id);
    bool acceptCall();
    bool rejectCall();
    void dismissMissedCall();

    void checkForUpdates();
    // Opens the invitation page of referral sharing.
    void showReferral();
    // Opens the panel by the tray icon; a non-empty `openGroupKey` starts that group open,
    // a non-empty `replyNotificationId` starts that row with its reply field focused.
    void showPanel(const QString &openGroupKey = {}, const QString &replyNotificationId = {});
    // A pelorn: link; only pelorn://refer/CODE does something.
    void handleURL(const QString &text);

    // A desktop notification for a new phone notification, unless a Pelorn window shows it.
    void postSystemNotification(const PhoneNotification &notification);

    // WebSocketServerDelegate.
    void didReceiveNotification(const PhoneNotification &notification) override;
    void didRemoveNotification(const QString &id) override;
    void didReceiveScreenshot(const QByteArray &imageData, const QString &fileName) override;

    NotificationStore *store() const { return m_store.get(); }
    AlertPresenter *alertPresenter() const { return m_services.alerts.get(); }
    PhoneLinks *links() const { return m_links.get(); }
    // The pairing screen's address and QR code.
    ContentViewModel *contentViewModel() const { return m_contentViewModel.get(); }

    // Tests shorten the waits.
    void setFindPhoneTimeout(std::chrono::milliseconds timeout);
    void setTerminationWait(std::chrono::milliseconds wait) { m_terminationWait = wait; }

private:
    void setupStatusItem();
    void updateStatusIcon();
    void updateBadge(qint64 unreadCount);
    bool isPelornWindowVisible() const;
    void showWelcomeIfFirstLaunch();
    void onFindPhoneTimeout();
    bool sendDismissals(const QStringList &ids);
    void closePopups(const QStringList &ids);

    Preferences &m_preferences;
    AppServices m_services;
    ReferralSharing m_referral;

    // Filled by the status item and its windows.
    QPointer<QWindow> m_menuPanel;
    QPointer<QWindow> m_floatingWindow;

    std::unique_ptr<NotificationStore> m_store;
    std::unique_ptr<ContentViewModel> m_contentViewModel;
    std::unique_ptr<PhoneLinks> m_links;

    QTimer m_findPhoneTimer;
    std::chrono::milliseconds m_terminationWait = defaultTerminationWait;
    // The store subscriptions of the status item; they end with the delegate.
    std::vector<QMetaObject::Connection> m_cancellables;

    // The desktop notifications of phone notifications and their buttons.
    std::unique_ptr<NotificationPopups> m_popups;

    // Declared last: it calls into everything above and goes first.
    std::unique_ptr<ControlService> m_control;
};
