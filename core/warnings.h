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

enum class WarningKind { Compressible, FilterClass };

// A warning by its kind and the numbers its sentence shows, for a front that
// writes the sentence in its own language.
struct PointWarning {
    WarningKind kind;
    std::string pressureDropText; // as the result shows it; Compressible only
    std::string pressureText; // the absolute pressure, shortest text
};

// The warnings in that order; none unless the answer is computed. pressure
// is the absolute pressure (bar) the answer was computed at.
std::vector<PointWarning> pointWarningList(double pressure, const PointAnswer& answer, char32_t decimalSymbol);

// Their texts.
std::vector<std::string> pointWarnings(double pressure, const PointAnswer& answer, char32_t decimalSymbol);

} // namespace tervalo
