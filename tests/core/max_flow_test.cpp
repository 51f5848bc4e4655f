#include "core/max_flow.h"

#include "core/answer.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using tervalo::BindingLimit;
using tervalo::FilterKind;
using tervalo::MaxFlowAnswer;
using tervalo::MaxFlowQuery;
using tervalo::PointAnswer;
using tervalo::Verdict;

// The flow's text split at the decimal symbol: the thousandths it names, or
// nothing when it is not digits, the symbol and exactly three digits.
std::optional<std::uint64_t> thousandthsOf(const std::string& text, const std::string& symbol)
{
    const auto at = text.find(symbol);
    if (at == std::string::npos || at == 0 || text.size() != at + symbol.size() + 3)
        return std::nullopt;
    const std::string digits = text.substr(0, at) + text.substr(at + symbol.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoull(digits);
}

std::string textOf(std::uint64_t thousandths, const std::string& symbol)
{
    std::string fraction = std::to_string(thousandths % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    return std::to_string(thousandths / 1000) + symbol + fraction;
}

PointAnswer answerAt(const MaxFlowQuery& query, const std::string& flowText, char32_t symbol)
{
    return tervalo::answerValues(
        { query.filter, query.sizePosition, query.relativeDensity, tervalo::enterNumber(flowText, symbol),
            query.pressure, query.temperature, query.model },
        symbol);
}

bool velocityWithin(const PointAnswer& answer, const MaxFlowQuery& query)
{
    return std::fabs(answer.velocity) <= query.limits.maxVelocity;
}

bool dropWithin(const PointAnswer& answer, const MaxFlowQuery& query)
{
    return !query.limits.maxPressureDrop || std::fabs(answer.pressureDrop) <= *query.limits.maxPressureDrop;
}

// The defining property: the flow's text is three decimals, the flow is what
// number entry reads from it, it is within both limits, 0.001 more exceeds
// one, and the binding limit names exactly the ones exceeded there.
void expectLargestFlow(const MaxFlowQuery& query, char32_t symbol)
{
    const MaxFlowAnswer answer = tervalo::maxFlow(query, symbol);
    ASSERT_EQ(answer.verdict, Verdict::Computed) << answer.message;
    EXPECT_EQ(answer.message, "");
    const std::string symbolText = tervalo::encodeDecimalSymbol(symbol);
    const auto thousandths = thousandthsOf(answer.flowText, symbolText);
    ASSERT_TRUE(thousandths) << answer.flowText;
    ASSERT_GE(*thousandths, 1u);
    EXPECT_EQ(answer.flowText, textOf(*thousandths, symbolText));
    EXPECT_EQ(answer.flow, tervalo::enterNumber(answer.flowText, symbol));

    const PointAnswer at = answerAt(query, answer.flowText, symbol);
    ASSERT_EQ(at.verdict, Verdict::Computed);
    EXPECT_TRUE(velocityWithin(at, query)) << answer.flowText << ": " << at.velocityText;
    EXPECT_TRUE(dropWithin(at, query)) << answer.flowText << ": " << at.pressureDropText;
    EXPECT_EQ(answer.atFlow.verdict, Verdict::Computed);
    EXPECT_EQ(answer.atFlow.velocity, at.velocity);
    EXPECT_EQ(answer.atFlow.pressureDrop, at.pressureDrop);
    EXPECT_EQ(answer.atFlow.velocityText, at.velocityText);
    EXPECT_EQ(answer.atFlow.pressureDropText, at.pressureDropText);

    const std::string aboveText = textOf(*thousandths + 1, symbolText);
    const PointAnswer above = answerAt(query, aboveText, symbol);
    ASSERT_EQ(above.verdict, Verdict::Computed);
    const bool velocityExceeded = !velocityWithin(above, query);
    const bool dropExceeded = !dropWithin(above, query);
    ASSERT_TRUE(velocityExceeded || dropExceeded) << aboveText << " is within too";
    const BindingLimit expected = velocityExceeded && dropExceeded ? BindingLimit::Both
        : velocityExceeded                                         ? BindingLimit::Velocity
                                                                   : BindingLimit::PressureDrop;
    EXPECT_EQ(answer.binding, expected) << aboveText;
}

struct Gas {
    const char* name;
    double relativeDensity;
};

TEST(MaxFlow, WithinAtTheFlowAndExceedingAtOneThousandthMoreAcrossATableOfPoints)
{
    // Under both models: the five listed gases and two of one's own; pressures from a tenth of
    // the atmosphere to 16 bar; temperatures from just above -273 to 80 C;
    // without a pressure-drop limit (the velocity binds) and with limits that
    // bind at large and small sizes.
    const Gas gases[] = { { "Zrak", 1.0 }, { "Zemni plin", 0.6 }, { "Metan", 0.55 }, { "Propan", 1.562 },
        { "Butan", 2.091 }, { "own 0.73", 0.73 }, { "own 1.9", 1.9 } };
    const double pressures[] = { 0.1, 1.01325, 2.5, 6.0, 16.0 };
    const double temperatures[] = { -272.5, -20.0, 15.0, 80.0 };
    const std::optional<double> dropLimits[] = { std::nullopt, 50.0, 5.0, 0.2 };
    const double velocityLimits[] = { 20.0, 7.5 };
    for (const tervalo::ModelRow& modelRow : tervalo::ModelTable)
        for (const tervalo::FilterRow& filter : tervalo::FilterTable) {
            for (std::size_t size = 0; size < filter.sizes.size(); ++size) {
                for (const Gas& gas : gases) {
                    for (const double pressure : pressures) {
                        for (const double temperature : temperatures) {
                            for (const auto& dropLimit : dropLimits) {
                                for (const double velocityLimit : velocityLimits) {
                                    MaxFlowQuery query { filter.kind, static_cast<int>(size), gas.relativeDensity,
                                        pressure, temperature, { velocityLimit, dropLimit } };
                                    query.model = modelRow.model;
                                    SCOPED_TRACE(std::string(modelRow.name) + " " + std::string(filter.name) + " "
                                        + std::string(filter.sizes[size].label) + " " + gas.name
                                        + " p=" + std::to_string(pressure) + " T=" + std::to_string(temperature)
                                        + " dp<=" + (dropLimit ? std::to_string(*dropLimit) : "none")
                                        + " v<=" + std::to_string(velocityLimit));
                                    expectLargestFlow(query, U'.');
                                    if (::testing::Test::HasFatalFailure())
                                        return;
                                }
                            }
                        }
                    }
                }
            }
        }
}

TEST(MaxFlow, TheTextCarriesTheDecimalSymbol)
{
    const MaxFlowQuery query { FilterKind::Angled, 2, 0.6, 1.5, 10.0, {} };
    expectLargestFlow(query, U',');
    const MaxFlowAnswer comma = tervalo::maxFlow(query, U',');
    const MaxFlowAnswer point = tervalo::maxFlow(query, U'.');
    EXPECT_EQ(comma.flow, point.flow);
    EXPECT_NE(comma.flowText.find(','), std::string::npos);
    std::string swapped = comma.flowText;
    swapped[swapped.find(',')] = '.';
    EXPECT_EQ(swapped, point.flowText);
    EXPECT_EQ(comma.atFlow.velocityText.find('.'), std::string::npos);
}

// Limits set to the very doubles computed at 100.000 m3/h: at the limit is
// within, so that flow is the answer, and both limits are exceeded above it.
TEST(MaxFlow, AValueAtTheLimitIsWithinAndBothCanBind)
{
    MaxFlowQuery query { FilterKind::Straight, 1, 1.0, 2.0, 15.0, {} };
    const PointAnswer at = answerAt(query, "100.000", U'.');
    ASSERT_EQ(at.verdict, Verdict::Computed);
    const struct {
        const char* name;
        tervalo::FlowLimits limits;
        BindingLimit binding;
    } table[] = {
        { "both at the limit", { at.velocity, at.pressureDrop }, BindingLimit::Both },
        { "velocity at the limit", { at.velocity, at.pressureDrop * 2 }, BindingLimit::Velocity },
        { "drop at the limit", { at.velocity * 2, at.pressureDrop }, BindingLimit::PressureDrop },
        { "velocity alone", { at.velocity, std::nullopt }, BindingLimit::Velocity },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        query.limits = row.limits;
        const MaxFlowAnswer answer = tervalo::maxFlow(query, U'.');
        ASSERT_EQ(answer.verdict, Verdict::Computed) << answer.message;
        EXPECT_EQ(answer.flowText, "100.000");
        EXPECT_EQ(answer.binding, row.binding);
        expectLargestFlow(query, U'.');
    }
}

// Flows of thousands of millions of m3/h, up to where three decimals still
// name distinct doubles; an estimate off by many ulps must still step to the
// exact boundary.
TEST(MaxFlow, LargeFlowsKeepTheProperty)
{
    for (const double velocityLimit : { 1.0e6, 1.0e9, 1.0e11, 1.2e11 }) {
        SCOPED_TRACE(velocityLimit);
        const MaxFlowQuery query { FilterKind::Straight, 4, 0.55, 1.01325, 0.0, { velocityLimit, std::nullopt } };
        expectLargestFlow(query, U'.');
    }
    const MaxFlowAnswer large
        = tervalo::maxFlow({ FilterKind::Straight, 4, 0.55, 1.01325, 0.0, { 1.2e11, std::nullopt } }, U'.');
    EXPECT_GT(large.flow, 8.0e12);
    EXPECT_LT(large.flow, 8796093022208.0);
}

TEST(MaxFlow, SmallestFlowIsOneThousandth)
{
    MaxFlowQuery query { FilterKind::Straight, 0, 1.0, 1.01325, 15.0, {} };
    const PointAnswer at = answerAt(query, "0.001", U'.');
    query.limits.maxVelocity = at.velocity;
    const MaxFlowAnswer answer = tervalo::maxFlow(query, U'.');
    ASSERT_EQ(answer.verdict, Verdict::Computed) << answer.message;
    EXPECT_EQ(answer.flowText, "0.001");
    expectLargestFlow(query, U'.');
}

TEST(MaxFlow, FaultsForInputsWhereTheResultsDoNotGrowWithTheFlowAndForLimitsOutOfReach)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const MaxFlowQuery good { FilterKind::Straight, 1, 1.0, 2.0, 15.0, {} };
    const auto with = [&](auto change) {
        MaxFlowQuery query = good;
        change(query);
        return query;
    };
    const std::string temperature(tervalo::MaxFlowTemperatureMessage);
    const std::string pressure(tervalo::MaxFlowPressureMessage);
    const std::string density(tervalo::RelativeDensityMessage);
    const struct {
        const char* name;
        MaxFlowQuery query;
        std::string message;
    } table[] = {
        { "temperature -273", with([](auto& q) { q.temperature = -273.0; }), temperature },
        { "temperature -300", with([](auto& q) { q.temperature = -300.0; }), temperature },
        { "temperature NaN", with([&](auto& q) { q.temperature = nan; }), temperature },
        { "temperature infinite", with([&](auto& q) { q.temperature = infinity; }), temperature },
        { "pressure 0", with([](auto& q) { q.pressure = 0.0; }), pressure },
        { "pressure -0", with([](auto& q) { q.pressure = -0.0; }), pressure },
        { "pressure -1", with([](auto& q) { q.pressure = -1.0; }), pressure },
        { "pressure NaN", with([&](auto& q) { q.pressure = nan; }), pressure },
        { "relative density 0", with([](auto& q) { q.relativeDensity = 0.0; }), density },
        { "relative density -0.6", with([](auto& q) { q.relativeDensity = -0.6; }), density },
        { "relative density NaN", with([&](auto& q) { q.relativeDensity = nan; }), density },
        { "velocity limit 0", with([](auto& q) { q.limits.maxVelocity = 0.0; }),
            std::string(tervalo::MaxFlowVelocityLimitMessage) },
        { "velocity limit NaN", with([&](auto& q) { q.limits.maxVelocity = nan; }),
            std::string(tervalo::MaxFlowVelocityLimitMessage) },
        { "drop limit -1", with([](auto& q) { q.limits.maxPressureDrop = -1.0; }),
            std::string(tervalo::PressureDropLimitMessage) },
        { "velocity limit below the velocity at 0.001", with([](auto& q) { q.limits.maxVelocity = 1e-6; }),
            "Not even 0.001 m³/h keeps within the limits." },
        { "drop limit below the drop at 0.001", with([](auto& q) { q.limits.maxPressureDrop = 1e-12; }),
            "Not even 0.001 m³/h keeps within the limits." },
        { "no velocity limit in reach", with([](auto& q) { q.limits.maxVelocity = 1e300; }),
            "The largest flow within the limits is 8796093022208.000 m³/h (2^43) or more, beyond the flows whose "
            "three decimals a double holds apart." },
        { "just beyond the largest flow", with([&](auto& q) { q.limits.maxVelocity = infinity; }),
            "The largest flow within the limits is 8796093022208.000 m³/h (2^43) or more, beyond the flows whose "
            "three decimals a double holds apart." },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const MaxFlowAnswer answer = tervalo::maxFlow(row.query, U'.');
        EXPECT_EQ(answer.verdict, Verdict::Fault);
        EXPECT_EQ(answer.message, row.message);
        EXPECT_EQ(answer.flowText, "");
    }
    EXPECT_EQ(tervalo::maxFlow(with([](auto& q) { q.limits.maxVelocity = 1e-6; }), U',').message,
        "Not even 0,001 m³/h keeps within the limits.");
}

// A relative density so large that the pressure drop overflows before the
// velocity limit is reached: the formulas' own fault, at the flow it arose.
TEST(MaxFlow, AFormulaFaultAboveTheLargestFlowIsReported)
{
    const MaxFlowAnswer answer = tervalo::maxFlow({ FilterKind::Straight, 0, 1e308, 1.0, 15.0, {} }, U'.');
    EXPECT_EQ(answer.verdict, Verdict::Fault);
    EXPECT_EQ(answer.message.rfind("At ", 0), 0u) << answer.message;
    EXPECT_NE(answer.message.find(" m³/h the formulas fail: Floating point overflow."), std::string::npos)
        << answer.message;
}

TEST(MaxFlow, ASizeOutsideItsTableIsTheCallersMistake)
{
    EXPECT_THROW(tervalo::maxFlow({ FilterKind::Angled, 4, 1.0, 2.0, 15.0, {} }, U'.'), std::out_of_range);
    EXPECT_THROW(
        tervalo::maxFlow({ FilterKind::Straight, tervalo::NoPosition, 1.0, 2.0, 15.0, {} }, U'.'), std::out_of_range);
}

} // namespace
