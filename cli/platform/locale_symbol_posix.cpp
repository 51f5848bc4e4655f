#include "cli/platform/locale_symbol.h"
#include "cli/texts.h"

#include "cli/io/utf8.h"

#include <clocale>
#include <cstdlib>

namespace tervalo::cli {

namespace {

// The variable that names the numeric locale, by the C library's precedence.
std::string numericLocaleName()
{
    for (const char* variable : { "LC_ALL", "LC_NUMERIC", "LANG" }) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "C";
}

} // namespace

LocaleSymbol localeDecimalSymbol()
{
    LocaleSymbol result;
    // glibc refuses the whole of LC_ALL when one category's locale is not
    // installed and stays in the C locale, whose decimal point is '.'.
    // LC_NUMERIC may still be there on its own.
    if (!std::setlocale(LC_ALL, "") && !std::setlocale(LC_NUMERIC, "")) {
        result.warning = textOf(&Texts::localeNotInstalled, { numericLocaleName() });
        return result;
    }
    const std::lconv* conventions = std::localeconv();
    const char* point = conventions ? conventions->decimal_point : nullptr;
    if (!point || !*point)
        return result;
    if (const auto symbol = firstCharacter(point))
        result.symbol = *symbol;
    else
        result.warning = textOf(&Texts::localePointNotUtf8);
    return result;
}

bool localeIsCroatian()
{
    for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            const std::string name(value);
            return name == "hr" || name.starts_with("hr_") || name.starts_with("hr.") || name.starts_with("hr@");
        }
    }
    return false;
}

std::string_view separatorDefaultHelp()
{
    return textOf(&Texts::separatorDefaultLocale);
}

std::string_view closedPipeHelp()
{
    return textOf(&Texts::closedPipeSignal);
}

} // namespace tervalo::cli
