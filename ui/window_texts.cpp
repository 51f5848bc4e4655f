#include "ui/window_texts.h"

#include <QByteArray>

namespace tervalo::ui {

namespace {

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
    return tr("Odaberite nazivni promjer");
}

QString WindowTexts::mediumListStart()
{
    return tr("Odaberite medij");
}

QString WindowTexts::incompleteWarning()
{
    return tr("Niste definirali sve potrebne parametre za izračun.");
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
