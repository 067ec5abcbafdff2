#pragma once

#include <QByteArray>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <chrono>
#include <memory>

class QLocalSocket;

// Places windows on sway (and i3), which centre a floating window whatever position the
// client asks for: a "move absolute position" command over the compositor's IPC socket
// (SWAYSOCK or I3SOCK) puts it where Pelorn wants it. The command goes without blocking;
// a window the compositor does not manage yet (it maps after the client shows it) is asked
// for again a few times.
class SwayWindowMover final : public QObject
{
    Q_OBJECT

public:
    // `socketPath` empty: moves nothing.
    explicit SwayWindowMover(QString socketPath, QObject *parent = nullptr);
    ~SwayWindowMover() override;

    // The socket of the session's sway or i3, from the environment; empty elsewhere.
    static QString sessionSocket();

    bool isAvailable() const { return !m_socketPath.isEmpty(); }
    // Moves the X11 window `windowId` (on XWayland under sway) so that its top left corner is
    // at `position`, in the layout's coordinates. A later call replaces a pending one.
    void moveX11Window(quint32 windowId, const QPoint &position);

    void setRetryInterval(std::chrono::milliseconds interval) { m_retryInterval = interval; }

    // Asks for the part of the focused output that windows may use (without its bars, such
    // as waybar, which X11 clients cannot learn of); answered by usableAreaKnown.
    void requestUsableArea();

    // The IPC message that runs `command` (i3-ipc framing: magic, length, type 0).
    static QByteArray runCommandMessage(const QByteArray &command);
    static QByteArray message(quint32 type, const QByteArray &payload);

signals:
    // The compositor answered the last command: whether it moved the window.
    void finished(bool moved);
    void usableAreaKnown(const QRect &area);

private:
    void send();
    void write(const QByteArray &message);
    void onReadyRead();
    void onReply(quint32 type, const QByteArray &payload);

    QString m_socketPath;
    std::unique_ptr<QLocalSocket> m_socket;
    QByteArray m_command;
    QByteArray m_reply;
    int m_attemptsLeft = 0;
    std::chrono::milliseconds m_retryInterval{50};
};
