#include "SettingsPreferences.h"

#include "Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QVariantMap>

#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The earlier form: a one-entry map from the kind of the value to the value.
std::optional<QVariant> unwrapVariantForm(const QVariant &stored)
{
    if (stored.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = stored.toMap();
    if (map.size() != 1)
        return std::nullopt;
    static const QHash<QString, int> kinds = {
        {QStringLiteral("text"), QMetaType::QString},
        {QStringLiteral("bool"), QMetaType::Bool},
        {QStringLiteral("number"), QMetaType::Double},
        {QStringLiteral("data"), QMetaType::QByteArray},
    };
    const auto kind = kinds.constFind(map.firstKey());
    if (kind == kinds.constEnd() || map.first().typeId() != *kind)
        return std::nullopt;
    return map.first();
}

// The text the INI format holds for a boolean or a number; writing it as text keeps what is
// read in this process the same as what is read from the file later.
QString plainText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString plainText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QVariant plainValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return plainText(value.toBool());
    case QMetaType::Double:
        return plainText(value.toDouble());
    default:
        return value;
    }
}

} // namespace

SettingsPreferences::SettingsPreferences()
    : m_settings(QSettings::IniFormat, QSettings::UserScope, "Pelorn", "Pelorn")
{
    keepPrivate(false);
    rewriteVariantForm();
}

SettingsPreferences::SettingsPreferences(const QString &fileName)
    : m_settings(fileName, QSettings::IniFormat)
{
    keepPrivate(false);
    rewriteVariantForm();
}

void SettingsPreferences::keepPrivate(bool createIfMissing)
{
    if (m_private)
        return;
    const QString fileName = m_settings.fileName();
    const QByteArray path = QFile::encodeName(fileName);
    struct stat info = {};
    if (::stat(path.constData(), &info) == 0) {
        // Written by hand, or by an earlier version: readable by others until now.
        if ((info.st_mode & 0077) != 0 && ::chmod(path.constData(), 0600) != 0) {
            Log::write(QStringLiteral("Could not make the settings file private: ") + fileName);
            return;
        }
        m_private = true;
        return;
    }
    if (errno != ENOENT || !createIfMissing)
        return;
    // Made empty and private before the first write: the settings are written to a new file
    // that is renamed over this one and takes over its permissions.
    QDir().mkpath(QFileInfo(fileName).path());
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        m_private = true;
    }
}

void SettingsPreferences::rewriteVariantForm()
{
    int rewritten = 0;
    for (const QString &key : m_settings.allKeys()) {
        if (const std::optional<QVariant> value = unwrapVariantForm(m_settings.value(key))) {
            m_settings.setValue(key, plainValue(*value));
            ++rewritten;
        }
    }
    if (rewritten == 0)
        return;
    keepPrivate();
    m_settings.sync();
    if (m_settings.status() == QSettings::NoError) {
        Log::write(QStringLiteral("Settings rewritten as plain text: ") + m_settings.fileName());
    } else {
        Log::write(QStringLiteral("Could not rewrite the settings as plain text: ")
                   + m_settings.fileName());
    }
}

std::optional<QString> SettingsPreferences::text(const QString &key) const
{
    const QVariant v = m_settings.value(key);
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

std::optional<bool> SettingsPreferences::boolean(const QString &key) const
{
    const std::optional<QString> t = text(key);
    if (!t)
        return std::nullopt;
    const QString word = t->trimmed();
    if (word.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    // Most likely typed by hand; the caller's default applies.
    Log::write(QStringLiteral("Setting ") + key
               + QStringLiteral(" is neither true nor false; ignored"));
    return std::nullopt;
}

std::optional<double> SettingsPreferences::number(const QString &key) const
{
    const std::optional<QString> t = text(key);
    if (!t)
        return std::nullopt;
    bool ok = false;
    // Always a dot, whatever the user's language: the file is the same everywhere.
    const double value = QLocale::c().toDouble(t->trimmed(), &ok);
    if (!ok || !std::isfinite(value)) {
        Log::write(QStringLiteral("Setting ") + key + QStringLiteral(" is not a number; ignored"));
        return std::nullopt;
    }
    return value;
}

std::optional<QByteArray> SettingsPreferences::data(const QString &key) const
{
    const QVariant v = m_settings.value(key);
    if (v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return v.toByteArray();
}

void SettingsPreferences::setText(const QString &key, const QString &value)
{
    write(key, value);
}

void SettingsPreferences::setBoolean(const QString &key, bool value)
{
    write(key, plainText(value));
}

void SettingsPreferences::setNumber(const QString &key, double value)
{
    write(key, plainText(value));
}

void SettingsPreferences::setData(const QString &key, const QByteArray &value)
{
    write(key, value);
}

void SettingsPreferences::write(const QString &key, const QVariant &value)
{
    keepPrivate();
    m_settings.setValue(key, value);
    m_settings.sync();
}

void SettingsPreferences::remove(const QString &key)
{
    keepPrivate();
    m_settings.remove(key);
    m_settings.sync();
}
