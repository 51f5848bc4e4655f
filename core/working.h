#pragma once

// The working shown: every step of the formulas for a point, in the order
// computed, each as the value held (an extended partial result, or a value
// stored as a double), with its name and unit. The steps come from the
// calculation itself through a FormulaObserver, so they are the answer's
// own numbers: the last of them are the stored resistance term, pressure
// drop and velocity.
//
// The velocity is formed as one quotient, 4 * flow * 1.01325 * (273.15 + T)
// over bore^2 * 0.011309724 * p * 273.15; the actual flow at p and T and the
// bore's cross-section are not values of the calculation, so they are not
// steps.

#include "core/answer.h"
#include "core/calculator.h"

#include <string>
#include <vector>

namespace tervalo {

struct Working {
    PointAnswer answer;
    // Empty when the gate refused or entry failed; up to the fault when a
    // formula failed.
    std::vector<FormulaStep> steps;
};

Working explainPoint(const OperatingPoint& point, char32_t decimalSymbol);
Working explainValues(const PointValues& point, char32_t decimalSymbol);

// The fewest digits that identify the held value, with the decimal symbol:
// shortestText for a double; std::to_chars's shortest for an extended value,
// which std::from_chars and strtold read back exactly (number entry too,
// while the exponent stays below 500).
std::string stepValueText(const FormulaStep& step, char32_t decimalSymbol);

} // namespace tervalo
