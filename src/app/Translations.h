#pragma once

#include <QLocale>
#include <QStringList>

// Pelorn's translations and Qt's own, embedded under :/i18n and taken from Qt's
// translations folder. Installing for a locale replaces what an earlier call installed; the
// layout direction then follows the language (right to left for Arabic and Hebrew).
namespace Translations {

// The languages Pelorn ships, as the suffixes of its translation files ("de", "pt_BR").
QStringList shipped();

// Installs the translations that fit `locale` best (its UI languages in order, then their
// broader forms). English is always underneath: it spells the counted phrases ("1 app",
// "2 apps") for every language Pelorn has no translation of. Returns the language of
// Pelorn's own translation that was chosen ("en" when none fits).
QString install(const QLocale &locale = QLocale());

} // namespace Translations
