#include "core/sizing.h"

#include "core/filter_catalogue.h"
#include "core/messages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tervalo::SizingOutcome;
using tervalo::SizingRequest;

SizingRequest request(tervalo::FieldTexts fields, std::optional<double> pressure, std::optional<double> temperature)
{
    SizingRequest r;
    r.point.mediumPosition = tervalo::findMedium("Zrak");
    r.point.fields = fields;
    r.absolutePressure = pressure;
    r.temperature = temperature;
    return r;
}

// Which outcome wins when several hold: the inputs' own fault, then a field
// that cannot be read, then the refusal where the results no longer grow with
// the flow (after incomplete inputs too), then the rows.
TEST(Sizing, TheOutcomeThatNoSizeChangesInItsOrder)
{
    struct Case {
        const char* name;
        SizingRequest request;
        const char* inputFault;
        std::string expected; // the shared message; empty for a table
    };
    SizingRequest incomplete = request({ "100", "2", "-280" }, 2.0, -280.0);
    incomplete.point.mediumPosition = tervalo::NoPosition;
    const Case cases[] = {
        { "computed", request({ "100", "2", "15" }, 2.0, 15.0), "", "" },
        { "input fault first", request({ "100", "x", "-280" }, std::nullopt, -280.0), "beyond its range.",
            "beyond its range." },
        { "unreadable before the refusal", request({ "100", "2 bar", "-280" }, std::nullopt, -280.0), "",
            "'2 bar' is not a valid floating point value." },
        { "temperature refused", request({ "100", "2", "-273" }, 2.0, -273.0), "",
            std::string(tervalo::MaxFlowTemperatureMessage) },
        { "pressure refused", request({ "100", "-1", "15" }, -1.0, 15.0), "",
            std::string(tervalo::MaxFlowPressureMessage) },
        { "refused after incomplete inputs", incomplete, "", std::string(tervalo::MaxFlowTemperatureMessage) },
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        c.request.inputFault = c.inputFault;
        const SizingOutcome outcome = tervalo::sizeEveryFilter(c.request);
        EXPECT_EQ(outcome.sharedMessage, c.expected);
        EXPECT_EQ(outcome.table.has_value(), c.expected.empty());
    }
}

TEST(Sizing, SmallestSizeOfEachTypeWithinTheLimits)
{
    SizingRequest r = request({ "100", "2", "15" }, 2.0, 15.0);
    r.limits.maxPressureDrop = 5.0;
    const SizingOutcome outcome = tervalo::sizeEveryFilter(r);
    ASSERT_TRUE(outcome.table);
    for (const tervalo::FilterRow& filter : tervalo::filterTypes()) {
        const auto smallest = outcome.table->smallest[static_cast<std::size_t>(filter.kind)];
        ASSERT_TRUE(smallest) << filter.name;
        const tervalo::SizingRow& chosen = outcome.table->rows[*smallest];
        EXPECT_TRUE(chosen.withinLimits);
        EXPECT_EQ(chosen.kind, filter.kind);
        // No smaller size of the type keeps within them.
        for (std::size_t i = 0; i < *smallest; ++i)
            EXPECT_FALSE(outcome.table->rows[i].kind == filter.kind && outcome.table->rows[i].withinLimits);
    }
}

TEST(Sizing, LargestFlowsSayOnceWhatNoSizeChanges)
{
    tervalo::LargestFlowRequest r;
    r.relativeDensity = 1.0;
    r.absolutePressure = 2.0;
    r.temperature = 15.0;
    const tervalo::LargestFlows flows = tervalo::largestFlowPerSize(r);
    EXPECT_TRUE(flows.sharedMessage.empty());
    std::size_t sizes = 0;
    for (const tervalo::FilterRow& filter : tervalo::filterTypes())
        sizes += filter.sizes.size();
    EXPECT_EQ(flows.rows.size(), sizes);

    r.relativeDensity = 0.0;
    EXPECT_EQ(tervalo::largestFlowPerSize(r).sharedMessage, tervalo::IncompleteWarning);
    r.relativeDensity = 1.0;
    r.temperature = -300.0;
    const tervalo::LargestFlows refused = tervalo::largestFlowPerSize(r);
    EXPECT_TRUE(refused.rows.empty());
    EXPECT_EQ(refused.sharedMessage, tervalo::MaxFlowTemperatureMessage);
}

} // namespace
