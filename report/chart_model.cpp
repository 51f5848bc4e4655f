#include "report/chart_model.h"

#include "core/filter_catalogue.h"

#include "core/answer.h"
#include "report/errors.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tervalo::report {

namespace {

constexpr int SamplesPerCurve = 96;
// The widest spans the axes are given, in factors of ten; more would crowd
// the curves into a corner.
constexpr double MaxFlowDecades = 6.0;
constexpr double MaxDropDecades = 7.0;

// One size's pressure drop as the core computes it, and as the chart shows it.
class CurveSource {
public:
    CurveSource(const ChartRequest& request, FilterKind filter, int sizePosition)
        : m_values { filter, sizePosition, request.relativeDensity, 0.0, request.pressure, request.temperature,
              request.model },
          m_unit(request.dropUnit)
    {
    }

    const PointAnswer& at(double flow)
    {
        m_values.flow = flow;
        answerValues(m_values, U'.', m_answer);
        return m_answer;
    }

    // A drop of the core in the chart's unit.
    double shown(double millibar) const { return shownDrop(m_unit, millibar); }

    // The pressure drop at the flow in the chart's unit; not a number where
    // the core computes none.
    double drop(double flow)
    {
        const PointAnswer& answer = at(flow);
        return answer.verdict == Verdict::Computed ? shown(answer.pressureDrop) : std::nan("");
    }

    // For a drop that grows with the flow and drop(low) < target <= drop(high):
    // the flows either side of where it reaches the target, as close as the
    // doubles allow within the halvings.
    std::pair<double, double> bracket(double target, double low, double high)
    {
        for (int i = 0; i < 200 && high / low > 1.0 + 1e-13; ++i) {
            const double middle = std::sqrt(low) * std::sqrt(high);
            if (drop(middle) < target)
                low = middle;
            else
                high = middle;
        }
        return { low, high };
    }

private:
    PointValues m_values;
    PointAnswer m_answer;
    DropUnit m_unit;
};

bool isPositiveNumber(double value)
{
    return std::isfinite(value) && value > 0.0;
}

} // namespace

double roundToSeries(double value, Rounding rounding)
{
    const double exponent = std::floor(std::log10(value));
    const double decade = std::pow(10.0, exponent);
    const double mantissa = value / decade;
    constexpr double steps[] = { 1.0, 2.0, 5.0, 10.0 };
    // A value that is a step but for the last bits of the division stays on it.
    constexpr double slack = 1e-9;
    if (rounding == Rounding::Down) {
        double step = 1.0;
        for (double s : steps) {
            if (s <= mantissa * (1.0 + slack))
                step = s;
        }
        return step * decade;
    }
    for (double s : steps) {
        if (s >= mantissa * (1.0 - slack))
            return s * decade;
    }
    return 10.0 * decade;
}

namespace {

std::vector<FilterKind> distinctFilters(const std::vector<FilterKind>& filters)
{
    std::vector<FilterKind> result;
    for (FilterKind filter : filters) {
        if (std::find(result.begin(), result.end(), filter) == result.end())
            result.push_back(filter);
    }
    return result;
}

std::string sizeName(FilterKind filter, int position)
{
    return std::string(sizeTable(filter)[static_cast<std::size_t>(position)].label) + " "
        + std::string(filterRow(filter).name);
}

void checkRequest(const ChartRequest& request)
{
    if (request.filters.empty())
        throw ChartInputError("no filter type to draw");
    if (request.flowRange
        && !(isPositiveNumber(request.flowRange->min) && isPositiveNumber(request.flowRange->max)
            && request.flowRange->min < request.flowRange->max))
        throw ChartInputError("the flow range must run from a positive flow to a larger one");
    if (request.flow && !isPositiveNumber(*request.flow))
        throw ChartInputError("the flow to mark must be positive: a log axis has no place for it");
    if (request.limits.maxPressureDrop && !isPositiveNumber(*request.limits.maxPressureDrop))
        throw ChartInputError("the pressure-drop limit must be positive: a log axis has no place for it");
    if (request.width < 200 || request.height < 150 || request.width > 20000 || request.height > 20000)
        throw ChartInputError("the chart's size must be from 200 x 150 to 20000 x 20000 pixels");
}

// The visible part of one curve, sampled evenly on the log axis, the flow at
// the velocity limit among the samples.
void sampleCurve(ChartCurve& curve, CurveSource& source, const ChartModel& model)
{
    double low = model.flowMin;
    double high = model.flowMax;
    const double dropLow = source.drop(low);
    const double dropHigh = source.drop(high);
    if (!(dropHigh >= model.dropMin) || !(dropLow <= model.dropMax))
        return; // the curve passes the axes by
    if (dropLow < model.dropMin)
        low = source.bracket(model.dropMin, low, high).second;
    if (dropHigh > model.dropMax)
        high = source.bracket(model.dropMax, low, high).first;

    std::vector<double> flows;
    const double step = std::log(high / low) / (SamplesPerCurve - 1);
    for (int i = 0; i < SamplesPerCurve; ++i)
        flows.push_back(i == SamplesPerCurve - 1 ? high : low * std::exp(step * i));
    const double limit = curve.velocityLimit.flow;
    if (limit > low && limit < high) {
        const auto at = std::lower_bound(flows.begin(), flows.end(), limit);
        if (*at != limit)
            flows.insert(at, limit);
    }
    for (double flow : flows) {
        const PointAnswer& answer = source.at(flow);
        if (answer.verdict != Verdict::Computed)
            continue;
        const CurvePoint point { flow, source.shown(answer.pressureDrop) };
        if (flow <= limit)
            curve.allowed.push_back(point);
        if (flow >= limit)
            curve.beyond.push_back(point);
    }
}

} // namespace

std::string curveKey(const ChartCurve& curve)
{
    return curve.sizeLabel + "-" + std::string(filterRow(curve.filter).name);
}

ChartModel buildChartModel(const ChartRequest& request)
{
    checkRequest(request);
    ChartModel model;

    std::vector<CurveSource> sources;
    for (FilterKind filter : distinctFilters(request.filters)) {
        const auto sizes = sizeTable(filter);
        for (int position = 0; position < static_cast<int>(sizes.size()); ++position) {
            const MaxFlowQuery query { filter, position, request.relativeDensity, request.pressure, request.temperature,
                FlowLimits { limitsOf(filter, request.limits).maxVelocity, std::nullopt }, request.model };
            const MaxFlowAnswer limit = maxFlow(query, U'.');
            if (limit.verdict != Verdict::Computed)
                throw ChartInputError(sizeName(filter, position) + ": " + limit.message);
            ChartCurve& curve = model.curves.emplace_back();
            curve.filter = filter;
            curve.sizePosition = position;
            curve.sizeLabel = std::string(sizes[static_cast<std::size_t>(position)].label);
            sources.emplace_back(request, filter, position);
            curve.velocityLimit = { limit.flow, sources.back().shown(limit.atFlow.pressureDrop) };
        }
    }

    // The flows: as asked, or from where the first curve reaches 0.1 mbar to
    // half as much again as the largest flow at the velocity limit; the same
    // flows in any drop unit.
    const double lowDrop = shownDrop(request, 0.1);
    if (request.flowRange) {
        model.flowMin = request.flowRange->min;
        model.flowMax = request.flowRange->max;
    } else {
        double low = HUGE_VAL;
        double high = 0.0;
        for (std::size_t i = 0; i < model.curves.size(); ++i) {
            const CurvePoint& limit = model.curves[i].velocityLimit;
            double start = limit.flow / 10.0;
            if (limit.pressureDrop > lowDrop && sources[i].drop(limit.flow * 1e-9) < lowDrop)
                start = std::min(start, sources[i].bracket(lowDrop, limit.flow * 1e-9, limit.flow).first);
            low = std::min(low, start);
            high = std::max(high, limit.flow * 1.5);
        }
        // A flow so far from the curves that one axis cannot hold both is
        // left off it, and the title says so: the curves stay in view.
        if (request.flow) {
            const double withLow = std::min(low, *request.flow / 1.5);
            const double withHigh = std::max(high, *request.flow * 1.5);
            if (withHigh / withLow <= std::pow(10.0, MaxFlowDecades)) {
                low = withLow;
                high = withHigh;
            }
        }
        model.flowMax = roundToSeries(high, Rounding::Up);
        model.flowMin = std::max(roundToSeries(low, Rounding::Down), model.flowMax / std::pow(10.0, MaxFlowDecades));
    }

    // The pressure drops, in the unit shown: room above the highest velocity
    // limit for the dashed part and the labels, and for the pressure-drop
    // limit.
    double dropLow = request.flowRange ? HUGE_VAL : lowDrop;
    double dropHigh = 0.0;
    for (std::size_t i = 0; i < model.curves.size(); ++i) {
        const CurvePoint& limit = model.curves[i].velocityLimit;
        const double end = std::min(limit.flow, model.flowMax);
        const double drop = end == limit.flow ? limit.pressureDrop : sources[i].drop(end);
        // Room for the dashed part up to half as much flow again, when the
        // chart is for the limits.
        if (std::isfinite(drop))
            dropHigh = std::max(dropHigh, drop * (request.flowRange ? 1.3 : 4.0));
        const double start = request.flowRange ? sources[i].drop(model.flowMin) : limit.pressureDrop / 10.0;
        if (std::isfinite(start) && start > 0.0)
            dropLow = std::min(dropLow, start);
    }
    if (request.limits.maxPressureDrop) {
        const double limit = shownDrop(request, *request.limits.maxPressureDrop);
        dropHigh = std::max(dropHigh, limit * 2.0);
        dropLow = std::min(dropLow, limit / 2.0);
    }
    if (!(dropHigh > 0.0) || !std::isfinite(dropHigh) || !(dropLow > 0.0))
        throw ChartInputError("the model gives no positive pressure drop to draw for these inputs");
    model.dropMax = roundToSeries(dropHigh, Rounding::Up);
    model.dropMin = roundToSeries(std::min(dropLow, model.dropMax / 10.0), Rounding::Down);
    model.dropMin = std::max(model.dropMin, model.dropMax / std::pow(10.0, MaxDropDecades));

    for (std::size_t i = 0; i < model.curves.size(); ++i) {
        ChartCurve& curve = model.curves[i];
        sampleCurve(curve, sources[i], model);
        if (request.flow) {
            const PointAnswer& answer = sources[i].at(*request.flow);
            if (answer.verdict == Verdict::Computed)
                curve.operating = OperatingMark { { *request.flow, sources[i].shown(answer.pressureDrop) },
                    answer.velocity, withinLimits(answer, limitsOf(curve.filter, request.limits)) };
        }
    }
    if (request.flow) {
        for (FilterKind filter : distinctFilters(request.filters)) {
            SmallestSize& smallest = model.smallest.emplace_back();
            smallest.filter = filter;
            const auto first = std::find_if(model.curves.begin(), model.curves.end(), [&](const ChartCurve& curve) {
                return curve.filter == filter && curve.operating && curve.operating->withinLimits;
            });
            if (first != model.curves.end())
                smallest.sizeLabel = first->sizeLabel;
        }
    }
    return model;
}

} // namespace tervalo::report
