#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

class PingProbe;
class QThread;
class QWebSocket;

// A long, heavy run against a desktop: several phones connect, send their share of the
// messages (notifications, removals of earlier ones, call changes, screenshots) and
// disconnect, over and over. One more connection stays open and sends a ping at a steady
// pace, keeping the worst time to its pong; it runs on a thread of its own, so that the time
// is the desktop's, not that of this process's busy phones. Ends with a report on standard
// output.
class LoadRun : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QUrl url;
        // Phone i connects to hosts[i % size] when given, so that phones can come from
        // addresses of their own; the pinging connection always uses `url`.
        QStringList hosts;
        int phones = 8;
        qint64 connections = 10'000; // in total, over all phones
        qint64 notifications = 1'000'000;
        qint64 screenshots = 200;
        quint32 seed = 1;
        std::chrono::milliseconds pingInterval{100};
        // A connection that does not open or finish within this time counts as refused.
        std::chrono::milliseconds timeout{30'000};
    };

    struct Report
    {
        qint64 connectionsOpened = 0;
        qint64 connectionsRefused = 0; // failed to open, or not answered in time
        qint64 connectionsDropped = 0; // closed by the desktop before the phone was done
        qint64 notifications = 0;
        qint64 removals = 0;
        qint64 callChanges = 0;
        qint64 screenshots = 0;
        qint64 pings = 0;
        qint64 pingsOver100ms = 0;
        double worstPingMs = 0;
        bool pingLinkLost = false;
        double seconds = 0;
    };

    explicit LoadRun(Options options, QObject *parent = nullptr);
    ~LoadRun() override;

    void start();
    const Report &report() const { return m_report; }
    // The report as one JSON object.
    QString reportJson() const;

signals:
    // 0 when every connection opened and the ping link lasted, 1 otherwise.
    void finished(int exitCode);

private:
    struct Phone;

    void connectPhone(Phone &phone);
    void connectionFailed(Phone &phone);
    void onPhoneOpen(Phone &phone);
    void onPhoneText(Phone &phone, const QString &text);
    void onPhoneGone(Phone &phone);
    void sendShare(Phone &phone);
    void finishIfDone();
    void end();

    Options m_options;
    Report m_report;
    std::mt19937 m_random;
    std::vector<std::unique_ptr<Phone>> m_phones;
    qint64 m_connectionsStarted = 0;
    qint64 m_notificationsSent = 0;
    qint64 m_nextId = 0;
    QString m_screenshot; // one prepared message, sent as often as needed
    std::unique_ptr<QThread> m_pingThread;
    PingProbe *m_pingProbe = nullptr; // lives on m_pingThread
    QElapsedTimer m_runClock;
    bool m_done = false;
    bool m_reported = false;
};
