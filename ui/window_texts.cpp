#include "ui/window_texts.h"

#include "core/filter_catalogue.h"
#include "ui/language.h"

#include <QByteArray>

namespace tervalo::ui {

namespace {

// A table's text in the user's language, from the context that its row's
// marker names (TERVALO_TABLE_TEXT in core/calculator.h); a text the
// catalogue lacks shows as the table has it.
QString translated(const char* context, std::string_view text)
{
    const QByteArray source(text.data(), static_cast<qsizetype>(text.size()));
    return QCoreApplication::translate(context, source.constData());
}

} // namespace

QString WindowTexts::sizeListStart()
{
    return QCoreApplication::translate("WindowTexts", "Odaberite nazivni promjer");
}

QString WindowTexts::mediumListStart()
{
    return QCoreApplication::translate("WindowTexts", "Odaberite medij");
}

QString WindowTexts::incompleteWarning()
{
    return QCoreApplication::translate("WindowTexts", "Niste definirali sve potrebne parametre za izračun.");
}

QString WindowTexts::filterTitle(const FilterRow& filter)
{
    // A filter file's type brings its title in Croatian and English; every
    // language but Croatian shows the English one.
    if (const CatalogueType* type = catalogueType(filter.kind))
        return QString::fromStdString(languageInUse() == SourceLanguage ? type->croatianTitle : type->englishTitle);
    return translated("FilterTable", filter.title);
}

QString WindowTexts::mediumLabel(const MediumRow& medium)
{
    return translated("MediumTable", medium.label);
}

} // namespace tervalo::ui
