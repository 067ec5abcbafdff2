#include "fakes/LogCapture.h"
#include "fakes/MemoryPreferences.h"
#include "link/TlsIdentity.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace {

int mode(const QString &path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

// An openssl that writes each call's arguments to a log, then behaves as told.
struct FakeOpenSSL
{
    enum class Behaviour { real, fail, failBundle };

    QString path;
    QString callLog;

    FakeOpenSSL(const QString &name, Behaviour behaviour)
    {
        const QString folder = QDir::homePath() + "/fake-openssl";
        QDir().mkpath(folder);
        path = folder + "/" + name;
        callLog = path + ".calls";
        QFile::remove(callLog);
        QString tail = "exec /usr/bin/openssl \"$@\"\n";
        if (behaviour == Behaviour::fail)
            tail = "exit 1\n";
        else if (behaviour == Behaviour::failBundle)
            tail = "[ \"$1\" = pkcs12 ] && exit 1\n" + tail;
        QFile script(path);
        script.open(QIODevice::WriteOnly | QIODevice::Truncate);
        script.write(("#!/bin/sh\n"
                      "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + callLog + "'\n"
                      "echo '--' >> '" + callLog + "'\n" + tail)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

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

TLSIdentitySettings settingsIn(const QString &folder, const QString &openSSLPath)
{
    TLSIdentitySettings settings;
    settings.folder = folder;
    settings.openSSLPath = openSSLPath;
    return settings;
}

} // namespace

class TLSIdentityTest : public QObject
{
    Q_OBJECT

private slots:
    void firstRunMakesPrivateBundleThenReusesIt();
    void otherPassphrase();
    void failures_data();
    void failures();
    void interruptedGenerationIsRedone();
};

void TLSIdentityTest::firstRunMakesPrivateBundleThenReusesIt()
{
    const QString folder = TLSIdentitySettings::defaultFolder();
    QCOMPARE(folder, qEnvironmentVariable("XDG_DATA_HOME") + "/Pelorn");
    QVERIFY(!QDir(folder).exists());
    const QString p12 = folder + "/local-tls.p12";
    const QString key = folder + "/local-tls.key";
    const QString crt = folder + "/local-tls.crt";

    FakeOpenSSL openssl("first", FakeOpenSSL::Behaviour::real);
    LogCapture log;
    const auto identity = loadOrCreateTLSIdentity(settingsIn(folder, openssl.path));

    QVERIFY(identity);
    const QList<QStringList> expectedCalls = {
        {"req", "-x509", "-newkey", "rsa:2048", "-keyout", key, "-out", crt, "-days", "3650",
         "-nodes", "-subj", "/CN=Pelorn Local"},
        // The pass phrase travels in the environment, never as an argument.
        {"pkcs12", "-export", "-inkey", key, "-in", crt, "-out", p12, "-passout",
         "env:PELORN_PKCS12_PASSPHRASE"},
    };
    QCOMPARE(openssl.calls(), expectedCalls);
    QCOMPARE(log.lines(), QStringList{"Self-signed TLS certificate generated at " + p12});
    QCOMPARE(entries(folder), QStringList{"local-tls.p12"});
    QCOMPARE(mode(folder), 0700);
    QCOMPARE(mode(p12), 0600);

    QCOMPARE(identity->certificate.subjectInfo(QSslCertificate::CommonName),
             QStringList{"Pelorn Local"});
    QCOMPARE(identity->privateKey.algorithm(), QSsl::Rsa);
    QCOMPARE(identity->privateKey.length(), 2048);
    const qint64 validDays =
        QDateTime::currentDateTimeUtc().daysTo(identity->certificate.expiryDate());
    QVERIFY2(validDays >= 3649 && validDays <= 3650, QByteArray::number(validDays));

    // The second run takes the bundle as it is.
    FakeOpenSSL second("second", FakeOpenSSL::Behaviour::real);
    log.clear();
    const auto again = loadOrCreateTLSIdentity(settingsIn(folder, second.path));
    QVERIFY(again);
    QVERIFY(second.calls().isEmpty());
    QVERIFY(log.lines().isEmpty());
    QCOMPARE(again->certificate, identity->certificate);
    QCOMPARE(again->privateKey, identity->privateKey);
}

void TLSIdentityTest::otherPassphrase()
{
    MemoryPreferences preferences;
    QCOMPARE(TLSIdentitySettings::fromPreferences(preferences).passphrase,
             QString("wswxfm-xubvk"));
    preferences.setText("com.pelorn.tlsPassphrase", "another phrase");
    TLSIdentitySettings mine = TLSIdentitySettings::fromPreferences(preferences);
    QCOMPARE(mine.passphrase, QString("another phrase"));
    mine.folder = QDir::homePath() + "/other-passphrase";
    QVERIFY(loadOrCreateTLSIdentity(mine));
    QVERIFY(loadOrCreateTLSIdentity(mine));

    // The pass phrase changes: the bundle no longer opens. It is kept aside and a new one
    // is made, once; the start after that takes the new one as it is.
    const QString p12 = mine.folder + "/local-tls.p12";
    QFile original(p12);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray originalBytes = original.readAll();
    original.close();
    TLSIdentitySettings standard = mine;
    standard.passphrase = TLSIdentitySettings::defaultPassphrase;
    FakeOpenSSL openssl("other-passphrase", FakeOpenSSL::Behaviour::real);
    standard.openSSLPath = openssl.path;
    LogCapture log;
    QVERIFY(loadOrCreateTLSIdentity(standard));
    QCOMPARE(log.lines(),
             (QStringList{"Failed to import PKCS12: -1",
                          "The TLS identity could not be opened; kept it as " + p12
                              + ".bak and making a new one",
                          "Self-signed TLS certificate generated at " + p12}));
    QCOMPARE(openssl.calls().size(), 2);
    QCOMPARE(entries(mine.folder), (QStringList{"local-tls.p12", "local-tls.p12.bak"}));
    QFile backup(p12 + ".bak");
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(backup.readAll(), originalBytes);

    log.clear();
    QVERIFY(loadOrCreateTLSIdentity(standard));
    QVERIFY(log.lines().isEmpty());
    QCOMPARE(openssl.calls().size(), 2);
}

void TLSIdentityTest::failures_data()
{
    QTest::addColumn<QString>("openSSLPath");
    QTest::addColumn<QByteArray>("existingBundle"); // "dir": a folder in its place
    QTest::addColumn<QStringList>("expectedLines");  // "Process failed: " is a prefix
    QTest::addColumn<QStringList>("expectedEntries");

    const QString generate = "Failed to generate TLS certificate with openssl";
    QTest::newRow("openssl missing")
        << "/nonexistent/openssl" << QByteArray() << QStringList{"Process failed: ", generate}
        << QStringList();
    QTest::newRow("openssl fails")
        << FakeOpenSSL("fails", FakeOpenSSL::Behaviour::fail).path << QByteArray()
        << QStringList{generate} << QStringList();
    QTest::newRow("bundle step fails")
        << FakeOpenSSL("bundle-fails", FakeOpenSSL::Behaviour::failBundle).path << QByteArray()
        << QStringList{"Failed to create PKCS12 file"}
        << QStringList{"local-tls.crt", "local-tls.key"};
    // A bundle that cannot be used is set aside even when no new one can be made: the next
    // start tries to make one again.
    const QString setAside = "The TLS identity could not be opened; kept it as %1/failures/%2"
                             "/local-tls.p12.bak and making a new one";
    QTest::newRow("bundle unreadable")
        << "/nonexistent/openssl" << QByteArray("dir")
        << QStringList{"Failed to read PKCS12 file",
                       setAside.arg(QDir::homePath(), "bundle unreadable"), "Process failed: ",
                       generate}
        << QStringList{"local-tls.p12.bak"};
    QTest::newRow("bundle damaged")
        << "/nonexistent/openssl" << QByteArray("not a bundle")
        << QStringList{"Failed to import PKCS12: -1",
                       setAside.arg(QDir::homePath(), "bundle damaged"), "Process failed: ",
                       generate}
        << QStringList{"local-tls.p12.bak"};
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
    QVERIFY(!loadOrCreateTLSIdentity(settingsIn(folder, openSSLPath)));

    const QStringList lines = log.lines();
    QCOMPARE(lines.size(), expectedLines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (expectedLines[i] == "Process failed: ")
            QVERIFY2(lines[i].startsWith(expectedLines[i]) && lines[i] != expectedLines[i],
                     qPrintable(lines[i]));
        else
            QCOMPARE(lines[i], expectedLines[i]);
    }
    QCOMPARE(entries(folder), expectedEntries);
    for (const QString &name : expectedEntries) {
        if (!name.startsWith("local-tls.p12"))
            QCOMPARE(mode(folder + "/" + name), 0600);
    }
}

void TLSIdentityTest::interruptedGenerationIsRedone()
{
    const QString folder = QDir::homePath() + "/interrupted";
    FakeOpenSSL broken("interrupted", FakeOpenSSL::Behaviour::failBundle);
    QVERIFY(!loadOrCreateTLSIdentity(settingsIn(folder, broken.path)));
    QCOMPARE(entries(folder), (QStringList{"local-tls.crt", "local-tls.key"}));

    FakeOpenSSL working("working", FakeOpenSSL::Behaviour::real);
    QVERIFY(loadOrCreateTLSIdentity(settingsIn(folder, working.path)));
    QCOMPARE(working.calls().size(), 2);
    QCOMPARE(entries(folder), QStringList{"local-tls.p12"});
}

QTEST_GUILESS_MAIN(TLSIdentityTest)
#include "tst_tlsidentity.moc"
