#include "ui/window_texts.h"

#include <QByteArray>

namespace tervalo::ui {

namespace {

// The tables' texts that the window shows, for lupdate, which finds only
// marked texts: the filter types' titles and the gases' labels. A row not
// listed shows its text as the table has it, in every language.
[[maybe_unused]] constexpr const char* TableTexts[] = {
    QT_TRANSLATE_NOOP("FilterTable", "Filtar TRV ravni"),
    QT_TRANSLATE_NOOP("FilterTable", "Filtar MOLK kutni"),
    QT_TRANSLATE_NOOP("MediumTable", "Zrak"),
    QT_TRANSLATE_NOOP("MediumTable", "Zemni plin"),
    QT_TRANSLATE_NOOP("MediumTable", "Metan"),
    QT_TRANSLATE_NOOP("MediumTable", "Propan"),
    QT_TRANSLATE_NOOP("MediumTable", "Butan"),
};

// A table's text in the user's language; the context keeps apart the same
// text in two tables.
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
    return translated("FilterTable", filter.title);
}

QString WindowTexts::mediumLabel(const MediumRow& medium)
{
    return translated("MediumTable", medium.label);
}

} // namespace tervalo::ui
