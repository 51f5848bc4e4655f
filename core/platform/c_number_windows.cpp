#include "core/platform/c_number.h"

#include <clocale>
#include <cstdlib>

namespace tervalo::platform {

// MinGW-w64's strtold rounds to the nearest extended value as glibc's does,
// but it has no locale parameter and takes the point of the locale that
// setlocale chose (a comma after setlocale(LC_ALL, "") on a Croatian
// Windows). The text is given that point instead. std::from_chars is no
// way round it: MinGW's reads a long double only to double precision.
long double readCNumber(const std::string& text)
{
    const std::lconv* conventions = std::localeconv();
    const std::string point
        = conventions && conventions->decimal_point && *conventions->decimal_point ? conventions->decimal_point : ".";
    if (point == ".")
        return std::strtold(text.c_str(), nullptr);
    std::string local = text;
    if (const auto at = local.find('.'); at != std::string::npos)
        local.replace(at, 1, point);
    return std::strtold(local.c_str(), nullptr);
}

} // namespace tervalo::platform
