#pragma once

#include "Preferences.h"

#include <QSettings>

// Preferences in the per-user settings file (on Linux $XDG_CONFIG_HOME/Pelorn/Pelorn.conf).
//
// The INI format keeps byte strings apart from texts (@ByteArray), but reads booleans and
// numbers back as texts. Every value is therefore written inside a one-entry map whose key
// names its kind, so each getter can tell a value of its own kind from any other.
class SettingsPreferences final : public Preferences
{
public:
    SettingsPreferences();
    // For tests and tools: a settings file at an explicit path.
    explicit SettingsPreferences(const QString &fileName);

    std::optional<QString> text(const QString &key) const override;
    std::optional<bool> boolean(const QString &key) const override;
    std::optional<double> number(const QString &key) const override;
    std::optional<QByteArray> data(const QString &key) const override;

    void setText(const QString &key, const QString &value) override;
    void setBoolean(const QString &key, bool value) override;
    void setNumber(const QString &key, double value) override;
    void setData(const QString &key, const QByteArray &value) override;

    void remove(const QString &key) override;

    QString fileName() const { return m_settings.fileName(); }

private:
    QVariant typed(const QString &key, const char *kind) const;
    void setTyped(const QString &key, const char *kind, const QVariant &value);

    mutable QSettings m_settings;
};
