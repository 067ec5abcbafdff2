#pragma once

#include "Preferences.h"

#include <QSettings>

// Preferences in the per-user settings file, $XDG_CONFIG_HOME/Pelorn/Pelorn.ini (by default
// ~/.config/Pelorn/Pelorn.ini), in a form a person can read and edit: texts as text, booleans
// as true/false, numbers as decimal numbers, data values as @ByteArray(…).
//
// In that form a boolean or a number is a text as well, so text() reads them too; a data
// value stays apart from texts in both directions.
//
// Files written by earlier versions held every value as a @Variant(…) blob; opening such a
// file rewrites it once in the plain form, keeping every value.
//
// The file holds the approved phones' addresses: it is readable by its owner only (0600),
// whatever the umask; a file found readable by others is made private when it is opened.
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
    void rewriteVariantForm();
    // Makes the file owner-only; one that does not exist yet is created empty when asked.
    void keepPrivate(bool createIfMissing = true);
    void write(const QString &key, const QVariant &value);

    mutable QSettings m_settings;
    bool m_private = false;
};
