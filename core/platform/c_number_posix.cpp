/*
 * Parses a number with strtold_l against a "C" locale object that is made on first use and kept.
 */
#include "core/platform/c_number.h"

#include <cstdlib>
#include <locale.h>

namespace tervalo::platform {

namespace {

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t {});
    return locale;
}

} // namespace

long double readCNumber(const std::string& text)
{
    return strtold_l(text.c_str(), nullptr, cLocale());
}

} // namespace tervalo::platform
