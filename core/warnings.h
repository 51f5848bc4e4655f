#pragma once

// Warnings a careful engineer wants beside a computed point; they never
// change a result, and the window shows none.
//
// - A pressure drop over 10 % of the absolute pressure (1 bar = 1000 mbar):
//   the model treats the gas as incompressible across the filter.
// - An absolute pressure above 6 bar, beyond the usual class of such filters.
//
// Both compare the stored doubles, the drop by its magnitude; at 10 % or at
// 6 bar exactly there is no warning.

#include "core/answer.h"

#include <string>
#include <vector>

namespace tervalo {

inline constexpr int CompressiblePercent = 10; // of the absolute pressure
inline constexpr double FilterClassPressure = 6.0; // bar absolute

// The warnings' texts in that order; none unless the answer is computed.
// pressure is the absolute pressure (bar) the answer was computed at.
std::vector<std::string> pointWarnings(double pressure, const PointAnswer& answer, char32_t decimalSymbol);

} // namespace tervalo
