#include "core/warnings.h"

#include "core/messages.h"
#include "core/number_text.h"

#include <cmath>

namespace tervalo {

std::vector<PointWarning> pointWarningList(double pressure, const PointAnswer& answer, char32_t decimalSymbol)
{
    std::vector<PointWarning> warnings;
    if (answer.verdict != Verdict::Computed)
        return warnings;
    // 10 % of p bar is 100 p mbar, exact in extended precision, so that the
    // boundary is exactly 10 % of the stored pressure.
    const long double share = static_cast<long double>(10 * CompressiblePercent) * pressure;
    if (std::fabs(static_cast<long double>(answer.pressureDrop)) > share)
        warnings.push_back(
            { WarningKind::Compressible, answer.pressureDropText, shortestText(pressure, decimalSymbol) });
    if (pressure > FilterClassPressure)
        warnings.push_back({ WarningKind::FilterClass, std::string(), shortestText(pressure, decimalSymbol) });
    return warnings;
}

std::vector<std::string> pointWarnings(double pressure, const PointAnswer& answer, char32_t decimalSymbol)
{
    std::vector<std::string> texts;
    for (const PointWarning& warning : pointWarningList(pressure, answer, decimalSymbol)) {
        texts.push_back(warning.kind == WarningKind::Compressible
                ? compressibleWarning(warning.pressureDropText, warning.pressureText)
                : filterClassWarning(warning.pressureText));
    }
    return texts;
}

} // namespace tervalo
