/*
 * Tests a preferences store kept in an INI file. Values set through typed setters keep their kind
 * after reopening, and the file holds bare text rather than variant-wrapped forms. Hand-written
 * lines are read per getter, with a log line when text is not the kind asked for, and an old
 * variant-form file is rewritten once. The default path sits under the generic config location,
 * and the file's mode is forced to owner-only. The small helpers read bytes and modes straight
 * from disk, so each check looks at the file from outside the store.
 */
#include "fakes/LogCapture.h"
#include "platform/SettingsPreferences.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Returns the permission bits, including setuid, setgid and sticky through the 07777 mask, or -1
// when stat fails, so a missing file is never mistaken for mode 0.
int mode(const QString &path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

QString fixture(const QString &name)
{
    return qEnvironmentVariable("PELORN_SOURCE_DIR") + "/tests/platform/fixtures/" + name;
}

// An unreadable or missing file gives an empty array, so it reads the same as an empty file.
QByteArray contents(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Succeeds only when the open works and every byte is written; a short write counts as failure.
bool writeFile(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// What each getter makes of one stored value; absent getters read nothing.
struct Reading
{
    // Field order matters: rows build a Reading by aggregate initialisation, so Reading{text,
    // boolean, number} fills these in order and any field left out means that getter must return
    // nothing.
    std::optional<QString> text{};
    std::optional<bool> boolean{};
    std::optional<double> number{};
    std::optional<QByteArray> data{};
};

} // namespace

// QFETCH needs a registered metatype to carry a Reading through a data column.
Q_DECLARE_METATYPE(Reading)

class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    void valuesKeepTheirKindAcrossReopening();
    void fileHoldsPlainValues();
    void handEditedValues_data();
    void handEditedValues();
    void variantFormIsRewrittenOnce();
    void defaultFileLivesUnderTheXdgConfigFolder();
    void fileIsPrivate_data();
    void fileIsPrivate();
};

void TestPreferences::valuesKeepTheirKindAcrossReopening()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("prefs.ini");
    {
        // The inner scope destroys this store before the second one opens the file, so the
        // readback has to come through the file and not through the first object's memory.
        SettingsPreferences p(file);
        p.setText("t", "hello / wörld");
        p.setBoolean("b", true);
        // 1.5e9 + 0.25 is exactly representable as a double, so the exact comparison below fails
        // if any digit is lost in the text form.
        p.setNumber("n", 1.5e9 + 0.25);
        p.setData("d", QByteArray("[\"a\",\"b\"]"));
        p.setText("empty", QString());
        p.setText("at", "@ByteArray(not data)");
        p.setText("commas", "horse, battery; staple");
    }
    SettingsPreferences p(file);
    QCOMPARE(p.text("t"), QString("hello / wörld"));
    QCOMPARE(p.boolean("b"), true);
    QCOMPARE(p.number("n"), 1.5e9 + 0.25);
    QCOMPARE(p.data("d"), QByteArray("[\"a\",\"b\"]"));
    QCOMPARE(p.text("empty"), QString());
    // A text that looks like a data value stays a text.
    QCOMPARE(p.text("at"), QString("@ByteArray(not data)"));
    // A getter for another kind returns an empty optional rather than converting the value.
    QVERIFY(!p.data("at"));
    QCOMPARE(p.text("commas"), QString("horse, battery; staple"));
    // A missing key is absent, unlike "empty" above, which reads back as a present empty text.
    QVERIFY(!p.text("missing"));
    p.remove("t");
    QVERIFY(!p.text("t"));
}

void TestPreferences::fileHoldsPlainValues()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("prefs.ini");
    SettingsPreferences p(file);
    p.setText("com.pelorn.updateServer", "https://updates.example.org");
    p.setBoolean("com.pelorn.hasLaunchedBefore", true);
    p.setNumber("com.pelorn.lastUpdateCheck", 1765590000.25);
    p.setData("blockedApps", "[\"com.spam\"]");

    // The checks are made line by line on the raw file: booleans and numbers are stored bare, and
    // data is wrapped as @ByteArray with its quotes escaped.
    const QList<QByteArray> lines = contents(file).split('\n');
    for (const QByteArray &expected : {QByteArray("com.pelorn.updateServer="
                                                  "https://updates.example.org"),
                                       QByteArray("com.pelorn.hasLaunchedBefore=true"),
                                       QByteArray("com.pelorn.lastUpdateCheck=1765590000.25"),
                                       QByteArray(R"(blockedApps=@ByteArray([\"com.spam\"]))")}) {
        QVERIFY2(lines.contains(expected), contents(file).constData());
    }
    QVERIFY(!contents(file).contains("@Variant"));
    // What is read in this process is what the file says.
    QCOMPARE(p.text("com.pelorn.hasLaunchedBefore"), QString("true"));
    QCOMPARE(p.text("com.pelorn.lastUpdateCheck"), QString("1765590000.25"));
}

// Each row is one hand-written line together with what every getter should return. For example, "k
// = False" gives the text "False" and the boolean false but no number, so number() must log.
void TestPreferences::handEditedValues_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<Reading>("reading");

    const QString t = "true";
    QTest::newRow("text") << QByteArray("k=https://example.org") << Reading{"https://example.org"};
    QTest::newRow("boolean") << QByteArray("k=true") << Reading{t, true};
    QTest::newRow("boolean, any case") << QByteArray("k = False") << Reading{"False", false};
    // "0" parses as a number but not as a boolean, so only the boolean message is expected.
    QTest::newRow("whole number") << QByteArray("k=0") << Reading{"0", {}, 0.0};
    QTest::newRow("fraction") << QByteArray("k=1765590000.5")
                              << Reading{"1765590000.5", {}, 1765590000.5};
    QTest::newRow("not a number") << QByteArray("k=12abc") << Reading{"12abc"};
    // Quotes are escaped inside a value, as Pelorn writes them.
    QTest::newRow("data") << QByteArray(R"(k=@ByteArray([\"a\"]))")
                          << Reading{{}, {}, {}, QByteArray(R"(["a"])")};
    // The JSON of a data value typed without @ByteArray is a text: it reads as absent where
    // data is expected, never as a list of something else.
    QTest::newRow("text where data is expected")
        << QByteArray(R"(k="[\"a\"]")") << Reading{R"(["a"])"};
    // An empty value is present as text but is neither a boolean nor a number, so both messages
    // are expected.
    QTest::newRow("empty") << QByteArray("k=") << Reading{""};
}

void TestPreferences::handEditedValues()
{
    QFETCH(QByteArray, line);
    QFETCH(Reading, reading);
    QTemporaryDir dir;
    const QString file = dir.filePath("prefs.ini");
    // The line goes under [General], the section that holds top-level keys.
    QVERIFY(writeFile(file, "[General]\n" + line + "\n"));

    SettingsPreferences p(file);
    QCOMPARE(p.text("k"), reading.text);
    QCOMPARE(p.data("k"), reading.data);
    // A text that is not the kind asked for says so in the log.
    LogCapture log;
    // The capture starts only after text() and data(), so it sees just the messages from boolean()
    // and number().
    QCOMPARE(p.boolean("k"), reading.boolean);
    // A message is expected exactly when there is text that did not parse. The data row has no
    // text, so it expects no message even though its boolean is absent.
    QCOMPARE(log.contains("Setting k is neither true nor false; ignored"),
             reading.text && !reading.boolean);
    QCOMPARE(p.number("k"), reading.number);
    QCOMPARE(log.contains("Setting k is not a number; ignored"),
             reading.text && !reading.number);
}

// Opens a copied old-form file twice. The first opening logs one rewrite and leaves no @Variant,
// the second logs nothing, and both read the same values.
void TestPreferences::variantFormIsRewrittenOnce()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Pelorn.ini");
    QVERIFY(QFile::copy(fixture("variant-form.ini"), file));
    // Owner read and write are set so that the store can rewrite the copy, whatever mode it came
    // with.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(contents(file).contains("@Variant"));

    for (int opening = 0; opening < 2; ++opening) {
        LogCapture log;
        SettingsPreferences p(file);
        QCOMPARE(log.lines(), opening == 0 ? QStringList{"Settings rewritten as plain text: "
                                                         + file}
                                           : QStringList{});
        QCOMPARE(p.text("pelornDeviceId"), QString("0F8FAD5B-D9CB-469F-A165-70867728950E"));
        QCOMPARE(p.data("pinnedNotificationIds"), QByteArray(R"(["0|com.chat|7|null|10001"])"));
        QCOMPARE(p.data("blockedApps"), QByteArray(R"(["com.example.spam","org.games.noisy"])"));
        QCOMPARE(p.boolean("com.pelorn.hasLaunchedBefore"), true);
        QCOMPARE(p.number("com.pelorn.lastUpdateCheck"), 1765590000.25);
        QCOMPARE(p.text("com.pelorn.skippedVersion"), QString("2.1.0"));
        QCOMPARE(p.text("com.pelorn.updateServer"), QString("https://updates.example.org:8443"));
        QCOMPARE(p.text("com.pelorn.referralCode"), QString("ANN-42"));
        QCOMPARE(p.text("com.pelorn.tlsPassphrase"), QString("horse, battery; staple"));
        QVERIFY(!contents(file).contains("@Variant"));
        QVERIFY(contents(file).contains("\npelornDeviceId=0F8FAD5B-D9CB-469F-A165-70867728950E\n"));
    }
}

// With no path given, the file must lie under XDG_CONFIG_HOME; QVERIFY2 prints the actual name if
// it does not.
void TestPreferences::defaultFileLivesUnderTheXdgConfigFolder()
{
    SettingsPreferences p;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QVERIFY2(p.fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")), qPrintable(p.fileName()));
    QCOMPARE(p.fileName(), config + "/Pelorn/Pelorn.ini");
}

void TestPreferences::fileIsPrivate_data()
{
    // Rows with a mode of zero or more create the file first with that mode; the last row also
    // takes the rewrite path for the old form.
    QTest::addColumn<int>("existingMode"); // -1: no file yet
    QTest::addColumn<QByteArray>("existing");
    QTest::newRow("new file") << -1 << QByteArray();
    QTest::newRow("readable by everyone") << 0644 << QByteArray("[General]\nkept=yes\n");
    QTest::newRow("writable by everyone") << 0666 << QByteArray("[General]\nkept=yes\n");
    QTest::newRow("already private") << 0600 << QByteArray("[General]\nkept=yes\n");
    QTest::newRow("old form, readable by the group")
        << 0640 << contents(fixture("variant-form.ini"));
}

void TestPreferences::fileIsPrivate()
{
    QFETCH(int, existingMode);
    QFETCH(QByteArray, existing);
    // Whatever the umask lets through, the file holds the approved addresses.
    const mode_t previousUmask = ::umask(0);
    const auto restore = qScopeGuard([previousUmask] { ::umask(previousUmask); });
    QTemporaryDir dir;
    const QString file = dir.filePath("Pelorn/Pelorn.ini");
    if (existingMode >= 0) {
        QVERIFY(QDir().mkpath(dir.filePath("Pelorn")));
        QVERIFY(writeFile(file, existing));
        // The mode is set after writing, because writeFile creates the file with the default mode.
        QVERIFY(::chmod(QFile::encodeName(file).constData(), mode_t(existingMode)) == 0);
    }

    {
        SettingsPreferences p(file);
        if (existingMode >= 0) {
            // Made private on opening, before anything is written.
            QCOMPARE(mode(file), 0600);
            if (existing.contains("kept"))
                QCOMPARE(p.text("kept"), QString("yes"));
        } else {
            // Opening a store for a new path creates no file; the first setter does.
            QVERIFY(!QFile::exists(file));
        }
        p.setText("com.pelorn.approvedPeers", "192.168.1.20");
        // Both the first write and the rewrite after a removal must leave the mode at 0600.
        QCOMPARE(mode(file), 0600);
        p.remove("com.pelorn.approvedPeers");
        QCOMPARE(mode(file), 0600);
    }
    // A second store on the same file must keep it private on its next write and read back what it
    // wrote.
    SettingsPreferences reopened(file);
    reopened.setBoolean("b", true);
    QCOMPARE(mode(file), 0600);
    QCOMPARE(reopened.boolean("b"), true);
}

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
