#pragma once

#include "AppServices.h"
#include "AppWindows.h"
#include "ReferralSharing.h"

#include "link/WebSocketServerDelegate.h"
#include "store/NotificationAction.h"

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class CallPopup;
class ControlService;
class NotificationPopups;
class PeerRequestPopups;
class ScreenshotSaver;
class NotificationStore;
class PeerApprovals;
class Preferences;
class QAction;
class QMenu;
class ShellViewActions;
class StatusItem;
class TrayIcon;
class ViewActions;
class ViewHost;
class ViewsProcess;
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
    static constexpr std::chrono::milliseconds defaultRingAnimationInterval{250};
    // How long the views stay loaded after the last window closed.
    static constexpr std::chrono::milliseconds defaultViewReleaseDelay =
        AppWindows::defaultViewReleaseDelay;
    static inline const QString supportAddress = QStringLiteral("support@pelorn.app");

    // `preferences` must outlive the delegate.
    AppDelegate(Preferences &preferences, AppServices services, QObject *parent = nullptr);
    ~AppDelegate() override;

    // The first-launch welcome.
    static Alert welcomeAlert();

    // Launch, step one: puts the control interface on `bus` and takes Pelorn's well-known
    // name there, through which pelorn: links and commands reach this process. Reports
    // whether another Pelorn already holds the name; the caller then hands over and leaves.
    Registration registerURLHandler(const QDBusConnection &bus);
    // The session bus dropped the connection Pelorn had and a new one is up: the control
    // interface takes its name there again, and the tray icon is made anew (Qt's tray icon
    // keeps a bus connection of its own, which cannot be reopened; a new icon opens a new
    // one). Reports whether the name is Pelorn's again.
    bool rejoinBus(const QDBusConnection &bus);
    // The rest of the launch sequence; on the first launch it waits for the welcome.
    void applicationDidFinishLaunching();
    // Stops both links and gives their threads time to send the close frames.
    void applicationWillTerminate();
    // Termination was asked for (a signal) while the launch may still run (the welcome waits
    // for the user): nothing more starts.
    void beginTermination() { m_terminationBegan = true; }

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
    void showPanel(const QString &openGroupKey = {}, const QString &replyNotificationId = {})
    {
        windows().showPanel(openGroupKey, replyNotificationId);
    }
    // What a second start of Pelorn (or its control interface) asks for: the panel by the
    // tray icon, or without a tray the same panel as an ordinary window of the desktop; a
    // floating window that is open comes forward instead.
    void showPelorn() { windows().showPelorn(); }
    // Whether a tray host shows Pelorn's icon now.
    bool hasTray() const;
    void closePanel() { windows().closePanel(); }
    // A click on the tray icon: brings the floating window forward, or opens or closes the
    // panel.
    void togglePanel() { windows().togglePanel(); }
    void detachToFloatingWindow() { windows().detachToFloatingWindow(); }
    void dockBack() { windows().dockBack(); }
    // The floating window's look.
    WindowSettings &windowSettings() { return m_windows->windowSettings(); }
    QQuickWindow *menuPanel() const { return m_windows->menuPanel(); }
    QQuickWindow *floatingWindow() const { return m_windows->floatingWindow(); }

    // The tray menu's entries.
    void contactSupport();
    void showAbout();
    void toggleLaunchAtLogin();
    // Ends Pelorn through its termination sequence.
    void quitApp();
    bool isLaunchAtLoginEnabled() const;
    // Enables or disables launch at login unless it already is so.
    void setLaunchAtLogin(bool enabled);
    QMenu *statusBarMenu() const;

    // Desktop services for the views. Only web and mail addresses open: a notification's
    // address comes from the phone and must not start arbitrary handlers.
    void openExternalUrl(const QString &url);
    void showInFileManager(const QString &filePath);
    void openFolder(const QString &folderPath);
    ViewActions *viewActions() const;

    static Alert supportAlert();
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
    // Which devices on the network may be the phone; the views show its pending requests
    // and tell it when the pairing screen is on screen.
    PeerApprovals *peerApprovals() const { return m_peerApprovals.get(); }
    // The pairing screen's address and QR code.
    ContentViewModel *contentViewModel() const { return m_contentViewModel.get(); }

    // Tests shorten the waits.
    void setFindPhoneTimeout(std::chrono::milliseconds timeout);
    void setTerminationWait(std::chrono::milliseconds wait) { m_terminationWait = wait; }
    void setRingAnimationInterval(std::chrono::milliseconds interval);
    // How long after the panel closed for losing the focus a click on the tray icon still
    // counts as the click that closed it.
    void setRefocusGrace(std::chrono::milliseconds grace) { m_windows->setRefocusGrace(grace); }
    // How long a burst of desktop notifications is gathered before it is summed up.
    void setPopupBurstWindow(std::chrono::milliseconds window);
    // Negative: the views stay loaded once a window needed them.
    void setViewReleaseDelay(std::chrono::milliseconds delay)
    {
        m_windows->setViewReleaseDelay(delay);
    }
    // What puts the views into the windows; made on first use.
    ViewHost *viewHost() { return m_windows->viewHost(); }
    int ringAnimationPhase() const;
    bool isRingAnimationRunning() const;
    // Noted once the user was told how to get a tray icon on a desktop without one.
    static inline const QString noTrayHintShownKey = QStringLiteral("com.pelorn.noTrayHintShown");

private:
    void setupStatusItem();
    void onTrayShownChanged(bool shown);
    // Says in the log, and once ever in a desktop notification, how to get a tray icon.
    void reportNoTray();
    void showSupportAlert();
    bool isPelornWindowVisible() const;
    // The windows, in this process or in the views process.
    WindowsControl &windows();
    // The views process cannot show the windows: they live in this process from now on.
    void keepWindowsInProcess();
    AppWindows::Tray trayState() const;
    void showWelcomeIfFirstLaunch();
    void onFindPhoneTimeout();
    bool sendDismissals(const QStringList &ids);
    void closePopups(const QStringList &ids);
    // A Pelorn window shows the list and the call now: the popups of what it shows go, and
    // what arrives meanwhile counts as read.
    void windowShowsEverything();
    void followTheStore();
    void scheduleCallPopupUpdate();

    Preferences &m_preferences;
    AppServices m_services;
    ReferralSharing m_referral;

    std::chrono::milliseconds m_ringAnimationInterval = defaultRingAnimationInterval;

    std::unique_ptr<PeerApprovals> m_peerApprovals;
    std::unique_ptr<NotificationStore> m_store;
    std::unique_ptr<ContentViewModel> m_contentViewModel;
    std::unique_ptr<PhoneLinks> m_links;
    // The tray icon and its menu; none without a display.
    std::unique_ptr<TrayIcon> m_tray;

    QTimer m_findPhoneTimer;
    std::chrono::milliseconds m_terminationWait = defaultTerminationWait;
    // The store subscriptions of the status item; they end with the delegate.
    std::vector<QMetaObject::Connection> m_cancellables;

    std::unique_ptr<ShellViewActions> m_viewActions;
    // The panel, the floating window, the About window and their views.
    std::unique_ptr<AppWindows> m_windows;
    // The same in a process of their own, when the services name its program.
    std::unique_ptr<ViewsProcess> m_viewsProcess;
    // The desktop notifications of phone notifications and their buttons.
    std::unique_ptr<NotificationPopups> m_popups;
    // The call's desktop notification.
    std::unique_ptr<CallPopup> m_callPopup;
    bool m_callPopupUpdateDue = false;
    bool m_terminationBegan = false;
    // The question to the user when a device on the network asks to connect.
    std::unique_ptr<PeerRequestPopups> m_peerRequestPopups;
    // Writes the phone's screenshots, within its hourly cap.
    std::unique_ptr<ScreenshotSaver> m_screenshots;

    // Declared last: it calls into everything above and goes first.
    std::unique_ptr<ControlService> m_control;
};
