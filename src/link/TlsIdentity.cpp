#include "TlsIdentity.h"

#include "platform/Log.h"
#include "platform/Preferences.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

enum class Entry { absent, file, link, other };

// What is at `path`, without following a symbolic link there.
Entry entryAt(const QString &path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? Entry::absent : Entry::other;
    if (S_ISLNK(info.st_mode))
        return Entry::link;
    return S_ISREG(info.st_mode) ? Entry::file : Entry::other;
}

// Removes the entry itself: a symbolic link goes, never what it points to.
bool unlinkEntry(const QString &path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

// Renames without ever replacing what is at `to`.
bool renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(),
                    RENAME_NOREPLACE)
        == 0) {
        return true;
    }
    // File systems without the flag: the target was found absent just before.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    return entryAt(to) == Entry::absent && ::rename(source.constData(), target.constData()) == 0;
}

// Moves a bundle that cannot be used out of the way, as "local-tls.p12.bak", replacing an
// older copy. Only a plain file or a symbolic link at the backup's name is replaced (the link
// itself, never where it leads); anything else there stays as it is and the bundle is kept
// under the next free name, "local-tls.p12.bak.1" and so on. When it cannot be kept at all it
// is removed: a bundle that does not open is worth less than the encrypted link.
bool setAside(const QString &p12)
{
    const QString base = p12 + QStringLiteral(".bak");
    for (int attempt = 0; attempt < 10; ++attempt) {
        const QString backup =
            attempt == 0 ? base : base + QLatin1Char('.') + QString::number(attempt);
        const Entry existing = entryAt(backup);
        if (existing == Entry::other)
            continue;
        if (existing != Entry::absent && !unlinkEntry(backup))
            continue;
        if (renameNoReplace(p12, backup)) {
            Log::write(QStringLiteral("The TLS identity could not be opened; kept it as ")
                       + backup + QStringLiteral(" and making a new one"));
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    const Entry bundle = entryAt(p12);
    if ((bundle == Entry::file || bundle == Entry::link) && unlinkEntry(p12)) {
        Log::write(QStringLiteral("The TLS identity could not be opened nor kept aside; removed "
                                  "it and making a new one"));
        return true;
    }
    Log::write(QStringLiteral("Could not move the unusable TLS identity aside to ") + base);
    return false;
}

} // namespace

std::optional<TLSIdentity> loadOrCreateTLSIdentity(const TLSIdentitySettings &settings)
{
    const QString &folder = settings.folder;
    QDir().mkpath(folder);
    QFile::setPermissions(folder, ownerOnlyFolder);
    const QString p12 = folder + QStringLiteral("/local-tls.p12");

    if (!QFileInfo::exists(p12)) {
        // A link that leads nowhere would have openssl write the new bundle where it leads.
        if (entryAt(p12) == Entry::link)
            unlinkEntry(p12);
        return generateBundle(settings, p12) ? importBundle(settings, p12) : std::nullopt;
    }

    if (std::optional<TLSIdentity> identity = importBundle(settings, p12))
        return identity;
    // A bundle that no longer opens (damaged, or the pass phrase changed) would otherwise
    // mean plain TCP on every start. It is made afresh once per start; the old one is kept.
    if (!setAside(p12) || !generateBundle(settings, p12))
        return std::nullopt;
    return importBundle(settings, p12);
}
