// The windows in a process of their own: the actions their views ask for run here by name and
// nothing else does, and the views process starts when a window is asked for, reports what it
// shows, ends a while after its last window closed (or when it fails) and starts again.

#include "FakeActions.h"
#include "fakes/MemoryPreferences.h"
#include "app/PeerApprovalsMirror.h"
#include "app/ViewsMain.h"
#include "app/ViewsProcess.h"
#include "app/ViewsProtocol.h"
#include "store/NotificationStore.h"
#include "views/ViewActions.h"
#include "views/WindowSettings.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

namespace {

PhoneNotification notification(const QString &id)
{
    PhoneNotification n;
    n.id = id;
    n.appName = QStringLiteral("Chat");
    n.appPackage = QStringLiteral("org.chat");
    n.title = QStringLiteral("Ann");
    n.text = QStringLiteral("Lunch?");
    n.timestamp = 1'700'000'000;
    return n;
}

} // namespace

class TestViewsProcess : public QObject
{
    Q_OBJECT

private slots:
    void actionsRunByName_data();
    void actionsRunByName();
    void devicesAskingShowAndAnswersGoBack();
    void startsShowsEndsAndStartsAgain();
};

void TestViewsProcess::actionsRunByName_data()
{
    QTest::addColumn<QStringList>("call");
    QTest::addColumn<QString>("recorded");
    QTest::newRow("no text") << QStringList{"clearAll"} << "clearAll()";
    QTest::newRow("one") << QStringList{"dismiss", "n1"} << "dismiss(n1)";
    QTest::newRow("three, the last absent")
        << QStringList{"executeAction", "n1", "reply", QString()}
        << "executeAction(n1,reply,null)";
    QTest::newRow("an address") << QStringList{"openUrl", "https://example.org"}
                                << "openUrl(https://example.org)";
    // Refused: nothing runs.
    QTest::newRow("a text too few") << QStringList{"dismiss"} << "";
    QTest::newRow("a text too many") << QStringList{"quit", "now"} << "";
    QTest::newRow("no such action") << QStringList{"format", "disk"} << "";
    QTest::newRow("QObject's own slot") << QStringList{"deleteLater"} << "";
    QTest::newRow("a signal") << QStringList{"destroyed"} << "";
    QTest::newRow("no name") << QStringList{} << "";
}

void TestViewsProcess::actionsRunByName()
{
    QFETCH(QStringList, call);
    QFETCH(QString, recorded);
    FakeActions actions;
    QCOMPARE(ViewsProtocol::runAction(actions, call), !recorded.isEmpty());
    QCOMPARE(actions.calls(), recorded.isEmpty() ? QStringList() : QStringList{recorded});
}

void TestViewsProcess::devicesAskingShowAndAnswersGoBack()
{
    QStringList sent;
    PeerApprovalsMirror peers(
        [&sent](const QString &answer, const QString &address) {
            sent.append(answer + ' ' + address);
        },
        [&sent](bool shown) { sent.append(shown ? "pairing screen" : "no pairing screen"); });
    QSignalSpy pending(&peers, &PeerApprovalsMirror::pendingPeersChanged);
    QSignalSpy recent(&peers, &PeerApprovalsMirror::recentApprovalsChanged);

    peers.update({"192.168.1.7", "192.168.1.9"}, {"192.168.1.9"}, {}, {"192.168.1.3"});
    QCOMPARE(peers.pendingPeers(), (QStringList{"192.168.1.7", "192.168.1.9"}));
    // However many ask at once, the list reaches the views whole.
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many.append(QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250 + 1));
    QCOMPARE(ViewsProtocol::readTexts(ViewsProtocol::texts(many)), std::optional(many));
    QCOMPARE(peers.pairingRequests(), QStringList{"192.168.1.9"});
    QCOMPARE(peers.recentApprovals(), QStringList{"192.168.1.3"});
    QCOMPARE(pending.count(), 1);
    QCOMPARE(recent.count(), 1);
    // The same lists again change nothing the views see; one list that changed tells once.
    peers.update({"192.168.1.7", "192.168.1.9"}, {"192.168.1.9"}, {}, {"192.168.1.3"});
    peers.update({"192.168.1.7", "192.168.1.9"}, {"192.168.1.9"}, {"192.168.1.7"},
                 {"192.168.1.3"});
    QCOMPARE(pending.count(), 2);
    QCOMPARE(recent.count(), 1);

    // The views' answers and the pairing screen go to Pelorn, the screen only when it changes.
    peers.approve("192.168.1.9");
    peers.deny("192.168.1.7");
    peers.forget("192.168.1.3");
    peers.acknowledgeApproval("192.168.1.3");
    peers.setPairingScreenVisible(true);
    peers.setPairingScreenVisible(true);
    peers.setPairingScreenVisible(false);
    QCOMPARE(sent, (QStringList{"approve 192.168.1.9", "deny 192.168.1.7",
                                "forget 192.168.1.3", "acknowledgeApproval 192.168.1.3",
                                "pairing screen", "no pairing screen"}));
}

void TestViewsProcess::startsShowsEndsAndStartsAgain()
{
    const QString program = qEnvironmentVariable("PELORN_PROGRAM");
    if (program.isEmpty())
        QSKIP("PELORN_PROGRAM names no program");
    MemoryPreferences preferences;
    NotificationStore store(preferences);
    store.addNotification(notification("n1"));
    store.addNotification(notification("n2"));
    FakeActions actions;
    WindowSettings settings;
    ViewsProcess::Parts parts;
    parts.store = &store;
    parts.actions = &actions;
    parts.windowSettings = &settings;
    auto views = std::make_unique<ViewsProcess>(
        program, QStringList{QString::fromLatin1(viewsProcessArgument)}, std::move(parts));
    // Its views go as soon as its last window closed, and the process with them.
    views->setReleaseDelay(std::chrono::milliseconds(0));
    QSignalSpy visible(views.get(), &ViewsProcess::anyVisibleChanged);
    QSignalSpy showsEverything(views.get(), &ViewsProcess::showsEverything);
    QSignalSpy ended(views.get(), &ViewsProcess::ended);

    // Closing starts nothing.
    views->closePanel();
    QVERIFY(!views->isRunning());

    views->showPanel();
    QVERIFY(views->isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(views->isAnyVisible(), 20'000);
    QCOMPARE(showsEverything.count(), 1);
    // What arrives while it shows reaches it, and it keeps up: nothing is left unanswered.
    for (int i = 3; i < 50; ++i)
        store.addNotification(notification(QStringLiteral("n%1").arg(i)));
    QTest::qWait(200);
    QVERIFY(views->isRunning());

    views->togglePanel();
    QTRY_VERIFY_WITH_TIMEOUT(!views->isAnyVisible(), 10'000);
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20'000);
    QVERIFY(!views->isRunning());
    QCOMPARE(visible.count(), 2);

    // Asked again, it starts again; killed, it is gone, and the next ask starts it anew.
    views->showPelorn();
    QTRY_VERIFY_WITH_TIMEOUT(views->isAnyVisible(), 20'000);
    const qint64 pid = views->processId();
    QVERIFY(pid > 0);
    ::kill(pid_t(pid), SIGKILL);
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 2, 10'000);
    QVERIFY(!views->isAnyVisible());
    views->showPanel();
    QTRY_VERIFY_WITH_TIMEOUT(views->isAnyVisible(), 20'000);
    QVERIFY(views->processId() != pid);

    // Pelorn ending ends it.
    const qint64 last = views->processId();
    views.reset();
    QTRY_VERIFY_WITH_TIMEOUT(::kill(pid_t(last), 0) != 0, 10'000);
    QVERIFY(actions.calls().isEmpty());
}

QTEST_MAIN(TestViewsProcess)
#include "tst_viewsprocess.moc"
