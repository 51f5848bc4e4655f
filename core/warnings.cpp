#include "core/warnings.h"

#include "core/messages.h"
#include "core/number_text.h"

#include <cmath>

namespace tervalo {

std::vector<std::string> pointWarnings(double pressure, const PointAnswer& answer, char32_t decimalSymbol)
{
    std::vector<std::string> warnings;
    if (answer.verdict != Verdict::Computed)
        return warnings;
    // 10 % of p bar is 100 p mbar, exact in extended precision, so that the
    // boundary is exactly 10 % of the stored pressure.
    const long double share = static_cast<long double>(10 * CompressiblePercent) * pressure;
    if (std::fabs(static_cast<long double>(answer.pressureDrop)) > share)
        warnings.push_back(compressibleWarning(answer.pressureDropText, shortestText(pressure, decimalSymbol)));
    if (pressure > FilterClassPressure)
        warnings.push_back(filterClassWarning(shortestText(pressure, decimalSymbol)));
    return warnings;
}

} // namespace tervalo
