#include "fakes/MemoryPreferences.h"

#include "link/QRCodeGenerator.h"
#include "platform/AddressChangeMonitor.h"
#include "views/ContentViewModel.h"

#include <QMutex>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>

using namespace std::chrono_literals;

namespace {

// Sources whose answers a test can change while the model runs; remembers where it was asked.
class FakeSources
{
public:
    void setAddress(const std::optional<QString> &address)
    {
        QMutexLocker lock(&m_mutex);
        m_address = address;
    }
    void setName(const QString &name)
    {
        QMutexLocker lock(&m_mutex);
        m_name = name;
    }
    bool askedOnMainThread() const
    {
        QMutexLocker lock(&m_mutex);
        return m_askedOnMainThread;
    }

    ContentViewModel::Sources sources()
    {
        return {[this] {
                    QMutexLocker lock(&m_mutex);
                    noteThread();
                    return m_address;
                },
                [this] {
                    QMutexLocker lock(&m_mutex);
                    noteThread();
                    return m_name;
                }};
    }

private:
    void noteThread()
    {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            m_askedOnMainThread = true;
    }

    mutable QMutex m_mutex;
    std::optional<QString> m_address;
    QString m_name;
    bool m_askedOnMainThread = false;
};

} // namespace

class TestContentViewModel : public QObject
{
    Q_OBJECT

private slots:
    void firstRefreshPublishesAddressThenCode_data();
    void firstRefreshPublishesAddressThenCode();
    void timerRefreshesEvenWithoutChange();
    void nothingIsWorkedOutWhileNoPairingScreenShows();
    void addressChangesRefreshWithoutATimer();
    void modelGoneBeforeTheWorkEndsIsSafe();
};

void TestContentViewModel::firstRefreshPublishesAddressThenCode_data()
{
    QTest::addColumn<QString>("address"); // null: no address
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expectedHost");
    QTest::addColumn<QString>("expectedName");

    QTest::newRow("address and name") << "192.0.2.10" << "Studio" << "192.0.2.10" << "Studio";
    QTest::newRow("no address") << QString() << "Studio" << "Not found" << "Studio";
    QTest::newRow("no name") << "192.0.2.10" << "" << "192.0.2.10" << "Computer";
}

void TestContentViewModel::firstRefreshPublishesAddressThenCode()
{
    QFETCH(QString, address);
    QFETCH(QString, name);
    QFETCH(QString, expectedHost);
    QFETCH(QString, expectedName);

    FakeSources fake;
    fake.setAddress(address.isNull() ? std::nullopt : std::optional(address));
    fake.setName(name);
    MemoryPreferences preferences;

    // A timer that never fires here: only the construction refreshes.
    ContentViewModel model(preferences, fake.sources(), 1h);
    QVERIFY(model.localIP().isNull());
    QVERIFY(model.qrCodeImage().isNull());

    QStringList order;
    bool offMainThread = false;
    connect(&model, &ContentViewModel::localIPChanged, this, [&] {
        order << "localIP:" + model.localIP();
        offMainThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
    });
    connect(&model, &ContentViewModel::qrCodeImageChanged, this, [&] {
        order << QString("image set: %1").arg(!model.qrCodeImage().isNull());
        offMainThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
    });
    QTRY_COMPARE(order.size(), 2);
    QCOMPARE(order, QStringList({"localIP:" + expectedHost, "image set: 1"}));
    QVERIFY(!offMainThread);
    QVERIFY(!fake.askedOnMainThread());

    // The code carries the identifier the preferences now hold.
    const std::optional<QString> id = preferences.text("pelornDeviceId");
    QVERIFY(id);
    QCOMPARE(model.qrCodeImage(),
             QRCodeGenerator::generateQRCode(expectedHost, 9876, 200, *id, expectedName));
    QCOMPARE(model.qrCodeImage().size(), QSize(200, 200));
}

void TestContentViewModel::timerRefreshesEvenWithoutChange()
{
    FakeSources fake;
    fake.setName("Studio");
    MemoryPreferences preferences;
    // No address monitor: while the pairing screen shows, the timer keeps it current.
    ContentViewModel model(preferences, fake.sources(), 10ms);
    QSignalSpy addressSpy(&model, &ContentViewModel::localIPChanged);
    QSignalSpy imageSpy(&model, &ContentViewModel::qrCodeImageChanged);
    model.setActive(true);

    QTRY_VERIFY(addressSpy.size() >= 3);
    QCOMPARE(model.localIP(), QString("Not found"));
    QVERIFY(imageSpy.size() >= 3);

    // A network that comes up later shows without anyone asking.
    fake.setAddress("192.0.2.20");
    QTRY_COMPARE(model.localIP(), QString("192.0.2.20"));
    QTRY_COMPARE(model.qrCodeImage(),
                 QRCodeGenerator::generateQRCode("192.0.2.20", 9876, 200,
                                                 *preferences.text("pelornDeviceId"), "Studio"));
    QCOMPARE(preferences.writes("pelornDeviceId"), 1);

    // Refreshes the timer started may still be running on the pool, asking `fake`; it must
    // outlive them. No event loop runs from here on, so no further refresh starts.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
}

void TestContentViewModel::nothingIsWorkedOutWhileNoPairingScreenShows()
{
    FakeSources fake;
    fake.setAddress("192.0.2.10");
    MemoryPreferences preferences;
    ContentViewModel model(preferences, fake.sources(), 10ms);
    QSignalSpy addressSpy(&model, &ContentViewModel::localIPChanged);
    // The start's one refresh, then nothing however long it waits.
    QTRY_COMPARE(addressSpy.size(), 1);
    QTest::qWait(100);
    QCOMPARE(addressSpy.size(), 1);

    // Shown: worked out again at once (the network may have changed unseen); hidden again:
    // the timer stops.
    fake.setAddress("192.0.2.11");
    model.setActive(true);
    QTRY_COMPARE(model.localIP(), QString("192.0.2.11"));
    model.setActive(false);
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QCoreApplication::processEvents();
    const qsizetype settled = addressSpy.size();
    QTest::qWait(100);
    QCOMPARE(addressSpy.size(), settled);
}

void TestContentViewModel::addressChangesRefreshWithoutATimer()
{
    FakeSources fake;
    fake.setAddress("192.0.2.10");
    MemoryPreferences preferences;
    ContentViewModel::Sources sources = fake.sources();
    QPointer<AddressChangeMonitor> monitor;
    sources.addressMonitor = [&monitor] {
        auto made = std::make_unique<AddressChangeMonitor>();
        monitor = made.get();
        return made;
    };
    // A timer that would fire at once: it must not run while the system tells of changes.
    ContentViewModel model(preferences, sources, 1ms);
    QSignalSpy addressSpy(&model, &ContentViewModel::localIPChanged);
    model.setActive(true);
    QVERIFY(monitor);
    QVERIFY(monitor->isRunning());
    QTRY_COMPARE(addressSpy.size(), 2);
    QTest::qWait(50);
    QCOMPARE(addressSpy.size(), 2);

    fake.setAddress("192.0.2.12");
    emit monitor->changed();
    QTRY_COMPARE(model.localIP(), QString("192.0.2.12"));

    // Hidden: the monitor goes too.
    model.setActive(false);
    QVERIFY(!monitor);
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
}

void TestContentViewModel::modelGoneBeforeTheWorkEndsIsSafe()
{
    QSemaphore entered;
    QSemaphore release;
    ContentViewModel::Sources sources{[&]() -> std::optional<QString> {
                                          entered.release();
                                          release.acquire();
                                          return QString("192.0.2.10");
                                      },
                                      [] { return QString("Studio"); }};
    MemoryPreferences preferences;
    auto model = std::make_unique<ContentViewModel>(preferences, sources, 1h);
    int published = 0;
    connect(model.get(), &ContentViewModel::localIPChanged, this, [&] { ++published; });
    QVERIFY(entered.tryAcquire(1, 30000));
    model.reset();
    release.release();
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QCoreApplication::processEvents();
    QCOMPARE(published, 0);
}

QTEST_GUILESS_MAIN(TestContentViewModel)
#include "tst_contentviewmodel.moc"
