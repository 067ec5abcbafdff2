// The desktop's question about devices that want to connect, against a recording notifier:
// one question for many devices, shown at a bounded rate, and out of the way while the
// pairing screen shows the requests.
#include "FakeSystemNotifier.h"
#include "fakes/MemoryPreferences.h"

#include "app/PeerRequestPopups.h"
#include "store/PeerApprovals.h"

#include <QTest>

using namespace std::chrono_literals;

class TestPeerRequestPopups : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void oneDeviceIsAskedAboutDirectly();
    void manyDevicesMakeOneQuestionAtABoundedRate();
    void answeredOrPairingScreenTakesTheQuestionAway();

private:
    void open(int from, int count);

    std::unique_ptr<MemoryPreferences> m_preferences;
    std::unique_ptr<PeerApprovals> m_approvals;
    std::unique_ptr<FakeSystemNotifier> m_notifier;
    std::unique_ptr<PeerRequestPopups> m_popups;
    int m_panelShown = 0;
    quint64 m_nextId = 0;
};

void TestPeerRequestPopups::init()
{
    m_preferences = std::make_unique<MemoryPreferences>();
    m_approvals = std::make_unique<PeerApprovals>(*m_preferences);
    m_notifier = std::make_unique<FakeSystemNotifier>();
    m_panelShown = 0;
    m_popups = std::make_unique<PeerRequestPopups>(*m_notifier, *m_approvals,
                                                   [this] { ++m_panelShown; });
    m_popups->setMinimumInterval(200ms);
}

void TestPeerRequestPopups::cleanup()
{
    m_popups.reset();
    m_approvals.reset();
}

void TestPeerRequestPopups::open(int from, int count)
{
    for (int i = from; i < from + count; ++i)
        m_approvals->connectionOpened(++m_nextId, QStringLiteral("10.1.%1.%2").arg(i / 250).arg(i % 250 + 1));
}

void TestPeerRequestPopups::oneDeviceIsAskedAboutDirectly()
{
    open(0, 1);
    QCOMPARE(m_notifier->posted.size(), 1);
    const SystemNotification popup = m_notifier->last(PeerRequestPopups::requestId);
    QCOMPARE(popup.title, "A device at 10.1.0.1 wants to connect");
    QCOMPARE(popup.buttons, QList<NotificationButton>({{"allow", "Allow"}, {"deny", "Deny"}}));
    // It waits for the answer: it does not go by itself.
    QCOMPARE(popup.urgency, NotificationUrgency::critical);
    QCOMPARE(popup.expiry, NotificationExpiry::never);
    m_notifier->press(PeerRequestPopups::requestId, "allow");
    QCOMPARE(m_approvals->approvedPeers(), QStringList{"10.1.0.1"});
}

void TestPeerRequestPopups::manyDevicesMakeOneQuestionAtABoundedRate()
{
    // 199 devices within a moment: the first is asked about at once, the rest in one go once
    // the interval is over.
    open(0, 199);
    QCOMPARE(m_notifier->posted.size(), 1);
    QTRY_COMPARE(m_notifier->posted.size(), 2);
    QCOMPARE(m_notifier->posted.last().title, "199 devices want to connect");
    QCOMPARE(m_notifier->posted.last().body,
             "From 10.1.0.1, 10.1.0.2, 10.1.0.3 and 196 more. Allow only your phone.");
    const SystemNotification popup = m_notifier->last(PeerRequestPopups::requestId);
    // Several devices are answered in the panel, one by one.
    QCOMPARE(popup.buttons, QList<NotificationButton>({{"show", "Show"}}));
    m_notifier->press(PeerRequestPopups::requestId, "show");
    QCOMPARE(m_panelShown, 1);
    QVERIFY(m_approvals->approvedPeers().isEmpty());
    // Every request id is the one question's.
    for (const auto &posted : std::as_const(m_notifier->posted))
        QCOMPARE(posted.requestId, PeerRequestPopups::requestId);

    // Nothing new, nothing posted.
    QTest::qWait(300);
    QCOMPARE(m_notifier->posted.size(), 2);
}

void TestPeerRequestPopups::answeredOrPairingScreenTakesTheQuestionAway()
{
    open(0, 1);
    QVERIFY(m_notifier->isOnScreen(PeerRequestPopups::requestId));
    // The pairing screen shows the request itself: the desktop's question goes at once.
    m_approvals->setPairingScreenVisible(true);
    QVERIFY(!m_notifier->isOnScreen(PeerRequestPopups::requestId));
    // Still unanswered when the panel closes: asked on the desktop again.
    m_approvals->setPairingScreenVisible(false);
    QTRY_VERIFY(m_notifier->isOnScreen(PeerRequestPopups::requestId));
    QCOMPARE(m_notifier->posted.size(), 2);

    // Answered in the panel: gone at once, even within the interval.
    QVERIFY(m_approvals->deny("10.1.0.1"));
    QVERIFY(!m_notifier->isOnScreen(PeerRequestPopups::requestId));
}

QTEST_GUILESS_MAIN(TestPeerRequestPopups)
#include "tst_peerrequestpopups.moc"
