#include "core/service.h"

#include "core/answer.h"
#include "core/messages.h"
#include "core/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using tervalo::ElementVerdict;
using tervalo::FilterKind;
using tervalo::ServiceAnswer;
using tervalo::ServiceQuery;
using tervalo::Verdict;

double modelDrop(const ServiceQuery& query, double flow, double pressure, double temperature)
{
    const auto answer = tervalo::answerValues(
        { query.filter, query.sizePosition, query.relativeDensity, flow, pressure, temperature, query.model }, U'.');
    EXPECT_EQ(answer.verdict, Verdict::Computed);
    return answer.pressureDrop;
}

// A clean element measured anywhere scales back to the model's own drop at
// design: ratio 1.000, over every size and measured points away from design
// in flow, pressure and temperature.
TEST(Service, TheModelsOwnDropAtTheMeasuredPointScalesToRatioOne)
{
    const struct {
        double flowShare;
        std::optional<double> pressure;
        std::optional<double> temperature;
    } measuredPoints[] = { { 1.0, {}, {} }, { 0.5, {}, {} }, { 0.3, {}, {} }, { 1.7, {}, {} }, { 0.8, 1.3, {} },
        { 0.6, {}, -10.0 }, { 0.45, 4.2, 55.0 } };
    for (const tervalo::ModelRow& modelRow : tervalo::ModelTable)
        for (const tervalo::FilterRow& filter : tervalo::FilterTable) {
            for (std::size_t size = 0; size < filter.sizes.size(); ++size) {
                for (const auto& point : measuredPoints) {
                    ServiceQuery query;
                    query.model = modelRow.model;
                    query.filter = filter.kind;
                    query.sizePosition = static_cast<int>(size);
                    query.relativeDensity = 0.6;
                    query.designFlow = 80.0 * (size + 1);
                    query.designPressure = 2.5;
                    query.designTemperature = 15.0;
                    query.measuredFlow = query.designFlow * point.flowShare;
                    query.measuredPressure = point.pressure;
                    query.measuredTemperature = point.temperature;
                    query.limit = 1e6;
                    query.measuredDrop = modelDrop(
                        query, query.measuredFlow, point.pressure.value_or(2.5), point.temperature.value_or(15.0));
                    SCOPED_TRACE(std::string(modelRow.name) + " " + std::string(filter.name) + " "
                        + std::string(filter.sizes[size].label) + " share " + std::to_string(point.flowShare));
                    const ServiceAnswer answer = tervalo::checkService(query, U'.');
                    ASSERT_EQ(answer.verdict, Verdict::Computed) << answer.message;
                    EXPECT_EQ(answer.ratioText, "1.000");
                    EXPECT_NEAR(answer.ratio, 1.0, 1e-15);
                    EXPECT_EQ(answer.scaledDropText, answer.design.pressureDropText);
                    EXPECT_EQ(answer.element, ElementVerdict::Keep);
                    EXPECT_EQ(answer.message, "");
                }
            }
        }
}

// The drop goes as flow squared times pressure over 273 + T; halving the
// flow, doubling the pressure or the divisor are exact in the model, so the
// scaled drops are exact too.
TEST(Service, AMeasuredDropScalesByFlowSquaredPressureAndTemperature)
{
    const struct {
        const char* name;
        double designFlow, designPressure, designTemperature;
        double measuredFlow;
        std::optional<double> measuredPressure, measuredTemperature;
        double measuredDrop;
        const char* scaled;
        const char* comma;
        // The corrected model's drop goes as flow squared times (273.15 + T)
        // over pressure: a measurement at twice the pressure scales up, and
        // one at 273 C scales by 273.15 / 546.15.
        const char* corrected;
    } table[] = {
        { "10 mbar at half the flow", 100, 2, 15, 50, {}, {}, 10, "40.000", "40,000", "40.000" },
        { "10 mbar at half another flow", 37.5, 1.01325, -20, 18.75, {}, {}, 10, "40.000", "40,000", "40.000" },
        { "at a quarter of the flow", 400, 3, 40, 100, {}, {}, 2.5, "40.000", "40,000", "40.000" },
        { "at twice the pressure", 100, 2, 15, 100, 4.0, {}, 10, "5.000", "5,000", "20.000" },
        { "at twice the divisor 273 + T", 100, 2, 0, 100, {}, 273.0, 10, "20.000", "20,000", "5.001" },
        { "all three", 100, 2, 0, 50, 1.0, 273.0, 10, "160.000", "160,000", "10.003" },
        { "nothing measured", 100, 2, 15, 50, {}, {}, 0, "0.000", "0,000", "0.000" },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        ServiceQuery query;
        query.filter = FilterKind::Angled;
        query.sizePosition = 1;
        query.relativeDensity = 1.562;
        query.designFlow = row.designFlow;
        query.designPressure = row.designPressure;
        query.designTemperature = row.designTemperature;
        query.measuredFlow = row.measuredFlow;
        query.measuredPressure = row.measuredPressure;
        query.measuredTemperature = row.measuredTemperature;
        query.measuredDrop = row.measuredDrop;
        const ServiceAnswer answer = tervalo::checkService(query, U'.');
        ASSERT_EQ(answer.verdict, Verdict::Computed) << answer.message;
        EXPECT_EQ(answer.scaledDropText, row.scaled);
        EXPECT_EQ(tervalo::checkService(query, U',').scaledDropText, row.comma);
        query.model = tervalo::PressureDropModel::Corrected;
        const ServiceAnswer corrected = tervalo::checkService(query, U'.');
        ASSERT_EQ(corrected.verdict, Verdict::Computed) << corrected.message;
        EXPECT_EQ(corrected.scaledDropText, row.corrected);
    }
}

TEST(Service, ChangeTheElementAtFactorTimesTheCleanDropOrAboveTheLimit)
{
    ServiceQuery query;
    query.filter = FilterKind::Straight;
    query.sizePosition = 1;
    query.designFlow = 100;
    query.designPressure = 2;
    query.designTemperature = 15;
    query.measuredFlow = 100;
    const double clean = modelDrop(query, 100, 2, 15); // 8.569 mbar
    const double below = std::nextafter(2 * clean, 0.0);
    const struct {
        const char* name;
        double measured;
        double factor;
        double limit;
        bool factorReached;
        bool limitExceeded;
    } table[] = {
        { "clean", clean, 2, 50, false, false },
        { "just below twice clean", below, 2, 50, false, false },
        { "exactly twice clean", 2 * clean, 2, 50, true, false },
        { "three times clean, factor 3.5", 3 * clean, 3.5, 50, false, false },
        { "at the limit", 12.0, 2, 12.0, false, false },
        { "just above the limit", std::nextafter(12.0, 13.0), 2, 12.0, false, true },
        { "both", 60.0, 2, 50, true, true },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        query.measuredDrop = row.measured;
        query.factor = row.factor;
        query.limit = row.limit;
        const ServiceAnswer answer = tervalo::checkService(query, U'.');
        ASSERT_EQ(answer.verdict, Verdict::Computed) << answer.message;
        EXPECT_EQ(answer.scaledDrop, row.measured);
        EXPECT_EQ(answer.design.pressureDropText, "8.569");
        EXPECT_EQ(answer.factorReached, row.factorReached);
        EXPECT_EQ(answer.limitExceeded, row.limitExceeded);
        const auto expected = row.factorReached || row.limitExceeded ? ElementVerdict::Change : ElementVerdict::Keep;
        EXPECT_EQ(answer.element, expected);
        EXPECT_EQ(tervalo::elementVerdictText(answer.element),
            expected == ElementVerdict::Change ? "change the element" : "keep the element");
    }
}

// The change-at reading as a property: over sizes, models, measured points
// and both thresholds, a measured drop 0.1 % above it changes the element and
// 0.1 % below keeps it. A filter whose clean drop is already above the limit
// is undersized whatever was measured.
TEST(Service, ChangeAtIsTheMeasuredDropWhereTheVerdictTurns)
{
    const struct {
        double flowShare;
        std::optional<double> pressure;
        std::optional<double> temperature;
        double limit;
    } points[] = { { 1.0, {}, {}, 50.0 }, { 0.5, {}, {}, 50.0 }, { 0.7, 1.4, 40.0, 50.0 }, { 1.3, 3.0, -5.0, 10.0 },
        { 0.4, {}, {}, 12.0 } };
    int undersized = 0;
    int turned = 0;
    for (const tervalo::ModelRow& model : tervalo::ModelTable) {
        for (int size = 0; size < 4; ++size) {
            for (const auto& point : points) {
                ServiceQuery query;
                query.model = model.model;
                query.filter = FilterKind::Straight;
                query.sizePosition = size;
                query.designFlow = 100;
                query.designPressure = 2;
                query.designTemperature = 15;
                query.measuredFlow = 100 * point.flowShare;
                query.measuredPressure = point.pressure;
                query.measuredTemperature = point.temperature;
                query.limit = point.limit;
                SCOPED_TRACE(std::string(model.name) + " DN size " + std::to_string(size) + " flow share "
                    + std::to_string(point.flowShare) + " limit " + std::to_string(point.limit));
                query.measuredDrop = 1.0;
                const ServiceAnswer probe = tervalo::checkService(query, U'.');
                ASSERT_EQ(probe.verdict, Verdict::Computed) << probe.message;
                const double changeAt = probe.changeAtDrop;
                ASSERT_GT(changeAt, 0.0);
                if (probe.design.pressureDrop > point.limit) {
                    ++undersized;
                    for (const double measured : { 0.0, changeAt * 0.999, changeAt * 1.001 }) {
                        query.measuredDrop = measured;
                        const ServiceAnswer answer = tervalo::checkService(query, U'.');
                        EXPECT_EQ(answer.element, ElementVerdict::Undersized);
                        EXPECT_EQ(tervalo::elementVerdictText(answer.element), "undersized");
                        EXPECT_NEAR(answer.cleanOverLimit, answer.design.pressureDrop / point.limit, 1e-12);
                    }
                    continue;
                }
                ++turned;
                query.measuredDrop = changeAt * 1.001;
                EXPECT_EQ(tervalo::checkService(query, U'.').element, ElementVerdict::Change);
                query.measuredDrop = changeAt * 0.999;
                EXPECT_EQ(tervalo::checkService(query, U'.').element, ElementVerdict::Keep);
                // The reading does not depend on what was measured.
                EXPECT_EQ(tervalo::checkService(query, U'.').changeAtDrop, changeAt);
            }
        }
    }
    // Both kinds were met: DN25 at 2 bar is above a 10 or 12 mbar limit clean.
    EXPECT_GT(undersized, 0);
    EXPECT_GT(turned, 0);
}

TEST(Service, FaultsSayWhichInputIsWrong)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ServiceQuery good;
    good.designFlow = 100;
    good.designPressure = 2;
    good.measuredFlow = 50;
    good.measuredDrop = 10;
    const auto with = [&](auto change) {
        ServiceQuery query = good;
        change(query);
        return query;
    };
    const struct {
        const char* name;
        ServiceQuery query;
        std::string message;
    } table[] = {
        { "relative density 0", with([](auto& q) { q.relativeDensity = 0; }),
            std::string(tervalo::RelativeDensityMessage) },
        { "design flow 0", with([](auto& q) { q.designFlow = 0; }), std::string(tervalo::ServiceDesignFlowMessage) },
        { "design pressure -1", with([](auto& q) { q.designPressure = -1; }),
            std::string(tervalo::ServiceDesignPressureMessage) },
        { "design temperature -273", with([](auto& q) { q.designTemperature = -273; }),
            std::string(tervalo::ServiceDesignTemperatureMessage) },
        { "measured drop -1", with([](auto& q) { q.measuredDrop = -1; }),
            std::string(tervalo::ServiceMeasuredDropMessage) },
        { "measured drop NaN", with([&](auto& q) { q.measuredDrop = nan; }),
            std::string(tervalo::ServiceMeasuredDropMessage) },
        { "measured flow 0", with([](auto& q) { q.measuredFlow = 0; }),
            std::string(tervalo::ServiceMeasuredFlowMessage) },
        { "measured pressure 0", with([](auto& q) { q.measuredPressure = 0.0; }),
            std::string(tervalo::ServiceMeasuredPressureMessage) },
        { "measured temperature -300", with([](auto& q) { q.measuredTemperature = -300.0; }),
            std::string(tervalo::ServiceMeasuredTemperatureMessage) },
        { "factor 0", with([](auto& q) { q.factor = 0; }), std::string(tervalo::ServiceFactorMessage) },
        { "limit NaN", with([&](auto& q) { q.limit = nan; }), std::string(tervalo::PressureDropLimitMessage) },
        { "design drop beyond range", with([](auto& q) { q.relativeDensity = 1e308; }),
            "At the design point the formulas fail: Floating point overflow." },
        { "measured drop rounds to 0", with([](auto& q) { q.measuredFlow = 1e-170; }),
            "At the measured point the model's pressure drop rounds to 0 mbar; nothing scales to or from it." },
        { "scaled drop beyond range", with([](auto& q) { q.measuredFlow = 1e-150, q.measuredDrop = 1e300; }),
            std::string(tervalo::ServiceScaledOverflowMessage) },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const ServiceAnswer answer = tervalo::checkService(row.query, U'.');
        EXPECT_EQ(answer.verdict, Verdict::Fault);
        EXPECT_EQ(answer.message, row.message);
        EXPECT_EQ(answer.scaledDropText, "");
    }
    EXPECT_THROW(tervalo::checkService(with([](auto& q) { q.sizePosition = 5; }), U'.'), std::out_of_range);
}

// The texts are read in the order of the command line's values, the first
// that is empty or unreadable giving the answer's message; every value is
// read on its own all the same, and the pressures as gauge with an
// atmosphere.
TEST(Service, TextsAreReadInOrderAndTravelWithTheAnswer)
{
    using tervalo::ServiceTexts;
    ServiceQuery query;
    query.relativeDensity = 0.6;
    const ServiceTexts good { "100", "2", "15", "10", "50", std::nullopt, std::nullopt };
    const auto with = [&](auto change) {
        ServiceTexts texts = good;
        change(texts);
        return texts;
    };
    const struct {
        const char* name;
        ServiceTexts texts;
        Verdict verdict;
        std::string message;
    } table[] = {
        { "design flow empty", with([](auto& t) { t.designFlow = ""; }), Verdict::Incomplete,
            std::string(tervalo::IncompleteWarning) },
        { "design pressure empty", with([](auto& t) { t.designPressure = ""; }), Verdict::Incomplete,
            std::string(tervalo::IncompleteWarning) },
        { "the first of two faults", with([](auto& t) { t.designTemperature = "15 C", t.measuredFlow = "1e400"; }),
            Verdict::Fault, "'15 C' is not a valid floating point value." },
        { "measured flow beyond range", with([](auto& t) { t.measuredFlow = "1e400"; }), Verdict::Fault,
            "Floating point overflow." },
        { "measured pressure given empty", with([](auto& t) { t.measuredPressure = ""; }), Verdict::Incomplete,
            std::string(tervalo::IncompleteWarning) },
        { "measured temperature unreadable", with([](auto& t) { t.measuredTemperature = "x"; }), Verdict::Fault,
            "'x' is not a valid floating point value." },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const ServiceAnswer answer = tervalo::checkService(query, row.texts, std::nullopt, U'.');
        EXPECT_EQ(answer.verdict, row.verdict);
        EXPECT_EQ(answer.message, row.message);
        ASSERT_TRUE(answer.read);
        EXPECT_EQ(answer.read->message, row.message);
        // The values after the fault are read on their own.
        EXPECT_EQ(answer.read->measuredDrop, 10.0);
    }

    // Read values check as the same numbers given directly; a gauge pressure
    // has the atmosphere added, the measured one too.
    const ServiceTexts gauge = with([](auto& t) { t.designPressure = "1", t.measuredPressure = "0,5"; });
    const ServiceAnswer read = tervalo::checkService(query, gauge, 1.0, U',');
    ASSERT_EQ(read.verdict, Verdict::Computed) << read.message;
    ASSERT_TRUE(read.read);
    EXPECT_EQ(read.read->designPressure.typed, 1.0);
    EXPECT_EQ(read.read->designPressure.atmosphere, 1.0);
    EXPECT_EQ(read.read->designPressure.absolute, 2.0);
    EXPECT_EQ(read.read->measuredPressure.absolute, 1.5);
    EXPECT_FALSE(read.read->measuredTemperature);
    ServiceQuery numbers = query;
    numbers.designFlow = 100;
    numbers.designPressure = 2;
    numbers.designTemperature = 15;
    numbers.measuredDrop = 10;
    numbers.measuredFlow = 50;
    numbers.measuredPressure = 1.5;
    const ServiceAnswer direct = tervalo::checkService(numbers, U',');
    EXPECT_EQ(read.scaledDropText, direct.scaledDropText);
    EXPECT_EQ(read.scaledDrop, direct.scaledDrop);
    EXPECT_EQ(read.design.pressureDropText, direct.design.pressureDropText);
    EXPECT_FALSE(direct.read);

    // A gauge sum beyond the doubles is the pressure's overflow.
    const ServiceAnswer huge
        = tervalo::checkService(query, with([](auto& t) { t.measuredPressure = "1.7e308"; }), 1e308, U'.');
    EXPECT_EQ(huge.verdict, Verdict::Fault);
    EXPECT_EQ(huge.message, "Floating point overflow.");
    EXPECT_EQ(huge.read->measuredPressure.typed, 1.7e308);
    EXPECT_FALSE(huge.read->measuredPressure.absolute);
}

} // namespace
