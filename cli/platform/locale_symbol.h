#pragma once

#include <string>

namespace tervalo::cli {

struct LocaleSymbol {
    char32_t symbol = U'.';
    // Why the symbol fell back to '.', or empty.
    std::string warning;
};

// Switches the C library to the user's locale and returns its decimal point,
// the first character of localeconv()->decimal_point. The core never reads
// the C locale, so the switch changes nothing else of the results.
LocaleSymbol localeDecimalSymbol();

// Whether the locale's language for messages (LC_ALL, LC_MESSAGES, LANG) is
// Croatian ("hr", "hr_HR.UTF-8").
bool localeIsCroatian();

} // namespace tervalo::cli
