#pragma once

// The service check: is a filter element spent? A pressure drop measured at
// a measured flow (and pressure and temperature, the design ones unless
// given) is scaled to the design point by the model's own dependence on
// them: scaled = measured * (model drop at design / model drop at the
// measured point), both model drops the stored doubles of answerValues, so
// the drop goes as flow squared times pressure over (273 + T) exactly as the
// window's formulas make it, or as flow squared times (273.15 + T) over the
// pressure under the corrected model. The clean drop is the model's drop at design; the
// element is to be changed when the scaled drop is at least factor times
// the clean one, or above the limit. A filter whose clean drop at the design
// point is already above the limit is undersized, whatever was measured: a
// new element cannot help. The change-at reading is the measured drop, at
// the measured flow, pressure and temperature, at which the scaled drop
// reaches the first of the two thresholds: min(factor x clean, limit)
// brought back from the design point to the measurement by the same scale.

#include "core/answer.h"
#include "core/calculator.h"
#include "core/pressure.h"

#include <optional>
#include <string>
#include <string_view>

namespace tervalo {

struct ServiceQuery {
    FilterKind filter = FilterKind::Straight;
    int sizePosition = 0; // a row of the filter's size table
    double relativeDensity = 1.0; // air = 1; must be positive
    double designFlow = 0.0; // m3/h at normal conditions; above 0
    double designPressure = 1.01325; // bar absolute; above 0
    double designTemperature = 15.0; // degrees Celsius; above -273
    double measuredDrop = 0.0; // mbar; 0 or above
    double measuredFlow = 0.0; // m3/h at normal conditions; above 0
    std::optional<double> measuredPressure; // the design pressure when none
    std::optional<double> measuredTemperature; // the design temperature when none
    double factor = 2.0; // above 0
    double limit = 50.0; // mbar; above 0
    // The model of both drops, and so of the scaling (core/model.h).
    PressureDropModel model = PressureDropModel::Window;
};

// The check's values as typed, in the units of ServiceQuery.
struct ServiceTexts {
    std::string_view designFlow;
    std::string_view designPressure;
    std::string_view designTemperature;
    std::string_view measuredDrop;
    std::string_view measuredFlow;
    std::optional<std::string_view> measuredPressure; // the design pressure when unset
    std::optional<std::string_view> measuredTemperature; // the design temperature when unset
};

// Each value read on its own by number entry, the pressures as the fields
// read them (gauge with an atmosphere): unset for an empty or refused one,
// and for a measured pressure or temperature not given.
struct ServiceValuesRead {
    std::optional<double> designFlow;
    PressureValue designPressure;
    std::optional<double> designTemperature;
    std::optional<double> measuredDrop;
    std::optional<double> measuredFlow;
    PressureValue measuredPressure;
    std::optional<double> measuredTemperature;
    // The first value, in the order above, that is empty (the window's
    // warning for missing inputs) or that cannot be read (its error text);
    // empty when all were read.
    std::string message;
    bool complete() const { return message.empty(); }
};

ServiceValuesRead readServiceValues(
    const ServiceTexts& texts, std::optional<double> atmosphere, char32_t decimalSymbol);

enum class ElementVerdict { Keep, Change, Undersized };

struct ServiceAnswer {
    // Computed, or Fault with message saying why.
    Verdict verdict = Verdict::Fault;
    PointAnswer design; // the model at the design point: the clean drop
    PointAnswer measured; // the model at the measured point
    double scaledDrop = 0.0; // mbar, stored as a double
    std::string scaledDropText; // as formatResult shows it
    double ratio = 0.0; // scaledDrop / the clean drop, stored as a double
    std::string ratioText;
    bool factorReached = false; // scaledDrop >= factor * clean drop
    bool limitExceeded = false; // scaledDrop > limit
    ElementVerdict element = ElementVerdict::Keep; // Change when either holds; Undersized above all
    double cleanOverLimit = 0.0; // the clean drop over the limit, stored as a double
    std::string cleanOverLimitText; // as formatResult shows it
    // The measured drop [mbar] at which the element is spent, at the
    // measured flow, pressure and temperature; stored as a double.
    double changeAtDrop = 0.0;
    std::string changeAtDropText;
    std::string message; // closing period included; empty when computed
    // The values as read, for the check of texts.
    std::optional<ServiceValuesRead> read;
};

// A size position outside its table throws std::out_of_range.
ServiceAnswer checkService(const ServiceQuery& query, char32_t decimalSymbol);

// The texts read (readServiceValues) into the query's design and measured
// values, then checked: Incomplete for an empty value, Fault for one that
// cannot be read, each with read's message. The values as read are in the
// answer whatever its verdict.
ServiceAnswer checkService(
    ServiceQuery query, const ServiceTexts& texts, std::optional<double> atmosphere, char32_t decimalSymbol);

// "change the element", "keep the element" or "undersized".
std::string_view elementVerdictText(ElementVerdict verdict);

} // namespace tervalo
