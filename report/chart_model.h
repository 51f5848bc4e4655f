#pragma once

// What a chart shows, in the model's numbers, before anything is drawn: the
// axes' ranges and each curve's points, every point an answer of the core.

#include "report/chart.h"

#include <optional>
#include <string>
#include <vector>

namespace tervalo::report {

struct CurvePoint {
    double flow = 0.0; // m3/h at normal conditions
    // The stored double the core computed for that flow, in mbar, shown in
    // the request's drop unit (converted once, as is in mbar).
    double pressureDrop = 0.0;
};

struct OperatingMark {
    CurvePoint point;
    double velocity = 0.0; // m/s
    bool withinLimits = false;
};

struct ChartCurve {
    FilterKind filter = FilterKind::Straight;
    int sizePosition = 0;
    std::string sizeLabel; // "DN50"
    // Up to the velocity limit and from it on; the two share the point at
    // the limit when it lies on the chart. Only the part inside the axes.
    std::vector<CurvePoint> allowed;
    std::vector<CurvePoint> beyond;
    // The largest flow within the velocity limit alone, as the core's
    // largest-flow search gives it, and the pressure drop there.
    CurvePoint velocityLimit;
    std::optional<OperatingMark> operating; // when a flow was asked and the core computed it
};

struct SmallestSize {
    FilterKind filter = FilterKind::Straight;
    std::optional<std::string> sizeLabel; // none: no size within the limits
};

struct ChartModel {
    double flowMin = 0.0;
    double flowMax = 0.0;
    // In the request's drop unit, so that the axis's ends and its grid are
    // round numbers in the unit it is read in.
    double dropMin = 0.0;
    double dropMax = 0.0;
    std::vector<ChartCurve> curves; // filter by filter as asked, sizes in table order
    std::vector<SmallestSize> smallest; // one per filter asked, when a flow was asked
};

// The nearest 1, 2 or 5 times a power of ten at or below (Down) or at or
// above (Up) the value, for the ends of an axis; a value that is one of them
// but for the last bits of a division stays on it.
enum class Rounding { Down, Up };
double roundToSeries(double value, Rounding rounding);

// Throws ChartInputError for inputs that admit no chart.
ChartModel buildChartModel(const ChartRequest& request);

// The curve's identifier in an SVG: "DN50-straight".
std::string curveKey(const ChartCurve& curve);

} // namespace tervalo::report
