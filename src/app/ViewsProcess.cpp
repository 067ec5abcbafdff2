/*
 * Parent-side manager of the views process. It starts the program with a socket pair as its
 * channel, keeps the child's store state, peers, tray and window look in step, and forwards window
 * calls as ToViews frames. ensureRunning starts the child on demand. Until the child reports a
 * visible window, call keeps an in-place version of the latest call, and failed emits unavailable
 * once, queued, so a listener can run that call on other windows through handOverTo. Frames from
 * the child are handled in received; channelEnded drops the channel and publisher and emits ended.
 */
#include "ViewsProcess.h"

#include "ViewsProtocol.h"

#include "platform/FrameChannel.h"
#include "platform/Log.h"
#include "store/NotificationStore.h"
#include "store/PeerApprovals.h"
#include "store/StoreStatePublisher.h"
#include "views/ViewActions.h"
#include "views/WindowSettings.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

using ViewsProtocol::FromViews;
using ViewsProtocol::ToViews;

namespace {

// Which file `path` names now: device and inode.
std::optional<std::pair<quint64, quint64>> fileIdentity(const QString &path)
{
    struct stat status {};
    // stat follows symlinks; replacing the file at the path by renaming another over it gives a
    // new inode, so the pair differs even though the path is the same.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return std::pair<quint64, quint64>(status.st_dev, status.st_ino);
}

} // namespace

ViewsProcess::ViewsProcess(QString program, QStringList arguments, Parts parts, QObject *parent)
    : QObject(parent)
    , m_program(std::move(program))
    , m_programFile(fileIdentity(m_program))
    , m_arguments(std::move(arguments))
    , m_parts(std::move(parts))
{
}

ViewsProcess::~ViewsProcess()
{
    // The channel closes first so the child can see its end and exit by itself before endProcess
    // waits for it.
    m_channel.reset();
    endProcess();
}

void ViewsProcess::endProcess()
{
    if (!m_process)
        return;
    // Keeps finished and errorOccurred, raised during the waits below, from reaching
    // processFinished or failed.
    m_process->disconnect(this);
    // The views process ends by itself once its channel closed; one that does not is ended.
    if (m_process->state() != QProcess::NotRunning && !m_process->waitForFinished(1000)) {
        Log::write(QStringLiteral("The views process did not end with its channel; ending it"));
        m_process->kill();
        m_process->waitForFinished(1000);
    }
    m_process.reset();
}

bool ViewsProcess::isRunning() const
{
    // Running means an open channel, not a live process: a child whose channel ended counts as not
    // running even while it exits.
    return m_channel && m_channel->isOpen();
}

qint64 ViewsProcess::processId() const
{
    // 0 whenever the channel is not open, even if the process still exists.
    return isRunning() && m_process ? m_process->processId() : 0;
}

bool ViewsProcess::ensureRunning()
{
    if (isRunning())
        return true;
    // Sockets are made before the old process is touched, so a failure here changes nothing.
    const std::optional<ChannelSockets> sockets = makeChannelSockets();
    if (!sockets) {
        Log::write(QStringLiteral("Could not open a channel to the views process"));
        return false;
    }
    // One that ended goes; one still ending (its channel closed, so it is on its way out) is
    // ended and left to finish on its own, without holding up this start.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        // Released from the pointer and deleted once it finishes. Its connections to this stay,
        // but processFinished and the errorOccurred handler ignore any process other than
        // m_process.
        QProcess *ending = m_process.release();
        connect(ending, &QProcess::finished, ending, &QObject::deleteLater);
        ending->kill();
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(programToStart());
    QStringList arguments = m_arguments;
    if (m_releaseDelay)
        arguments.append(QString::fromLatin1(ViewsProtocol::releaseDelayArgument)
                         + QString::number(m_releaseDelay->count()));
    m_process->setArguments(arguments);
    // The child's output goes to this process's own stdout and stderr.
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    QProcess *process = m_process.get();
    connect(process, &QProcess::finished, this,
            [this, process](int exitCode, QProcess::ExitStatus status) {
                processFinished(process, exitCode, status);
            });
    // A program that cannot be run fails after the start, without finishing.
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && process == m_process.get()) {
            Log::write(QStringLiteral("Could not start the views process: ")
                       + process->errorString());
            failed();
        }
    });
    if (!startWithChannel(*m_process, sockets->childEnd)) {
        Log::write(QStringLiteral("Could not start the views process: ")
                   + m_process->errorString());
        ::close(sockets->parentEnd);
        m_process->disconnect(this);
        m_process.reset();
        failed();
        return false;
    }
    // Reset on each start, so the first-frame log measures from this start and failure tracking
    // begins anew.
    m_shownSinceStart = false;
    m_sinceStart.start();
    m_channel = std::make_unique<FrameChannel>(sockets->parentEnd);
    connect(m_channel.get(), &FrameChannel::received, this, &ViewsProcess::received);
    connect(m_channel.get(), &FrameChannel::ended, this, &ViewsProcess::channelEnded);
    m_publisher = std::make_unique<StoreStatePublisher>(m_parts.store);
    connect(m_publisher.get(), &StoreStatePublisher::published, this,
            [this](const QByteArray &state) {
                if (m_channel)
                    m_channel->send(quint32(ToViews::state), state);
            });
    // The first state goes before any call.
    m_publisher->republish();
    sendWindowSettings();
    followPeers();
    // followPeers returns early when it already follows the same approvals, so this ensures the
    // new child receives them anyway.
    sendPeers();
    return true;
}

QString ViewsProcess::programToStart() const
{
    const auto now = fileIdentity(m_program);
    // Keeps m_program when its identity was unknown at construction, when it is unchanged, or when
    // m_runningImage no longer names the file seen at construction. Otherwise, for example after
    // the file was replaced, the child starts from m_runningImage.
    if (!m_programFile || now == m_programFile || fileIdentity(m_runningImage) != m_programFile)
        return m_program;
    Log::write(QStringLiteral("Pelorn's program changed on disk since it started; its windows "
                              "open from the running version"));
    return m_runningImage;
}

void ViewsProcess::processFinished(QProcess *process, int exitCode, QProcess::ExitStatus status)
{
    // Only the current process, and only before it has shown a window; exits after that are not
    // treated as failures.
    if (process != m_process.get() || m_shownSinceStart)
        return;
    // An exit with code 0 before anything was shown is not a failure.
    if (status == QProcess::CrashExit || exitCode != 0) {
        Log::write(QStringLiteral("The views process ended before it showed a window (%1)")
                       .arg(status == QProcess::CrashExit
                                ? QStringLiteral("crashed")
                                : QStringLiteral("exit code %1").arg(exitCode)));
        failed();
    }
}

void ViewsProcess::failed()
{
    // In the code shown m_failed is never cleared, so after the first failure call does nothing
    // for this object's lifetime.
    if (std::exchange(m_failed, true))
        return;
    // Told from the event loop: whoever asked for the window is not in the middle of a call
    // when the views move.
    QMetaObject::invokeMethod(this, &ViewsProcess::unavailable, Qt::QueuedConnection);
}

void ViewsProcess::handOverTo(WindowsControl &windows)
{
    // The exchange clears the stored call, so it is replayed at most once.
    if (auto unshown = std::exchange(m_unshownCall, {}))
        unshown(windows);
}

void ViewsProcess::call(quint32 kind, const QStringList &texts,
                        std::function<void(WindowsControl &)> inPlace)
{
    if (m_failed)
        return;
    // Recorded before the start, so a failed start still leaves the call for handOverTo. A later
    // call replaces an earlier one.
    if (!m_shownSinceStart || !isRunning())
        m_unshownCall = std::move(inPlace);
    if (!ensureRunning())
        return;
    // The links, and their approvals, may have started since.
    followPeers();
    // Where the tray icon is now, for the panel that may open.
    sendTray();
    // ensureRunning returned true, so m_channel is set.
    m_channel->send(kind, ViewsProtocol::texts(texts));
}

void ViewsProcess::showPanel(const QString &openGroupKey, const QString &replyNotificationId)
{
    call(quint32(ToViews::showPanel), {openGroupKey, replyNotificationId},
         [openGroupKey, replyNotificationId](WindowsControl &windows) {
             windows.showPanel(openGroupKey, replyNotificationId);
         });
}

void ViewsProcess::closePanel()
{
    // Nothing to close where nothing runs.
    if (isRunning())
        call(quint32(ToViews::closePanel), {}, [](WindowsControl &) {});
}

void ViewsProcess::togglePanel()
{
    call(quint32(ToViews::togglePanel), {}, [](WindowsControl &windows) { windows.togglePanel(); });
}

void ViewsProcess::showPelorn()
{
    call(quint32(ToViews::showPelorn), {}, [](WindowsControl &windows) { windows.showPelorn(); });
}

void ViewsProcess::detachToFloatingWindow()
{
    call(quint32(ToViews::detach), {},
         [](WindowsControl &windows) { windows.detachToFloatingWindow(); });
}

void ViewsProcess::dockBack()
{
    call(quint32(ToViews::dockBack), {}, [](WindowsControl &windows) { windows.dockBack(); });
}

void ViewsProcess::showAbout(const QString &version, const QString &build)
{
    call(quint32(ToViews::showAbout), {version, build},
         [version, build](WindowsControl &windows) { windows.showAbout(version, build); });
}

void ViewsProcess::sendTray()
{
    // With no tray accessor a default Tray is sent.
    const AppWindows::Tray tray = m_parts.tray ? m_parts.tray() : AppWindows::Tray{};
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << tray.exists << tray.shown << tray.iconAnchor.has_value()
        << tray.iconAnchor.value_or(QRect());
    m_channel->send(quint32(ToViews::tray), bytes);
}

void ViewsProcess::followPeers()
{
    PeerApprovals *approvals = m_parts.peerApprovals ? m_parts.peerApprovals() : nullptr;
    // Same object, or still none: nothing to reconnect.
    if (approvals == m_followedPeers)
        return;
    if (m_followedPeers)
        m_followedPeers->disconnect(this);
    m_followedPeers = approvals;
    if (!approvals)
        return;
    connect(approvals, &PeerApprovals::pendingPeersChanged, this, &ViewsProcess::sendPeers);
    connect(approvals, &PeerApprovals::recentApprovalsChanged, this, &ViewsProcess::sendPeers);
    sendPeers();
}

void ViewsProcess::sendPeers()
{
    // Nothing is sent without a channel; ensureRunning sends the peers again once one is open.
    if (!isRunning())
        return;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    if (PeerApprovals *approvals = m_followedPeers) {
        out << ViewsProtocol::texts(approvals->pendingPeers())
            << ViewsProtocol::texts(approvals->pairingRequests())
            << ViewsProtocol::texts(approvals->changedHardwarePeers())
            << ViewsProtocol::texts(approvals->recentApprovals());
    } else {
        // Four empty lists, so the reader always finds all four entries.
        for (int i = 0; i < 4; ++i)
            out << ViewsProtocol::texts({});
    }
    m_channel->send(quint32(ToViews::peers), bytes);
}

void ViewsProcess::sendWindowSettings()
{
    // Sent only when a WindowSettings was given.
    if (WindowSettings *settings = m_parts.windowSettings) {
        const ViewsProtocol::WindowLook look{quint8(settings->style()), settings->opacity()};
        m_channel->send(quint32(ToViews::windowSettings), ViewsProtocol::windowLook(look));
    }
}

void ViewsProcess::received(quint32 kind, const QByteArray &payload)
{
    switch (FromViews(kind)) {
    case FromViews::taken:
        if (m_publisher)
            m_publisher->acknowledge();
        return;
    case FromViews::visibility: {
        // Only exactly "1" means visible; any other payload means hidden.
        const bool visible = payload == QByteArrayLiteral("1");
        if (visible) {
            m_shownSinceStart = true;
            // Once shown, the fallback is dropped and later exits no longer count as failures.
            m_unshownCall = {};
        }
        // anyVisibleChanged is emitted only when the value changes.
        if (visible != std::exchange(m_anyVisible, visible))
            emit anyVisibleChanged(visible);
        return;
    }
    case FromViews::showsEverything:
        emit showsEverything();
        return;
    case FromViews::firstFrame:
        Log::write(QStringLiteral("The views process showed its first window %1 ms after it "
                                  "was started")
                       .arg(m_sinceStart.elapsed()));
        return;
    case FromViews::action: {
        const std::optional<QStringList> texts = ViewsProtocol::readTexts(payload);
        // Empty or unreadable payloads and a missing action target are ignored; an unknown name is
        // logged through Log::peerText.
        if (!texts || texts->isEmpty() || !m_parts.actions)
            return;
        if (!ViewsProtocol::runAction(*m_parts.actions, *texts)) {
            Log::write(QStringLiteral("The views process asked for an unknown action: ")
                       + Log::peerText(texts->first()));
        }
        return;
    }
    case FromViews::peerAnswer: {
        const std::optional<QStringList> texts = ViewsProtocol::readTexts(payload);
        PeerApprovals *approvals = m_followedPeers;
        // Anything other than exactly two texts, or an answer not listed below, is ignored.
        if (!texts || texts->size() != 2 || !approvals)
            return;
        const QString &answer = texts->at(0);
        const QString &address = texts->at(1);
        if (answer == QLatin1String("approve"))
            approvals->approve(address);
        else if (answer == QLatin1String("deny"))
            approvals->deny(address);
        else if (answer == QLatin1String("forget"))
            approvals->forget(address);
        else if (answer == QLatin1String("acknowledgeApproval"))
            approvals->acknowledgeApproval(address);
        return;
    }
    case FromViews::pairingScreen:
        if (PeerApprovals *approvals = m_followedPeers)
            approvals->setPairingScreenVisible(payload == QByteArrayLiteral("1"));
        return;
    case FromViews::windowSettings: {
        const std::optional<ViewsProtocol::WindowLook> look =
            ViewsProtocol::readWindowLook(payload);
        if (!look || !m_parts.windowSettings)
            return;
        // The child's look is applied to the parent's WindowSettings, which a child started later
        // receives from sendWindowSettings.
        m_parts.windowSettings->setStyle(WindowSettings::Style(look->style));
        m_parts.windowSettings->setOpacity(look->opacity);
        return;
    }
    }
}

void ViewsProcess::channelEnded()
{
    // The channel is still telling of its end.
    m_channel.release()->deleteLater();
    m_publisher.reset();
    // The child can no longer report the pairing screen, so it is marked hidden.
    if (PeerApprovals *approvals = m_followedPeers)
        approvals->setPairingScreenVisible(false);
    // false is emitted only if a window had been visible.
    if (std::exchange(m_anyVisible, false))
        emit anyVisibleChanged(false);
    emit ended();
}
