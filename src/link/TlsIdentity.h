#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>

#include <optional>

class Preferences;

// The server's self-signed identity: a certificate with its private key.
struct TLSIdentity
{
    QSslKey privateKey;
    QSslCertificate certificate;
    QList<QSslCertificate> chain;
};

// Where the identity lives and how it is made. Defaults are those of a normal run; tests point
// the folder and the openssl program elsewhere.
struct TLSIdentitySettings
{
    static inline const QString passphraseKey = QStringLiteral("com.pelorn.tlsPassphrase");
    static inline const QString defaultPassphrase = QStringLiteral("wswxfm-xubvk");
    static inline const QString defaultOpenSSLPath = QStringLiteral("/usr/bin/openssl");

    // The per-user data folder plus "Pelorn".
    static QString defaultFolder();
    // The pass phrase from the preferences, the default when none is set.
    static TLSIdentitySettings fromPreferences(const Preferences &preferences);

    QString folder = defaultFolder();
    QString openSSLPath = defaultOpenSSLPath;
    QString passphrase = defaultPassphrase;
};

// Loads the identity from "local-tls.p12", making it with openssl first when the file is
// missing. A bundle that exists but cannot be opened is kept as "local-tls.p12.bak" and made
// afresh, once per call; symbolic links there are never followed, and when the backup's name
// is taken by something that is not a plain file the bundle goes to the next free name
// (".bak.1", …) or, failing that, is removed, so that a backup never stands in the way of a
// new identity. Blocks while openssl runs. Every failure logs a line and yields nothing.
std::optional<TLSIdentity> loadOrCreateTLSIdentity(
    const TLSIdentitySettings &settings = TLSIdentitySettings());

// Runs `program` with `arguments` (no shell), output discarded, and waits for it. True when it
// exited with status 0. `environment` adds variables for the child only, which is how secrets
// reach it: never on its command line. Files the child creates are readable by the owner only.
bool runOpenSSL(const QStringList &arguments,
                const QString &program = TLSIdentitySettings::defaultOpenSSLPath,
                const QProcessEnvironment &environment = QProcessEnvironment());
