/*
 * Tests UpdateChecker end to end against a local TestHttpsServer. initTestCase makes a self-signed
 * certificate with openssl that only the client configuration trusts, and init gives each case a
 * fresh server, preferences, presenter and log. makeChecker wires the checker to these with a
 * fixed clock and a URL opener that only records. runCheck waits for checkFinished, after which a
 * case can inspect the recorded requests, alerts, stored check time and log lines. Timing cases
 * replace the clock, the durations or, through ManualCheckTimer, the timer itself, and tick by
 * hand to play through days of wall-clock time.
 */
#include "fakes/FakeAlertPresenter.h"
#include "TestHttpsServer.h"
#include "fakes/LogCapture.h"
#include "fakes/MemoryPreferences.h"
#include "update/UpdateChecker.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QSslKey>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {
// Seconds since the epoch that the checker sees as now, unless a case swaps the clock.
constexpr double fixedNow = 1'700'000'000.0;
// Every network failure is logged with this prefix, followed by a reason.
const QString networkErrorPrefix = QStringLiteral("[UpdateChecker] Network error: ");

// Builds a manifest whose mac entry carries the given version and download address.
QByteArray manifest(const QString &version,
                    const QString &downloadUrl = QStringLiteral("https://example.org/p.tgz"))
{
    return QStringLiteral(R"({"mac": {"version": "%1", "download_url": "%2",
        "release_notes": "Faster sync", "file_size": "9 MB"}})")
        .arg(version, downloadUrl)
        .toUtf8();
}

// What the checker asked of its timer; the test ticks it by hand.
struct TimerSchedule
{
    std::chrono::milliseconds firstDelay{};
    std::chrono::milliseconds interval{};
    // Empty until start is called, and emptied again when the timer is destroyed.
    std::function<void()> tick;
};

class ManualCheckTimer final : public CheckTimer
{
public:
    explicit ManualCheckTimer(std::shared_ptr<TimerSchedule> schedule)
        : m_schedule(std::move(schedule))
    {}
    // Clearing tick on destruction keeps the shared schedule from calling into a checker that is
    // gone.
    ~ManualCheckTimer() override { m_schedule->tick = nullptr; }

    // Records what was asked instead of starting a real timer; the test calls tick itself.
    void start(std::chrono::milliseconds firstDelay, std::chrono::milliseconds interval,
               std::function<void()> tick) override
    {
        *m_schedule = {firstDelay, interval, std::move(tick)};
    }

private:
    std::shared_ptr<TimerSchedule> m_schedule;
};

double seconds(std::chrono::milliseconds duration)
{
    // Converts to fractional seconds, so 1500 ms gives 1.5.
    return std::chrono::duration<double>(duration).count();
}
} // namespace

// Each case runs a checker against an HTTPS server on 127.0.0.1 whose certificate, made for
// the run, only the checker trusts.
class UpdateCheckerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void offersNewerVersion();
    void answersToUpdateAlert_data();
    void answersToUpdateAlert();
    void opensOnlyWebAddresses_data();
    void opensOnlyWebAddresses();
    void downloadWithoutDesktopSession();
    void skippedVersion_data();
    void skippedVersion();
    void upToDate_data();
    void upToDate();
    void runningVersionMissing();
    void errorPageCountsAsCheck_data();
    void errorPageCountsAsCheck();
    void networkError_data();
    void networkError();
    void untrustedCertificateFails();
    void slowServerTimesOut();
    void checkIfDue_data();
    void checkIfDue();
    void periodicChecks();
    void dailyChecks_data();
    void dailyChecks();
    void periodicChecksHoldCheckerWeakly();
    void serverSetting_data();
    void serverSetting();

private:
    std::unique_ptr<UpdateChecker> makeChecker();
    // Runs one check the user asked for (or not) and waits until it is over.
    void runCheck(UpdateChecker &checker, bool userInitiated);

    QTemporaryDir m_dir;
    QSslConfiguration m_serverConfiguration;
    QSslConfiguration m_clientConfiguration;
    std::unique_ptr<TestHttpsServer> m_server;
    MemoryPreferences m_preferences;
    FakeAlertPresenter m_presenter;
    QList<QUrl> m_opened;
    std::unique_ptr<LogCapture> m_log;
};

void UpdateCheckerTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString key = m_dir.filePath("key.pem");
    const QString cert = m_dir.filePath("cert.pem");
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt",
                              "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key,
                              "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                              "-addext", "subjectAltName=IP:127.0.0.1"});
    QVERIFY(openssl.waitForFinished(60000));
    QCOMPARE(openssl.exitCode(), 0);

    QFile certFile(cert);
    QFile keyFile(key);
    QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    const QSslCertificate certificate(&certFile, QSsl::Pem);
    const QSslKey privateKey(&keyFile, QSsl::Ec, QSsl::Pem);
    QVERIFY(!certificate.isNull() && !privateKey.isNull());

    m_serverConfiguration = QSslConfiguration::defaultConfiguration();
    m_serverConfiguration.setLocalCertificate(certificate);
    m_serverConfiguration.setPrivateKey(privateKey);
    m_serverConfiguration.setPeerVerifyMode(QSslSocket::VerifyNone); // clients bring no cert

    m_clientConfiguration = QSslConfiguration::defaultConfiguration();
    // The client trusts only this certificate as an authority, so the server's certificate
    // verifies against it.
    m_clientConfiguration.setCaCertificates({certificate});
}

void UpdateCheckerTest::init()
{
    // The running version is set again for each case, because runningVersionMissing clears it.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.0"));
    m_server = std::make_unique<TestHttpsServer>(m_serverConfiguration);
    QVERIFY(m_server->listen());
    // Fresh preferences for each case, pointing the checker at this case's server.
    m_preferences = MemoryPreferences();
    m_preferences.setText(UpdateChecker::updateServerKey, m_server->baseUrl().toString());
    m_presenter = FakeAlertPresenter();
    m_presenter.answer = QStringLiteral("Remind Me Later");
    m_opened.clear();
    m_log = std::make_unique<LogCapture>();
}

void UpdateCheckerTest::cleanup()
{
    m_log.reset();
    m_server.reset();
}

std::unique_ptr<UpdateChecker> UpdateCheckerTest::makeChecker()
{
    auto checker = std::make_unique<UpdateChecker>();
    checker->setPreferences(&m_preferences);
    checker->setPresenter(&m_presenter);
    checker->setSslConfiguration(m_clientConfiguration);
    // With the clock fixed at fixedNow, stored check times can be compared exactly.
    checker->setClock([] { return fixedNow; });
    // Records the address instead of opening it, and reports success.
    checker->setUrlOpener([this](const QUrl &url) {
        m_opened.append(url);
        return true;
    });
    return checker;
}

void UpdateCheckerTest::runCheck(UpdateChecker &checker, bool userInitiated)
{
    QSignalSpy finished(&checker, &UpdateChecker::checkFinished);
    checker.checkForUpdates(userInitiated);
    // wait runs the event loop for up to 30 s, and a count of exactly 1 shows that the check
    // signalled its end once.
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.count(), 1);
}

void UpdateCheckerTest::offersNewerVersion()
{
    m_server->setReply(200, "application/json", manifest("1.3.0"));
    auto checker = makeChecker();
    runCheck(*checker, false);

    QCOMPARE(m_server->requests().size(), 1);
    const TestHttpsServer::Request &request = m_server->requests().first();
    // The checker asks for update.json at the server's root.
    QCOMPARE(request.requestLine, QByteArray("GET /update.json HTTP/1.1"));
    // The leading CRLF makes sure Cache-Control is matched as a header line of its own.
    QVERIFY2(request.head.contains("\r\nCache-Control: no-cache"), request.head);

    // A successful check stores the clock's time as the last check.
    QCOMPARE(m_preferences.number(UpdateChecker::lastUpdateCheckKey), fixedNow);
    QCOMPARE(m_presenter.shown.size(), 1);
    const Alert &alert = m_presenter.shown.first();
    QCOMPARE(alert.messageText, QStringLiteral("Pelorn 1.3.0 is available!"));
    QCOMPARE(alert.informativeText,
             QStringLiteral("A new version of Pelorn is ready to download."
                            "\n\nFaster sync\n\nDownload size: 9 MB"));
    // Offering a newer version leaves no checker log lines.
    QCOMPARE(m_log->linesStartingWith("[UpdateChecker] "), QStringList());
}

void UpdateCheckerTest::answersToUpdateAlert_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("skipped");

    QTest::newRow("download") << "Download Update" << true << false;
    QTest::newRow("remind me later") << "Remind Me Later" << false << false;
    QTest::newRow("skip") << "Skip This Version" << false << true;
    // An empty answer stands for an alert closed without any button.
    QTest::newRow("closed without answer") << "" << false << false;
}

void UpdateCheckerTest::answersToUpdateAlert()
{
    QFETCH(QString, answer);
    QFETCH(bool, opened);
    QFETCH(bool, skipped);

    m_server->setReply(200, "application/json", manifest("1.3.0"));
    m_presenter.answer = answer;
    auto checker = makeChecker();
    runCheck(*checker, false);

    QCOMPARE(m_presenter.shown.size(), 1);
    // Only the download answer opens the manifest's download address.
    QCOMPARE(m_opened, opened ? QList<QUrl>{QUrl("https://example.org/p.tgz")} : QList<QUrl>());
    QCOMPARE(m_preferences.text(UpdateChecker::skippedVersionKey),
             skipped ? std::optional<QString>("1.3.0") : std::nullopt);

    // Only a skipped version silences the next automatic check.
    runCheck(*checker, false);
    QCOMPARE(m_presenter.shown.size(), skipped ? 1 : 2);
}

void UpdateCheckerTest::opensOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");

    QTest::newRow("https") << "https://example.org/Pelorn-1.3.0.tar.gz" << true;
    QTest::newRow("http") << "http://example.org/Pelorn-1.3.0.tar.gz" << true;
    // The scheme is matched regardless of case.
    QTest::newRow("upper-case scheme") << "HTTPS://example.org/p" << true;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("other handler") << "ssh://example.org" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    // A web scheme without a host is refused.
    QTest::newRow("no host") << "https:/update" << false;
    QTest::newRow("relative") << "/downloads/p.tgz" << false;
    QTest::newRow("not an address") << "http://exa mple.org/%zz" << false;
    QTest::newRow("empty") << "" << false;
}

void UpdateCheckerTest::opensOnlyWebAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);

    m_server->setReply(200, "application/json", manifest("1.3.0", address));
    m_presenter.answer = QStringLiteral("Download Update");
    auto checker = makeChecker();
    // A user-initiated check, so the alert is shown and answered with Download Update.
    runCheck(*checker, true);

    QCOMPARE(m_presenter.shown.size(), 1);
    QCOMPARE(m_opened.size(), opened ? 1 : 0);
    if (opened)
        QCOMPARE(m_opened.first(), QUrl(address));
    const QStringList refused = m_log->linesStartingWith(
        "[UpdateChecker] Not opening the download address");
    // Each refused address leaves exactly one log line, and an opened one leaves none.
    QCOMPARE(refused.size(), opened ? 0 : 1);
}

void UpdateCheckerTest::downloadWithoutDesktopSession()
{
    // This process has no GUI application object, as a headless run of the checker would.
    m_server->setReply(200, "application/json", manifest("1.3.0"));
    m_presenter.answer = QStringLiteral("Download Update");
    auto checker = makeChecker();
    // Takes the opener of a default-constructed checker in place of the recording one, so the real
    // opener runs.
    checker->setUrlOpener(UpdateChecker().urlOpener());
    runCheck(*checker, true);
    QVERIFY(m_log->contains("[UpdateChecker] No desktop session to open the download address in"));
}

void UpdateCheckerTest::skippedVersion_data()
{
    QTest::addColumn<QString>("skipped");
    QTest::addColumn<bool>("userInitiated");
    QTest::addColumn<bool>("alert");

    QTest::newRow("automatic, skipped") << "1.3.0" << false << false;
    QTest::newRow("manual, skipped") << "1.3.0" << true << true;
    QTest::newRow("automatic, other version skipped") << "1.2.9" << false << true;
    // The skipped version is compared as text, so 1.3 does not match 1.3.0.
    QTest::newRow("automatic, same number other text") << "1.3" << false << true;
}

void UpdateCheckerTest::skippedVersion()
{
    QFETCH(QString, skipped);
    QFETCH(bool, userInitiated);
    QFETCH(bool, alert);

    m_preferences.setText(UpdateChecker::skippedVersionKey, skipped);
    m_server->setReply(200, "application/json", manifest("1.3.0"));
    auto checker = makeChecker();
    runCheck(*checker, userInitiated);

    QCOMPARE(m_presenter.shown.size(), alert ? 1 : 0);
    if (alert)
        QCOMPARE(m_presenter.shown.first().messageText,
                 QStringLiteral("Pelorn 1.3.0 is available!"));
    // The skip is logged exactly when no alert is shown.
    QCOMPARE(m_log->contains("[UpdateChecker] User skipped version 1.3.0"), !alert);
}

void UpdateCheckerTest::upToDate_data()
{
    QTest::addColumn<QString>("published");
    QTest::addColumn<bool>("userInitiated");

    QTest::newRow("same, automatic") << "1.2.0" << false;
    QTest::newRow("same, manual") << "1.2.0" << true;
    // A published 1.2 is not newer than the running 1.2.0.
    QTest::newRow("same with fewer pieces, manual") << "1.2" << true;
    QTest::newRow("older, manual") << "1.1.9" << true;
}

void UpdateCheckerTest::upToDate()
{
    QFETCH(QString, published);
    QFETCH(bool, userInitiated);

    m_server->setReply(200, "application/json", manifest(published));
    auto checker = makeChecker();
    runCheck(*checker, userInitiated);

    QVERIFY(m_log->contains("[UpdateChecker] App is up to date (1.2.0)"));
    // Only a manual check tells the user that the app is up to date.
    QCOMPARE(m_presenter.shown.size(), userInitiated ? 1 : 0);
    if (userInitiated) {
        QCOMPARE(m_presenter.shown.first().messageText, QStringLiteral("You're up to date"));
        QCOMPARE(m_presenter.shown.first().informativeText,
                 QStringLiteral("Pelorn 1.2.0 is the latest version."));
    }
    // An up-to-date answer still counts as a check.
    QCOMPARE(m_preferences.number(UpdateChecker::lastUpdateCheckKey), fixedNow);
}

void UpdateCheckerTest::runningVersionMissing()
{
    // With no application version set, the running version is taken as 0.0.0: an equal manifest
    // counts as up to date, and 0.0.1 counts as newer.
    QCoreApplication::setApplicationVersion(QString());
    auto checker = makeChecker();

    m_server->setReply(200, "application/json", manifest("0.0.0"));
    runCheck(*checker, true);
    QVERIFY(m_log->contains("[UpdateChecker] App is up to date (0.0.0)"));
    QCOMPARE(m_presenter.shown.last().informativeText,
             QStringLiteral("Pelorn 0.0.0 is the latest version."));

    m_server->setReply(200, "application/json", manifest("0.0.1"));
    // The automatic check shows the alert too, which makes two in all.
    runCheck(*checker, false);
    QCOMPARE(m_presenter.shown.size(), 2);
    QCOMPARE(m_presenter.shown.last().messageText, QStringLiteral("Pelorn 0.0.1 is available!"));
}

void UpdateCheckerTest::errorPageCountsAsCheck_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("userInitiated");

    const QByteArray page = "<html><body><h1>502 Bad Gateway</h1></body></html>";
    QTest::newRow("502 page, manual") << 502 << page << true;
    QTest::newRow("502 page, automatic") << 502 << page << false;
    QTest::newRow("404 page, manual") << 404 << page << true;
    QTest::newRow("200 page, manual") << 200 << page << true;
    QTest::newRow("empty answer, manual") << 200 << QByteArray() << true;
    QTest::newRow("manifest without version, manual")
        << 200 << QByteArray(R"({"mac": {"download_url": "https://example.org/p"}})") << true;
}

void UpdateCheckerTest::errorPageCountsAsCheck()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, userInitiated);

    // Every row is sent as text/html, including the JSON one that has no version.
    m_server->setReply(status, "text/html", body);
    auto checker = makeChecker();
    runCheck(*checker, userInitiated);

    // An answer that can't be decoded still stamps the check time, unlike a network error.
    QCOMPARE(m_preferences.number(UpdateChecker::lastUpdateCheckKey), fixedNow);
    QCOMPARE(m_log->linesStartingWith("[UpdateChecker] "),
             QStringList{"[UpdateChecker] Failed to decode manifest"});
    // An undecodable answer shows no alert, even for a manual check.
    QCOMPARE(m_presenter.shown.size(), 0);
}

void UpdateCheckerTest::networkError_data()
{
    QTest::addColumn<bool>("userInitiated");
    QTest::newRow("manual") << true;
    QTest::newRow("automatic") << false;
}

void UpdateCheckerTest::networkError()
{
    QFETCH(bool, userInitiated);

    // A port that was just free: nothing listens there.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    // Closing frees the port again, so the checker's connection is refused.
    closed.close();
    m_preferences.setText(UpdateChecker::updateServerKey,
                          QStringLiteral("https://127.0.0.1:%1").arg(port));
    // A previous check time that a failed check must leave unchanged.
    m_preferences.setNumber(UpdateChecker::lastUpdateCheckKey, 1000.0);

    auto checker = makeChecker();
    runCheck(*checker, userInitiated);

    const QStringList lines = m_log->linesStartingWith("[UpdateChecker] ");
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(networkErrorPrefix), qPrintable(lines.first()));
    // The prefix is followed by some reason text.
    QVERIFY(lines.first().size() > networkErrorPrefix.size());
    QCOMPARE(m_preferences.number(UpdateChecker::lastUpdateCheckKey), 1000.0);
    QCOMPARE(m_presenter.shown.size(), userInitiated ? 1 : 0);
    if (userInitiated) {
        QCOMPARE(m_presenter.shown.first().messageText,
                 QStringLiteral("Couldn't check for updates"));
        QCOMPARE(m_presenter.shown.first().style, Alert::Style::warning);
    }
}

void UpdateCheckerTest::untrustedCertificateFails()
{
    m_server->setReply(200, "application/json", manifest("9.0"));
    auto checker = makeChecker();
    // The system's authorities only: the server's own certificate is not among them.
    checker->setSslConfiguration(QSslConfiguration::defaultConfiguration());
    runCheck(*checker, true);

    QCOMPARE(m_log->linesStartingWith(networkErrorPrefix).size(), 1);
    QCOMPARE(m_presenter.shown.size(), 1);
    QCOMPARE(m_presenter.shown.first().messageText, QStringLiteral("Couldn't check for updates"));
    // A failed certificate check stores no check time.
    QVERIFY(!m_preferences.contains(UpdateChecker::lastUpdateCheckKey));
}

void UpdateCheckerTest::slowServerTimesOut()
{
    // The server takes the request but never answers, so only the 200 ms timeout ends the check.
    m_server->setSilent(true);
    auto checker = makeChecker();
    UpdateChecker::Durations durations;
    durations.requestTimeout = 200ms;
    checker->setDurations(durations);
    runCheck(*checker, true);

    // The request did reach the server before the timeout.
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_log->linesStartingWith(networkErrorPrefix).size(), 1);
    QCOMPARE(m_presenter.shown.size(), 1);
    QVERIFY(!m_preferences.contains(UpdateChecker::lastUpdateCheckKey));
}

void UpdateCheckerTest::checkIfDue_data()
{
    QTest::addColumn<std::optional<double>>("lastCheck");
    QTest::addColumn<bool>("due");

    QTest::newRow("never") << std::optional<double>() << true;
    // A stored 0 is treated like no check at all.
    QTest::newRow("zero means never") << std::optional<double>(0.0) << true;
    QTest::newRow("just now") << std::optional<double>(fixedNow) << false;
    // A check stamped when its reply came, a little after the tick, is due a day later.
    QTest::newRow("a minute short of a day") << std::optional<double>(fixedNow - 86340) << true;
    // Here the last check is 85740 s old, 660 s short of a day, and not yet due; with the previous
    // row, this puts the due point between eleven minutes and one minute short of a day.
    QTest::newRow("eleven minutes short of a day")
        << std::optional<double>(fixedNow - 86400 + 660) << false;
    QTest::newRow("a day ago") << std::optional<double>(fixedNow - 86400) << true;
    QTest::newRow("a week ago") << std::optional<double>(fixedNow - 7 * 86400) << true;
    // A last check in the future counts as due.
    QTest::newRow("in the future") << std::optional<double>(fixedNow + 3600) << true;
}

void UpdateCheckerTest::checkIfDue()
{
    QFETCH(std::optional<double>, lastCheck);
    QFETCH(bool, due);

    if (lastCheck)
        m_preferences.setNumber(UpdateChecker::lastUpdateCheckKey, *lastCheck);
    m_server->setReply(200, "application/json", manifest("1.3.0"));
    auto checker = makeChecker();
    QSignalSpy finished(checker.get(), &UpdateChecker::checkFinished);

    // When a check is due this starts a request; otherwise it does nothing.
    checker->checkIfDue();
    // A manual check afterwards travels behind any request the due check made.
    checker->checkForUpdates(true);
    // Two finishes when the due check ran, and one when only the manual check did.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), due ? 2 : 1, 30000);

    QCOMPARE(m_server->requests().size(), due ? 2 : 1);
    QCOMPARE(m_presenter.shown.size(), due ? 2 : 1);
}

void UpdateCheckerTest::periodicChecks()
{
    m_server->setReply(200, "application/json", manifest("1.3.0"));
    double now = fixedNow;
    auto checker = makeChecker();
    checker->setClock([&now] { return now; });
    UpdateChecker::Durations durations;
    durations.firstCheckDelay = 10ms;
    durations.checkInterval = 1s;
    durations.tickInterval = 10ms;
    // Zero slack and a 10 ms tick interval; the 1 s check interval is crossed by moving the clock
    // rather than by waiting.
    durations.dueSlack = 0ms;
    checker->setDurations(durations);
    QSignalSpy finished(checker.get(), &UpdateChecker::checkFinished);

    checker->startPeriodicChecks();
    // The first tick, 10 ms in, finds no stored check, runs one and stamps it at fixedNow.
    QVERIFY(finished.wait(30000));
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_preferences.number(UpdateChecker::lastUpdateCheckKey), fixedNow);

    // Ticks keep coming; the next one after the last check is an interval old checks again.
    now += 1;
    // With the clock one second on, the next tick's check is due.
    QVERIFY(finished.wait(30000));
    QCOMPARE(m_server->requests().size(), 2);
    QCOMPARE(m_presenter.shown.size(), 2);
}

void UpdateCheckerTest::dailyChecks_data()
{
    QTest::addColumn<double>("replyDelay");
    // Wall-clock hours per hour of the timer: above 1, the machine sleeps and its timers
    // stand still meanwhile.
    QTest::addColumn<double>("wallPerTimer");

    QTest::newRow("prompt replies") << 0.0 << 1.0;
    QTest::newRow("slow replies") << 40.0 << 1.0;
    QTest::newRow("replies that take five minutes") << 300.0 << 1.0;
    QTest::newRow("asleep two hours in three") << 40.0 << 3.0;
}

void UpdateCheckerTest::dailyChecks()
{
    QFETCH(double, replyDelay);
    QFETCH(double, wallPerTimer);

    m_server->setReply(200, "application/json", manifest("1.3.0"));
    double now = fixedNow;
    auto checker = makeChecker();
    checker->setClock([&now] { return now; });
    auto schedule = std::make_shared<TimerSchedule>();
    checker->setCheckTimer(std::make_unique<ManualCheckTimer>(schedule));
    QSignalSpy finished(checker.get(), &UpdateChecker::checkFinished);
    checker->startPeriodicChecks();
    // With default durations, the first check waits 5 s.
    QCOMPARE(schedule->firstDelay, 5s);
    QVERIFY(schedule->interval > 0ms && schedule->tick);

    // Wall-clock times (from the start) at which a tick started a check.
    QList<double> checks;
    const auto tickAt = [&](std::chrono::milliseconds timerTime) {
        // Timer time is scaled to wall time: with wallPerTimer 3, a tick at 1 h of timer time
        // falls at 3 h of wall time.
        const double wall = fixedNow + seconds(timerTime) * wallPerTimer;
        // The clock never goes back, since a reply delay may already have moved it past this tick.
        now = std::max(now, wall);
        const qsizetype before = finished.count();
        schedule->tick();
        // A tick that started no request leaves no QNetworkReply child, so nothing is recorded for
        // it.
        if (checker->findChildren<QNetworkReply *>().isEmpty())
            return;
        checks.append(wall - fixedNow);
        // The answer takes its time; the check is stamped when it arrives.
        now += replyDelay;
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), before + 1, 30000);
        // Waits until the reply object is gone, so the next tick's check finds no request in
        // flight.
        QTRY_VERIFY(checker->findChildren<QNetworkReply *>().isEmpty());
    };

    tickAt(schedule->firstDelay);
    const double days = 5;
    // Ticks at each multiple of the interval until five days of wall time have passed.
    for (auto timerTime = schedule->interval;
         seconds(timerTime) * wallPerTimer < days * 86400; timerTime += schedule->interval) {
        tickAt(timerTime);
        // Stops at the first failure inside tickAt rather than ticking on through five days.
        if (QTest::currentTestFailed())
            return;
    }

    // The first check comes 5 s of timer time in, and the next ones fall at exactly one, two,
    // three and four days, however slow the replies or long the sleeps.
    const QList<double> daily = {5 * wallPerTimer, 86400, 2 * 86400, 3 * 86400, 4 * 86400};
    QCOMPARE(checks, daily);
    QCOMPARE(m_server->requests().size(), daily.size());
    QCOMPARE(m_presenter.shown.size(), daily.size());
}

void UpdateCheckerTest::periodicChecksHoldCheckerWeakly()
{
    m_server->setReply(200, "application/json", manifest("1.3.0"));
    UpdateChecker::Durations durations;
    durations.firstCheckDelay = 20ms;
    // With an hour's interval, only first checks can happen within the test.
    durations.checkInterval = 1h;

    auto gone = makeChecker();
    gone->setDurations(durations);
    gone->startPeriodicChecks();
    // The first checker is destroyed before its 20 ms delay ends, and its timer must neither keep
    // it alive nor check on its behalf.
    gone.reset();

    // Started later with the same delays, this one's first check comes after the other's
    // would have.
    auto alive = makeChecker();
    alive->setDurations(durations);
    QSignalSpy finished(alive.get(), &UpdateChecker::checkFinished);
    alive->startPeriodicChecks();
    QVERIFY(finished.wait(30000));
    // Only the living checker's request reached the server.
    QCOMPARE(m_server->requests().size(), 1);
}

void UpdateCheckerTest::serverSetting_data()
{
    QTest::addColumn<std::optional<QString>>("setting");
    QTest::addColumn<QUrl>("url");

    QTest::newRow("default") << std::optional<QString>()
                             << QUrl("https://pelorn.app/update.json");
    QTest::newRow("own server") << std::optional<QString>("https://updates.example.org")
                                << QUrl("https://updates.example.org/update.json");
    // Only the scheme, host and port of the setting are kept; the path becomes /update.json and
    // the query is dropped.
    QTest::newRow("port kept, path fixed")
        << std::optional<QString>("https://example.org:8443/other/path?x=1")
        << QUrl("https://example.org:8443/update.json");
    // A server setting that is not HTTPS falls back to the default address.
    QTest::newRow("plain http refused") << std::optional<QString>("http://example.org")
                                        << QUrl("https://pelorn.app/update.json");
    // A setting that is not an address falls back to the default as well.
    QTest::newRow("not an address") << std::optional<QString>("pelorn app")
                                    << QUrl("https://pelorn.app/update.json");
}

void UpdateCheckerTest::serverSetting()
{
    QFETCH(std::optional<QString>, setting);
    QFETCH(QUrl, url);

    MemoryPreferences preferences;
    if (setting)
        preferences.setText(UpdateChecker::updateServerKey, *setting);
    // No network is used; only the derived manifest address is checked.
    UpdateChecker checker;
    checker.setPreferences(&preferences);
    QCOMPARE(checker.manifestUrl(), url);
}

QTEST_GUILESS_MAIN(UpdateCheckerTest)
#include "tst_updatechecker.moc"
