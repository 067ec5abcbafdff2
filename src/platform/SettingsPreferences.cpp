#include "SettingsPreferences.h"

#include <QVariantMap>

namespace {
const char kText[] = "text";
const char kBool[] = "bool";
const char kNumber[] = "number";
const char kData[] = "data";
} // namespace

SettingsPreferences::SettingsPreferences()
    : m_settings(QSettings::IniFormat, QSettings::UserScope, "Pelorn", "Pelorn")
{}

SettingsPreferences::SettingsPreferences(const QString &fileName)
    : m_settings(fileName, QSettings::IniFormat)
{}

QVariant SettingsPreferences::typed(const QString &key, const char *kind) const
{
    const QVariant stored = m_settings.value(key);
    if (stored.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariantMap map = stored.toMap();
    if (map.size() != 1 || map.firstKey() != QLatin1String(kind))
        return {};
    return map.first();
}

void SettingsPreferences::setTyped(const QString &key, const char *kind, const QVariant &value)
{
    m_settings.setValue(key, QVariantMap{{QString::fromLatin1(kind), value}});
    m_settings.sync();
}

std::optional<QString> SettingsPreferences::text(const QString &key) const
{
    const QVariant v = typed(key, kText);
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

std::optional<bool> SettingsPreferences::boolean(const QString &key) const
{
    const QVariant v = typed(key, kBool);
    if (v.typeId() != QMetaType::Bool)
        return std::nullopt;
    return v.toBool();
}

std::optional<double> SettingsPreferences::number(const QString &key) const
{
    const QVariant v = typed(key, kNumber);
    if (v.typeId() != QMetaType::Double)
        return std::nullopt;
    return v.toDouble();
}

std::optional<QByteArray> SettingsPreferences::data(const QString &key) const
{
    const QVariant v = typed(key, kData);
    if (v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return v.toByteArray();
}

void SettingsPreferences::setText(const QString &key, const QString &value)
{
    setTyped(key, kText, value);
}

void SettingsPreferences::setBoolean(const QString &key, bool value)
{
    setTyped(key, kBool, value);
}

void SettingsPreferences::setNumber(const QString &key, double value)
{
    setTyped(key, kNumber, value);
}

void SettingsPreferences::setData(const QString &key, const QByteArray &value)
{
    setTyped(key, kData, value);
}

void SettingsPreferences::remove(const QString &key)
{
    m_settings.remove(key);
    m_settings.sync();
}
