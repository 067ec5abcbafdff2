#pragma once

#include <QProcess>
#include <QStringList>

#include <nlohmann/json.hpp>

// pelorn-phone as a child process: the phone's side of the WebSocket link.
class PhoneSimulator
{
public:
    enum class Security { plain, tls };

    // To 127.0.0.1:`port`; over TLS it takes the desktop's self-signed certificate.
    explicit PhoneSimulator(quint16 port, Security security = Security::plain);
    ~PhoneSimulator();

    // One command (notify, screenshot, ...); returns the exit code once it is done.
    int run(const QStringList &arguments);

    // Stays connected, sending each line given to send() and printing what the desktop
    // sends; true once connected.
    bool connect();
    void send(const nlohmann::json &message);
    // What the desktop sent so far, one JSON object each.
    QList<nlohmann::json> received();
    // Waits until at least `count` messages have arrived.
    bool waitForReceived(qsizetype count, int timeoutMs = 20'000);
    QString errorOutput();
    bool waitForExit(int timeoutMs = 20'000);
    int exitCode() const { return m_process.exitCode(); }

    static QString programPath();

private:
    QStringList baseArguments() const;
    void read();

    quint16 m_port;
    Security m_security;
    QProcess m_process;
    QByteArray m_pending;
    QList<nlohmann::json> m_received;
    QByteArray m_errors;
};
