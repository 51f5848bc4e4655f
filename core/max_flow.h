#pragma once

// The largest flow per size: for a gas, a pressure and a temperature, the
// largest flow with three decimals (m3/h at normal conditions) whose stored
// velocity and pressure drop keep within the limits, compared as the sizing
// table compares them (magnitudes of the stored doubles, a value at the limit
// within it).

#include "core/answer.h"
#include "core/calculator.h"

#include <optional>
#include <string>
#include <string_view>

namespace tervalo {

struct FlowLimits {
    double maxVelocity = 20.0; // m/s
    std::optional<double> maxPressureDrop; // mbar; none when not given
    // The velocity limit is the default, not one given: a filter file's type
    // with a limit of its own applies that one to its sizes (limitsOf).
    bool typesOwnVelocity = false;
};

// Which limit stops the flow from growing by 0.001 m3/h.
enum class BindingLimit { Velocity, PressureDrop, Both };

struct MaxFlowQuery {
    FilterKind filter = FilterKind::Straight;
    int sizePosition = 0; // a row of the filter's size table
    double relativeDensity = 1.0; // air = 1; must be positive
    double pressure = 1.01325; // bar absolute; must be positive
    double temperature = 15.0; // degrees Celsius; must be above -273
    FlowLimits limits;
    PressureDropModel model = PressureDropModel::Window; // of the pressure drop
};

struct MaxFlowAnswer {
    // Computed: flow and binding are set. Fault: message says why (inputs
    // where the model is not monotone in the flow, no flow of 0.001 within
    // the limits, a flow beyond what three decimals can hold exactly).
    Verdict verdict = Verdict::Fault;
    double flow = 0.0; // the flow, as number entry reads flowText
    std::string flowText; // three decimals, with the decimal symbol
    BindingLimit binding = BindingLimit::Velocity;
    PointAnswer atFlow; // the answer at that flow
    std::string message;
};

MaxFlowAnswer maxFlow(const MaxFlowQuery& query, char32_t decimalSymbol);

// Whether a computed answer keeps within the limits: the magnitudes of the
// stored doubles, a value at a limit within it. Not computed is not within.
bool withinLimits(const PointAnswer& answer, const FlowLimits& limits);

// The limit that a computed answer's flow, grown, reaches first: the
// velocity grows as the flow, the pressure drop as its square, so the
// velocity binds when (v / max v)² is above dp / max dp. Beyond the limits it
// is the one exceeded, or the one exceeded further by that measure. Without a
// pressure-drop limit it is the velocity.
BindingLimit bindingLimit(const PointAnswer& answer, const FlowLimits& limits);

// "velocity", "pressure drop" or "both".
std::string_view bindingLimitName(BindingLimit binding);

} // namespace tervalo
