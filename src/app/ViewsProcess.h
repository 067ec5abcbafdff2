#pragma once

#include "AppWindows.h"
#include "WindowsControl.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProcess>

#include <chrono>
#include <functional>
#include <optional>
#include <memory>

class FrameChannel;
class NotificationStore;
class PeerApprovals;
class WindowSettings;
class StoreStatePublisher;
class ViewActions;

// Pelorn's windows in a process of their own, started when a window is asked for and ending
// by itself a while after its last window closed: the views' memory (Qt Quick, the QML type
// registry, fonts) then goes with it. This side sends the store's state and the window calls,
// and runs the actions the views ask for.
class ViewsProcess : public QObject, public WindowsControl
{
    Q_OBJECT

public:
    // What the views show and run, and where the floating window's look is kept (it outlives
    // the views process).
    struct Parts
    {
        NotificationStore *store = nullptr;
        ViewActions *actions = nullptr;
        WindowSettings *windowSettings = nullptr;
        std::function<AppWindows::Tray()> tray;
        // Asked each time: the approvals come with the links.
        std::function<PeerApprovals *()> peerApprovals;
    };

    // `program` and `arguments` start the views process.
    ViewsProcess(QString program, QStringList arguments, Parts parts, QObject *parent = nullptr);
    ~ViewsProcess() override;

    void showPanel(const QString &openGroupKey = {},
                   const QString &replyNotificationId = {}) override;
    void closePanel() override;
    void togglePanel() override;
    void showPelorn() override;
    void detachToFloatingWindow() override;
    void dockBack() override;
    void showAbout(const QString &version, const QString &build) override;
    bool isAnyVisible() const override { return m_anyVisible; }

    // Whether the views process runs now, and its process id (0 when none).
    bool isRunning() const;
    qint64 processId() const;
    // How long its views stay loaded after its last window closed, before it ends; from its
    // next start. Its own default otherwise.
    void setReleaseDelay(std::chrono::milliseconds delay) { m_releaseDelay = delay; }
    // What is started instead when `program` was replaced on disk since this object was made
    // (a package upgrade while Pelorn runs), provided it is still the file `program` was
    // then: the running program's own image, so that both sides speak the same protocol.
    void setRunningImage(const QString &path) { m_runningImage = path; }

    // Asks `windows` for the window this process was asked for and never showed: after
    // unavailable(), the windows live elsewhere.
    void handOverTo(WindowsControl &windows);

signals:
    void showsEverything();
    void anyVisibleChanged(bool visible);
    // The views process ended (by itself, or it failed).
    void ended();
    // The views process could not start, or ended in failure before it showed any window:
    // the windows cannot live there (a display it cannot reach, a broken installation).
    void unavailable();

private:
    // Starts the views process unless it runs; whether it runs afterwards.
    bool ensureRunning();
    // Sends a window call; `inPlace` makes the same call of windows elsewhere, should this
    // process never show it.
    void call(quint32 kind, const QStringList &texts,
              std::function<void(WindowsControl &)> inPlace);
    void processFinished(QProcess *process, int exitCode, QProcess::ExitStatus status);
    void failed();
    QString programToStart() const;
    void received(quint32 kind, const QByteArray &payload);
    void channelEnded();
    // Waits for the views process to end (it does once its channel closed), and ends it
    // when it does not: for Pelorn ending.
    void endProcess();
    void sendTray();
    void sendPeers();
    void sendWindowSettings();
    void followPeers();

    QString m_program;
    // The file `m_program` named when this object was made.
    std::optional<std::pair<quint64, quint64>> m_programFile;
    QString m_runningImage = QStringLiteral("/proc/self/exe");
    QStringList m_arguments;
    Parts m_parts;
    QPointer<PeerApprovals> m_followedPeers;
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<FrameChannel> m_channel;
    std::unique_ptr<StoreStatePublisher> m_publisher;
    bool m_anyVisible = false;
    // Whether the running views process showed a window yet, and what it was asked for.
    bool m_shownSinceStart = false;
    std::function<void(WindowsControl &)> m_unshownCall;
    bool m_failed = false;
    QElapsedTimer m_sinceStart;
    std::optional<std::chrono::milliseconds> m_releaseDelay;
};
