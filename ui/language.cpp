#include "ui/language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace tervalo::ui {

Language languageFor(const QStringList& uiLanguages)
{
    for (const QString& name : uiLanguages) {
        switch (QLocale(name).language()) {
        case QLocale::English:
            return Language::English;
        case QLocale::Croatian:
        case QLocale::C:
            return Language::Croatian;
        default:
            break;
        }
    }
    return Language::Croatian;
}

bool useLanguage(Language language)
{
    if (language == Language::Croatian)
        return true;
    auto* catalogue = new QTranslator(QCoreApplication::instance());
    if (!catalogue->load(QStringLiteral(":/i18n/tervalo_en.qm"))) {
        delete catalogue;
        return false;
    }
    return QCoreApplication::installTranslator(catalogue);
}

} // namespace tervalo::ui
