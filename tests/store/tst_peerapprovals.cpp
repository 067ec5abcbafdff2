// Which connections may be the phone: the verdicts, the user's answers, the time-outs and the
// remembered addresses, without sockets.
#include "fakes/FakeNeighbourTable.h"
#include "fakes/MemoryPreferences.h"
#include "store/ApprovedPeers.h"
#include "store/PeerApprovals.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Seconds in one day. The injected clock counts in seconds, so an age such as 90 * day + 1 is one
// second past ninety days.
constexpr double day = 24 * 60 * 60;
// Fixed clock origin. init resets m_now to it, so stored lastSeen values are the same in every run
// and every data row.
constexpr double start = 1'800'000'000.0;

// What the approvals told the link, connection by connection.
struct Verdicts
{
    // Connection ids in the order the signals named them, summed over all emissions. The
    // comparisons therefore check order and duplicates as well as membership.
    QList<quint64> admitted;
    QList<quint64> refused;

    // The connections use the approvals object as context, so they end when it is destroyed. A
    // Verdicts hears only signals emitted after it is built, which is why the tests build it after
    // setup steps they do not want counted.
    explicit Verdicts(PeerApprovals &approvals)
    {
        QObject::connect(&approvals, &PeerApprovals::admitted, &approvals,
                         [this](const QList<quint64> &ids) { admitted += ids; });
        QObject::connect(&approvals, &PeerApprovals::refused, &approvals,
                         [this](const QList<quint64> &ids) { refused += ids; });
    }
};

QByteArray storedList(const QList<std::pair<QString, double>> &entries)
{
    QJsonArray array;
    for (const auto &[address, lastSeen] : entries)
        array.append(QJsonObject{{"address", address}, {"lastSeen", lastSeen}});
    return QJsonDocument(array).toJson();
}

} // namespace

// Each test builds PeerApprovals objects through make() over one shared preferences store. A
// second object made over the same m_preferences stands for the next start of the program, reading
// what the first wrote.
class PeerApprovalsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row. It gives fresh empty preferences and a
    // reset clock, so no approval, denial or setting carries over between rows.
    void init();

    void verdictOnArrival_data();
    void verdictOnArrival();
    void allowAdmitsEveryWaitingConnectionOfTheAddress();
    void denyRefusesAndBlocksForTheBlockTime();
    void unansweredRequestIsClosedWithoutBlock();
    void requestEndsWhenItsDeviceLeaves();
    void pairingScreenDoesNotAnswerEarlierRequests();
    void pairingRequests_data();
    void pairingRequests();
    void hardwareAddressBindsTheApproval_data();
    void hardwareAddressBindsTheApproval();
    void denyTakesBackAnApproval();
    void recentApprovalsUntilAcknowledged();
    void turningApprovalOffAdmitsTheWaiting();
    void forgetDisconnectsAndAsksAgain();
    void answersNeedAnAddress_data();
    void answersNeedAnAddress();

    void rememberedAcrossRestartsUntilUnseenFor90Days_data();
    void rememberedAcrossRestartsUntilUnseenFor90Days();
    void lastSeenFollowsTheConnections();
    void damagedStoredEntriesAreSkipped();

private:
    // Shared by every PeerApprovals that make() returns within one test. Whatever one instance
    // persists, the next instance reads.
    std::unique_ptr<MemoryPreferences> m_preferences;
    // Current time in seconds, handed to approvals through setClock. Block times, ages and
    // lastSeen are measured on it, while answer time-outs are waited for with QTRY and so run on
    // real time.
    double m_now = start;
    std::unique_ptr<PeerApprovals> make();
};

void PeerApprovalsTest::init()
{
    m_preferences = std::make_unique<MemoryPreferences>();
    m_now = start;
}

// The clock lambda captures this, so every instance reads the same m_now. An instance must not
// outlive the test object.
std::unique_ptr<PeerApprovals> PeerApprovalsTest::make()
{
    auto approvals = std::make_unique<PeerApprovals>(*m_preferences);
    approvals->setClock([this] { return m_now; });
    return approvals;
}

// Each row sets the state before connection 7 arrives and names the one outcome expected for it.
void PeerApprovalsTest::verdictOnArrival_data()
{
    QTest::addColumn<bool>("required");
    QTest::addColumn<bool>("approvedBefore");
    QTest::addColumn<bool>("deniedBefore");
    QTest::addColumn<bool>("pairing");
    QTest::addColumn<QString>("verdict"); // admitted, refused or pending

    QTest::newRow("stranger waits") << true << false << false << false << "pending";
    QTest::newRow("approved before") << true << true << false << false << "admitted";
    // The pairing screen shows the request; it answers nothing by itself.
    QTest::newRow("while pairing") << true << false << false << true << "pending";
    // A denial outranks the pairing screen: the connection is refused outright, not shown.
    QTest::newRow("denied, even while pairing") << true << false << true << true << "refused";
    QTest::newRow("approval off") << false << false << false << false << "admitted";
    // With approval off, even a recent denial does not keep the device out.
    QTest::newRow("approval off, denied before") << false << false << true << false
                                                  << "admitted";
}

// All setup happens before Verdicts and the spy are created, so only the reaction to connection 7
// is counted. Exactly one of admitted, refused or pending holds.
void PeerApprovalsTest::verdictOnArrival()
{
    QFETCH(bool, required);
    QFETCH(bool, approvedBefore);
    QFETCH(bool, deniedBefore);
    QFETCH(bool, pairing);
    QFETCH(QString, verdict);

    auto approvals = make();
    approvals->setRequireApproval(required);
    if (approvedBefore)
        QVERIFY(approvals->approve("192.168.1.20"));
    if (deniedBefore)
        QVERIFY(approvals->deny("192.168.1.20"));
    approvals->setPairingScreenVisible(pairing);
    Verdicts verdicts(*approvals);
    // requestAdded fires once per address that starts waiting, not once per connection.
    QSignalSpy asked(approvals.get(), &PeerApprovals::requestAdded);

    approvals->connectionOpened(7, "192.168.1.20");

    QCOMPARE(verdicts.admitted, verdict == "admitted" ? QList<quint64>{7} : QList<quint64>{});
    QCOMPARE(verdicts.refused, verdict == "refused" ? QList<quint64>{7} : QList<quint64>{});
    QCOMPARE(approvals->pendingPeers(),
             verdict == "pending" ? QStringList{"192.168.1.20"} : QStringList{});
    QCOMPARE(asked.size(), verdict == "pending" ? 1 : 0);
    // Only the user approves; letting everyone in remembers nobody.
    const bool remembered = approvedBefore;
    QCOMPARE(approvals->approvedPeers(),
             remembered ? QStringList{"192.168.1.20"} : QStringList{});
}

void PeerApprovalsTest::allowAdmitsEveryWaitingConnectionOfTheAddress()
{
    auto approvals = make();
    Verdicts verdicts(*approvals);
    QSignalSpy asked(approvals.get(), &PeerApprovals::requestAdded);
    QSignalSpy withdrawn(approvals.get(), &PeerApprovals::requestRemoved);

    approvals->connectionOpened(1, "10.0.0.5");
    approvals->connectionOpened(2, "10.0.0.9");
    // A second socket from an address that already waits joins that request. No new request is
    // added, so asked stays at 2.
    approvals->connectionOpened(3, "10.0.0.5"); // the same device, a second socket
    QCOMPARE(asked.size(), 2);
    QCOMPARE(approvals->pendingPeers(), QStringList({"10.0.0.5", "10.0.0.9"}));

    // Approving an address admits all its waiting connections in opening order (1, then 3). It
    // withdraws its single request and leaves the other address waiting.
    QVERIFY(approvals->approve("10.0.0.5"));
    QCOMPARE(verdicts.admitted, QList<quint64>({1, 3}));
    QCOMPARE(approvals->pendingPeers(), QStringList{"10.0.0.9"});
    QCOMPARE(withdrawn.size(), 1);
    QCOMPARE(withdrawn.first().first().toString(), "10.0.0.5");
    QCOMPARE(approvals->approvedPeers(), QStringList{"10.0.0.5"});

    // Its next connection needs no answer.
    approvals->connectionOpened(4, "10.0.0.5");
    QCOMPARE(verdicts.admitted, QList<quint64>({1, 3, 4}));
    QCOMPARE(asked.size(), 2);
    QVERIFY(verdicts.refused.isEmpty());
}

// With a 10-minute block (600 s), a connection at 599 s after the denial is refused without a
// request. At 601 s the same address is asked again.
void PeerApprovalsTest::denyRefusesAndBlocksForTheBlockTime()
{
    auto approvals = make();
    approvals->setBlockTime(10min);
    Verdicts verdicts(*approvals);
    QSignalSpy asked(approvals.get(), &PeerApprovals::requestAdded);

    approvals->connectionOpened(1, "10.0.0.5");
    QVERIFY(approvals->deny("10.0.0.5"));
    QCOMPARE(verdicts.refused, QList<quint64>{1});
    QVERIFY(approvals->pendingPeers().isEmpty());

    // Refused without a question until the ten minutes are over.
    m_now += 9 * 60 + 59;
    approvals->connectionOpened(2, "10.0.0.5");
    // Refused at once: asked stays 1, so a blocked address raises no new request.
    QCOMPARE(verdicts.refused, QList<quint64>({1, 2}));
    QCOMPARE(asked.size(), 1);
    // Another device is not affected.
    approvals->connectionOpened(3, "10.0.0.6");
    QCOMPARE(approvals->pendingPeers(), QStringList{"10.0.0.6"});

    m_now += 2;
    approvals->connectionOpened(4, "10.0.0.5");
    QCOMPARE(verdicts.refused, QList<quint64>({1, 2}));
    QCOMPARE(approvals->pendingPeers(), QStringList({"10.0.0.6", "10.0.0.5"}));
    QVERIFY(verdicts.admitted.isEmpty());

    // Allowing lifts a denial at once.
    QVERIFY(approvals->deny("10.0.0.7"));
    QVERIFY(approvals->approve("10.0.0.7"));
    approvals->connectionOpened(5, "10.0.0.7");
    QCOMPARE(verdicts.admitted, QList<quint64>{5});
}

// A request nobody answers ends as a refusal of its connection and a withdrawn request. Unlike
// deny, it leaves no block and no approval behind.
void PeerApprovalsTest::unansweredRequestIsClosedWithoutBlock()
{
    auto approvals = make();
    approvals->setAnswerTimeout(20ms);
    Verdicts verdicts(*approvals);
    QSignalSpy withdrawn(approvals.get(), &PeerApprovals::requestRemoved);

    approvals->connectionOpened(1, "10.0.0.5");
    // QTRY_COMPARE keeps the event loop running while it polls, which lets the 20 ms answer timer
    // fire.
    QTRY_COMPARE(verdicts.refused, QList<quint64>{1});
    QVERIFY(approvals->pendingPeers().isEmpty());
    QCOMPARE(withdrawn.size(), 1);
    QVERIFY(approvals->approvedPeers().isEmpty());

    // No block: the device may ask again at once.
    approvals->connectionOpened(2, "10.0.0.5");
    QCOMPARE(approvals->pendingPeers(), QStringList{"10.0.0.5"});
    QCOMPARE(verdicts.refused, QList<quint64>{1});
}

// A request lasts while any connection of its address is open. Only closing the last one withdraws
// it.
void PeerApprovalsTest::requestEndsWhenItsDeviceLeaves()
{
    auto approvals = make();
    approvals->setAnswerTimeout(50ms);
    Verdicts verdicts(*approvals);
    QSignalSpy withdrawn(approvals.get(), &PeerApprovals::requestRemoved);

    approvals->connectionOpened(1, "10.0.0.5");
    approvals->connectionOpened(2, "10.0.0.5");
    // Closing connection 1 while 2 stays open keeps the request alive.
    approvals->connectionClosed(1);
    QCOMPARE(approvals->pendingPeers(), QStringList{"10.0.0.5"});
    approvals->connectionClosed(2);
    QVERIFY(approvals->pendingPeers().isEmpty());
    QCOMPARE(withdrawn.size(), 1);

    // Its time-out went with it: it does not cut short the device's next request. Another
    // request's shorter time-out marks when the first would have struck.
    approvals->setAnswerTimeout(10min);
    approvals->connectionOpened(3, "10.0.0.5");
    approvals->setAnswerTimeout(200ms);
    approvals->connectionOpened(4, "10.0.0.9");
    // The two that left were refused as they went, so the link can let go of them.
    QTRY_COMPARE(verdicts.refused, QList<quint64>({1, 2, 4}));
    QCOMPARE(approvals->pendingPeers(), QStringList{"10.0.0.5"});
}

// Showing the pairing screen turns no waiting request into a pairing request. Only addresses that
// start asking while it is shown are pairing requests, and they stay so after it hides.
void PeerApprovalsTest::pairingScreenDoesNotAnswerEarlierRequests()
{
    auto approvals = make();
    Verdicts verdicts(*approvals);
    approvals->connectionOpened(1, "10.0.0.5");

    // The panel shows the code while a stranger already waits: the stranger still waits,
    // and is no pairing request; one that asks now is.
    approvals->setPairingScreenVisible(true);
    QCOMPARE(approvals->pendingPeers(), QStringList{"10.0.0.5"});
    approvals->connectionOpened(2, "10.0.0.9");
    QVERIFY(verdicts.admitted.isEmpty());
    QCOMPARE(approvals->pairingRequests(), QStringList{"10.0.0.9"});

    approvals->setPairingScreenVisible(false);
    // A request opened after the screen hides joins the pending list but not the pairing requests.
    approvals->connectionOpened(3, "10.0.0.10");
    QCOMPARE(approvals->pendingPeers(), QStringList({"10.0.0.5", "10.0.0.9", "10.0.0.10"}));
    QCOMPARE(approvals->pairingRequests(), QStringList{"10.0.0.9"});
    QVERIFY(approvals->approve("10.0.0.9"));
    QCOMPARE(verdicts.admitted, QList<quint64>{2});
}

void PeerApprovalsTest::pairingRequests_data()
{
    // What the device did before the pairing screen showed.
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("pairingRequest");

    // An empty string means the device has no history before the screen shows.
    QTest::newRow("never asked") << "" << true;
    // A device that keeps connecting must not be first in line when the panel opens.
    QTest::newRow("asked, gave up, asks again") << "gave up" << false;
    QTest::newRow("asked, nobody answered") << "timed out" << false;
    // With a 10-minute block time, a time-out from 11 minutes ago no longer counts against a
    // pairing request. A denial still counts after its block is over.
    QTest::newRow("asked long ago, nobody answered") << "timed out long ago" << true;
    QTest::newRow("denied, block over") << "denied" << false;
}

void PeerApprovalsTest::pairingRequests()
{
    QFETCH(QString, before);
    QFETCH(bool, pairingRequest);

    auto approvals = make();
    // A 1 ms time-out lets the "timed out" history end quickly. The default is restored before
    // connection 2, so that request is still pending when checked.
    approvals->setAnswerTimeout(1ms);
    approvals->setBlockTime(10min);
    const QString address = "192.168.1.30";
    if (before == "gave up") {
        approvals->connectionOpened(1, address);
        approvals->connectionClosed(1);
    } else if (before.startsWith("timed out")) {
        approvals->connectionOpened(1, address);
        // Waits on real time until the 1 ms time-out has ended the first request.
        QTRY_VERIFY(approvals->pendingPeers().isEmpty());
        if (before.endsWith("long ago"))
            m_now += 11 * 60;
    } else if (before == "denied") {
        QVERIFY(approvals->deny(address));
        // Eleven minutes is past the ten-minute block, so connection 2 waits instead of being
        // refused.
        m_now += 11 * 60;
    }
    approvals->setAnswerTimeout(PeerApprovals::defaultAnswerTimeout);
    approvals->setPairingScreenVisible(true);

    approvals->connectionOpened(2, address);

    // Every row leaves the device waiting. Only whether it counts as a pairing request differs.
    QCOMPARE(approvals->pendingPeers(), QStringList{address});
    QCOMPARE(approvals->pairingRequests(),
             pairingRequest ? QStringList{address} : QStringList{});
}

// The stored hardware address decides whether an approval by IP still holds. An unknown hardware
// address now falls back to the IP alone, and one first seen after approval is learnt.
void PeerApprovalsTest::hardwareAddressBindsTheApproval_data()
{
    // The hardware address when approved, and when it connects (empty: not known).
    QTest::addColumn<QString>("whenApproved");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("kept"); // hardware address kept afterwards

    const QString a = "02:00:00:00:00:0a";
    const QString b = "02:00:00:00:00:0b";
    QTest::newRow("same hardware") << a << a << "admitted" << a;
    // A different hardware address at the same IP is asked again and keeps the old binding until
    // answered.
    QTest::newRow("other hardware asks again") << a << b << "pending" << a;
    QTest::newRow("no entry now: by IP") << a << "" << "admitted" << a;
    QTest::newRow("none known yet: learnt") << "" << b << "admitted" << b;
    QTest::newRow("never known: by IP") << "" << "" << "admitted" << "";
}

// The inner scope approves with the neighbour table as it was then, and destroys that instance.
// The second instance sees only what the preferences kept and the table as it is now.
void PeerApprovalsTest::hardwareAddressBindsTheApproval()
{
    QFETCH(QString, whenApproved);
    QFETCH(QString, now);
    QFETCH(QString, verdict);
    QFETCH(QString, kept);

    const QString address = "192.168.1.20";
    FakeNeighbourTable neighbours;
    {
        auto approvals = make();
        approvals->setNeighbourTable(&neighbours);
        if (!whenApproved.isEmpty())
            neighbours.entries.insert(address, whenApproved);
        QVERIFY(approvals->approve(address));
    }
    // A later start: what was bound is kept in the preferences.
    neighbours.entries.remove(address);
    if (!now.isEmpty())
        neighbours.entries.insert(address, now);
    auto approvals = make();
    approvals->setNeighbourTable(&neighbours);
    Verdicts verdicts(*approvals);

    approvals->connectionOpened(1, address);

    QCOMPARE(verdicts.admitted, verdict == "admitted" ? QList<quint64>{1} : QList<quint64>{});
    QCOMPARE(approvals->pendingPeers(),
             verdict == "pending" ? QStringList{address} : QStringList{});
    QCOMPARE(approvals->changedHardwarePeers(),
             verdict == "pending" ? QStringList{address} : QStringList{});
    // Reads the binding straight from the preferences, independent of the running instance.
    QCOMPARE(ApprovedPeers(*m_preferences).linkAddress(address), kept);

    if (verdict == "pending") {
        // Allowed again: the new hardware is the one bound from now on.
        QVERIFY(approvals->approve(address));
        QCOMPARE(verdicts.admitted, QList<quint64>{1});
        QCOMPARE(ApprovedPeers(*m_preferences).linkAddress(address), now);
    }
}

// Denying an address admitted earlier refuses all its open connections and drops it from the list.
// make() builds a fresh instance over the same preferences to show the removal was stored.
void PeerApprovalsTest::denyTakesBackAnApproval()
{
    auto approvals = make();
    Verdicts verdicts(*approvals);
    QVERIFY(approvals->approve("10.0.0.5"));
    approvals->connectionOpened(1, "10.0.0.5");
    approvals->connectionOpened(2, "10.0.0.5");
    QCOMPARE(verdicts.admitted, QList<quint64>({1, 2}));

    // Denied while connected: closed, no longer listed, kept out for the block time.
    QVERIFY(approvals->deny("10.0.0.5"));
    QCOMPARE(verdicts.refused, QList<quint64>({1, 2}));
    QVERIFY(approvals->approvedPeers().isEmpty());
    // A temporary instance over the same preferences stands for the next start.
    QVERIFY(make()->approvedPeers().isEmpty());
    approvals->connectionOpened(3, "10.0.0.5");
    QCOMPARE(verdicts.refused, QList<quint64>({1, 2, 3}));
}

void PeerApprovalsTest::recentApprovalsUntilAcknowledged()
{
    auto approvals = make();
    QSignalSpy changed(approvals.get(), &PeerApprovals::recentApprovalsChanged);
    for (int i = 1; i <= PeerApprovals::maxRecentApprovals + 1; ++i)
        QVERIFY(approvals->approve(QStringLiteral("10.0.0.%1").arg(i)));
    // Newest first, and only so many.
    QCOMPARE(approvals->recentApprovals().size(), PeerApprovals::maxRecentApprovals);
    QCOMPARE(approvals->recentApprovals().first(), "10.0.0.6");
    QVERIFY(!approvals->recentApprovals().contains("10.0.0.1"));

    approvals->acknowledgeApproval("10.0.0.6");
    QVERIFY(approvals->forget("10.0.0.5"));
    QVERIFY(approvals->deny("10.0.0.4"));
    QCOMPARE(approvals->recentApprovals(), QStringList({"10.0.0.3", "10.0.0.2"}));
    // Acknowledging hides the message only: the device stays approved.
    QVERIFY(approvals->approvedPeers().contains("10.0.0.6"));
    // Not kept across starts.
    QVERIFY(make()->recentApprovals().isEmpty());
}

// Turning approval off admits the waiting connection without approving its address. The setting is
// stored under requireApprovalKey for the next instance.
void PeerApprovalsTest::turningApprovalOffAdmitsTheWaiting()
{
    auto approvals = make();
    Verdicts verdicts(*approvals);
    approvals->connectionOpened(1, "10.0.0.5");
    approvals->setRequireApproval(false);
    QCOMPARE(verdicts.admitted, QList<quint64>{1});
    QVERIFY(approvals->pendingPeers().isEmpty());
    QVERIFY(approvals->approvedPeers().isEmpty());
    // Kept for the next start.
    QCOMPARE(m_preferences->boolean(PeerApprovals::requireApprovalKey), false);
    QVERIFY(!make()->requireApproval());
}

void PeerApprovalsTest::forgetDisconnectsAndAsksAgain()
{
    auto approvals = make();
    Verdicts verdicts(*approvals);
    QVERIFY(approvals->approve("10.0.0.5"));
    approvals->connectionOpened(1, "10.0.0.5");
    approvals->connectionOpened(2, "10.0.0.6");
    QVERIFY(approvals->approve("10.0.0.6"));
    QCOMPARE(verdicts.admitted, QList<quint64>({1, 2}));

    QVERIFY(approvals->forget("10.0.0.5"));
    // Forgetting an address that is no longer approved returns false and refuses nothing more.
    QVERIFY(!approvals->forget("10.0.0.5"));
    QCOMPARE(verdicts.refused, QList<quint64>{1});
    QCOMPARE(approvals->approvedPeers(), QStringList{"10.0.0.6"});
    QVERIFY(!make()->approvedPeers().contains("10.0.0.5"));

    approvals->connectionClosed(1);
    // After forgetting, the address is asked again rather than admitted or blocked.
    approvals->connectionOpened(3, "10.0.0.5");
    QCOMPARE(approvals->pendingPeers(), QStringList{"10.0.0.5"});
}

// Answers accept only the address of a single device, stored in one normal form. Rows with an
// empty stored value must be rejected.
void PeerApprovalsTest::answersNeedAnAddress_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored"); // empty: refused

    QTest::newRow("IPv4") << "192.168.1.20" << "192.168.1.20";
    QTest::newRow("surrounding blanks") << " 192.168.1.20\n" << "192.168.1.20";
    // An IPv4-mapped IPv6 address is stored as plain IPv4, so both forms name one device.
    QTest::newRow("IPv4 inside IPv6") << "::ffff:192.168.1.20" << "192.168.1.20";
    QTest::newRow("IPv6") << "fe80::1" << "fe80::1";
    // IPv6 is stored in compressed form, so zeros written out long match the short spelling.
    QTest::newRow("IPv6 written long") << "2001:db8:0:0:0:0:0:1" << "2001:db8::1";
    // No single device's address.
    QTest::newRow("IPv4 any") << "0.0.0.0" << "";
    QTest::newRow("IPv6 any") << "::" << "";
    QTest::newRow("broadcast") << "255.255.255.255" << "";
    QTest::newRow("IPv4 group") << "224.0.0.251" << "";
    QTest::newRow("IPv6 group") << "ff02::1" << "";
    QTest::newRow("host name") << "phone.local" << "";
    QTest::newRow("with port") << "192.168.1.20:9876" << "";
    QTest::newRow("empty") << "" << "";
}

// approve and deny agree on which input is an address. A deny of a valid address also removes the
// approval just made.
void PeerApprovalsTest::answersNeedAnAddress()
{
    QFETCH(QString, given);
    QFETCH(QString, stored);

    auto approvals = make();
    QCOMPARE(approvals->approve(given), !stored.isEmpty());
    QCOMPARE(approvals->approvedPeers(), stored.isEmpty() ? QStringList{} : QStringList{stored});
    QCOMPARE(approvals->deny(given), !stored.isEmpty());
    QVERIFY(approvals->approvedPeers().isEmpty());
}

// Exactly 90 days unseen still admits, while one second more expires.
void PeerApprovalsTest::rememberedAcrossRestartsUntilUnseenFor90Days_data()
{
    QTest::addColumn<double>("age");
    QTest::addColumn<bool>("admitted");

    QTest::newRow("seen yesterday") << 1 * day << true;
    QTest::newRow("seen 90 days ago") << 90 * day << true;
    QTest::newRow("seen 90 days and a second ago") << 90 * day + 1 << false;
    QTest::newRow("seen a year ago") << 365 * day << false;
}

// Each row approves at start, moves the clock by the age, and starts a new instance. Expiry is
// thus judged on loading and on the next connection.
void PeerApprovalsTest::rememberedAcrossRestartsUntilUnseenFor90Days()
{
    QFETCH(double, age);
    QFETCH(bool, admitted);

    // The temporary instance is destroyed at the end of the statement, leaving only the stored
    // entry with lastSeen = start.
    make()->approve("10.0.0.5");
    m_now += age;

    auto restarted = make();
    Verdicts verdicts(*restarted);
    restarted->connectionOpened(1, "10.0.0.5");
    QCOMPARE(verdicts.admitted, admitted ? QList<quint64>{1} : QList<quint64>{});
    QCOMPARE(restarted->pendingPeers(), admitted ? QStringList{} : QStringList{"10.0.0.5"});
    // An expired entry is gone from the preferences too.
    QCOMPARE(ApprovedPeers(*m_preferences).addresses(),
             admitted ? QStringList{"10.0.0.5"} : QStringList{});
}

// An open connection keeps its approval alive however long it lasts, and lastSeen is set when it
// closes. Ninety days are then counted from that close, not from the approval.
void PeerApprovalsTest::lastSeenFollowsTheConnections()
{
    auto approvals = make();
    approvals->approve("10.0.0.5");
    approvals->connectionOpened(1, "10.0.0.5");

    // Connected for 100 days without a break: it does not expire meanwhile (another device
    // asking makes the list drop what expired), and it was seen until it left.
    m_now += 100 * day;
    approvals->connectionOpened(9, "10.0.0.9");
    QCOMPARE(approvals->approvedPeers(), QStringList{"10.0.0.5"});
    m_now += 1;
    approvals->connectionClosed(1);
    // lastSeen equals the moment connection 1 closed, 100 days and one second after start.
    QCOMPARE(ApprovedPeers(*m_preferences).lastSeen("10.0.0.5"), m_now);

    m_now += 89 * day;
    Verdicts verdicts(*approvals);
    // 89 days after leaving, it is still approved, and connecting refreshes lastSeen to now.
    approvals->connectionOpened(2, "10.0.0.5");
    QCOMPARE(verdicts.admitted, QList<quint64>{2});
    QCOMPARE(ApprovedPeers(*m_preferences).lastSeen("10.0.0.5"), m_now);
}

void PeerApprovalsTest::damagedStoredEntriesAreSkipped()
{
    // The empty address in the second entry is one of the damaged entries the load must skip.
    QByteArray stored = storedList({{"10.0.0.5", start}, {"", start}});
    // Entries of the wrong shape between good ones.
    stored.replace("]", R"(, {"address": 5, "lastSeen": 1}, {"address": "10.0.0.6"}, "x",
                          {"address": "10.0.0.7", "lastSeen": )"
                            + QByteArray::number(start, 'f', 0) + "}]");
    m_preferences->setData(ApprovedPeers::key, stored);
    QCOMPARE(make()->approvedPeers(), QStringList({"10.0.0.5", "10.0.0.7"}));

    // Text that is not JSON at all yields an empty list.
    m_preferences->setData(ApprovedPeers::key, "not json");
    QVERIFY(make()->approvedPeers().isEmpty());
    // The same list written with setText instead of setData yields no approvals, so only the data
    // form is read.
    m_preferences->setText(ApprovedPeers::key, storedList({{"10.0.0.5", start}}));
    QVERIFY(make()->approvedPeers().isEmpty());
}

// Runs without a GUI. The event loop still turns during QTRY waits, so answer timers fire.
QTEST_GUILESS_MAIN(PeerApprovalsTest)
#include "tst_peerapprovals.moc"
