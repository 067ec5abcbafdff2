/*
 * Declares a Preferences kept in memory, whose values and per-key write counts live in two hashes,
 * with extra accessors that let tests check what was stored.
 */
#pragma once

#include "platform/Preferences.h"

#include <QHash>
#include <QVariant>

// Preferences held in memory; counts writes so tests can see every save.
class MemoryPreferences final : public Preferences
{
public:
    std::optional<QString> text(const QString &key) const override;
    std::optional<bool> boolean(const QString &key) const override;
    std::optional<double> number(const QString &key) const override;
    std::optional<QByteArray> data(const QString &key) const override;

    void setText(const QString &key, const QString &value) override;
    void setBoolean(const QString &key, bool value) override;
    void setNumber(const QString &key, double value) override;
    void setData(const QString &key, const QByteArray &value) override;
    void remove(const QString &key) override;

    bool contains(const QString &key) const { return m_values.contains(key); }
    // A key that was never written gives 0, and writing the same value again still adds one.
    int writes(const QString &key) const { return m_writes.value(key); }

private:
    void set(const QString &key, const QVariant &value);
    QHash<QString, QVariant> m_values;
    // Counts survive remove, so they total every save of the key.
    QHash<QString, int> m_writes;
};
