#include "AppDelegate.h"

#include "CallPopup.h"
#include "ControlService.h"
#include "NotificationPopups.h"
#include "PeerRequestPopups.h"
#include "ScreenshotSaver.h"
#include "ShellViewActions.h"
#include "TrayIcon.h"
#include "ViewsMain.h"
#include "ViewsProcess.h"

#include "link/OutgoingMessage.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Preferences.h"
#include "platform/StatusItem.h"
#include "store/NotificationStore.h"
#include "store/PeerApprovals.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMenu>
#include <QUrl>

#include <utility>

namespace {

OutgoingMessage dismissMessage(const QString &id)
{
    return {QStringLiteral("dismiss"), id, std::nullopt, std::nullopt};
}

OutgoingMessage plainMessage(const QString &type)
{
    return {type, std::nullopt, std::nullopt, std::nullopt};
}

} // namespace

AppDelegate::AppDelegate(Preferences &preferences, AppServices services, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_services(std::move(services))
    , m_referral(preferences, m_services.openUrl)
    , m_peerApprovals(std::make_unique<PeerApprovals>(preferences))
{
    m_findPhoneTimer.setSingleShot(true);
    m_findPhoneTimer.setInterval(defaultFindPhoneTimeout);
    connect(&m_findPhoneTimer, &QTimer::timeout, this, &AppDelegate::onFindPhoneTimeout);
    m_viewActions = std::make_unique<ShellViewActions>(*this);
    m_peerApprovals->setNeighbourTable(m_services.neighbours.get());

    AppWindows::Parts windows;
    windows.store = [this] { return m_store.get(); };
    windows.contentViewModel = [this] { return m_contentViewModel.get(); };
    windows.peerApprovals = [this]() -> QObject * { return m_peerApprovals.get(); };
    windows.tray = [this] { return trayState(); };
    windows.actions = m_viewActions.get();
    windows.windowMover = m_services.windowMover.get();
    windows.headless = m_services.headless;
    windows.showsEverything = [this] { windowShowsEverything(); };
    m_windows = std::make_unique<AppWindows>(std::move(windows));

    if (m_services.notifier) {
        // The popups' buttons run the panel's own handlers: one way to the phone.
        NotificationPopups::Handlers handlers;
        handlers.showPanel = [this](const QString &groupKey, const QString &replyId) {
            showPanel(groupKey, replyId);
        };
        handlers.dismiss = [this](const QString &id) { dismissNotification(id); };
        handlers.executeAction = [this](const QString &id, const NotificationAction &action,
                                        const std::optional<QString> &replyText) {
            executeAction(id, action, replyText);
        };
        m_popups = std::make_unique<NotificationPopups>(*m_services.notifier,
                                                        std::move(handlers));
        CallPopup::Handlers call;
        call.accept = [this] { acceptCall(); };
        call.decline = [this] { rejectCall(); };
        call.dismissMissed = [this] { dismissMissedCall(); };
        call.showPanel = [this] { showPanel(); };
        m_callPopup = std::make_unique<CallPopup>(*m_services.notifier, std::move(call));
        m_peerRequestPopups = std::make_unique<PeerRequestPopups>(
            *m_services.notifier, *m_peerApprovals, [this] { showPanel(); });
    }
}

AppWindows::Tray AppDelegate::trayState() const
{
    AppWindows::Tray tray;
    if (m_tray) {
        tray.exists = true;
        tray.shown = m_tray->isShown();
        tray.iconAnchor = m_tray->iconAnchor();
    }
    return tray;
}

WindowsControl &AppDelegate::windows()
{
    if (m_viewsProcess)
        return *m_viewsProcess;
    return *m_windows;
}

void AppDelegate::keepWindowsInProcess()
{
    if (!m_viewsProcess)
        return;
    Log::write(QStringLiteral("Pelorn's windows open in its own process from now on"));
    std::unique_ptr<ViewsProcess> views = std::move(m_viewsProcess);
    if (m_services.makeContentViewModel && !m_contentViewModel)
        m_contentViewModel = m_services.makeContentViewModel();
    // The window asked for is not lost.
    views->handOverTo(*m_windows);
    views.release()->deleteLater();
}

bool AppDelegate::isPelornWindowVisible() const
{
    return m_viewsProcess ? m_viewsProcess->isAnyVisible() : m_windows->isAnyVisible();
}

AppDelegate::~AppDelegate()
{
    m_viewsProcess.reset();
    // The windows hold views that call back into the delegate.
    m_windows->deleteWindows();
    m_tray.reset();
}

Alert AppDelegate::welcomeAlert()
{
    Alert alert;
    alert.style = Alert::Style::informational;
    alert.messageText = tr("Welcome to Pelorn!");
    alert.informativeText = tr(
        "Pelorn creates a secure, encrypted connection between your Android phone and this "
        "computer so your notifications stay private.\n\n"
        "The encryption key is created once and kept in Pelorn's data folder in your home "
        "directory, so there is nothing more to set up.");
    alert.buttons = {tr("Got it")};
    return alert;
}

AppDelegate::Registration AppDelegate::registerURLHandler(const QDBusConnection &bus)
{
    if (!bus.isConnected()) {
        Log::write(QStringLiteral("No session bus, so no control interface and no single "
                                  "instance: ")
                   + bus.lastError().message());
        return Registration::noBus;
    }
    auto control = std::make_unique<ControlService>(*this);
    switch (control->claim(bus)) {
    case ControlService::Claim::owned:
        m_control = std::move(control);
        return Registration::registered;
    case ControlService::Claim::heldElsewhere:
        return Registration::alreadyRunning;
    case ControlService::Claim::failed:
        break;
    }
    Log::write(QStringLiteral("Could not take the name ") + ControlService::serviceName
               + QStringLiteral(" on the session bus: ") + bus.lastError().message());
    return Registration::noBus;
}

bool AppDelegate::rejoinBus(const QDBusConnection &bus)
{
    bool owned = false;
    if (m_control) {
        switch (m_control->claim(bus)) {
        case ControlService::Claim::owned:
            owned = true;
            Log::write(QStringLiteral("The control interface is back on the session bus"));
            break;
        case ControlService::Claim::heldElsewhere:
            Log::write(QStringLiteral("Another program took the name ") + ControlService::serviceName
                       + QStringLiteral(" while the session bus was lost: no control "
                                        "interface"));
            break;
        case ControlService::Claim::failed:
            Log::write(QStringLiteral("Could not take the name ") + ControlService::serviceName
                       + QStringLiteral(" on the session bus again: ")
                       + bus.lastError().message());
            break;
        }
    }
    // The icon lived on the lost connection: a new one takes its place.
    if (m_tray) {
        m_tray.reset();
        setupStatusItem();
    }
    return owned;
}

void AppDelegate::applicationDidFinishLaunching()
{
    if (m_services.windowMover) {
        // sway's bars (waybar) are unknown to X11 clients: sway says where windows may go.
        connect(m_services.windowMover.get(), &SwayWindowMover::usableAreaKnown, this,
                [](const QRect &area) { TrayIcon::setUsableAreaHint(area); });
        m_services.windowMover->requestUsableArea();
    }
    // Step one, the pelorn: link handler, is registerURLHandler(): it decides whether this
    // process stays at all and so runs before anything is built.

    if (m_services.notifier) {
        m_services.notifier->requestAuthorization([](const std::optional<QString> &error) {
            if (error)
                Log::write(QStringLiteral("Notification permission error: ") + *error);
        });
    }

    m_store = std::make_unique<NotificationStore>(m_preferences);
    if (m_popups)
        m_popups->setStore(m_store.get());
    if (!m_services.viewsProgram.isEmpty() && !m_services.headless) {
        ViewsProcess::Parts views;
        views.store = m_store.get();
        views.actions = m_viewActions.get();
        views.windowSettings = &m_windows->windowSettings();
        views.tray = [this] { return trayState(); };
        views.peerApprovals = [this] { return m_peerApprovals.get(); };
        m_viewsProcess = std::make_unique<ViewsProcess>(
            m_services.viewsProgram, QStringList{QString::fromLatin1(viewsProcessArgument)},
            std::move(views));
        connect(m_viewsProcess.get(), &ViewsProcess::showsEverything, this, [this] {
            m_store->markAllRead();
            windowShowsEverything();
        });
        connect(m_viewsProcess.get(), &ViewsProcess::unavailable, this,
                &AppDelegate::keepWindowsInProcess);
    }
    followTheStore();
    // The pairing screen's model serves the windows of this process only; the views process
    // makes its own.
    if (m_services.makeContentViewModel && !m_viewsProcess)
        m_contentViewModel = m_services.makeContentViewModel();
    if (m_control) {
        m_control->attachStore(m_store.get());
        m_control->attachPeerApprovals(m_peerApprovals.get());
    }

    setupStatusItem();
    if (m_terminationBegan) {
        // Ended while the launch was under way: no key is made and no port opened only to
        // close.
        Log::write(QStringLiteral("Pelorn was asked to quit during the launch; the phone links "
                                  "do not start"));
        return;
    }

    if (m_services.makeLinks) {
        m_links = m_services.makeLinks();
        if (m_links) {
            m_links->setPeerApprovals(m_peerApprovals.get());
            m_links->start(m_store.get(), this);
        }
    }
    // The welcome does not hold up the links: it only tells, and the phone may pair while
    // it is on screen.
    showWelcomeIfFirstLaunch();

    if (m_services.startUpdateChecks)
        m_services.startUpdateChecks();

    // A desktop without a tray: the window is the way in.
    if (m_windows->windowIsTheWayIn()) {
        reportNoTray();
        showPanel();
    }
}

void AppDelegate::onTrayShownChanged(bool shown)
{
    if (shown) {
        Log::write(QStringLiteral("A tray host appeared: Pelorn's icon is in the tray"));
        return;
    }
    closePanel();
    reportNoTray();
}

void AppDelegate::reportNoTray()
{
    Log::write(QStringLiteral(
        "No tray on this desktop (no StatusNotifierItem host, no XEmbed tray): starting Pelorn "
        "again opens its window. For a tray icon on GNOME, install and enable the AppIndicator "
        "extension (package gnome-shell-extension-appindicator)"));
    if (!m_services.notifier || m_preferences.boolean(noTrayHintShownKey).value_or(false))
        return;
    m_preferences.setBoolean(noTrayHintShownKey, true);
    m_services.notifier->post(
        QStringLiteral("pelorn-no-tray"), tr("Pelorn has no tray icon here"),
        //: A desktop notification; the extension's and package's names stay as they are
        tr("This desktop shows no tray icons. Start Pelorn again from the applications menu to "
           "open its window. On GNOME, the AppIndicator extension "
           "(gnome-shell-extension-appindicator) adds a tray."),
        [](const std::optional<QString> &error) {
            if (error)
                Log::write(QStringLiteral("Failed to schedule notification: ") + *error);
        });
}

void AppDelegate::followTheStore()
{
    NotificationStore *store = m_store.get();
    // Connected before anything else that shows the count: a notification that arrives
    // while a window shows it is read before the tray or the bus hear of it.
    connect(store, &NotificationStore::unreadCountChanged, this, [this, store] {
        if (store->unreadCount() > 0 && isPelornWindowVisible())
            store->markAllRead();
    });
    // The state comes before the caller's number and name: the popup waits for all three.
    for (const auto changed : {&NotificationStore::incomingCallStateChanged,
                               &NotificationStore::incomingCallNumberChanged,
                               &NotificationStore::incomingCallContactChanged}) {
        connect(store, changed, this, &AppDelegate::scheduleCallPopupUpdate);
    }
}

void AppDelegate::scheduleCallPopupUpdate()
{
    if (!m_callPopup || std::exchange(m_callPopupUpdateDue, true))
        return;
    onMainThread(this, [this] {
        m_callPopupUpdateDue = false;
        if (m_store && m_callPopup) {
            m_callPopup->update(m_store->incomingCallState(), m_store->incomingCallNumber(),
                                m_store->incomingCallContact(), isPelornWindowVisible());
        }
    });
}

void AppDelegate::setPopupBurstWindow(std::chrono::milliseconds window)
{
    if (m_popups)
        m_popups->setBurstWindow(window);
}

void AppDelegate::windowShowsEverything()
{
    if (m_popups)
        m_popups->closeAll();
    if (m_callPopup)
        m_callPopup->closeForWindow();
}

void AppDelegate::applicationWillTerminate()
{
    Log::write(QStringLiteral("Pelorn terminating — sending graceful close frames before exit"));
    if (m_links)
        m_links->stop();
    // The links close on their own threads. The main thread waits here, but keeps serving
    // its queue: a link thread that hands work to the main thread must not stall on it.
    QEventLoop wait;
    QTimer::singleShot(m_terminationWait, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

bool AppDelegate::sendToPhone(const OutgoingMessage &message)
{
    bool sent = false;
    if (m_links) {
        if (m_links->hasWebSocketConnection())
            sent = m_links->sendOverWebSocket(message);
        else if (m_links->hasBluetooth())
            sent = m_links->sendOverBluetooth(message);
    }
    if (!sent)
        Log::write(QStringLiteral("No phone connected, message not sent: ") + message.type);
    return sent;
}

bool AppDelegate::dismissNotification(const QString &id)
{
    if (m_store)
        m_store->removeNotification(id);
    closePopups({id});
    // Sub-notifications exist on this side only; the phone has nothing to dismiss.
    if (id.contains(QLatin1String("_sub_")))
        return true;
    return sendToPhone(dismissMessage(id));
}

bool AppDelegate::clearAllNotifications()
{
    if (!m_store)
        return true;
    QStringList ids;
    for (const PhoneNotification &n : m_store->notifications()) {
        if (!m_store->pinnedIds().contains(n.id))
            ids.append(n.id);
    }
    m_store->clearAll();
    closePopups(ids);
    return sendDismissals(ids);
}

bool AppDelegate::clearApp(const QString &appPackage)
{
    if (!m_store)
        return true;
    const QStringList ids = m_store->removeNotifications(appPackage);
    closePopups(ids);
    return sendDismissals(ids);
}

void AppDelegate::closePopups(const QStringList &ids)
{
    // A popup of a dismissed notification would only offer dead buttons.
    if (!m_popups)
        return;
    for (const QString &id : ids)
        m_popups->close(id);
}

bool AppDelegate::sendDismissals(const QStringList &ids)
{
    // Without a link the first failure says it all; the rest would only repeat the line.
    for (const QString &id : ids) {
        if (!sendToPhone(dismissMessage(id)))
            return false;
    }
    return true;
}

bool AppDelegate::executeAction(const QString &notificationId, const NotificationAction &action,
                                const std::optional<QString> &replyText)
{
    // What the user typed stays out of the log; its length is enough to follow what happened.
    Log::write(QStringLiteral("Executing action: ") + Log::peerText(action.label)
               + QStringLiteral(" on notification: ") + Log::peerText(notificationId)
               + QStringLiteral(", reply: ")
               + (replyText ? QStringLiteral("%1 characters").arg(replyText->size())
                            : QStringLiteral("none")));
    return sendToPhone({QStringLiteral("execute_action"), notificationId, action.id, replyText});
}

bool AppDelegate::findPhone()
{
    // Only a phone that was asked can ring; without one nothing claims it does.
    if (!sendToPhone(plainMessage(QStringLiteral("find_phone"))))
        return false;
    if (m_store)
        m_store->setFindingPhone(true);
    m_findPhoneTimer.start();
    return true;
}

bool AppDelegate::stopFindPhone()
{
    m_findPhoneTimer.stop();
    if (m_store)
        m_store->setFindingPhone(false);
    return sendToPhone(plainMessage(QStringLiteral("stop_find_phone")));
}

void AppDelegate::onFindPhoneTimeout()
{
    // The phone stops ringing by itself; it is not told.
    if (m_store)
        m_store->setFindingPhone(false);
}

void AppDelegate::setFindPhoneTimeout(std::chrono::milliseconds timeout)
{
    m_findPhoneTimer.setInterval(timeout);
}

void AppDelegate::togglePin(const QString &id)
{
    if (m_store)
        m_store->togglePinned(id);
}

bool AppDelegate::acceptCall()
{
    return sendToPhone(plainMessage(QStringLiteral("accept_call")));
}

bool AppDelegate::rejectCall()
{
    return sendToPhone(plainMessage(QStringLiteral("reject_call")));
}

void AppDelegate::dismissMissedCall()
{
    if (m_store)
        m_store->updateCallState(QStringLiteral("idle"), std::nullopt, std::nullopt);
}

void AppDelegate::checkForUpdates()
{
    if (m_services.checkForUpdates)
        m_services.checkForUpdates();
}

void AppDelegate::showReferral()
{
    m_referral.openWindow();
}

void AppDelegate::handleURL(const QString &text)
{
    if (text.isEmpty())
        return;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return;
    if (url.scheme().compare(QLatin1String("pelorn"), Qt::CaseInsensitive) != 0)
        return;
    const QString host = url.host().toLower();
    // Split before decoding, so that an escaped slash stays inside its component.
    const QStringList components = url.path(QUrl::FullyEncoded)
                                       .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString code = components.isEmpty()
                             ? QString()
                             : QUrl::fromPercentEncoding(components.first().toUtf8());
    if (host == QLatin1String("refer") && !code.isEmpty())
        m_referral.acceptCode(code);
}

void AppDelegate::postSystemNotification(const PhoneNotification &notification)
{
    if (isPelornWindowVisible() || !m_popups)
        return;
    // An app hidden in the filter stays quiet: listed in the store, but no popup, no sound.
    if (m_store && m_store->blockedApps().contains(notification.appPackage))
        return;
    m_popups->post(notification, [](const std::optional<QString> &error) {
        if (error)
            Log::write(QStringLiteral("Failed to schedule notification: ") + *error);
    });
}

void AppDelegate::didReceiveNotification(const PhoneNotification &notification)
{
    postSystemNotification(notification);
}

void AppDelegate::didRemoveNotification(const QString &id)
{
    closePopups({id});
}

void AppDelegate::didReceiveScreenshot(const QByteArray &imageData, const QString &fileName)
{
    // Made on first use: it keeps count of what it wrote in the last hour.
    if (!m_screenshots)
        m_screenshots = std::make_unique<ScreenshotSaver>();
    m_screenshots->save(imageData, fileName, m_store.get());
}

void AppDelegate::showWelcomeIfFirstLaunch()
{
    if (m_preferences.boolean(hasLaunchedBeforeKey).value_or(false))
        return;
    // Written first: a launch killed while the welcome is open never shows it again.
    m_preferences.setBoolean(hasLaunchedBeforeKey, true);
    if (m_services.alerts)
        m_services.alerts->show(welcomeAlert());
}

ViewActions *AppDelegate::viewActions() const
{
    return m_viewActions.get();
}

void AppDelegate::openExternalUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http")
            && scheme != QLatin1String("mailto"))) {
        Log::write(QStringLiteral("Not opening ") + text
                   + QStringLiteral(": only web and mail addresses open"));
        return;
    }
    if (m_services.openUrl)
        m_services.openUrl(url);
}

void AppDelegate::showInFileManager(const QString &filePath)
{
    if (m_services.fileManager)
        m_services.fileManager->showItem(filePath);
}

void AppDelegate::openFolder(const QString &folderPath)
{
    if (m_services.fileManager)
        m_services.fileManager->openFolder(folderPath);
}
