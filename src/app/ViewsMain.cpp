/*
 * Entry point of the views process. It sets up the application, opens the frame channel on the
 * inherited descriptor, and builds the windows on a local store, read-only preferences and a peer
 * mirror. ToViews frames from the parent feed state into these objects or call the windows. The
 * windows' actions, visibility, first frame, pairing-screen state and look changes go back as
 * FromViews frames. Every object lives on runViews's stack, so the lambdas that capture them by
 * reference stay valid until exec returns.
 */
#include "ViewsMain.h"

#include "AppWindows.h"
#include "PeerApprovalsMirror.h"
#include "ShellWindows.h"
#include "Translations.h"
#include "ViewsProtocol.h"

#include "platform/FrameChannel.h"
#include "platform/Log.h"
#include "platform/SettingsPreferences.h"
#include "platform/SwayWindowMover.h"
#include "store/NotificationStore.h"
#include "store/StoreState.h"
#include "views/ContentViewModel.h"
#include "views/ViewActions.h"
#include "views/ViewHost.h"

#include <QApplication>
#include <QScopedValueRollback>

#include <sys/prctl.h>

using ViewsProtocol::FromViews;
using ViewsProtocol::ToViews;

namespace {

// Reads the user's preferences and keeps what is written to itself: the pins and hidden apps
// are the other process's to save, as is the device identifier.
class ReadOnlyPreferences final : public Preferences
{
public:
    std::optional<QString> text(const QString &key) const override { return m_file.text(key); }
    std::optional<bool> boolean(const QString &key) const override
    {
        return m_file.boolean(key);
    }
    std::optional<double> number(const QString &key) const override
    {
        return m_file.number(key);
    }
    std::optional<QByteArray> data(const QString &key) const override
    {
        return m_file.data(key);
    }
    // Writes are dropped rather than held: a read after a set returns the file's value, not the
    // one just set.
    void setText(const QString &, const QString &) override {}
    void setBoolean(const QString &, bool) override {}
    void setNumber(const QString &, double) override {}
    void setData(const QString &, const QByteArray &) override {}
    void remove(const QString &) override {}

private:
    SettingsPreferences m_file;
};

// The views' actions, sent to Pelorn to run.
class RemoteViewActions final : public ViewActions
{
public:
    // The channel must outlive this object, and m_windows must be set before detach or dockBack is
    // called, since both dereference it.
    explicit RemoteViewActions(FrameChannel &channel)
        : m_channel(channel)
    {}

    // Each action becomes one action frame whose text list starts with the action's name, followed
    // by its arguments; for example executeAction("n1", "reply", "hi") sends ["executeAction",
    // "n1", "reply", "hi"].
    void dismiss(const QString &id) override { send("dismiss", {id}); }
    void togglePin(const QString &id) override { send("togglePin", {id}); }
    void executeAction(const QString &id, const QString &actionId,
                       const QString &replyText) override
    {
        send("executeAction", {id, actionId, replyText});
    }
    void clearAll() override { send("clearAll"); }
    void clearApp(const QString &groupKey) override { send("clearApp", {groupKey}); }
    void findPhone() override { send("findPhone"); }
    void stopFindPhone() override { send("stopFindPhone"); }
    void acceptCall() override { send("acceptCall"); }
    void rejectCall() override { send("rejectCall"); }
    void dismissMissedCall() override { send("dismissMissedCall"); }
    // These two act on this process's own windows instead of going over the channel.
    void detach() override { m_windows->detachToFloatingWindow(); }
    void dockBack() override { m_windows->dockBack(); }
    void showReferral() override { send("showReferral"); }
    void quit() override { send("quit"); }
    void openUrl(const QString &url) override { send("openUrl", {url}); }
    void showInFileManager(const QString &path) override { send("showInFileManager", {path}); }
    void openFolder(const QString &path) override { send("openFolder", {path}); }

    // Public and set after construction, because AppWindows itself is built with these actions.
    AppWindows *m_windows = nullptr;

private:
    void send(const char *name, QStringList texts = {})
    {
        // `texts` is taken by value, so prepending the name leaves the caller's list untouched.
        texts.prepend(QString::fromLatin1(name));
        m_channel.send(quint32(FromViews::action), ViewsProtocol::texts(texts));
    }

    FrameChannel &m_channel;
};

} // namespace

int runViews(int argc, char *argv[])
{
    // Started from the running image (/proc/self/exe) after an upgrade, it would be "exe" in
    // the process list.
    ::prctl(PR_SET_NAME, "pelorn");
    QApplication app(argc, argv);
    Translations::install();
    ShellWindows::chooseSceneGraph();
    QApplication::setDesktopFileName(QStringLiteral("pelorn"));
    // Windows open and close repeatedly, so the process ends only through the channel's end or the
    // engine-release handler below.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(ShellWindows::appIcon());

    FrameChannel channel(childChannelDescriptor);
    // Without a channel there is nothing to serve, so the process exits with 1 before any window
    // is made.
    if (!channel.isOpen()) {
        Log::write(QStringLiteral("The views process has no channel to Pelorn"));
        return 1;
    }
    // The parent closing its end stops the event loop; frames still queued are flushed after exec
    // returns.
    QObject::connect(&channel, &FrameChannel::ended, &app, &QCoreApplication::quit);

    ReadOnlyPreferences preferences;
    NotificationStore store(preferences);
    ContentViewModel pairing(preferences);
    RemoteViewActions actions(channel);
    AppWindows::Tray tray;
    std::unique_ptr<SwayWindowMover> windowMover;
    // Only a non-empty session socket path creates a mover; otherwise parts.windowMover stays
    // null.
    if (const QString sway = SwayWindowMover::sessionSocket(); !sway.isEmpty())
        windowMover = std::make_unique<SwayWindowMover>(sway);

    PeerApprovalsMirror peers(
        [&channel](const QString &answer, const QString &address) {
            channel.send(quint32(FromViews::peerAnswer), ViewsProtocol::texts({answer, address}));
        },
        [&channel](bool shown) {
            // The parent treats "1" as shown and any other payload as hidden.
            channel.send(quint32(FromViews::pairingScreen), shown ? "1" : "0");
        });

    AppWindows::Parts parts;
    parts.store = [&store] { return &store; };
    parts.contentViewModel = [&pairing] { return &pairing; };
    parts.peerApprovals = [&peers]() -> QObject * { return &peers; };
    // Returns a copy of `tray` as last filled in by a tray frame, or a default Tray before the
    // first one.
    parts.tray = [&tray] { return tray; };
    parts.actions = &actions;
    parts.windowMover = windowMover.get();
    // A frame with no payload.
    parts.showsEverything = [&channel] { channel.send(quint32(FromViews::showsEverything)); };
    AppWindows windows(std::move(parts));
    actions.m_windows = &windows;
    // A release-delay argument is the protocol's prefix followed by milliseconds, e.g. prefix +
    // "2500" gives 2500 ms. A non-numeric or negative suffix is ignored, leaving AppWindows's own
    // delay.
    for (const QString &argument : QCoreApplication::arguments()) {
        if (argument.startsWith(QLatin1String(ViewsProtocol::releaseDelayArgument))) {
            bool number = false;
            const int ms = argument.mid(qsizetype(qstrlen(ViewsProtocol::releaseDelayArgument)))
                               .toInt(&number);
            if (number && ms >= 0)
                windows.setViewReleaseDelay(std::chrono::milliseconds(ms));
        }
    }
    // The floating window's look is Pelorn's to keep: it outlives this process.
    bool applyingSettings = false;
    // Both style and opacity changes send the whole look, so the parent always receives the pair.
    const auto reportSettings = [&channel, &windows, &applyingSettings] {
        if (applyingSettings)
            return;
        const WindowSettings &settings = windows.windowSettings();
        channel.send(quint32(FromViews::windowSettings),
                     ViewsProtocol::windowLook({quint8(settings.style()), settings.opacity()}));
    };
    QObject::connect(&windows.windowSettings(), &WindowSettings::styleChanged, &app,
                     reportSettings);
    QObject::connect(&windows.windowSettings(), &WindowSettings::opacityChanged, &app,
                     reportSettings);
    // Makes the first-frame report happen at most once per process, for the first visible change
    // that has a window to watch.
    bool drawn = false;
    QObject::connect(&windows, &AppWindows::anyVisibleChanged, &app,
                     [&channel, &windows, &drawn](bool visible) {
        channel.send(quint32(FromViews::visibility), visible ? "1" : "0");
        // Pelorn tells how long the first window took, from its ask to its first frame.
        QQuickWindow *shown = windows.menuPanel() ? windows.menuPanel() : windows.floatingWindow();
        if (!visible || drawn || !shown)
            return;
        drawn = true;
        // Single-shot, so only the next swap is reported; the channel is the context object, so
        // the connection dies with it.
        QObject::connect(shown, &QQuickWindow::frameSwapped, &channel,
                         [&channel] { channel.send(quint32(FromViews::firstFrame)); },
                         Qt::SingleShotConnection);
    });
    // The views unload a while after the last window closed: the process goes with them.
    QObject::connect(windows.viewHost(), &ViewHost::engineReleased, &app, [&windows] {
        // A window opened during the release delay keeps the process alive.
        if (!windows.isAnyVisible())
            QCoreApplication::quit();
    });

    QObject::connect(&channel, &FrameChannel::received, &app,
                     [&](quint32 kind, const QByteArray &payload) {
        // Pads the decoded list with empty strings up to `count`, so at(0) and at(1) below never
        // go out of range; an unreadable payload gives `count` empty strings.
        const auto texts = [&payload](qsizetype count) {
            QStringList list = ViewsProtocol::readTexts(payload).value_or(QStringList());
            while (list.size() < count)
                list.append(QString());
            return list;
        };
        switch (ToViews(kind)) {
        case ToViews::state:
            if (const std::optional<StoreState> state = decodeStoreState(payload))
                store.adopt(*state);
            else
                Log::write(QStringLiteral("The views process could not read the store's state"));
            // Sent whether or not the state could be read; the parent answers it with
            // StoreStatePublisher::acknowledge.
            channel.send(quint32(FromViews::taken));
            return;
        case ToViews::tray: {
            QDataStream in(payload);
            // The field order and stream version must match ViewsProcess::sendTray: exists, shown,
            // whether there is an anchor, then the rectangle.
            in.setVersion(QDataStream::Qt_6_4);
            bool hasAnchor = false;
            QRect anchor;
            in >> tray.exists >> tray.shown >> hasAnchor >> anchor;
            tray.iconAnchor = hasAnchor ? std::optional<QRect>(anchor) : std::nullopt;
            return;
        }
        case ToViews::showPanel: {
            const QStringList args = texts(2);
            windows.showPanel(args.at(0), args.at(1));
            return;
        }
        case ToViews::closePanel:
            windows.closePanel();
            return;
        case ToViews::togglePanel:
            windows.togglePanel();
            return;
        case ToViews::showPelorn:
            windows.showPelorn();
            return;
        case ToViews::detach:
            windows.detachToFloatingWindow();
            return;
        case ToViews::dockBack:
            windows.dockBack();
            return;
        case ToViews::showAbout: {
            const QStringList args = texts(2);
            windows.showAbout(args.at(0), args.at(1));
            return;
        }
        case ToViews::peers: {
            QDataStream in(payload);
            in.setVersion(QDataStream::Qt_6_4);
            // Four lists in the order ViewsProcess::sendPeers writes them: pending peers, pairing
            // requests, changed-hardware peers, recent approvals. Any list that cannot be read
            // becomes empty.
            QByteArray lists[4];
            for (QByteArray &list : lists)
                in >> list;
            QStringList read[4];
            for (int i = 0; i < 4; ++i)
                read[i] = ViewsProtocol::readTexts(lists[i]).value_or(QStringList());
            peers.update(read[0], read[1], read[2], read[3]);
            return;
        }
        case ToViews::windowSettings: {
            const std::optional<ViewsProtocol::WindowLook> look =
                ViewsProtocol::readWindowLook(payload);
            if (!look)
                return;
            // Holds applyingSettings true until this case returns, so reportSettings ignores the
            // signals from the two setters below.
            const QScopedValueRollback applying(applyingSettings, true);
            windows.windowSettings().setStyle(WindowSettings::Style(look->style));
            windows.windowSettings().setOpacity(look->opacity);
            return;
        }
        }
    });
    const int code = QApplication::exec();
    // Sends frames still queued when the loop stopped, such as a last visibility change, before
    // the process returns.
    channel.flush();
    return code;
}
