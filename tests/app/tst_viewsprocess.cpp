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

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

#include <unistd.h>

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

// Windows elsewhere, recording what they are asked.
struct RecordingWindows : WindowsControl
{
    QStringList calls;
    void showPanel(const QString &group, const QString &reply) override
    {
        calls << QStringLiteral("showPanel(%1,%2)").arg(group, reply);
    }
    void closePanel() override { calls << QStringLiteral("closePanel"); }
    void togglePanel() override { calls << QStringLiteral("togglePanel"); }
    void showPelorn() override { calls << QStringLiteral("showPelorn"); }
    void detachToFloatingWindow() override { calls << QStringLiteral("detach"); }
    void dockBack() override { calls << QStringLiteral("dockBack"); }
    void showAbout(const QString &version, const QString &build) override
    {
        calls << QStringLiteral("showAbout(%1,%2)").arg(version, build);
    }
    bool isAnyVisible() const override { return false; }
};

struct Rig
{
    MemoryPreferences preferences;
    NotificationStore store{preferences};
    FakeActions actions;
    WindowSettings settings;

    std::unique_ptr<ViewsProcess> views(const QString &program, const QStringList &arguments)
    {
        ViewsProcess::Parts parts;
        parts.store = &store;
        parts.actions = &actions;
        parts.windowSettings = &settings;
        return std::make_unique<ViewsProcess>(program, arguments, std::move(parts));
    }
};

} // namespace

class TestViewsProcess : public QObject
{
    Q_OBJECT

private slots:
    void actionsRunByName_data();
    void actionsRunByName();
    void devicesAskingShowAndAnswersGoBack();
    void startsShowsEndsAndStartsAgain();
    void failingToShowHandsTheWindowOver_data();
    void failingToShowHandsTheWindowOver();
    void aProgramReplacedOnDiskStartsTheRunningOne();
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

void TestViewsProcess::failingToShowHandsTheWindowOver_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no such program") << "/nonexistent/pelorn" << QStringList{viewsProcessArgument};
    QTest::newRow("not a program") << "/etc/hostname" << QStringList{viewsProcessArgument};
    QTest::newRow("ends with an error") << "/bin/sh" << QStringList{"-c", "exit 3"};
    QTest::newRow("crashes") << "/bin/sh" << QStringList{"-c", "kill -SEGV $$"};
}

// A views process that cannot show anything (no display it can reach, a broken installation)
// must not leave Pelorn without windows: the window asked for goes elsewhere, once, and
// nothing is started again.
void TestViewsProcess::failingToShowHandsTheWindowOver()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    Rig rig;
    auto views = rig.views(program, arguments);
    QSignalSpy unavailable(views.get(), &ViewsProcess::unavailable);

    views->togglePanel();
    views->showPanel(QStringLiteral("org.chat"), QStringLiteral("n1"));
    QTRY_COMPARE_WITH_TIMEOUT(unavailable.count(), 1, 10'000);
    QTRY_VERIFY(!views->isRunning());

    RecordingWindows elsewhere;
    views->handOverTo(elsewhere);
    QCOMPARE(elsewhere.calls, QStringList{QStringLiteral("showPanel(org.chat,n1)")});
    views->handOverTo(elsewhere);
    QCOMPARE(elsewhere.calls.size(), 1);

    views->showPelorn();
    QVERIFY(!views->isRunning());
    QCOMPARE(unavailable.count(), 1);
}

// A package upgrade replaces the program while Pelorn runs; the views started afterwards must
// still be the running version's, which speaks its protocol.
void TestViewsProcess::aProgramReplacedOnDiskStartsTheRunningOne()
{
    const QString program = qEnvironmentVariable("PELORN_PROGRAM");
    if (program.isEmpty())
        QSKIP("PELORN_PROGRAM names no program");
    // Beside the program, so that links to it can be made.
    QTemporaryDir dir(QFileInfo(program).absolutePath() + QStringLiteral("/upgrade-XXXXXX"));
    QVERIFY(dir.isValid());
    const QString installed = dir.filePath(QStringLiteral("pelorn"));
    const QString runningImage = dir.filePath(QStringLiteral("running"));
    QVERIFY(::link(QFile::encodeName(program), QFile::encodeName(installed)) == 0);
    QVERIFY(::link(QFile::encodeName(program), QFile::encodeName(runningImage)) == 0);

    Rig rig;
    rig.store.addNotification(notification("n1"));
    auto views = rig.views(installed, {viewsProcessArgument});
    views->setRunningImage(runningImage);
    views->setReleaseDelay(std::chrono::milliseconds(0));
    QSignalSpy unavailable(views.get(), &ViewsProcess::unavailable);

    // The new version, as the package manager puts it in place: a new file renamed over.
    const QString next = dir.filePath(QStringLiteral("pelorn.new"));
    QFile script(next);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexit 3\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(::rename(QFile::encodeName(next), QFile::encodeName(installed)) == 0);

    views->showPanel();
    QTRY_VERIFY_WITH_TIMEOUT(views->isAnyVisible(), 20'000);
    QCOMPARE(unavailable.count(), 0);
}

QTEST_MAIN(TestViewsProcess)
#include "tst_viewsprocess.moc"
