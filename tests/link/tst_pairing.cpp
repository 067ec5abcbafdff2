/*
 * Qt Test cases for pairing: NetworkUtils::getLocalIPAddress choosing an IPv4 address from
 * interface entries, QRCodeGenerator::pairingPayload building the JSON text, and generateQRCode
 * drawing that text as an image. The ipv4 and ipv6 helpers pack a parsed address into a
 * sockaddr_storage, so fake interface lists can be fed to the address chooser. Generated images
 * are saved as a temporary PNG and read back by the external zbarimg scanner, and the scanned
 * output must equal the payload bytes; initTestCase fails the run early when that tool is absent.
 * The last case uses an in-memory preferences fake to check that the device identifier is stored
 * only once.
 */
#include "fakes/MemoryPreferences.h"

#include "link/NetworkUtils.h"
#include "link/QRCodeGenerator.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>

using NetworkUtils::InterfaceAddress;

namespace {

// An interface needs both flags to be picked; the rows with only one of them show that it is
// skipped.
constexpr unsigned int upRunning = IFF_UP | IFF_RUNNING;

// The value-initialised structs leave the port and padding zero. Only the family and the address
// are set, and the sockaddr_in is copied into the larger storage, whose remaining bytes stay zero.
InterfaceAddress ipv4(const char *name, unsigned int flags, const char *address)
{
    sockaddr_in in{};
    in.sin_family = AF_INET;
    ::inet_pton(AF_INET, address, &in.sin_addr);
    sockaddr_storage storage{};
    std::memcpy(&storage, &in, sizeof in);
    return {name, flags, storage};
}

// Same as ipv4 but for AF_INET6, giving entries that the chooser must ignore.
InterfaceAddress ipv6(const char *name, unsigned int flags, const char *address)
{
    sockaddr_in6 in6{};
    in6.sin6_family = AF_INET6;
    ::inet_pton(AF_INET6, address, &in6.sin6_addr);
    sockaddr_storage storage{};
    std::memcpy(&storage, &in6, sizeof in6);
    return {name, flags, storage};
}

// What a phone's scanner reads from the picture.
QByteArray decoded(const QImage &image)
{
    // The directory and the PNG inside it are removed when dir goes out of scope, which happens
    // after zbarimg has finished.
    QTemporaryDir dir;
    const QString file = dir.filePath("code.png");
    // Failures return bracketed marker text instead of stopping the test. The caller's QCOMPARE
    // against the payload then fails and prints the reason.
    if (!image.save(file))
        return "<not saved>";
    QProcess zbar;
    // Binary mode hands back the code's bytes as they are, without guessing a character set.
    zbar.start("zbarimg", {"--quiet", "--raw", "-Sbinary", file});
    // Waits up to 30 seconds. A timeout or a non-zero exit becomes a marker carrying the tool's
    // error output.
    if (!zbar.waitForFinished(30000) || zbar.exitCode() != 0)
        return "<not decoded: " + zbar.readAllStandardError() + ">";
    return zbar.readAllStandardOutput();
}

} // namespace

// Lets QList<InterfaceAddress> be used as a QTest column type.
Q_DECLARE_METATYPE(QList<InterfaceAddress>)

class TestPairing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void localAddressChoice_data();
    void localAddressChoice();
    void thisMachinesAddressIsNeverTheLoopback();
    void payloadEscapesOnlyTheName_data();
    void payloadEscapesOnlyTheName();
    void qrCodeDecodesToThePayload_data();
    void qrCodeDecodesToThePayload();
    void qrCodeIsASquareOfPureBlackAndWhite_data();
    void qrCodeIsASquareOfPureBlackAndWhite();
    void qrCodeIsTheSameForTheSameInput();
    void noCodeForAPayloadTooLongOrAnEmptySize();
    void deviceIdentifierIsCreatedOnceAndReused();
};

void TestPairing::initTestCase()
{
    // Every QR test depends on the scanner, so a missing tool fails the whole class up front,
    // instead of each row failing with a marker.
    if (QStandardPaths::findExecutable("zbarimg").isEmpty())
        QFAIL("zbarimg is missing: run scripts/install-deps.sh (Debian package zbar-tools)");
}

// An entry passes when it has a name, an IPv4 address, IFF_UP and IFF_RUNNING, and no
// IFF_LOOPBACK. The first passing entry in list order is returned, and a list with no passing
// entry gives std::nullopt.
void TestPairing::localAddressChoice_data()
{
    QTest::addColumn<QList<InterfaceAddress>>("interfaces");
    QTest::addColumn<QString>("expected"); // empty: nothing

    QTest::newRow("loopback only") << QList{ipv4("lo", upRunning | IFF_LOOPBACK, "127.0.0.1")}
                                   << QString();
    // The flag, not the name, makes the loopback.
    QTest::newRow("loopback by flag, any name")
        << QList{ipv4("lo7", upRunning | IFF_LOOPBACK, "127.0.0.7"),
                 ipv4("eth0", upRunning, "192.0.2.10")}
        << "192.0.2.10";
    QTest::newRow("loopback first, then Ethernet")
        << QList{ipv4("lo", upRunning | IFF_LOOPBACK, "127.0.0.1"),
                 ipv4("eth0", upRunning, "192.0.2.10")}
        << "192.0.2.10";
    QTest::newRow("up but not running is skipped")
        << QList{ipv4("wlan0", IFF_UP, "198.51.100.4"), ipv4("eth0", upRunning, "192.0.2.10")}
        << "192.0.2.10";
    QTest::newRow("running but not up is skipped")
        << QList{ipv4("wlan0", IFF_RUNNING, "198.51.100.4")} << QString();
    QTest::newRow("IPv6 is never used")
        << QList{ipv6("eth0", upRunning, "2001:db8::1"), ipv4("eth1", upRunning, "192.0.2.11")}
        << "192.0.2.11";
    QTest::newRow("IPv6 only gives nothing")
        << QList{ipv6("eth0", upRunning, "2001:db8::1")} << QString();
    QTest::newRow("entries without name or address are skipped")
        << QList{InterfaceAddress{"eth0", upRunning, std::nullopt},
                 ipv4("", upRunning, "198.51.100.4"), ipv4("eth1", upRunning, "192.0.2.11")}
        << "192.0.2.11";
    QTest::newRow("first passing entry wins, in list order")
        << QList{ipv4("wlan0", upRunning, "198.51.100.4"), ipv4("eth0", upRunning, "192.0.2.10")}
        << "198.51.100.4";
    QTest::newRow("empty list") << QList<InterfaceAddress>() << QString();
}

void TestPairing::localAddressChoice()
{
    QFETCH(QList<InterfaceAddress>, interfaces);
    QFETCH(QString, expected);
    const std::optional<QString> address = NetworkUtils::getLocalIPAddress(interfaces);
    QCOMPARE(address.value_or(QString()), expected);
    // Together with the line above, this separates an unset result from an empty address: an empty
    // expected value requires the optional to be unset.
    QCOMPARE(address.has_value(), !expected.isEmpty());
}

// Runs against this machine's real interfaces, so it can only check the shape of the result: a
// dotted IPv4 string that inet_pton accepts and that does not start with 127.
void TestPairing::thisMachinesAddressIsNeverTheLoopback()
{
    const std::optional<QString> address = NetworkUtils::getLocalIPAddress();
    if (!address)
        return; // a machine without a network
    in_addr parsed{};
    QCOMPARE(::inet_pton(AF_INET, address->toLatin1().constData(), &parsed), 1);
    QVERIFY2(!address->startsWith("127."), qPrintable(*address));
}

// pairingPayload writes host, port, deviceId and name into a fixed JSON layout. Only the name gets
// backslash and double quote escaped; host and identifier are inserted verbatim.
void TestPairing::payloadEscapesOnlyTheName_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    const QString id = "0F8FAD5B-D9CB-469F-A165-70867728950E";
    QTest::newRow("plain") << "192.0.2.10" << id << "Studio"
                           << R"({"host":"192.0.2.10","port":9876,)"
                              R"("deviceId":"0F8FAD5B-D9CB-469F-A165-70867728950E",)"
                              R"("name":"Studio"})";
    QTest::newRow("double quote") << "192.0.2.10" << "ID" << R"(Ann's "big" box)"
                                  << R"({"host":"192.0.2.10","port":9876,"deviceId":"ID",)"
                                     R"("name":"Ann's \"big\" box"})";
    QTest::newRow("backslash") << "192.0.2.10" << "ID" << R"(C:\desk)"
                               << R"({"host":"192.0.2.10","port":9876,"deviceId":"ID",)"
                                  R"("name":"C:\\desk"})";
    // Backslashes first, then quotes: the quote's own backslash is not doubled.
    QTest::newRow("backslash then quote") << "192.0.2.10" << "ID" << R"(a\"b)"
                                          << R"({"host":"192.0.2.10","port":9876,)"
                                             R"("deviceId":"ID","name":"a\\\"b"})";
    QTest::newRow("non-ASCII name unchanged") << "192.0.2.10" << "ID" << "Zoë’s Laptop"
                                              << R"({"host":"192.0.2.10","port":9876,)"
                                                 R"("deviceId":"ID","name":"Zoë’s Laptop"})";
    QTest::newRow("no address found") << "Not found" << "ID" << "Mac"
                                      << R"({"host":"Not found","port":9876,"deviceId":"ID",)"
                                         R"("name":"Mac"})";
    // Host and identifier are never escaped.
    QTest::newRow("host and id as given") << R"(a"b)" << R"(c\d)" << "n"
                                          << R"({"host":"a"b","port":9876,"deviceId":"c\d",)"
                                             R"("name":"n"})";
}

void TestPairing::payloadEscapesOnlyTheName()
{
    QFETCH(QString, host);
    QFETCH(QString, deviceId);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(QRCodeGenerator::pairingPayload(host, 9876, deviceId, name), expected);
}

// The payload must survive drawing and scanning unchanged, including escaped and non-ASCII names,
// at two different image sizes.
void TestPairing::qrCodeDecodesToThePayload_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("size");

    QTest::newRow("address, 200") << "192.168.178.23" << "Studio" << 200.0;
    QTest::newRow("escaped name") << "192.0.2.10" << R"(Ann's "big" \ box)" << 200.0;
    QTest::newRow("non-ASCII name") << "192.0.2.10" << "Zoë’s Laptop ☕" << 200.0;
    QTest::newRow("no address") << "Not found" << "Mac" << 200.0;
    QTest::newRow("larger") << "10.0.0.2" << "Studio" << 333.0;
}

void TestPairing::qrCodeDecodesToThePayload()
{
    QFETCH(QString, host);
    QFETCH(QString, name);
    QFETCH(qreal, size);
    const QString id = "0F8FAD5B-D9CB-469F-A165-70867728950E";
    const QImage image = QRCodeGenerator::generateQRCode(host, 9876, size, id, name);
    QVERIFY(!image.isNull());
    // The expected bytes come from pairingPayload with the same inputs, so this checks the image
    // encoding, not the payload text.
    QCOMPARE(decoded(image), QRCodeGenerator::pairingPayload(host, 9876, id, name).toUtf8());
}

void TestPairing::qrCodeIsASquareOfPureBlackAndWhite_data()
{
    QTest::addColumn<qreal>("size");
    QTest::addColumn<int>("pixels");
    QTest::newRow("200") << 200.0 << 200;
    QTest::newRow("150") << 150.0 << 150;
    // A fractional size is not truncated: 99.6 gives a 100 by 100 image.
    QTest::newRow("fractional") << 99.6 << 100;
}

void TestPairing::qrCodeIsASquareOfPureBlackAndWhite()
{
    QFETCH(qreal, size);
    QFETCH(int, pixels);
    const QImage image = QRCodeGenerator::generateQRCode("192.0.2.10", 9876, size, "ID", "Mac");
    QCOMPARE(image.size(), QSize(pixels, pixels));
    // Counts black pixels, so the check after the loop fails on an all-white image.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // No grey: modules keep hard edges.
            QVERIFY2(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255),
                     qPrintable(QString("pixel %1,%2 is %3").arg(x).arg(y).arg(p, 0, 16)));
            dark += p == qRgb(0, 0, 0);
        }
    }
    QVERIFY(dark > 0);
    // The quiet zone: the outer rows and columns are light.
    for (int i = 0; i < image.width(); ++i) {
        QCOMPARE(image.pixel(i, 0), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(0, i), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(i, image.height() - 1), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(image.width() - 1, i), qRgb(255, 255, 255));
    }
}

// Equal inputs must give equal images, and a changed host must change the picture.
void TestPairing::qrCodeIsTheSameForTheSameInput()
{
    const QImage first = QRCodeGenerator::generateQRCode("192.0.2.10", 9876, 200, "ID", "Mac");
    const QImage second = QRCodeGenerator::generateQRCode("192.0.2.10", 9876, 200, "ID", "Mac");
    const QImage otherHost =
        QRCodeGenerator::generateQRCode("192.0.2.11", 9876, 200, "ID", "Mac");
    QCOMPARE(first, second);
    QVERIFY(first != otherHost);
}

void TestPairing::noCodeForAPayloadTooLongOrAnEmptySize()
{
    // A QR code at level M holds at most 2331 bytes.
    QVERIFY(QRCodeGenerator::generateQRCode("192.0.2.10", 9876, 200, "ID", QString(2400, 'x'))
                .isNull());
    // A size of zero or less gives a null QImage rather than a degenerate picture.
    QVERIFY(QRCodeGenerator::generateQRCode("192.0.2.10", 9876, 0, "ID", "Mac").isNull());
    QVERIFY(QRCodeGenerator::generateQRCode("192.0.2.10", 9876, -5, "ID", "Mac").isNull());
}

// The overload that takes preferences reads or creates the identifier under pelornDeviceId. The
// first call stores a 36-character value and the second reuses it without writing again, so both
// images are equal and the scanned payload carries that identifier.
void TestPairing::deviceIdentifierIsCreatedOnceAndReused()
{
    MemoryPreferences preferences;
    const QImage first = QRCodeGenerator::generateQRCode("192.0.2.10", 9876, 200, preferences);
    const std::optional<QString> id = preferences.text("pelornDeviceId");
    QVERIFY(id);
    QCOMPARE(id->size(), 36);
    const QImage second = QRCodeGenerator::generateQRCode("192.0.2.10", 9876, 200, preferences);
    QCOMPARE(preferences.text("pelornDeviceId"), id);
    // writes() counts stores to the key, so exactly one store proves that the second call did not
    // rewrite the identifier.
    QCOMPARE(preferences.writes("pelornDeviceId"), 1);
    QCOMPARE(first, second);
    const QByteArray payload = decoded(first);
    QVERIFY2(payload.contains("\"deviceId\":\"" + id->toUtf8() + "\""), payload.constData());
}

QTEST_GUILESS_MAIN(TestPairing)
#include "tst_pairing.moc"
