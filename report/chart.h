#pragma once

// The pressure-drop chart of a filter maker: for a gas, a pressure and a
// temperature, the pressure drop against the flow on log-log axes, one curve
// per nominal size, each drawn solid up to the flow at the velocity limit and
// dashed beyond it.
//
//     tervalo::report::ChartRequest request;
//     request.gasName = "Zrak";
//     request.pressure = 2;
//     request.flow = 100;
//     tervalo::report::writeChart(request, "chart.svg"); // or .pdf, .png
//
// This header needs no Qt; the drawing itself does, and starts a Qt
// application on the offscreen platform the first time it is asked to draw.

#include "core/calculator.h"
#include "core/errors.h"
#include "core/max_flow.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/units.h"
#include "report/texts.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tervalo::report {

struct FlowRange {
    double min = 0.0; // m3/h at normal conditions
    double max = 0.0;
};

struct ChartRequest {
    // Each filter type once; its curves follow in this order.
    std::vector<FilterKind> filters { FilterKind::Straight };
    std::string gasName { "Zrak" }; // as the user named it; shown as plain text
    double relativeDensity = 1.0; // air = 1
    double pressure = 1.01325; // bar absolute, as the model takes it
    // The pressure as the user gave it, when given over the atmosphere; the
    // title then shows both.
    std::optional<double> gaugePressure;
    double temperature = 15.0; // degrees Celsius
    // The model of every pressure drop drawn (core/model.h); any other than
    // the window's is named on the chart.
    PressureDropModel model = PressureDropModel::Window;
    FlowLimits limits; // mbar and m/s, as the model takes them, whatever the units shown
    // The units the pressure drops and velocities are shown in: the drop
    // axis, its ticks and title, and every limit's figure. The curves are
    // the model's mbar converted.
    DropUnit dropUnit = DropUnit::Millibar;
    VelocityUnit velocityUnit = VelocityUnit::MetrePerSecond;
    std::optional<double> flow; // the operating point, marked on every curve
    std::optional<FlowRange> flowRange; // none: every curve from about 0.1 mbar to its velocity limit
    // The picture's size in pixels (1/96 inch): the PNG's pixels, the SVG's
    // and the PDF page's size.
    int width = 1000;
    int height = 700;
    // The decimal symbol of every number the chart writes (titles, marks,
    // tick labels); the SVG's data attributes keep '.'.
    char32_t decimalSymbol = U'.';
    Language language = Language::English; // of every text
};

// A pressure drop in mbar or a velocity in m/s in the units the request
// shows them in (beyond the range of a double, infinite: off any chart), and
// those units' labels ("psi").
inline double shownDrop(DropUnit unit, double millibar)
{
    try {
        return dropInUnit(millibar, unit);
    } catch (const OverflowError&) {
        return millibar < 0.0 ? -HUGE_VAL : HUGE_VAL;
    }
}
inline double shownDrop(const ChartRequest& request, double millibar)
{
    return shownDrop(request.dropUnit, millibar);
}
inline double shownVelocity(const ChartRequest& request, double metresPerSecond)
{
    try {
        return velocityInUnit(metresPerSecond, request.velocityUnit);
    } catch (const OverflowError&) {
        return metresPerSecond < 0.0 ? -HUGE_VAL : HUGE_VAL;
    }
}
// A figure so converted, written as results are, with three decimals; one
// beyond the range of a double gives the core's message for it.
inline std::string shownFigure(double value, char32_t decimalSymbol)
{
    return std::isfinite(value) ? formatResult(value, decimalSymbol) : std::string(OverflowMessage);
}
inline std::string_view dropUnitLabel(const ChartRequest& request)
{
    return unitRow<DropUnit>(DropUnits, request.dropUnit).label;
}
// A warning's drops, which the core gives in mbar, so converted and written,
// and their unit named.
inline PointWarning shownWarning(PointWarning warning, const ChartRequest& request, char32_t decimalSymbol)
{
    if (request.dropUnit == DropUnit::Millibar)
        return warning;
    if (!warning.pressureDropText.empty())
        warning.pressureDropText = shownFigure(shownDrop(request, warning.pressureDrop), decimalSymbol);
    if (!warning.otherPressureDropText.empty())
        warning.otherPressureDropText = shownFigure(shownDrop(request, warning.otherPressureDrop), decimalSymbol);
    warning.dropUnit = std::string(dropUnitLabel(request));
    return warning;
}
inline std::string_view velocityUnitLabel(const ChartRequest& request)
{
    return unitRow<VelocityUnit>(VelocityUnits, request.velocityUnit).label;
}
inline bool showsModelUnits(const ChartRequest& request)
{
    return request.dropUnit == DropUnit::Millibar && request.velocityUnit == VelocityUnit::MetrePerSecond;
}

// The formats of a chart, by the extension of the path (any case): .svg, .pdf, .png.
// Throws UnsupportedFormatError before drawing anything, ChartInputError for
// inputs that admit no chart, UnwritableOutputError when the file cannot be
// written (the path is then left as it was).
void writeChart(const ChartRequest& request, const std::string& path);

} // namespace tervalo::report
