#include "PelornProcess.h"
#include "TestBus.h"

#include "app/AppDelegate.h"
#include "app/ReferralSharing.h"
#include "platform/SettingsPreferences.h"

#include <QDir>
#include <QTest>

namespace {
const QString running = QStringLiteral("Pelorn 1.0.0 running; press Ctrl-C to quit");
const QString terminating =
    QStringLiteral("Pelorn terminating — sending graceful close frames before exit");
} // namespace

// The program as a whole: started without a display, on a session bus of the test's own.
class TestProcess : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void runsHeadlessWelcomesOnceAndEndsCleanlyOnSigterm();
    void secondStartHandsItsLinkToTheRunningOne();
    void withoutSessionBusItStillRuns();

private:
    std::unique_ptr<TestBus> m_bus;
};

void TestProcess::init()
{
    m_bus = std::make_unique<TestBus>();
    QVERIFY(m_bus->isRunning());
}

void TestProcess::cleanup()
{
    m_bus.reset();
}

void TestProcess::runsHeadlessWelcomesOnceAndEndsCleanlyOnSigterm()
{
    const Alert welcome = AppDelegate::welcomeAlert();
    {
        PelornProcess first(m_bus->address());
        QVERIFY(first.start());
        QVERIFY(first.waitForLine(running));
        const QStringList lines = first.lines();
        QVERIFY(lines.first().startsWith("Pelorn runs headless"));
        QVERIFY(lines.contains(welcome.messageText));
        QCOMPARE(first.terminate(), 0);
        QCOMPARE(first.lines().last(), terminating);
    }
    PelornProcess second(m_bus->address());
    QVERIFY(second.start());
    QVERIFY(second.waitForLine(running));
    QVERIFY(!second.lines().contains(welcome.messageText));
    QCOMPARE(second.terminate(), 0);
}

void TestProcess::secondStartHandsItsLinkToTheRunningOne()
{
    PelornProcess first(m_bus->address());
    QVERIFY(first.start());
    QVERIFY(first.waitForLine(running));

    PelornProcess second(m_bus->address());
    QVERIFY(second.start({"pelorn://refer/CODE42"}));
    QCOMPARE(second.waitForExit(), 0);
    QVERIFY(second.lines().contains("Pelorn is already running; the link was handed to it"));
    QVERIFY(!second.lines().contains(running));

    QVERIFY(first.waitForLine("Referral code received: CODE42"));
    QCOMPARE(first.terminate(), 0);
    // Kept in the preferences, where the next start finds it.
    QCOMPARE(SettingsPreferences().text(ReferralSharing::codeKey), "CODE42");
}

void TestProcess::withoutSessionBusItStillRuns()
{
    PelornProcess lonely("unix:path=" + QDir::homePath() + "/no-bus-here");
    QVERIFY(lonely.start({"pelorn://refer/ALONE"}));
    QVERIFY(lonely.waitForLine(running));
    const QStringList lines = lonely.lines();
    QVERIFY(std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) {
        return line.startsWith("No session bus");
    }));
    QVERIFY(std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) {
        return line.startsWith("Notification permission error: ");
    }));
    // The link on its own command line still counts.
    QVERIFY(lines.contains("Referral code received: ALONE"));
    QCOMPARE(lonely.terminate(), 0);
}

QTEST_GUILESS_MAIN(TestProcess)
#include "tst_process.moc"
