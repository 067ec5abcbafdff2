/*
 * Tests the incoming-call state of NotificationStore: how each reported state, number and contact
 * moves the stored call, which change signals fire and in what order, and how a ringing report
 * starts a timer that turns the call into a missed one after the ringing period. Each test gets a
 * fresh store over fresh in-memory preferences from init. The timing tests shorten the period to
 * milliseconds and wait on the event loop, so the store's timer can fire inside the test.
 */
#include "store/NotificationStore.h"

#include "fakes/MemoryPreferences.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// QVariant() stands for an absent value in the tables.
std::optional<QString> optional(const QVariant &value)
{
    // An invalid QVariant maps to nullopt and any other value to its string, so a none cell in a
    // table means the report left that field out.
    return value.isValid() ? std::optional(value.toString()) : std::nullopt;
}

QVariant variant(const std::optional<QString> &value)
{
    // The inverse mapping, so an absent stored value compares equal to a none cell in the expected
    // columns.
    return value ? QVariant(*value) : QVariant();
}

} // namespace

class TestCalls : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void reportsMoveTheState_data();
    void reportsMoveTheState();
    void clearingAndMissedAssignAllThreeInOrder();
    void ringingTimesOutToMissedKeepingTheCaller();
    void anyReportCancelsTheTimeout_data();
    void anyReportCancelsTheTimeout();
    void secondRingingRestartsThePeriod();
    void timeoutAfterTheStoreIsGoneDoesNothing();

private:
    std::unique_ptr<MemoryPreferences> m_prefs;
    std::unique_ptr<NotificationStore> m_store;
};

void TestCalls::init()
{
    // The old store goes before the preferences it was built over are replaced, so it is never
    // alive after those preferences are destroyed.
    m_store.reset();
    m_prefs = std::make_unique<MemoryPreferences>();
    m_store = std::make_unique<NotificationStore>(*m_prefs);
    // Pins the default ringing period at 45 seconds; the time-out tests below set their own short
    // period with setRingingTimeout.
    QCOMPARE(NotificationStore::defaultRingingTimeout, 45s);
}

void TestCalls::reportsMoveTheState_data()
{
    QTest::addColumn<bool>("afterRinging"); // a ringing call from "+1 555" ("Ann") came first
    QTest::addColumn<QString>("state");
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<QVariant>("contact");
    QTest::addColumn<QVariant>("expectedState");
    QTest::addColumn<QVariant>("expectedNumber");
    QTest::addColumn<QVariant>("expectedContact");
    // Whether the ringing time-out should run after the report; per the rows only a report of
    // exactly "ringing" leaves it running, and any other text, "Ringing" included, stops it.
    QTest::addColumn<bool>("timerRunning");

    const QVariant none;
    const QVariant ann = "Ann", bob = "Bob", n1 = "+1 555", n2 = "+2 666";
    // Rows read together: idle and missed assign all three fields, idle emptying number and
    // contact whatever it is given and missed taking the given values or emptiness; every other
    // state overwrites number or contact only where a value is given and keeps the earlier caller
    // otherwise.
    QTest::newRow("idle clears") << true << "idle" << none << none << none << none << none
                                 << false;
    QTest::newRow("idle ignores values") << true << "idle" << n2 << bob << none << none << none
                                         << false;
    QTest::newRow("missed replaces") << true << "missed" << n2 << none << QVariant("missed")
                                     << n2 << none << false;
    QTest::newRow("missed without values empties") << true << "missed" << none << none
                                                   << QVariant("missed") << none << none
                                                   << false;
    QTest::newRow("ringing keeps the earlier number") << true << "ringing" << none << bob
                                                      << QVariant("ringing") << n1 << bob
                                                      << true;
    QTest::newRow("ringing replaces") << true << "ringing" << n2 << bob << QVariant("ringing")
                                      << n2 << bob << true;
    QTest::newRow("offhook keeps") << true << "offhook" << none << none << QVariant("offhook")
                                   << n1 << ann << false;
    QTest::newRow("offhook replaces the number") << true << "offhook" << n2 << none
                                                 << QVariant("offhook") << n2 << ann << false;
    QTest::newRow("capitalised stored as is") << true << "Ringing" << none << none
                                              << QVariant("Ringing") << n1 << ann << false;
    QTest::newRow("unknown text stored") << true << "on hold" << none << none
                                         << QVariant("on hold") << n1 << ann << false;
    QTest::newRow("ringing from nothing") << false << "ringing" << none << none
                                          << QVariant("ringing") << none << none << true;
    QTest::newRow("idle from nothing") << false << "idle" << none << none << none << none
                                       << none << false;
}

void TestCalls::reportsMoveTheState()
{
    QFETCH(bool, afterRinging);
    QFETCH(QString, state);
    QFETCH(QVariant, number);
    QFETCH(QVariant, contact);
    QFETCH(QVariant, expectedState);
    QFETCH(QVariant, expectedNumber);
    QFETCH(QVariant, expectedContact);
    QFETCH(bool, timerRunning);

    NotificationStore &s = *m_store;
    // A prior call with both a number and a contact, so each row can tell a kept field from an
    // emptied one.
    if (afterRinging)
        s.updateCallState("ringing", QString("+1 555"), QString("Ann"));

    s.updateCallState(state, optional(number), optional(contact));

    QCOMPARE(variant(s.incomingCallState()), expectedState);
    QCOMPARE(variant(s.incomingCallNumber()), expectedNumber);
    QCOMPARE(variant(s.incomingCallContact()), expectedContact);
    QCOMPARE(s.isRingingTimerActive(), timerRunning);
    // The Qt property reads must give the same values as the getters, with an absent value as an
    // invalid QVariant.
    QCOMPARE(s.property("incomingCallState"), expectedState);
    QCOMPARE(s.property("incomingCallNumber"), expectedNumber);
}

void TestCalls::clearingAndMissedAssignAllThreeInOrder()
{
    NotificationStore &s = *m_store;
    QStringList events;
    // Each connection records its signal's name, so the list shows both which fields notified and
    // in what order.
    connect(&s, &NotificationStore::incomingCallStateChanged, this, [&] { events << "state"; });
    connect(&s, &NotificationStore::incomingCallNumberChanged, this, [&] { events << "number"; });
    connect(&s, &NotificationStore::incomingCallContactChanged, this,
            [&] { events << "contact"; });

    s.updateCallState("idle", std::nullopt, std::nullopt);
    // Idle on a fresh store still notifies all three fields, state first.
    QCOMPARE(events, QStringList({"state", "number", "contact"}));
    events.clear();
    s.updateCallState("missed", std::nullopt, std::nullopt);
    QCOMPARE(events, QStringList({"state", "number", "contact"}));
    events.clear();
    // A ringing report with only a contact notifies just state and contact, because the absent
    // number is left as it was.
    s.updateCallState("ringing", std::nullopt, QString("Ann"));
    QCOMPARE(events, QStringList({"state", "contact"}));
}

void TestCalls::ringingTimesOutToMissedKeepingTheCaller()
{
    NotificationStore &s = *m_store;
    // A 20 ms period lets QTRY_COMPARE, which polls for up to five seconds by default, see the
    // time-out fire.
    s.setRingingTimeout(20ms);
    QSignalSpy stateChanged(&s, &NotificationStore::incomingCallStateChanged);
    s.updateCallState("ringing", QString("+1 555"), QString("Ann"));

    QTRY_COMPARE(s.incomingCallState(), QString("missed"));
    QCOMPARE(s.incomingCallNumber(), QString("+1 555"));
    QCOMPARE(s.incomingCallContact(), QString("Ann"));
    QVERIFY(!s.isRingingTimerActive());
    // Two state changes in all: the ringing report and the time-out to missed.
    QCOMPARE(stateChanged.count(), 2);

    // Rejecting from the banner changes nothing here: ringing stays until news or time-out.
    s.updateCallState("ringing", std::nullopt, std::nullopt);
    QCOMPARE(s.incomingCallState(), QString("ringing"));
    QCOMPARE(s.incomingCallNumber(), QString("+1 555"));
    // The repeated ringing report started the timer again, so the call turns missed a second time
    // without any further report.
    QTRY_COMPARE(s.incomingCallState(), QString("missed"));
}

void TestCalls::anyReportCancelsTheTimeout_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("offhook") << "offhook";
    QTest::newRow("idle") << "idle";
    QTest::newRow("missed") << "missed";
    // A differently cased "Ringing" is a state of its own, so it cancels the time-out like the
    // others.
    QTest::newRow("other text") << "Ringing";
}

void TestCalls::anyReportCancelsTheTimeout()
{
    QFETCH(QString, state);
    NotificationStore &s = *m_store;
    s.setRingingTimeout(20ms);
    s.updateCallState("ringing", QString("+1 555"), std::nullopt);
    s.updateCallState(state, std::nullopt, std::nullopt);
    // The state left by the second report, so the wait below can show that no time-out overwrote
    // it.
    const auto expected = s.incomingCallState();
    QVERIFY(!s.isRingingTimerActive());

    QSignalSpy stateChanged(&s, &NotificationStore::incomingCallStateChanged);
    QTest::qWait(100); // five time-out periods
    // No state signal over the wait means the cancelled timer never fired.
    QCOMPARE(stateChanged.count(), 0);
    QCOMPARE(s.incomingCallState(), expected);
}

void TestCalls::secondRingingRestartsThePeriod()
{
    NotificationStore &s = *m_store;
    // Long enough that the second report, placed about 200 ms in, falls well inside the first
    // period.
    const auto timeout = 300ms;
    s.setRingingTimeout(timeout);
    QElapsedTimer clock;
    clock.start();
    s.updateCallState("ringing", QString("+1 555"), std::nullopt);
    // Waits in 10 ms steps; qWait runs the event loop, so the store's timer can fire meanwhile if
    // it is due.
    while (clock.elapsed() < 200)
        QTest::qWait(10);
    // If the first period already ran out on a slow machine, a restart cannot be told from no
    // restart, so the test skips.
    if (s.incomingCallState() != QString("ringing"))
        QSKIP("the machine is too busy to place the second report in time");
    const qint64 secondReport = clock.elapsed();
    // With a restart the call turns missed about 500 ms after the start, 300 ms after this report;
    // without one it would turn missed at about 300 ms.
    s.updateCallState("ringing", std::nullopt, std::nullopt);

    // Five seconds leaves room for a slowed event loop before the check below judges the timing.
    QTRY_COMPARE_WITH_TIMEOUT(s.incomingCallState(), QString("missed"), 5000);
    // Timers never fire early, so a missed call before this point means the first period
    // was still running.
    QVERIFY2(clock.elapsed() >= secondReport + timeout.count(),
             qPrintable(QString("missed after %1 ms").arg(clock.elapsed())));
}

void TestCalls::timeoutAfterTheStoreIsGoneDoesNothing()
{
    m_store->setRingingTimeout(10ms);
    m_store->updateCallState("ringing", std::nullopt, std::nullopt);
    // Destroys the store while its 10 ms time-out is pending; the 50 ms wait gives that timer time
    // to have fired, and the test passes by ending without a crash.
    m_store.reset();
    QTest::qWait(50);
}

// A QCoreApplication is enough: the store needs only an event loop for its timer.
QTEST_GUILESS_MAIN(TestCalls)
#include "tst_calls.moc"
