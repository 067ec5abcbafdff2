/*
 * Keeps preferences in one in-memory hash of variants, shared by all four kinds of value; each
 * setter overwrites the key whatever it held before, and each getter goes through one typed
 * lookup.
 */
#pragma once

#include "platform/Preferences.h"

#include <QHash>
#include <QVariant>

// Preferences that only remember, in memory: the store's saves cost nothing measurable and
// no benchmark touches the user's settings.
class BenchPreferences final : public Preferences
{
public:
    std::optional<QString> text(const QString &k) const override { return get<QString>(k); }
    std::optional<bool> boolean(const QString &k) const override { return get<bool>(k); }
    std::optional<double> number(const QString &k) const override { return get<double>(k); }
    std::optional<QByteArray> data(const QString &k) const override { return get<QByteArray>(k); }
    void setText(const QString &k, const QString &v) override { m_values[k] = v; }
    void setBoolean(const QString &k, bool v) override { m_values[k] = v; }
    void setNumber(const QString &k, double v) override { m_values[k] = v; }
    void setData(const QString &k, const QByteArray &v) override { m_values[k] = v; }
    void remove(const QString &k) override { m_values.remove(k); }

private:
    template<typename T>
    std::optional<T> get(const QString &key) const
    {
        const auto it = m_values.find(key);
        // The type must match exactly, with no conversion: after setNumber("k", 1.0), boolean("k")
        // and text("k") give nullopt.
        if (it == m_values.end() || it->metaType() != QMetaType::fromType<T>())
            return std::nullopt;
        return it->value<T>();
    }
    // One value per key across kinds, so setText then setNumber on the same key leaves only the
    // number.
    QHash<QString, QVariant> m_values;
};
