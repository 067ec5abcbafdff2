#include "TlsIdentity.h"

#include "platform/Log.h"
#include "platform/Preferences.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

// The child reads the pass phrase from here ("-passout env:..."), so that it never shows in
// the process list.
const QString passphraseVariable = QStringLiteral("PELORN_PKCS12_PASSPHRASE");

constexpr QFileDevice::Permissions ownerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

} // namespace

QString TLSIdentitySettings::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/Pelorn");
}

TLSIdentitySettings TLSIdentitySettings::fromPreferences(const Preferences &preferences)
{
    TLSIdentitySettings settings;
    const std::optional<QString> stored = preferences.text(passphraseKey);
    if (stored && !stored->isEmpty())
        settings.passphrase = *stored;
    return settings;
}

bool runOpenSSL(const QStringList &arguments, const QString &program,
                const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // openssl would otherwise wait for a pass phrase on a terminal that nobody watches.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!environment.isEmpty()) {
        QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
        childEnvironment.insert(environment);
        process.setProcessEnvironment(childEnvironment);
    }
    // The key, the certificate and the bundle are private from the moment they exist.
    process.setChildProcessModifier([] { ::umask(077); });
    process.start();
    if (!process.waitForStarted(-1)) {
        Log::write(QStringLiteral("Process failed: ") + process.errorString());
        return false;
    }
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

namespace {

// Makes "local-tls.p12" with openssl; false after logging the failing step.
bool generateBundle(const TLSIdentitySettings &settings, const QString &p12)
{
    const QString &folder = settings.folder;
    const QString key = folder + QStringLiteral("/local-tls.key");
    const QString crt = folder + QStringLiteral("/local-tls.crt");
    // Leftovers of an interrupted run are made afresh, with fresh permissions.
    QFile::remove(key);
    QFile::remove(crt);

    const QStringList request = {
        QStringLiteral("req"),    QStringLiteral("-x509"), QStringLiteral("-newkey"),
        QStringLiteral("rsa:2048"), QStringLiteral("-keyout"), key,
        QStringLiteral("-out"),   crt,                     QStringLiteral("-days"),
        QStringLiteral("3650"),   QStringLiteral("-nodes"), QStringLiteral("-subj"),
        QStringLiteral("/CN=Pelorn Local"),
    };
    if (!runOpenSSL(request, settings.openSSLPath)) {
        Log::write(QStringLiteral("Failed to generate TLS certificate with openssl"));
        return false;
    }

    const QStringList bundle = {
        QStringLiteral("pkcs12"),  QStringLiteral("-export"), QStringLiteral("-inkey"), key,
        QStringLiteral("-in"),     crt,                       QStringLiteral("-out"),   p12,
        QStringLiteral("-passout"), QStringLiteral("env:") + passphraseVariable,
    };
    QProcessEnvironment secret;
    secret.insert(passphraseVariable, settings.passphrase);
    if (!runOpenSSL(bundle, settings.openSSLPath, secret)) {
        Log::write(QStringLiteral("Failed to create PKCS12 file"));
        return false;
    }

    QFile::remove(key);
    QFile::remove(crt);
    Log::write(QStringLiteral("Self-signed TLS certificate generated at ") + p12);
    return true;
}

std::optional<TLSIdentity> importBundle(const TLSIdentitySettings &settings, const QString &p12)
{
    QFile file(p12);
    if (!file.open(QIODevice::ReadOnly)) {
        Log::write(QStringLiteral("Failed to read PKCS12 file"));
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Log::write(QStringLiteral("Failed to read PKCS12 file"));
        return std::nullopt;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);

    TLSIdentity identity;
    // Qt reports only success or failure: -1 stands for a rejected bundle (damaged, or made
    // with another pass phrase), 0 for a bundle that holds no key and certificate.
    if (!QSslCertificate::importPkcs12(&buffer, &identity.privateKey, &identity.certificate,
                                       &identity.chain, settings.passphrase.toUtf8())) {
        Log::write(QStringLiteral("Failed to import PKCS12: -1"));
        return std::nullopt;
    }
    if (identity.privateKey.isNull() || identity.certificate.isNull()) {
        Log::write(QStringLiteral("Failed to import PKCS12: 0"));
        return std::nullopt;
    }
    return identity;
}

// Moves a bundle that cannot be used out of the way, replacing an older copy.
bool setAside(const QString &p12)
{
    const QString backup = p12 + QStringLiteral(".bak");
    if (QFileInfo(backup).isDir())
        QDir(backup).removeRecursively();
    else
        QFile::remove(backup);
    if (!QDir().rename(p12, backup)) {
        Log::write(QStringLiteral("Could not move the unusable TLS identity aside to ") + backup);
        return false;
    }
    Log::write(QStringLiteral("The TLS identity could not be opened; kept it as ") + backup
               + QStringLiteral(" and making a new one"));
    return true;
}

} // namespace

std::optional<TLSIdentity> loadOrCreateTLSIdentity(const TLSIdentitySettings &settings)
{
    const QString &folder = settings.folder;
    QDir().mkpath(folder);
    QFile::setPermissions(folder, ownerOnlyFolder);
    const QString p12 = folder + QStringLiteral("/local-tls.p12");

    if (!QFileInfo::exists(p12))
        return generateBundle(settings, p12) ? importBundle(settings, p12) : std::nullopt;

    if (std::optional<TLSIdentity> identity = importBundle(settings, p12))
        return identity;
    // A bundle that no longer opens (damaged, or the pass phrase changed) would otherwise
    // mean plain TCP on every start. It is made afresh once per start; the old one is kept.
    if (!setAside(p12) || !generateBundle(settings, p12))
        return std::nullopt;
    return importBundle(settings, p12);
}
