#include "core/max_flow.h"

#include "core/messages.h"
#include "core/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace tervalo {

namespace {

// Thousandths of a m3/h. Below 2^43 m3/h two doubles are at most 2^-10 apart,
// less than 0.001, so every three-decimal flow there reads as a double of its
// own and the flows 0.001 apart stay apart; from 2^43 on they merge.
constexpr std::uint64_t FlowLimitThousandths = (std::uint64_t { 1 } << 43) * 1000;

std::string thousandthsText(std::uint64_t thousandths, char32_t decimalSymbol)
{
    const std::string fraction = std::to_string(thousandths % 1000);
    return std::to_string(thousandths / 1000) + encodeDecimalSymbol(decimalSymbol)
        + std::string(3 - fraction.size(), '0') + fraction;
}

class FlowSearch {
public:
    FlowSearch(const MaxFlowQuery& query, char32_t decimalSymbol) : m_query(query), m_decimalSymbol(decimalSymbol) { }

    // The answer at a flow of the given thousandths, as number entry reads
    // its text.
    const PointAnswer& evaluate(std::uint64_t thousandths)
    {
        m_text = thousandthsText(thousandths, m_decimalSymbol);
        m_flow = enterNumber(m_text, m_decimalSymbol);
        answerValues(values(m_flow), m_decimalSymbol, m_answer);
        return m_answer;
    }

    bool within(std::uint64_t thousandths) { return withinLimits(evaluate(thousandths), m_query.limits); }

    PointValues values(double flow) const
    {
        return { m_query.filter, m_query.sizePosition, m_query.relativeDensity, flow, m_query.pressure,
            m_query.temperature, m_query.model };
    }

    // Where to start: the velocity grows as the flow, the pressure drop as its
    // square, so one evaluation at 1 m3/h places the boundary to within a few
    // thousandths. Only the starting point; the search evaluates from there.
    std::uint64_t estimate()
    {
        const PointAnswer unit = answerValues(values(1.0), m_decimalSymbol);
        if (unit.verdict != Verdict::Computed || !(unit.velocity > 0.0))
            return 1000;
        long double flow = m_query.limits.maxVelocity / static_cast<long double>(unit.velocity);
        if (m_query.limits.maxPressureDrop && unit.pressureDrop > 0.0)
            flow = std::min(
                flow, std::sqrt(*m_query.limits.maxPressureDrop / static_cast<long double>(unit.pressureDrop)));
        const long double thousandths = std::floor(flow * 1000.0L);
        if (!(thousandths >= 1.0L))
            return 1;
        if (thousandths >= static_cast<long double>(FlowLimitThousandths))
            return FlowLimitThousandths;
        return static_cast<std::uint64_t>(thousandths);
    }

    double flow() const { return m_flow; }
    const std::string& text() const { return m_text; }
    const PointAnswer& answer() const { return m_answer; }

private:
    const MaxFlowQuery& m_query;
    char32_t m_decimalSymbol;
    std::string m_text;
    double m_flow = 0.0;
    PointAnswer m_answer;
};

MaxFlowAnswer fault(std::string message)
{
    MaxFlowAnswer answer;
    answer.verdict = Verdict::Fault;
    answer.message = std::move(message);
    return answer;
}

} // namespace

MaxFlowAnswer maxFlow(const MaxFlowQuery& query, char32_t decimalSymbol)
{
    const auto sizes = sizeTable(query.filter);
    if (query.sizePosition < 0 || static_cast<std::size_t>(query.sizePosition) >= sizes.size())
        throw std::out_of_range("size position out of range");
    // Written as "not above" so that a NaN is refused as well. Above -273 and
    // above zero both results grow with the flow, so the flows within the
    // limits are all those up to one boundary.
    if (!(query.temperature > -273.0) || !std::isfinite(query.temperature))
        return fault(std::string(MaxFlowTemperatureMessage));
    if (!(query.pressure > 0.0) || !std::isfinite(query.pressure))
        return fault(std::string(MaxFlowPressureMessage));
    if (!(query.relativeDensity > 0.0) || !std::isfinite(query.relativeDensity))
        return fault(std::string(RelativeDensityMessage));
    if (!(query.limits.maxVelocity > 0.0))
        return fault(std::string(MaxFlowVelocityLimitMessage));
    if (query.limits.maxPressureDrop && !(*query.limits.maxPressureDrop > 0.0))
        return fault(std::string(PressureDropLimitMessage));

    // Invariant of the search: within(low) and not within(high). A formula
    // fault (an overflow) counts as not within; it too stays once it appears
    // as the flow grows.
    FlowSearch search(query, decimalSymbol);
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    const std::uint64_t start = search.estimate();
    if (search.within(start)) {
        low = start;
        for (std::uint64_t step = 1;; step *= 2) {
            if (low == FlowLimitThousandths)
                return fault(flowTooLargeMessage(decimalSymbol));
            const std::uint64_t next = std::min(low + step, FlowLimitThousandths);
            if (!search.within(next)) {
                high = next;
                break;
            }
            low = next;
        }
    } else {
        high = start;
        for (std::uint64_t step = 1;; step *= 2) {
            if (high == 1) {
                if (search.answer().verdict != Verdict::Computed)
                    return fault(modelFaultMessage(search.text(), search.answer().message));
                return fault(noFlowWithinLimitsMessage(decimalSymbol));
            }
            const std::uint64_t next = high > step ? high - step : 1;
            if (search.within(next)) {
                low = next;
                break;
            }
            high = next;
        }
    }
    while (high - low > 1) {
        const std::uint64_t middle = low + (high - low) / 2;
        (search.within(middle) ? low : high) = middle;
    }

    const PointAnswer& above = search.evaluate(high);
    if (above.verdict != Verdict::Computed)
        return fault(modelFaultMessage(search.text(), above.message));
    const bool velocityExceeded = !(std::fabs(above.velocity) <= query.limits.maxVelocity);
    const bool dropExceeded
        = query.limits.maxPressureDrop && std::fabs(above.pressureDrop) > *query.limits.maxPressureDrop;

    MaxFlowAnswer answer;
    answer.binding = velocityExceeded && dropExceeded ? BindingLimit::Both
        : dropExceeded                                ? BindingLimit::PressureDrop
                                                      : BindingLimit::Velocity;
    search.evaluate(low);
    answer.verdict = Verdict::Computed;
    answer.flow = search.flow();
    answer.flowText = search.text();
    answer.atFlow = search.answer();
    return answer;
}

bool withinLimits(const PointAnswer& answer, const FlowLimits& limits)
{
    if (answer.verdict != Verdict::Computed)
        return false;
    if (limits.maxPressureDrop && std::fabs(answer.pressureDrop) > *limits.maxPressureDrop)
        return false;
    return std::fabs(answer.velocity) <= limits.maxVelocity;
}

BindingLimit bindingLimit(const PointAnswer& answer, const FlowLimits& limits)
{
    if (!limits.maxPressureDrop)
        return BindingLimit::Velocity;
    // Cross-multiplied, so that a limit of 0 needs no division:
    // v² · max dp against dp · max v².
    const long double velocity = std::fabs(answer.velocity);
    const long double velocitySide = velocity * velocity * *limits.maxPressureDrop;
    const long double maxVelocity = limits.maxVelocity;
    const long double dropSide = std::fabs(answer.pressureDrop) * maxVelocity * maxVelocity;
    if (velocitySide > dropSide)
        return BindingLimit::Velocity;
    if (dropSide > velocitySide)
        return BindingLimit::PressureDrop;
    return BindingLimit::Both;
}

std::string_view bindingLimitName(BindingLimit binding)
{
    switch (binding) {
    case BindingLimit::Velocity:
        return "velocity";
    case BindingLimit::PressureDrop:
        return "pressure drop";
    case BindingLimit::Both:
        break;
    }
    return "both";
}

} // namespace tervalo
