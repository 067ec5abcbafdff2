#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {

const QString resourceDir = QStringLiteral(":/i18n");
const QString prefix = QStringLiteral("pelorn");

// What one install() put in place, taken out again by the next.
std::vector<std::unique_ptr<QTranslator>> &installed()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

void add(std::unique_ptr<QTranslator> translator)
{
    QCoreApplication::installTranslator(translator.get());
    installed().push_back(std::move(translator));
}

// QGuiApplication takes the layout direction from this message: right-to-left languages
// translate it as "RTL". Qt's own translations carry it too; Pelorn's carry it so that
// the direction does not hang on Qt's being installed.
//: Translate as "RTL" for a language written right to left, "LTR" otherwise
[[maybe_unused]] const char *const layoutDirection =
    QT_TRANSLATE_NOOP("QGuiApplication", "QT_LAYOUT_DIRECTION");

} // namespace

namespace Translations {

QStringList shipped()
{
    QStringList languages;
    const QStringList files = QDir(resourceDir).entryList({prefix + QStringLiteral("_*.qm")},
                                                          QDir::Files, QDir::Name);
    for (const QString &file : files)
        languages.append(QFileInfo(file).completeBaseName().mid(prefix.size() + 1));
    return languages;
}

QString install(const QLocale &locale)
{
    for (const std::unique_ptr<QTranslator> &translator : installed())
        QCoreApplication::removeTranslator(translator.get());
    installed().clear();

    // Installed last is asked first: English, then Qt's, then Pelorn's for the language.
    auto english = std::make_unique<QTranslator>();
    if (english->load(prefix + QStringLiteral("_en"), resourceDir))
        add(std::move(english));

    auto qt = std::make_unique<QTranslator>();
    if (qt->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        add(std::move(qt));

    QString chosen = QStringLiteral("en");
    auto own = std::make_unique<QTranslator>();
    if (own->load(locale, prefix, QStringLiteral("_"), resourceDir)) {
        chosen = own->language();
        add(std::move(own));
    }
    return chosen;
}

} // namespace Translations
