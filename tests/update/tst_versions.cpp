/*
 * Tests the update code as plain functions: version comparison, the fallback for the running
 * version, manifest decoding, and the alerts built from a decoded platform entry. Each `_data`
 * function feeds rows to the test slot of the same name, and every row must give the columns that
 * slot's QFETCH lines read, with the same names and types. The only application-wide state
 * involved is the application version, which runningVersion sets and then clears again.
 */
#include "update/Manifest.h"
#include "update/UpdateAlerts.h"
#include "update/UpdateChecker.h"

#include <QCoreApplication>
#include <QTest>

class VersionsTest : public QObject
{
    Q_OBJECT

private slots:
    void isNewer_data();
    void isNewer();
    void runningVersion();

    void decodesManifest();
    void rejectsManifest_data();
    void rejectsManifest();

    void updateAlertText_data();
    void updateAlertText();
    void fixedAlerts();
};

// These rows fix the comparison rules. A version splits on dots into numbers that compare
// numerically, and a missing piece counts as zero. A piece that does not parse as a signed 64-bit
// integer is dropped, and the comparison does not fail. Example: "1.2beta.3" loses "2beta" and
// becomes [1,3], so it equals "1.3" (false) but beats "1.2" (true).
void VersionsTest::isNewer_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("than");
    QTest::addColumn<bool>("newer");

    QTest::newRow("same") << "1.2.3" << "1.2.3" << false;
    QTest::newRow("trailing zero is equal") << "1.2.0" << "1.2" << false;
    QTest::newRow("shorter is equal") << "1.2" << "1.2.0" << false;
    QTest::newRow("extra patch") << "1.2.1" << "1.2" << true;
    QTest::newRow("older") << "1.2" << "1.2.1" << false;
    QTest::newRow("numeric not textual") << "1.10" << "1.9" << true;
    QTest::newRow("numeric not textual, reversed") << "1.9" << "1.10" << false;
    QTest::newRow("major wins over minor") << "2.0" << "1.99.99" << true;
    QTest::newRow("non-numeric piece dropped") << "1.2beta.3" << "1.3" << false;
    QTest::newRow("non-numeric piece dropped, newer") << "1.2beta.3" << "1.2" << true;
    // "1..3" loses its empty middle piece and becomes [1,3], which beats [1,2].
    QTest::newRow("empty pieces dropped") << "1..3" << "1.2" << true;
    // An empty string has no pieces at all, so it equals any version made only of zeros, as the
    // next three rows show.
    QTest::newRow("both empty") << "" << "" << false;
    QTest::newRow("anything against empty") << "0.0.1" << "" << true;
    QTest::newRow("zeros against empty") << "0.0" << "" << false;
    QTest::newRow("empty against a version") << "" << "0.1" << false;
    // A leading sign is accepted: "+2" reads as 2. "1.-1" becomes [1,-1], and its -1 loses to the
    // implied 0 of "1".
    QTest::newRow("signed pieces") << "+2" << "1" << true;
    QTest::newRow("negative piece") << "1.-1" << "1" << false;
    // These three rows drop their second piece, so each becomes [1] and is equal to "1", not
    // newer.
    QTest::newRow("doubled sign is no number") << "1.+-5" << "1" << false;
    QTest::newRow("blank inside a piece") << "1. 5" << "1" << false;
    // The 20-digit piece does not fit a 64-bit integer and is dropped, leaving [1]. The next row's
    // 19-digit piece still fits, so it is kept and makes that version newer.
    QTest::newRow("too large a piece is dropped") << "1.99999999999999999999" << "1" << false;
    QTest::newRow("largest piece kept") << "1.9223372036854775807" << "1" << true;
    QTest::newRow("non-ASCII digits") << "1.\u0663" << "1" << false;
}

void VersionsTest::isNewer()
{
    QFETCH(QString, version);
    QFETCH(QString, than);
    QFETCH(bool, newer);
    // isNewer is called as a static function, so no UpdateChecker object is needed.
    QCOMPARE(UpdateChecker::isNewer(version, than), newer);
}

// runningVersion reports the application version, or "0.0.0" when that is empty. The last set
// clears the version so that no other code in the process sees the test value.
void VersionsTest::runningVersion()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("1.4.2"));
    QCOMPARE(UpdateChecker::runningVersion(), QStringLiteral("1.4.2"));
    QCoreApplication::setApplicationVersion(QString());
    QCOMPARE(UpdateChecker::runningVersion(), QStringLiteral("0.0.0"));
}

// A full entry decodes with every field, while "windows" holds a number as its version and still
// does not stop decoding. That shows only the "mac" entry is checked. The sha256 field is read but
// not compared here.
void VersionsTest::decodesManifest()
{
    const QByteArray full = R"({"mac": {"version": "2.1.0", "build": 42,
        "release_notes": "Faster sync", "download_url": "https://example.org/p.tar.gz",
        "file_size": "12.4 MB", "sha256": "ab"}, "windows": {"version": 7}})";
    const std::optional<Manifest> manifest = Manifest::decode(full);
    QVERIFY(manifest);
    QCOMPARE(manifest->mac.version, QStringLiteral("2.1.0"));
    QCOMPARE(manifest->mac.build, 42);
    QCOMPARE(manifest->mac.releaseNotes, QStringLiteral("Faster sync"));
    QCOMPARE(manifest->mac.downloadUrl, QStringLiteral("https://example.org/p.tar.gz"));
    QCOMPARE(manifest->mac.fileSize, QStringLiteral("12.4 MB"));

    // The minimal entry shows three rules: version and download_url are the only required fields,
    // a null release_notes counts as absent, and an integral float such as 7.0 is accepted as a
    // build number.
    const QByteArray minimal = R"({"mac": {"version": "2", "download_url": "x",
        "release_notes": null, "build": 7.0}})";
    const std::optional<Manifest> small = Manifest::decode(minimal);
    QVERIFY(small);
    QCOMPARE(small->mac.build, 7);
    QVERIFY(!small->mac.releaseNotes);
    QVERIFY(!small->mac.fileSize);
}

// Every row here must make decode return an empty optional. The rows cover input that is not JSON,
// a root that is not an object, a missing, null or wrong-typed "mac", a missing required field,
// wrongly typed optional fields, text after the JSON value, and a string that is not valid UTF-8.
void VersionsTest::rejectsManifest_data()
{
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("html page") << QByteArray("<html><body>502 Bad Gateway</body></html>");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("array root") << QByteArray(R"([{"mac": {}}])");
    QTest::newRow("no mac") << QByteArray(R"({"linux": {"version": "2", "download_url": "x"}})");
    QTest::newRow("mac null") << QByteArray(R"({"mac": null})");
    QTest::newRow("mac not an object") << QByteArray(R"({"mac": "2.0"})");
    QTest::newRow("no version") << QByteArray(R"({"mac": {"download_url": "x"}})");
    QTest::newRow("version null")
        << QByteArray(R"({"mac": {"version": null, "download_url": "x"}})");
    QTest::newRow("no download_url") << QByteArray(R"({"mac": {"version": "2"}})");
    QTest::newRow("version a number")
        << QByteArray(R"({"mac": {"version": 2, "download_url": "x"}})");
    QTest::newRow("build a text")
        << QByteArray(R"({"mac": {"version": "2", "download_url": "x", "build": "42"}})");
    // A build of 4.5 is rejected while 7.0 is accepted above, so only whole-valued numbers count
    // as builds.
    QTest::newRow("build a fraction")
        << QByteArray(R"({"mac": {"version": "2", "download_url": "x", "build": 4.5}})");
    QTest::newRow("release_notes a list")
        << QByteArray(R"({"mac": {"version": "2", "download_url": "x", "release_notes": []}})");
    QTest::newRow("file_size a number")
        << QByteArray(R"({"mac": {"version": "2", "download_url": "x", "file_size": 12}})");
    QTest::newRow("trailing garbage")
        << QByteArray(R"({"mac": {"version": "2", "download_url": "x"}} x)");
    QTest::newRow("ill-formed UTF-8")
        << QByteArray("{\"mac\": {\"version\": \"2\xff\", \"download_url\": \"x\"}}");
}

void VersionsTest::rejectsManifest()
{
    QFETCH(QByteArray, body);
    QVERIFY(!Manifest::decode(body));
}

// The informative text is the intro line followed by the notes and the size. Each one is a
// paragraph set off by a blank line, and empty notes are treated as absent. Example: notes "" with
// size "3 MB" gives the intro plus "\n\nDownload size: 3 MB".
void VersionsTest::updateAlertText_data()
{
    QTest::addColumn<std::optional<QString>>("notes");
    QTest::addColumn<std::optional<QString>>("size");
    QTest::addColumn<QString>("text");

    const QString intro = QStringLiteral("A new version of Pelorn is ready to download.");
    const std::optional<QString> none;
    QTest::newRow("notes and size")
        << std::optional<QString>("Bug fixes.") << std::optional<QString>("12 MB")
        << intro + "\n\nBug fixes.\n\nDownload size: 12 MB";
    QTest::newRow("notes only") << std::optional<QString>("Bug fixes.") << none
                                << intro + "\n\nBug fixes.";
    QTest::newRow("empty notes, size") << std::optional<QString>("")
                                       << std::optional<QString>("3 MB")
                                       << intro + "\n\nDownload size: 3 MB";
    QTest::newRow("empty notes only") << std::optional<QString>("") << none << intro;
    QTest::newRow("neither") << none << none << intro;
}

void VersionsTest::updateAlertText()
{
    QFETCH(std::optional<QString>, notes);
    QFETCH(std::optional<QString>, size);
    QFETCH(QString, text);

    // Only version, notes and size are set here; downloadUrl stays at its default.
    PlatformInfo info;
    info.version = QStringLiteral("2.1.0");
    info.releaseNotes = notes;
    info.fileSize = size;
    const Alert alert = UpdateAlerts::updateAvailable(info);
    QCOMPARE(alert.messageText, QStringLiteral("Pelorn 2.1.0 is available!"));
    QCOMPARE(alert.informativeText, text);
    QCOMPARE(alert.style, Alert::Style::informational);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE(alert.buttons, (QStringList{"Download Update", "Remind Me Later",
                                         "Skip This Version"}));
}

// The up-to-date alert puts the given version into its text, while the failure alert has fixed
// text and uses the warning style. Both offer a single OK button.
void VersionsTest::fixedAlerts()
{
    const Alert upToDate = UpdateAlerts::upToDate(QStringLiteral("1.0.3"));
    QCOMPARE(upToDate.style, Alert::Style::informational);
    QCOMPARE(upToDate.messageText, QStringLiteral("You're up to date"));
    QCOMPARE(upToDate.informativeText, QStringLiteral("Pelorn 1.0.3 is the latest version."));
    QCOMPARE(upToDate.buttons, QStringList{"OK"});

    const Alert failed = UpdateAlerts::checkFailed();
    QCOMPARE(failed.style, Alert::Style::warning);
    QCOMPARE(failed.messageText, QStringLiteral("Couldn't check for updates"));
    QCOMPARE(failed.informativeText,
             QStringLiteral("We couldn't reach the update server. Check your internet "
                            "connection and try again."));
    QCOMPARE(failed.buttons, QStringList{"OK"});
}

// The test runs under a QCoreApplication with no GUI. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(VersionsTest)
#include "tst_versions.moc"
