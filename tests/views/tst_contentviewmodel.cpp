#include "fakes/MemoryPreferences.h"

#include "link/QRCodeGenerator.h"
#include "platform/AddressChangeMonitor.h"
#include "views/ContentViewModel.h"
#include "views/ImageProviders.h"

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
                },
                {}};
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
    void qrGridIsReadBack();
    void qrFitsWholeModules_data();
    void qrFitsWholeModules();
    void otherPicturesAreLeftAlone();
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
                                      [] { return QString("Studio"); },
                                      {}};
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

namespace {

const QString qrHost = QStringLiteral("192.168.1.42");
const QString qrId = QStringLiteral("9977CB7F-1EA4-472E-B7A5-7D06A9EECE51");

QImage pairingCode(int side)
{
    return QRCodeGenerator::generateQRCode(qrHost, 9876, side, qrId, QStringLiteral("Desk"))
        .convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

void TestContentViewModel::qrGridIsReadBack()
{
    // The model's 200-pixel picture: modules 4 or 5 pixels wide, unevenly.
    const QImage code = pairingCode(200);
    const QImage grid = QrImageProvider::modulesOf(code);
    QVERIFY(!grid.isNull());
    // One pixel per module is the generator's own grid.
    QCOMPARE(grid.convertToFormat(QImage::Format_Grayscale8), pairingCode(grid.width()));
    QCOMPARE((grid.width() - 8 - 17) % 4, 0);
}

void TestContentViewModel::qrFitsWholeModules_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("whiteAround");
    // The pairing screen: 138 pixels inside a white card's 6-pixel margin.
    QTest::newRow("pairing screen") << 138 << 6;
    QTest::newRow("no white around") << 138 << 0;
    QTest::newRow("large") << 300 << 0;
    QTest::newRow("exactly the grid") << 0 << 0; // side: the grid's own width
}

void TestContentViewModel::qrFitsWholeModules()
{
    QFETCH(int, side);
    QFETCH(int, whiteAround);
    const QImage code = pairingCode(200);
    const QImage grid = QrImageProvider::modulesOf(code);
    if (side == 0)
        side = grid.width();
    const QImage fitted = QrImageProvider::fitModules(code, side, whiteAround)
                              .convertToFormat(QImage::Format_Grayscale8);
    QCOMPARE(fitted.size(), QSize(side, side));

    // The symbol is the grid at a whole number of pixels per module, as large as the quiet
    // zone allows: four modules of white, the white around counting.
    const int symbol = grid.width() - 8;
    int scale = 0;
    while (symbol * (scale + 1) + 2 * std::max(0, 4 * (scale + 1) - whiteAround) <= side)
        ++scale;
    QVERIFY(scale >= 1);
    const QImage expected = grid.convertToFormat(QImage::Format_Grayscale8)
                                .copy(4, 4, symbol, symbol)
                                .scaled(symbol * scale, symbol * scale, Qt::IgnoreAspectRatio,
                                        Qt::FastTransformation);
    const int offset = (side - grid.width() * scale) / 2 + 4 * scale;
    QCOMPARE(fitted.copy(offset, offset, symbol * scale, symbol * scale), expected);
    // White all around it.
    const int quiet = std::min(offset, side - offset - symbol * scale);
    QVERIFY(quiet + whiteAround >= 4 * scale);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool inSymbol = x >= offset && x < offset + symbol * scale && y >= offset
                                  && y < offset + symbol * scale;
            if (!inSymbol && qGray(fitted.pixel(x, y)) != 255)
                QFAIL(qPrintable(QStringLiteral("dark pixel at %1,%2").arg(x).arg(y)));
        }
    }
}

void TestContentViewModel::otherPicturesAreLeftAlone()
{
    // A picture that no grid scales up to, and a code too large for the side asked.
    QImage noise(120, 120, QImage::Format_Grayscale8);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb(0, 0, 0) + ((x * 7 + y * 13) % 5 == 0 ? 0xffffff : 0));
    }
    QVERIFY(QrImageProvider::modulesOf(noise).isNull());
    QCOMPARE(QrImageProvider::fitModules(noise, 60), noise);
    const QImage code = pairingCode(200);
    QCOMPARE(QrImageProvider::fitModules(code, 20), code);
}

QTEST_GUILESS_MAIN(TestContentViewModel)
#include "tst_contentviewmodel.moc"
