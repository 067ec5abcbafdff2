/*
 * Drives one QWebSocket from the phone's side. The constructor configures TLS and wires the
 * socket's signals; start() arms the timeout and opens the socket. onConnected checks the pin,
 * then chooses by Ending what to send and when to close. Texts given before the socket opens wait
 * in m_pending. Every orderly close goes through drainThenClose, which sends a WebSocket ping and
 * closes on its pong. m_timeout is reused for connecting, for waiting on a "pong" message and for
 * draining. finish() lets finished be emitted only once.
 */
#include "PhoneSession.h"

#include "PhoneMessages.h"

#include <QCryptographicHash>
#include <QSslConfiguration>

#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

// The newline is appended before writing, and the flush makes each line visible at once to a
// process reading the pipe.
void printLine(FILE *stream, const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

bool isPong(const QString &text)
{
    // Parsing with exceptions off turns invalid JSON into a discarded value, which is not an
    // object, so bad text counts as "not a pong" instead of throwing.
    const auto json = nlohmann::json::parse(text.toStdString(), nullptr, false);
    return json.is_object() && json.value("type", std::string()) == "pong";
}

} // namespace

PhoneSession::PhoneSession(Options options, QStringList texts, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_pending(std::move(texts))
{
    // The desktop's identity is self-signed: it is checked by pinning, not by a CA.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Chain verification is off because the certificate is checked against the pin in onConnected
    // instead.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_socket.setSslConfiguration(tls);
    // Phone screenshots are large.
    m_socket.setMaxAllowedIncomingMessageSize(64 * 1024 * 1024);
    // When no frame size is given, Qt's default is kept.
    if (m_options.frameSize)
        m_socket.setOutgoingFrameSize(*m_options.frameSize);

    connect(&m_socket, &QWebSocket::connected, this, &PhoneSession::onConnected);
    connect(&m_socket, &QWebSocket::textMessageReceived, this, &PhoneSession::onText);
    // Binary messages are wrapped in a JSON object with base64, so that standard output stays one
    // JSON line per message.
    connect(&m_socket, &QWebSocket::binaryMessageReceived, this, [](const QByteArray &bytes) {
        printLine(stdout, QString::fromStdString(
                              nlohmann::json{{"binaryBase64", bytes.toBase64().toStdString()}}
                                  .dump()));
    });
    // This is the WebSocket-level pong answering the ping from drainThenClose; pongs that arrive
    // while not closing are ignored.
    connect(&m_socket, &QWebSocket::pong, this, [this] {
        if (m_closing)
            m_socket.close();
    });
    connect(&m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this] {
                // After opening, errors are left to the disconnected handler, which decides the
                // exit code.
                if (!m_open)
                    fail(m_socket.errorString());
            });
    connect(&m_socket, &QWebSocket::disconnected, this, [this] {
        if (!m_closing && m_open) {
            printLine(stderr, QStringLiteral("pelorn-phone: the desktop closed the connection "
                                             "(code %1)")
                                  .arg(int(m_socket.closeCode())));
        }
        // Exit 0 once the link had opened, 1 otherwise. If fail() already ran, finish ignores this
        // second call.
        finish(m_open ? 0 : 1);
    });

    m_timeout.setSingleShot(true);
    m_timeout.setInterval(m_options.timeout);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        // The same timer means "connect failed" before opening and "no pong or drain answer" after
        // it.
        fail(m_open ? QStringLiteral("no answer from the desktop")
                    : QStringLiteral("could not connect to ") + m_options.url.toString());
    });
}

void PhoneSession::start()
{
    // The timer starts before open(), so a handshake that hangs also times out.
    m_timeout.start();
    m_socket.open(m_options.url);
}

void PhoneSession::onConnected()
{
    const QSslCertificate certificate = m_socket.sslConfiguration().peerCertificate();
    // With plain ws the certificate is null, so a pin combined with a plain connection never
    // matches and fails here.
    if (m_options.pinned && certificate != *m_options.pinned) {
        // Nothing has been sent yet.
        m_socket.abort();
        fail(QStringLiteral("the desktop's certificate is not the pinned one"));
        return;
    }
    m_open = true;
    m_timeout.stop();
    if (!certificate.isNull()) {
        printLine(stderr, QStringLiteral("pelorn-phone: connected to %1, certificate SHA-256 %2")
                              .arg(m_options.url.toString(),
                                   QString::fromLatin1(
                                       certificate.digest(QCryptographicHash::Sha256)
                                           .toHex(':'))));
    } else {
        printLine(stderr, QStringLiteral("pelorn-phone: connected to ")
                              + m_options.url.toString());
    }

    switch (m_options.ending) {
    case Ending::afterCertificate:
        if (certificate.isNull()) {
            fail(QStringLiteral("the desktop serves plain TCP: there is no certificate"));
            return;
        }
        printLine(stdout, QString::fromLatin1(certificate.toPem()).trimmed());
        drainThenClose();
        return;
    case Ending::afterSending:
        sendPending();
        drainThenClose();
        return;
    case Ending::afterPong:
        sendPending();
        // The timer is restarted to bound the wait for the desktop's "pong" message.
        m_timeout.start();
        return;
    case Ending::afterInput:
        sendPending();
        // If standard input ended before the connection opened, this is the only place left to
        // close.
        if (m_inputEnded)
            drainThenClose();
        return;
    case Ending::never:
        sendPending();
        return;
    }
}

void PhoneSession::onText(const QString &text)
{
    printLine(stdout, PhoneMessages::oneLine(text));
    if (m_options.ending == Ending::afterPong && isPong(text)) {
        m_timeout.stop();
        drainThenClose();
    }
}

void PhoneSession::addText(const QString &text)
{
    // Texts are queued in order; once open, each is flushed right away.
    m_pending.append(text);
    if (m_open)
        sendPending();
}

void PhoneSession::endOfInput()
{
    m_inputEnded = true;
    // Before opening, the flag alone is kept, and onConnected acts on it.
    if (m_open)
        drainThenClose();
}

void PhoneSession::interrupt()
{
    if (m_open) {
        drainThenClose();
        return;
    }
    printLine(stderr, QStringLiteral("pelorn-phone: interrupted"));
    // 130 is the usual exit status for a SIGINT (128 + 2).
    finish(130);
}

void PhoneSession::sendPending()
{
    for (const QString &text : std::as_const(m_pending))
        m_socket.sendTextMessage(text);
    m_pending.clear();
}

void PhoneSession::drainThenClose()
{
    // Repeated requests send no second ping and do not restart the timer.
    if (m_closing)
        return;
    m_closing = true;
    // The desktop answers the protocol's ping after everything sent before it, and after its
    // replies to those messages: once the pong is here, nothing is lost by closing.
    m_socket.ping();
    // If no pong arrives, the timeout ends the session with "no answer from the desktop".
    m_timeout.start();
}

void PhoneSession::fail(const QString &message)
{
    printLine(stderr, QStringLiteral("pelorn-phone: ") + message);
    finish(1);
}

void PhoneSession::finish(int exitCode)
{
    // Guards against a second emit, for example a timeout firing after a disconnect has already
    // been handled.
    if (m_done)
        return;
    m_done = true;
    m_timeout.stop();
    emit finished(exitCode);
}
