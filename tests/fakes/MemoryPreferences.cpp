/*
 * Keeps preferences as QVariants in a hash and reads each one back only as the type it was stored
 * with. Every setter goes through set, which also counts writes per key.
 */
#include "MemoryPreferences.h"

namespace {
template<typename T>
std::optional<T> typed(const QHash<QString, QVariant> &values, const QString &key,
                       QMetaType::Type type)
{
    const QVariant v = values.value(key);
    // A missing key gives an invalid variant, which fails this check too. Nothing is converted:
    // after setNumber("k", 1), boolean("k") gives nullopt.
    if (v.typeId() != type)
        return std::nullopt;
    return v.value<T>();
}
} // namespace

std::optional<QString> MemoryPreferences::text(const QString &key) const
{
    return typed<QString>(m_values, key, QMetaType::QString);
}

std::optional<bool> MemoryPreferences::boolean(const QString &key) const
{
    return typed<bool>(m_values, key, QMetaType::Bool);
}

std::optional<double> MemoryPreferences::number(const QString &key) const
{
    return typed<double>(m_values, key, QMetaType::Double);
}

std::optional<QByteArray> MemoryPreferences::data(const QString &key) const
{
    return typed<QByteArray>(m_values, key, QMetaType::QByteArray);
}

void MemoryPreferences::setText(const QString &key, const QString &value) { set(key, value); }
void MemoryPreferences::setBoolean(const QString &key, bool value) { set(key, value); }
void MemoryPreferences::setNumber(const QString &key, double value) { set(key, value); }
void MemoryPreferences::setData(const QString &key, const QByteArray &value) { set(key, value); }

void MemoryPreferences::remove(const QString &key)
{
    // Removing a key is not counted as a write and leaves that key's write count unchanged.
    m_values.remove(key);
}

void MemoryPreferences::set(const QString &key, const QVariant &value)
{
    m_values.insert(key, value);
    ++m_writes[key];
}
