#include "FakeActions.h"
#include "StoreFixture.h"

#include "views/ViewHost.h"
#include "views/WindowSettings.h"

#include <QQmlEngine>
#include <QScreen>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Rows are items of the list, not QObject children of the view: searched through the items.
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

class TestViewHost : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(".*"));
    }

    void contentFillsTheWindowAndFollowsIt_data()
    {
        QTest::addColumn<ViewHost::Content>("content");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("expected");
        QTest::newRow("panel") << ViewHost::Content::panel
                               << QVariantMap{{"replyNotificationId", "n7"}}
                               << "replyNotificationId" << "n7";
        QTest::newRow("floating") << ViewHost::Content::floating
                                  << QVariantMap{{"openGroupKey", "com.mail"}}
                                  << "openGroupKey" << "com.mail";
        QTest::newRow("about") << ViewHost::Content::about
                               << QVariantMap{{"version", "1.4"}, {"build", "27"}}
                               << "build" << "27";
    }

    void contentFillsTheWindowAndFollowsIt()
    {
        QFETCH(ViewHost::Content, content);
        QFETCH(QVariantMap, properties);
        QFETCH(QString, property);
        QFETCH(QString, expected);

        StoreFixture fixture;
        FakeActions actions;
        WindowSettings settings;
        ViewHost host(fixture.typedStore(), nullptr, &actions, &settings);
        QCOMPARE(host.engine(), nullptr);

        QQuickWindow window;
        window.resize(380, 460);
        QQuickItem *item = host.createContent(content, &window, properties);
        QVERIFY(item);
        QCOMPARE(item->parentItem(), window.contentItem());
        QCOMPARE(item->size(), QSizeF(380, 460));
        QCOMPARE(item->property(property.toLatin1()).toString(), expected);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(500, 600);
        QTRY_COMPARE(item->size(), QSizeF(500, 600));

        // A second window shares the engine.
        QQmlEngine *engine = host.engine();
        QVERIFY(engine);
        QQuickWindow second;
        QVERIFY(host.createContent(content, &second));
        QCOMPARE(host.engine(), engine);
    }

    void panelReadsTheStore()
    {
        StoreFixture fixture;
        FakeActions actions;
        WindowSettings settings;
        ViewHost host(fixture.typedStore(), nullptr, &actions, &settings);
        QQuickWindow window;
        window.resize(380, 460);
        QQuickItem *item = host.createContent(ViewHost::Content::panel, &window);
        QVERIFY(item);
        QCOMPARE(item->property("store").value<QObject *>(), fixture.store());
        auto *status = item->findChild<QQuickItem *>("statusText");
        QVERIFY(status);
        QCOMPARE(status->property("text").toString(), "Offline");
        fixture.setConnected(true);
        QCOMPARE(status->property("text").toString(), "Connected");
    }

    // Reply from a desktop notification: the panel is made for that row and shown, and the
    // list makes its rows between frames, after the window took the focus. The typing still
    // lands in the reply field, wherever the row's group sits.
    void replyFieldKeepsTheFocusOnceTheWindowIsUp_data()
    {
        QTest::addColumn<QString>("replyId");
        QTest::newRow("in the top group") << "c1";
        QTest::newRow("in a lower group") << "m1";
    }
    void replyFieldKeepsTheFocusOnceTheWindowIsUp()
    {
        QFETCH(QString, replyId);
        StoreFixture fixture;
        fixture.setConnected(true);
        const QVariantList reply{QVariantMap{{"id", "r"}, {"label", "Reply"}, {"reply", true}}};
        fixture.post({{"id", "m1"}, {"appName", "Mail"}, {"appPackage", "com.Mail"},
                      {"title", "Bob"}, {"text", "Report"}, {"age", 100}, {"actions", reply}});
        fixture.post({{"id", "c1"}, {"appName", "Chat"}, {"appPackage", "com.Chat"},
                      {"title", "Ann"}, {"text", "Lunch?"}, {"age", 10}, {"actions", reply}});
        FakeActions actions;
        WindowSettings settings;
        ViewHost host(fixture.typedStore(), nullptr, &actions, &settings);

        QQuickWindow window;
        window.resize(380, 460);
        QQuickItem *item = host.createContent(ViewHost::Content::panel, &window,
                                              {{"replyNotificationId", replyId}});
        QVERIFY(item);
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = findItem(item, "row:" + replyId)) != nullptr);
        QTRY_VERIFY(window.activeFocusItem()
                    && window.activeFocusItem()->objectName() == QLatin1String("replyField"));
        // A few more frames: nothing made later takes the focus away.
        for (int frame = 0; frame < 3; ++frame) {
            QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
            window.update();
            QVERIFY(swapped.wait());
        }
        QTest::keyClick(&window, 'o');
        QTest::keyClick(&window, 'k');
        QCOMPARE(row->property("replyText").toString(), "ok");
    }

    // A right-to-left language turns the panel round: the footer's buttons change sides and a
    // collapsed group's arrow points to the left, where its text starts.
    void panelMirrorsForRightToLeft_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<bool>("clearAllOnTheLeft");
        QTest::addColumn<QString>("arrow");
        QTest::newRow("left to right") << Qt::LeftToRight << true << QStringLiteral("\u25B8");
        QTest::newRow("right to left") << Qt::RightToLeft << false << QStringLiteral("\u25C2");
    }

    void panelMirrorsForRightToLeft()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(bool, clearAllOnTheLeft);
        QFETCH(QString, arrow);
        QGuiApplication::setLayoutDirection(direction);
        const auto restore = qScopeGuard([] {
            QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        });

        StoreFixture fixture;
        fixture.setConnected(true);
        fixture.post({{"id", "n1"}, {"appName", "Chat"}, {"appPackage", "com.chat"},
                      {"title", "Hello"}, {"text", "There"}});
        FakeActions actions;
        WindowSettings settings;
        ViewHost host(fixture.typedStore(), nullptr, &actions, &settings);
        QQuickWindow window;
        window.resize(380, 460);
        QQuickItem *item = host.createContent(ViewHost::Content::panel, &window);
        QVERIFY(item);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto *clearAll = item->findChild<QQuickItem *>("clearAllButton");
        auto *quit = item->findChild<QQuickItem *>("quitButton");
        QVERIFY(clearAll && quit);
        QTRY_VERIFY(clearAll->width() > 0 && quit->width() > 0);
        const qreal clearAllX = clearAll->mapToScene({}).x();
        const qreal quitX = quit->mapToScene({}).x();
        QCOMPARE(clearAllX < quitX, clearAllOnTheLeft);

        // In a list's delegate: found through the items, not the objects.
        QQuickItem *disclosure = nullptr;
        QTRY_VERIFY((disclosure = findItem(item, "disclosure")));
        QCOMPARE(disclosure->property("text").toString(), arrow);
    }

    // With no window open the views give their memory back, and load again when needed.
    void engineGoesOnlyOnceNoContentRemains()
    {
        StoreFixture fixture;
        FakeActions actions;
        WindowSettings settings;
        ViewHost host(fixture.typedStore(), nullptr, &actions, &settings);
        host.setReleaseWhenUnused(0ms);
        QSignalSpy released(&host, &ViewHost::engineReleased);

        auto panel = std::make_unique<QQuickWindow>();
        auto about = std::make_unique<QQuickWindow>();
        QVERIFY(host.createContent(ViewHost::Content::panel, panel.get()));
        QVERIFY(host.createContent(ViewHost::Content::about, about.get(),
                                   {{"version", "1.4"}, {"build", "27"}}));
        panel.reset();
        QTest::qWait(20);
        QCOMPARE(released.count(), 0);
        QVERIFY(host.engine());

        about.reset();
        QVERIFY(released.wait());
        QCOMPARE(host.engine(), nullptr);

        // Loaded again, the views work as before.
        QQuickWindow again;
        again.resize(380, 460);
        QQuickItem *item = host.createContent(ViewHost::Content::panel, &again);
        QVERIFY(item);
        QVERIFY(host.engine());
        auto *status = item->findChild<QQuickItem *>("statusText");
        QVERIFY(status);
        fixture.setConnected(true);
        QCOMPARE(status->property("text").toString(), "Connected");
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
    }

    // The engine takes the fonts it drew with along when it goes (Qt's font cache is emptied);
    // the views load and draw again as before, several times over, after windows that came
    // and went while the engine stayed and rows the lists let go of. Any warning fails the
    // test (init()).
    void viewsLoadAgainAfterEachRelease()
    {
        StoreFixture fixture;
        fixture.setConnected(true);
        for (int i = 0; i < 30; ++i) {
            fixture.post({{"id", QStringLiteral("n%1").arg(i)},
                          {"appName", "Chat"},
                          {"appPackage", QStringLiteral("com.chat%1").arg(i % 3)},
                          {"title", QStringLiteral("Title %1").arg(i)},
                          {"text", "Some text long enough to wrap onto a second line here"},
                          {"age", 100 - i}});
        }
        FakeActions actions;
        WindowSettings settings;
        ViewHost host(fixture.typedStore(), nullptr, &actions, &settings);
        QSignalSpy released(&host, &ViewHost::engineReleased);

        const auto showAll = [&] {
            for (ViewHost::Content content :
                 {ViewHost::Content::panel, ViewHost::Content::floating,
                  ViewHost::Content::about}) {
                auto window = std::make_unique<QQuickWindow>();
                window->resize(380, 460);
                QQuickItem *item = host.createContent(content, window.get(),
                                                      {{"version", "1.4"}, {"build", "27"}});
                QVERIFY(item);
                window->show();
                QVERIFY(QTest::qWaitForWindowExposed(window.get()));
                if (content == ViewHost::Content::panel) {
                    auto *status = item->findChild<QQuickItem *>("statusText");
                    QVERIFY(status);
                    QCOMPARE(status->property("text").toString(), "Connected");
                    // Laid out with a font engine loaded again.
                    QVERIFY(status->implicitWidth() > 0);
                }
                if (content != ViewHost::Content::about) {
                    QTRY_VERIFY(findItem(item, "row:n29"));
                    // Scrolled: the list makes new rows and lets go of the first ones.
                    QQuickItem *list = findItem(item, "notificationList");
                    QVERIFY(list);
                    list->setProperty("contentY", 2000);
                    QTest::qWait(50);
                }
                // Closed as the shell closes its windows.
                window.release()->deleteLater();
            }
        };

        // Windows open and close while the engine stays.
        showAll();
        showAll();
        QVERIFY(!QTest::currentTestFailed());
        QTest::qWait(20);
        QCOMPARE(released.count(), 0);

        host.setReleaseWhenUnused(0ms);
        for (int round = 0; round < 3; ++round) {
            QVERIFY(released.wait());
            QCOMPARE(host.engine(), nullptr);
            showAll();
            QVERIFY(!QTest::currentTestFailed());
        }
        QVERIFY(released.wait());
    }

    // What the window really shows, drawn frame by frame by its render loop (only what
    // changed is repainted): an open reply field scrolled to just below the list stays cut
    // off with the list, the footer under it as it was.
    void replyFieldScrolledBelowTheListStaysInsideIt()
    {
        StoreFixture fixture;
        FakeActions actions;
        WindowSettings settings;
        ViewHost host(fixture.typedStore(), nullptr, &actions, &settings);
        fixture.setConnected(true);
        for (int i = 0; i < 12; ++i) {
            fixture.post({{"id", QStringLiteral("n%1").arg(i)},
                          {"appName", "Chat"},
                          {"appPackage", "com.chat"},
                          {"title", QStringLiteral("Title %1").arg(i)},
                          {"text", "Some text"},
                          {"age", 100 - i},
                          {"actions", QVariantList{QVariantMap{
                                          {"id", "r"}, {"label", "Reply"}, {"reply", true}}}}});
        }
        QQuickWindow window;
        window.resize(380, 460);
        QQuickItem *panel = host.createContent(ViewHost::Content::panel, &window);
        QVERIFY(panel);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const auto named = [](QQuickItem *root, const QString &name) {
            QList<QQuickItem *> todo{root};
            while (!todo.isEmpty()) {
                QQuickItem *item = todo.takeFirst();
                if (item->objectName() == name)
                    return item;
                todo.append(item->childItems());
            }
            return static_cast<QQuickItem *>(nullptr);
        };
        QQuickItem *list = named(panel, "notificationList");
        QQuickItem *footer = named(panel, "footer");
        QVERIFY(list && footer);
        // The offscreen platform's screen grab is the window's backing store: what the render
        // loop painted, not a fresh rendering.
        const auto shown = [&window](const QRect &area) {
            return window.screen()->grabWindow(window.winId()).toImage().copy(area);
        };
        const QRect footerArea = footer->mapRectToScene(footer->boundingRect()).toRect();
        QTest::qWait(300);
        const QImage before = shown(footerArea);

        // Open the field on a row in sight (the list scrolls to it as it takes the focus),
        // then scroll in steps until the row's top is just inside the list's bottom edge.
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = named(panel, "row:n8")));
        row->setProperty("replyText", "typed before it scrolled away");
        row->setProperty("expanded", true);
        QTest::qWait(400);
        for (int step = 8; step >= 0; --step) {
            const qreal top = row->mapToItem(list, QPointF()).y();
            list->setProperty("contentY", list->property("contentY").toReal() + top
                                              - (list->height() - 8 - 4 * step));
            QTest::qWait(40);
        }
        QTest::qWait(200);
        QQuickItem *field = named(row, "replyField");
        QVERIFY(field);
        QVERIFY(field->mapToItem(list, QPointF()).y() > list->height());
        QCOMPARE(shown(footerArea), before);
    }

    // A window opened while the release waits keeps the engine.
    void newContentCancelsAPendingRelease()
    {
        StoreFixture fixture;
        FakeActions actions;
        WindowSettings settings;
        ViewHost host(fixture.typedStore(), nullptr, &actions, &settings);
        host.setReleaseWhenUnused(0ms);
        QSignalSpy released(&host, &ViewHost::engineReleased);
        {
            QQuickWindow first;
            QVERIFY(host.createContent(ViewHost::Content::panel, &first));
        }
        QQmlEngine *engine = host.engine();
        QQuickWindow second;
        QVERIFY(host.createContent(ViewHost::Content::panel, &second));
        QTest::qWait(20);
        QCOMPARE(released.count(), 0);
        QCOMPARE(host.engine(), engine);
    }
};

QTEST_MAIN(TestViewHost)
#include "tst_viewhost.moc"
