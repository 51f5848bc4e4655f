#pragma once

// The pressure-drop models. The window's formula scales the drop with
// p / (273 + T) for a flow at normal conditions; the usual correction of a
// maker's figure (the drop grows with the operating density times the
// operating velocity squared) scales it with (273.15 + T) / p. The two agree
// at the reference point, 1.01325 bar absolute and 0 °C, and part from there
// (a factor of about 3.5 at 2 bar and 15 °C).
//
// Corrected: the window's formula at the reference point, for the same size,
// gas and flow, scaled by (1.01325 / p) * ((273.15 + T) / 273.15). The
// velocity is the same under both.

#include <array>
#include <optional>
#include <string_view>

namespace tervalo {

struct PointAnswer;
struct SizeRow;
class FormulaObserver;

enum class PressureDropModel { Window, Corrected };

struct ModelRow {
    PressureDropModel model;
    std::string_view name; // on the command line and in JSON
};

inline constexpr std::array<ModelRow, 2> ModelTable { {
    { PressureDropModel::Window, "window" },
    { PressureDropModel::Corrected, "corrected" },
} };

std::string_view modelName(PressureDropModel model);
// The model of that name, or none.
std::optional<PressureDropModel> findModel(std::string_view name);

// The point the two models agree at.
inline constexpr double ReferencePointPressure = 1.01325; // bar absolute
inline constexpr double ReferencePointTemperature = 0.0; // degrees Celsius

// The pressure drop [mbar] of a computed answer under the model, stored as
// a double, from the numbers that entered its formulas (PointAnswer::values).
// The answer's own model gives its own drop. Otherwise: under Window the
// window's formula at those numbers; under Corrected the window's formula at
// the reference point for the same size, gas and flow, then the scaling,
// each step in extended precision and reported to the observer. Throws the
// calculation's errors (CalculationError), OverflowError for a result beyond
// a double's range.
double pressureDropUnder(PressureDropModel model, const PointAnswer& answer, FormulaObserver* observer = nullptr);

// The loss coefficient K on the nominal bore that the window's formula
// amounts to at the reference point: dp = K * rho * v^2 / 2, with rho =
// 1.293 kg/m3 times the relative density and v the model's velocity there.
// It depends on the size alone.
long double nominalLossCoefficient(const SizeRow& size);

// Air's density at the reference point [kg/m3].
inline constexpr double AirReferenceDensity = 1.293;

} // namespace tervalo
