#pragma once

#include <string>
#include <string_view>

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

// The tool help's words on where the default decimal separator comes from:
// the locale's variables on POSIX, the regional settings on Windows.
std::string_view separatorDefaultHelp();

// The tool help's words on a closed pipe on standard output, which ends the
// tool by SIGPIPE on POSIX; nothing on Windows, where the write fails.
std::string_view closedPipeHelp();

// Whether the locale's language for messages (LC_ALL, LC_MESSAGES, LANG) is
// Croatian ("hr", "hr_HR.UTF-8").
bool localeIsCroatian();

} // namespace tervalo::cli
