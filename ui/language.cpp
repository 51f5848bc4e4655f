#include "ui/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

namespace tervalo::ui {

namespace {

const QString CatalogueFolder = QStringLiteral(":/i18n");
const QString CatalogueName = QStringLiteral("tervalo");

// Whether a user's language (a BCP 47 name, "C") is one the window speaks.
bool speaks(const QLocale& user, const QString& code)
{
    if (code == SourceLanguage)
        return user.language() == QLocale::Croatian || user.language() == QLocale::C;
    return user.language() == QLocale(code).language();
}

} // namespace

QStringList windowLanguages()
{
    QStringList languages { SourceLanguage };
    const QStringList files
        = QDir(CatalogueFolder).entryList({ CatalogueName + QStringLiteral("_*.qm") }, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString code = file.mid(CatalogueName.size() + 1).chopped(3);
        if (code != SourceLanguage)
            languages << code;
    }
    return languages;
}

std::vector<std::string> windowLanguageCodes()
{
    std::vector<std::string> codes;
    for (const QString& code : windowLanguages())
        codes.push_back(code.toStdString());
    return codes;
}

std::string languageName(const std::string& code)
{
    return QLocale::languageToString(QLocale(QString::fromStdString(code)).language()).toStdString();
}

Language languageFor(const QStringList& uiLanguages)
{
    const QStringList languages = windowLanguages();
    for (const QString& name : uiLanguages) {
        const QLocale user(name);
        for (const QString& code : languages) {
            if (speaks(user, code))
                return code;
        }
    }
    return SourceLanguage;
}

namespace {

Language installed = SourceLanguage;

} // namespace

bool useLanguage(const Language& language)
{
    installed = SourceLanguage;
    if (language == SourceLanguage)
        return true;
    auto* catalogue = new QTranslator(QCoreApplication::instance());
    if (!catalogue->load(QLocale(language), CatalogueName, QStringLiteral("_"), CatalogueFolder)) {
        delete catalogue;
        return false;
    }
    if (!QCoreApplication::installTranslator(catalogue))
        return false;
    installed = language;
    return true;
}

Language languageInUse()
{
    return installed;
}

} // namespace tervalo::ui
