/*
 * Checks how loadOrCreateTLSIdentity finds, makes and replaces the local TLS identity, a PKCS#12
 * bundle kept in one folder and made with an openssl program named by path. Most cases point the
 * settings at a folder under the home directory and at a FakeOpenSSL script. The script writes
 * each call's arguments to a side file, then runs the real openssl, fails every call, or fails
 * only the pkcs12 step. Each outcome is checked three ways: the openssl calls recorded, the lines
 * LogCapture caught, and the folder's entries with their permission bits read back through stat.
 * The last case starts the server fixture in TLS mode over a damaged bundle whose backup name is a
 * link.
 */
#include "ServerFixture.h"

#include "fakes/LogCapture.h"
#include "fakes/MemoryPreferences.h"
#include "link/TlsIdentity.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSslSocket>
#include <QTest>

#include <sys/stat.h>

namespace {

// Returns only the permission bits of path, masked with 07777, so they compare directly with octal
// literals such as 0700. Returns -1 when stat fails, for example when nothing exists there. stat
// follows symbolic links, so a link reports its target's mode.
int mode(const QString &path)
{
    struct stat info = {};
    // encodeName gives the path in the local 8-bit file name encoding that the C call expects.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// Names in folder sorted by name, hidden ones included and . and .. left out. The cases compare
// the result with exact lists, so any leftover key, certificate or backup shows up.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

// An openssl that writes each call's arguments to a log, then behaves as told.
struct FakeOpenSSL
{
    // real hands every call to /usr/bin/openssl. fail exits 1 on every call. failBundle exits 1
    // only when the first argument is pkcs12, so the req step still writes the key and
    // certificate.
    enum class Behaviour { real, fail, failBundle };

    // Location of the generated script, passed to the code as openSSLPath.
    QString path;
    // path + ".calls": each call appends one argument per line, then a "--" line.
    QString callLog;

    // Writes the script under ~/fake-openssl. Distinct names keep instances from sharing a call
    // log. The earlier log of the same name is removed, so calls() sees only this instance's
    // calls.
    FakeOpenSSL(const QString &name, Behaviour behaviour)
    {
        const QString folder = QDir::homePath() + "/fake-openssl";
        QDir().mkpath(folder);
        path = folder + "/" + name;
        callLog = path + ".calls";
        QFile::remove(callLog);
        // exec replaces the shell, so the real openssl's exit status is what the caller sees.
        QString tail = "exec /usr/bin/openssl \"$@\"\n";
        if (behaviour == Behaviour::fail)
            tail = "exit 1\n";
        else if (behaviour == Behaviour::failBundle)
            tail = "[ \"$1\" = pkcs12 ] && exit 1\n" + tail;
        QFile script(path);
        script.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // The recording lines come before the tail for every behaviour, so even failing calls are
        // logged. The log path sits inside single quotes in the script.
        script.write(("#!/bin/sh\n"
                      "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + callLog + "'\n"
                      "echo '--' >> '" + callLog + "'\n" + tail)
                         .toUtf8());
        script.close();
        // The script must be executable for the code to run it as openssl; read, write and execute
        // are set for the owner only.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Rebuilds one argument list per call by cutting the log at each "--" line. Empty lines are
    // skipped, including the one after the final newline. Returns an empty list when the log
    // cannot be opened, as when no call was ever made, since only a call creates it.
    QList<QStringList> calls() const
    {
        QFile file(callLog);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QStringList> result;
        QStringList current;
        for (const QString &line : QString::fromUtf8(file.readAll()).split('\n')) {
            if (line == "--") {
                result.append(current);
                current.clear();
            } else if (!line.isEmpty()) {
                current.append(line);
            }
        }
        return result;
    }
};

// Only folder and openSSLPath are set; every other member keeps its default-constructed value.
TLSIdentitySettings settingsIn(const QString &folder, const QString &openSSLPath)
{
    TLSIdentitySettings settings;
    settings.folder = folder;
    settings.openSSLPath = openSSLPath;
    return settings;
}

} // namespace

// Each private slot is run by QtTest as one case. A slot ending in _data supplies the rows of the
// slot of the same name.
class TLSIdentityTest : public QObject
{
    Q_OBJECT

private slots:
    void firstRunMakesPrivateBundleThenReusesIt();
    void otherPassphrase();
    void failures_data();
    void failures();
    void interruptedGenerationIsRedone();
    void plantedEntriesAreNeverFollowed_data();
    void plantedEntriesAreNeverFollowed();
    void serverKeepsTLSPastAPlantedBackupLink();
};

void TLSIdentityTest::firstRunMakesPrivateBundleThenReusesIt()
{
    const QString folder = TLSIdentitySettings::defaultFolder();
    // Depends on the test environment setting XDG_DATA_HOME. The folder must not exist yet, so
    // that this run is a true first run.
    QCOMPARE(folder, qEnvironmentVariable("XDG_DATA_HOME") + "/Pelorn");
    QVERIFY(!QDir(folder).exists());
    const QString p12 = folder + "/local-tls.p12";
    const QString key = folder + "/local-tls.key";
    const QString crt = folder + "/local-tls.crt";

    FakeOpenSSL openssl("first", FakeOpenSSL::Behaviour::real);
    LogCapture log;
    const auto identity = loadOrCreateTLSIdentity(settingsIn(folder, openssl.path));

    QVERIFY(identity);
    // A 2048-bit RSA key and a self-signed certificate valid for 3650 days, with the key left
    // unencrypted by -nodes. Then both are packed into the bundle, in that order and with exactly
    // these arguments.
    const QList<QStringList> expectedCalls = {
        {"req", "-x509", "-newkey", "rsa:2048", "-keyout", key, "-out", crt, "-days", "3650",
         "-nodes", "-subj", "/CN=Pelorn Local"},
        // The pass phrase travels in the environment, never as an argument.
        {"pkcs12", "-export", "-inkey", key, "-in", crt, "-out", p12, "-passout",
         "env:PELORN_PKCS12_PASSPHRASE"},
    };
    QCOMPARE(openssl.calls(), expectedCalls);
    QCOMPARE(log.lines(), QStringList{"Self-signed TLS certificate generated at " + p12});
    // The intermediate key and certificate must be gone once the bundle exists.
    QCOMPARE(entries(folder), QStringList{"local-tls.p12"});
    // Owner-only access: 0700 on the folder and 0600 on the bundle.
    QCOMPARE(mode(folder), 0700);
    QCOMPARE(mode(p12), 0600);

    QCOMPARE(identity->certificate.subjectInfo(QSslCertificate::CommonName),
             QStringList{"Pelorn Local"});
    QCOMPARE(identity->privateKey.algorithm(), QSsl::Rsa);
    QCOMPARE(identity->privateKey.length(), 2048);
    const qint64 validDays =
        QDateTime::currentDateTimeUtc().daysTo(identity->certificate.expiryDate());
    // 3650 days were asked for. The range allows one day of slack, because daysTo counts calendar
    // days between the two moments.
    QVERIFY2(validDays >= 3649 && validDays <= 3650, QByteArray::number(validDays));

    // The second run takes the bundle as it is.
    FakeOpenSSL second("second", FakeOpenSSL::Behaviour::real);
    // Cleared so that only the second run's lines are checked.
    log.clear();
    const auto again = loadOrCreateTLSIdentity(settingsIn(folder, second.path));
    QVERIFY(again);
    // The second fake's call log was never created, so openssl was not run.
    QVERIFY(second.calls().isEmpty());
    QVERIFY(log.lines().isEmpty());
    // The same certificate and key show the existing bundle was read, not remade.
    QCOMPARE(again->certificate, identity->certificate);
    QCOMPARE(again->privateKey, identity->privateKey);
}

void TLSIdentityTest::otherPassphrase()
{
    MemoryPreferences preferences;
    // With nothing stored under the key, fromPreferences yields the built-in pass phrase.
    QCOMPARE(TLSIdentitySettings::fromPreferences(preferences).passphrase,
             QString("wswxfm-xubvk"));
    preferences.setText("com.pelorn.tlsPassphrase", "another phrase");
    TLSIdentitySettings mine = TLSIdentitySettings::fromPreferences(preferences);
    QCOMPARE(mine.passphrase, QString("another phrase"));
    // openSSLPath stays as fromPreferences gave it, so no calls are recorded here. The second load
    // must open the bundle the first one made with the same phrase.
    mine.folder = QDir::homePath() + "/other-passphrase";
    QVERIFY(loadOrCreateTLSIdentity(mine));
    QVERIFY(loadOrCreateTLSIdentity(mine));

    // The pass phrase changes: the bundle no longer opens. It is kept aside and a new one
    // is made, once; the start after that takes the new one as it is.
    const QString p12 = mine.folder + "/local-tls.p12";
    QFile original(p12);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // Kept to prove later that the backup holds these exact bytes.
    const QByteArray originalBytes = original.readAll();
    original.close();
    TLSIdentitySettings standard = mine;
    // The default phrase cannot open a bundle sealed with "another phrase". That is the case that
    // leads to the backup.
    standard.passphrase = TLSIdentitySettings::defaultPassphrase;
    FakeOpenSSL openssl("other-passphrase", FakeOpenSSL::Behaviour::real);
    standard.openSSLPath = openssl.path;
    LogCapture log;
    QVERIFY(loadOrCreateTLSIdentity(standard));
    // The import failure code, then the set-aside message, then the generation message, in that
    // order.
    QCOMPARE(log.lines(),
             (QStringList{"Failed to import PKCS12: -1",
                          "The TLS identity could not be opened; kept it as " + p12
                              + ".bak and making a new one",
                          "Self-signed TLS certificate generated at " + p12}));
    // Two calls, req and pkcs12: one new bundle was made.
    QCOMPARE(openssl.calls().size(), 2);
    QCOMPARE(entries(mine.folder), (QStringList{"local-tls.p12", "local-tls.p12.bak"}));
    QFile backup(p12 + ".bak");
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(backup.readAll(), originalBytes);

    log.clear();
    // The bundle just made opens with the same phrase: nothing is logged, and the count stays at 2
    // because openssl was not run again.
    QVERIFY(loadOrCreateTLSIdentity(standard));
    QVERIFY(log.lines().isEmpty());
    QCOMPARE(openssl.calls().size(), 2);
}

void TLSIdentityTest::failures_data()
{
    QTest::addColumn<QString>("openSSLPath");
    // Empty: no bundle at all; any other bytes: written as the bundle file.
    QTest::addColumn<QByteArray>("existingBundle"); // "dir": a folder in its place
    // That entry matches any line with this prefix and more text after it, since the process error
    // text varies.
    QTest::addColumn<QStringList>("expectedLines");  // "Process failed: " is a prefix
    QTest::addColumn<QStringList>("expectedEntries");

    const QString generate = "Failed to generate TLS certificate with openssl";
    // The path cannot be started, so the process layer logs its own error before the generation
    // message.
    QTest::newRow("openssl missing")
        << "/nonexistent/openssl" << QByteArray() << QStringList{"Process failed: ", generate}
        << QStringList();
    // The temporary writes its script while the rows are built. Only the path is kept, and the
    // script stays on disk after the object is gone.
    QTest::newRow("openssl fails")
        << FakeOpenSSL("fails", FakeOpenSSL::Behaviour::fail).path << QByteArray()
        << QStringList{generate} << QStringList();
    // req succeeded, so the key and certificate stay behind with no bundle.
    QTest::newRow("bundle step fails")
        << FakeOpenSSL("bundle-fails", FakeOpenSSL::Behaviour::failBundle).path << QByteArray()
        << QStringList{"Failed to create PKCS12 file"}
        << QStringList{"local-tls.crt", "local-tls.key"};
    // A bundle that cannot be used is set aside even when no new one can be made: the next
    // start tries to make one again.
    const QString setAside = "The TLS identity could not be opened; kept it as %1/failures/%2"
                             "/local-tls.p12.bak and making a new one";
    // A directory at the bundle's path cannot be read as a file. It is still moved to .bak, even
    // though no new bundle can be made afterwards.
    QTest::newRow("bundle unreadable")
        << "/nonexistent/openssl" << QByteArray("dir")
        << QStringList{"Failed to read PKCS12 file",
                       setAside.arg(QDir::homePath(), "bundle unreadable"), "Process failed: ",
                       generate}
        << QStringList{"local-tls.p12.bak"};
    // Bytes that are not a bundle reach the PKCS12 import, which reports -1.
    QTest::newRow("bundle damaged")
        << "/nonexistent/openssl" << QByteArray("not a bundle")
        << QStringList{"Failed to import PKCS12: -1",
                       setAside.arg(QDir::homePath(), "bundle damaged"), "Process failed: ",
                       generate}
        << QStringList{"local-tls.p12.bak"};
    // Both failures together: the damaged bundle is set aside, then generation stops at the pkcs12
    // step and leaves the key and certificate.
    QTest::newRow("damaged, and no new one either")
        << FakeOpenSSL("damaged-bundle-fails", FakeOpenSSL::Behaviour::failBundle).path
        << QByteArray("not a bundle")
        << QStringList{"Failed to import PKCS12: -1",
                       setAside.arg(QDir::homePath(), "damaged, and no new one either"),
                       "Failed to create PKCS12 file"}
        << QStringList{"local-tls.crt", "local-tls.key", "local-tls.p12.bak"};
}

void TLSIdentityTest::failures()
{
    QFETCH(QString, openSSLPath);
    QFETCH(QByteArray, existingBundle);
    QFETCH(QStringList, expectedLines);
    QFETCH(QStringList, expectedEntries);

    // Each row gets its own folder named after its data tag, so rows share no files.
    const QString folder = QDir::homePath() + "/failures/" + QTest::currentDataTag();
    QDir().mkpath(folder);
    const QString p12 = folder + "/local-tls.p12";
    if (existingBundle == "dir") {
        QDir().mkpath(p12);
    } else if (!existingBundle.isEmpty()) {
        QFile file(p12);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(existingBundle);
    }

    LogCapture log;
    // Every row must end without an identity.
    QVERIFY(!loadOrCreateTLSIdentity(settingsIn(folder, openSSLPath)));

    const QStringList lines = log.lines();
    QCOMPARE(lines.size(), expectedLines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A prefix entry needs text after the prefix, so an empty process error does not pass.
        if (expectedLines[i] == "Process failed: ")
            QVERIFY2(lines[i].startsWith(expectedLines[i]) && lines[i] != expectedLines[i],
                     qPrintable(lines[i]));
        else
            QCOMPARE(lines[i], expectedLines[i]);
    }
    QCOMPARE(entries(folder), expectedEntries);
    // Only the key and certificate left behind are checked for 0600. The .p12 names are skipped
    // because the .bak can be a directory, as in "bundle unreadable".
    for (const QString &name : expectedEntries) {
        if (!name.startsWith("local-tls.p12"))
            QCOMPARE(mode(folder + "/" + name), 0600);
    }
}

void TLSIdentityTest::interruptedGenerationIsRedone()
{
    // The folder is not made beforehand; the loader creates it.
    const QString folder = QDir::homePath() + "/interrupted";
    FakeOpenSSL broken("interrupted", FakeOpenSSL::Behaviour::failBundle);
    // The pkcs12 step fails after req has written both intermediate files.
    QVERIFY(!loadOrCreateTLSIdentity(settingsIn(folder, broken.path)));
    QCOMPARE(entries(folder), (QStringList{"local-tls.crt", "local-tls.key"}));

    FakeOpenSSL working("working", FakeOpenSSL::Behaviour::real);
    QVERIFY(loadOrCreateTLSIdentity(settingsIn(folder, working.path)));
    // Both steps run again with the working openssl rather than bundling the leftover files, and
    // the leftovers are removed.
    QCOMPARE(working.calls().size(), 2);
    QCOMPARE(entries(folder), QStringList{"local-tls.p12"});
}

namespace {

// A folder outside the identity's, holding one file that must survive.
QString victimFolder(const QString &name)
{
    // Lies under ~/victims, outside every identity folder, so a link planted in an identity folder
    // points out of it.
    const QString victim = QDir::homePath() + "/victims/" + name;
    QDir().mkpath(victim);
    QFile keep(victim + "/keep.txt");
    keep.open(QIODevice::WriteOnly);
    keep.write("precious");
    return victim;
}

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TLSIdentityTest::plantedEntriesAreNeverFollowed_data()
{
    // A description of what to create; the test matches it word for word to decide what to set up.
    QTest::addColumn<QString>("planted");          // what is put where
    QTest::addColumn<QByteArray>("existingBundle"); // empty: no bundle
    // Name, inside the identity folder, that must hold the old bundle's bytes afterwards.
    QTest::addColumn<QString>("keptAs");            // where the old bundle ends up; "" removed
    QTest::addColumn<QStringList>("expectedEntries");

    const QByteArray damaged = "not a bundle";
    // A link at the backup name is replaced, not followed: .bak ends up a plain file holding the
    // damaged bytes, and the linked folder is untouched.
    QTest::newRow("backup is a link to a folder")
        << "local-tls.p12.bak -> folder" << damaged << "local-tls.p12.bak"
        << QStringList{"local-tls.p12", "local-tls.p12.bak"};
    QTest::newRow("backup is a link to a file")
        << "local-tls.p12.bak -> file" << damaged << "local-tls.p12.bak"
        << QStringList{"local-tls.p12", "local-tls.p12.bak"};
    // A real directory at .bak is left as it is, and the next numbered name, .bak.1, takes the
    // bundle.
    QTest::newRow("backup is a folder")
        << "local-tls.p12.bak = folder" << damaged << "local-tls.p12.bak.1"
        << QStringList{"local-tls.p12", "local-tls.p12.bak", "local-tls.p12.bak.1"};
    // With .bak and .bak.1 through .bak.9 all taken, no further name is tried: the damaged bundle
    // is not kept anywhere, and only the new bundle is added.
    QTest::newRow("every backup name is a folder")
        << "local-tls.p12.bak* = folder" << damaged << ""
        << QStringList{"local-tls.p12", "local-tls.p12.bak", "local-tls.p12.bak.1",
                       "local-tls.p12.bak.2", "local-tls.p12.bak.3", "local-tls.p12.bak.4",
                       "local-tls.p12.bak.5", "local-tls.p12.bak.6", "local-tls.p12.bak.7",
                       "local-tls.p12.bak.8", "local-tls.p12.bak.9"};
    // No bundle, only a link to a missing file in the victim folder: the new bundle must take the
    // link's place instead of being written through it.
    QTest::newRow("bundle is a link leading nowhere")
        << "local-tls.p12 -> missing" << QByteArray() << "" << QStringList{"local-tls.p12"};
}

void TLSIdentityTest::plantedEntriesAreNeverFollowed()
{
    QFETCH(QString, planted);
    QFETCH(QByteArray, existingBundle);
    QFETCH(QString, keptAs);
    QFETCH(QStringList, expectedEntries);

    const QString tag = QTest::currentDataTag();
    const QString folder = QDir::homePath() + "/planted/" + tag;
    QDir().mkpath(folder);
    const QString p12 = folder + "/local-tls.p12";
    if (!existingBundle.isEmpty()) {
        QFile file(p12);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(existingBundle);
    }
    // Named after the tag too, so each row's victim folder is separate.
    const QString victim = victimFolder(tag);
    if (planted == "local-tls.p12.bak -> folder") {
        QVERIFY(QFile::link(victim, p12 + ".bak"));
    } else if (planted == "local-tls.p12.bak -> file") {
        QVERIFY(QFile::link(victim + "/keep.txt", p12 + ".bak"));
    } else if (planted == "local-tls.p12.bak = folder") {
        // The inner directory makes .bak non-empty; its survival is checked at the end.
        QVERIFY(QDir().mkpath(p12 + ".bak/inside"));
    } else if (planted == "local-tls.p12.bak* = folder") {
        QVERIFY(QDir().mkpath(p12 + ".bak/inside"));
        for (int i = 1; i <= 9; ++i)
            QVERIFY(QDir().mkpath(p12 + ".bak." + QString::number(i)));
    } else if (planted == "local-tls.p12 -> missing") {
        QVERIFY(QFile::link(victim + "/made-by-openssl.p12", p12));
    }

    // The real openssl is used here, so every row must end with a usable bundle.
    QVERIFY(loadOrCreateTLSIdentity(settingsIn(folder, "/usr/bin/openssl")));

    // Nothing outside the identity's folder was touched.
    QCOMPARE(entries(victim), QStringList{"keep.txt"});
    QCOMPARE(contents(victim + "/keep.txt"), QByteArray("precious"));
    QCOMPARE(entries(folder), expectedEntries);
    // Folders planted at backup names stay as they were.
    if (planted.endsWith("= folder"))
        QVERIFY(QDir(p12 + ".bak/inside").exists());
    if (!keptAs.isEmpty()) {
        // The kept copy must be a plain file with the original bytes, not a link leading
        // elsewhere.
        QVERIFY(!QFileInfo(folder + "/" + keptAs).isSymLink());
        QCOMPARE(contents(folder + "/" + keptAs), existingBundle);
    }
    // Checked before mode(), because mode() uses stat and would report a link's target.
    QVERIFY(!QFileInfo(p12).isSymLink());
    QCOMPARE(mode(p12), 0600);
    // The new bundle opens as it is.
    LogCapture log;
    // An openssl that cannot start makes success possible only if the bundle opens without
    // generating anything.
    QVERIFY(loadOrCreateTLSIdentity(settingsIn(folder, "/nonexistent/openssl")));
    QVERIFY(log.lines().isEmpty());
}

void TLSIdentityTest::serverKeepsTLSPastAPlantedBackupLink()
{
    // A damaged bundle, and its backup's name a link to a folder of the user's.
    const QString folder = QDir::homePath() + "/server-identity";
    QDir().mkpath(folder);
    {
        QFile damaged(folder + "/local-tls.p12");
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a bundle");
    }
    const QString victim = victimFolder("server");
    // The backup name is a link to the victim folder, next to a damaged bundle.
    QVERIFY(QFile::link(victim, folder + "/local-tls.p12.bak"));

    LogCapture log;
    ServerFixture fixture(ServerFixture::Mode::tls);
    // Set before start, so the server looks for its identity in this folder.
    fixture.server.setTLSIdentityFolder(folder);
    QVERIFY(fixture.start());

    QCOMPARE(entries(victim), QStringList{"keep.txt"});
    QVERIFY(log.contains("TLS configured with self-signed certificate"));
    QSslSocket client;
    // The certificate is self-signed, so peer verification is turned off to let the handshake
    // finish.
    client.setPeerVerifyMode(QSslSocket::VerifyNone);
    client.connectToHostEncrypted("127.0.0.1", fixture.server.listeningPort());
    // Allows 30 s, which also covers the server generating a new identity.
    QVERIFY2(client.waitForEncrypted(30'000), qPrintable(client.errorString()));
    QCOMPARE(client.peerCertificate().subjectInfo(QSslCertificate::CommonName),
             QStringList{"Pelorn Local"});
}

// Makes main with a QCoreApplication, with no GUI, and runs every slot of the class.
QTEST_GUILESS_MAIN(TLSIdentityTest)
#include "tst_tlsidentity.moc"
