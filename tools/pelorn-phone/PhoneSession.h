#pragma once

#include <QObject>
#include <QSslCertificate>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <chrono>
#include <optional>

// One connection to the desktop, seen from the phone: sends texts, prints what comes back.
class PhoneSession : public QObject
{
    Q_OBJECT

public:
    enum class Ending {
        afterSending,  // close once the desktop has read what we sent
        afterPong,     // close once a "pong" message came back
        afterInput,    // texts also come from addText(); close after endOfInput()
        never,         // stay until the desktop closes or the user interrupts
        afterCertificate, // print the desktop's certificate, send nothing
    };

    struct Options
    {
        QUrl url;
        std::optional<QSslCertificate> pinned;
        Ending ending = Ending::afterSending;
        std::chrono::milliseconds timeout{10'000};
        // Qt's own (512 KiB) when unset.
        std::optional<quint64> frameSize;
    };

    PhoneSession(Options options, QStringList texts, QObject *parent = nullptr);

    void start();
    void addText(const QString &text);
    void endOfInput();
    // Ctrl-C: closes properly when connected, gives up when not yet.
    void interrupt();

signals:
    void finished(int exitCode);

private:
    void onConnected();
    void onText(const QString &text);
    void sendPending();
    void drainThenClose();
    void fail(const QString &message);
    void finish(int exitCode);

    Options m_options;
    QStringList m_pending;
    QWebSocket m_socket;
    QTimer m_timeout;
    bool m_open = false;
    bool m_inputEnded = false;
    bool m_closing = false;
    bool m_done = false;
};
