#include "FakeActions.h"
#include "StoreFixture.h"

#include "views/ViewHost.h"
#include "views/WindowSettings.h"

#include <QQmlEngine>
#include <QScreen>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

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
