// Which fault a subcommand reports when its values and options hold several:
// each subcommand keeps its own order, though they read their shared
// options and values in one place.

#include "run_process.h"
#include "table_texts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using tervalo::test::runCalc;

struct FaultCase {
    std::vector<std::string> arguments;
    int status;
    std::string firstLine; // of standard error
};

TEST(FaultOrder, EachSubcommandReportsItsFirstFault)
{
    const std::string size = "'DN99' is not a size of the straight filter; its sizes are "
        + tervalo::test::sizeList(tervalo::FilterKind::Straight) + ".";
    const std::string overflow = "The pressure of 1e308 MPa is beyond the range of numbers once converted into bar.";
    const std::string filter
        = "'x' is not a filter type; the filter types are " + tervalo::test::filterTypeList() + ".";
    const std::string density = "tervalo-calc: --relative-density: 'x' is not a valid floating point value.";
    const std::string power
        = "tervalo-calc: --flow-unit kW needs the gas's --calorific-value [kWh per m3 at normal conditions]";
    const std::string altitude
        = "tervalo-calc: --altitude gives the atmosphere added to a gauge pressure: give --gauge with it";
    const FaultCase cases[] = {
        // An unknown label before a value beyond its unit's range, or after.
        { { "point", "--pressure-unit", "MPa", "straight", "DN99", "Zrak", "100", "1e308", "15" }, 1, size },
        { { "service", "--pressure-unit", "MPa", "straight", "DN99", "Zrak", "100", "1e308", "15", "10", "50" }, 1,
            size },
        { { "table", "--pressure-unit", "MPa", "Foo", "100", "1e308", "15" }, 1, overflow },
        { { "max-flow", "--pressure-unit", "MPa", "Foo", "1e308", "15" }, 1, overflow },
        // An unknown filter type hides a bad gas of one's own.
        { { "point", "--relative-density", "x", "x", "DN50", "100", "2", "15" }, 1, filter },
        // The gas of one's own before the flow's unit, or after.
        { { "point", "--relative-density", "x", "--flow-unit", "kW", "straight", "DN50", "100", "2", "15" }, 64,
            density },
        { { "chart", "--relative-density", "x", "--flow-unit", "kW", "straight", "2", "15" }, 64, power },
        // The subcommand's own options before the atmosphere, or after.
        { { "service", "--factor", "0", "--altitude", "5", "straight", "DN50", "Zrak", "100", "2", "15", "10", "50" },
            64, altitude },
        { { "chart", "--flow-range", "x", "--altitude", "5", "Zrak", "2", "15" }, 64,
            "tervalo-calc: --flow-range takes MIN:MAX, not 'x'" },
        { { "max-flow", "--max-velocity", "0", "--altitude", "5", "Zrak", "2", "15" }, 64,
            "tervalo-calc: --max-velocity must be above 0: '0'" },
        { { "table", "--max-velocity", "x", "--relative-density", "x", "100", "2", "15" }, 64, density },
        // The count of values first of all.
        { { "service", "--factor", "0", "--relative-density", "x", "straight", "DN50", "100" }, 64,
            "tervalo-calc: service takes FILTER SIZE FLOW PRESSURE TEMPERATURE DROP MEASURED_FLOW, not 3 values" },
        { { "report", "--max-velocity", "0", "Zrak", "2" }, 64,
            "tervalo-calc: takes [FILTER] MEDIUM FLOW PRESSURE TEMPERATURE, not 2 values" },
    };
    // chart and report are there in the builds with the drawing module.
    const bool drawing = runCalc({ "--help" }).out.find("\n  chart ") != std::string::npos;
    for (const FaultCase& fault : cases) {
        const std::string& command = fault.arguments.front();
        if (!drawing && (command == "chart" || command == "report"))
            continue;
        const auto result = runCalc(fault.arguments);
        SCOPED_TRACE(command + " " + fault.arguments[1]);
        EXPECT_EQ(result.status, fault.status);
        EXPECT_EQ(result.err.substr(0, result.err.find('\n')), fault.firstLine);
    }
}

// An unknown label ends the point's reading before any conversion; the
// service check converts its values all the same.
TEST(FaultOrder, ConversionsAfterAnUnknownLabel)
{
    const auto conversions = [](const std::vector<std::string>& arguments) {
        const auto result = runCalc(arguments);
        return nlohmann::json::parse(result.out)["units"]["conversions"].size();
    };
    EXPECT_EQ(conversions({ "point", "--format", "json", "--pressure-unit", "kPa", "straight", "DN99", "Zrak", "100",
                  "200", "15" }),
        0u);
    EXPECT_EQ(conversions({ "service", "--format", "json", "--pressure-unit", "kPa", "straight", "DN99", "Zrak", "100",
                  "200", "15", "10", "50" }),
        1u);
}

} // namespace
