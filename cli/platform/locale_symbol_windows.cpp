#include "cli/platform/locale_symbol.h"

#include "cli/platform/windows_text.h"
#include "cli/texts.h"
#include "cli/io/utf8.h"

#include <windows.h>

namespace tervalo::cli {

// The decimal symbol of the user's regional settings, as every Windows
// program takes it; the C library's locale stays "C" (no setlocale), so the
// symbol changes nothing else of what is read or written.
LocaleSymbol localeDecimalSymbol()
{
    LocaleSymbol result;
    wchar_t symbol[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol, LOCALE_NAME_MAX_LENGTH) <= 1) {
        result.warning = textOf(&Texts::noRegionalDecimal);
        return result;
    }
    if (const auto first = firstCharacter(platform::utf8FromWide(symbol)))
        result.symbol = *first;
    return result;
}

// Croatian when the user's display language is: Windows's counterpart of
// LC_MESSAGES.
bool localeIsCroatian()
{
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) <= 0)
        return false;
    const std::string text = platform::utf8FromWide(name);
    return text == "hr" || text.starts_with("hr-");
}

std::string_view separatorDefaultHelp()
{
    return textOf(&Texts::separatorDefaultRegional);
}

std::string_view closedPipeHelp()
{
    return {};
}

} // namespace tervalo::cli
