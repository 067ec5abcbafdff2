#pragma once

#include "CheckTimer.h"
#include "Manifest.h"
#include "platform/AlertPresenter.h"

#include <QObject>
#include <QSslConfiguration>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class Preferences;
class QNetworkAccessManager;
class QNetworkReply;

// Tells the user when a newer version of Pelorn is published: fetches the version manifest
// from the update server shortly after launch and then once a day (silently), or at once when
// the user asks, and offers the download.
//
// The automatic checks look every hour whether a day has passed since the last completed
// fetch, by the wall clock: a daily timer would miss days, since the last check is stamped
// when its reply arrives (a little after the tick) and a suspended machine's timers stand
// still.
//
// Lives on the main thread; the fetch completes there and every alert is queued to it.
class UpdateChecker : public QObject
{
    Q_OBJECT

public:
    struct Durations
    {
        std::chrono::milliseconds firstCheckDelay{std::chrono::seconds(5)};
        // The time between two automatic checks.
        std::chrono::milliseconds checkInterval{std::chrono::hours(24)};
        // How often the timer looks whether a check is due.
        std::chrono::milliseconds tickInterval{std::chrono::hours(1)};
        // A check counts as due this much early, so that the tick a day after a check still
        // finds it due although the check was stamped when its reply came. Less than
        // `tickInterval`: the tick before that one must not.
        std::chrono::milliseconds dueSlack{std::chrono::minutes(10)};
        // Idle time after which a request is given up.
        std::chrono::milliseconds requestTimeout{std::chrono::seconds(15)};
    };
    // Seconds since the Unix epoch.
    using Clock = std::function<double()>;
    // Hands an address to the desktop's default handler.
    using UrlOpener = std::function<bool(const QUrl &)>;

    static inline const QString lastUpdateCheckKey = QStringLiteral("com.pelorn.lastUpdateCheck");
    static inline const QString skippedVersionKey = QStringLiteral("com.pelorn.skippedVersion");
    // The server (scheme, host and optional port) that serves "/update.json"; https only.
    static inline const QString updateServerKey = QStringLiteral("com.pelorn.updateServer");
    static inline const QString defaultUpdateServer = QStringLiteral("https://pelorn.app");

    explicit UpdateChecker(QObject *parent = nullptr);
    ~UpdateChecker() override;

    // The one instance of the application. It is never destroyed.
    static UpdateChecker &shared();

    void setPreferences(Preferences *preferences) { m_preferences = preferences; }
    void setPresenter(AlertPresenter *presenter) { m_presenter = presenter; }
    void setDurations(const Durations &durations) { m_durations = durations; }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }
    // Replaces Qt's timers; before `startPeriodicChecks()`.
    void setCheckTimer(std::unique_ptr<CheckTimer> timer) { m_checkTimer = std::move(timer); }
    UrlOpener urlOpener() const { return m_openUrl; }
    // The TLS settings of the manifest requests (certificate authorities included).
    void setSslConfiguration(const QSslConfiguration &configuration);

    // First look after `firstCheckDelay`, then one every `tickInterval`; each checks when due.
    void startPeriodicChecks();
    // Checks unless the last completed fetch is less than `checkInterval` (minus the slack)
    // old.
    void checkIfDue();
    // Fetches the manifest now. A check the user asked for reports every outcome except a
    // malformed manifest in an alert and ignores the skipped version.
    void checkForUpdates(bool userInitiated);

    // Whether the dotted version `version` is strictly newer than `than`. Pieces that are not
    // integers are left out, missing ones count as 0: "1.2beta.3" compares as 1.3.
    static bool isNewer(const QString &version, const QString &than);
    // The version of the running application, "0.0.0" when it has none.
    static QString runningVersion();

    QUrl manifestUrl() const;

signals:
    // One check is over: its alert, if any, has been answered.
    void checkFinished();

private:
    void handleReply(QNetworkReply *reply, bool userInitiated);
    void showUpdateAlert(const PlatformInfo &info);
    void openDownload(const QString &address);
    void present(const Alert &alert, std::function<void(int)> answered = {});

    double now() const;
    std::optional<double> lastUpdateCheck() const;
    std::optional<QString> skippedVersion() const;

    Preferences *m_preferences = nullptr;
    AlertPresenter *m_presenter = nullptr;
    Durations m_durations;
    Clock m_clock;
    UrlOpener m_openUrl;
    std::optional<QSslConfiguration> m_sslConfiguration;
    QNetworkAccessManager *m_network = nullptr;
    std::unique_ptr<CheckTimer> m_checkTimer;
    bool m_automaticCheckRunning = false;
};
