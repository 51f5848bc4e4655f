// The warnings of an operating point itself, through the binary: a pressure
// below the atmosphere read as absolute, a gas that condenses, values where
// the model's results no longer grow with the flow, and a service
// measurement that scales below the clean drop. Each goes to standard error
// and never changes a result.

#include "run_process.h"

#include "core/answer.h"
#include "core/calculator.h"
#include "core/number_text.h"
#include "core/vapour_pressure.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using tervalo::test::ProcessOptions;
using tervalo::test::runCalc;

using Arguments = std::vector<std::string>;

const std::string Prefix = "tervalo-calc: warning: ";
const std::string BelowAtmosphere = "below the atmosphere; if it is a gauge pressure, add --gauge.";

Arguments concat(Arguments head, const Arguments& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

bool holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// chart and report are there in the builds whose drawing module is (those
// with Qt).
bool canDraw()
{
    return runCalc({ "chart", "--decimal-separator", ".", "Zrak", "2", "15" }).status == 0;
}

// Where the results no longer grow with the flow, the table names no
// smallest size: it refuses the point as max-flow does, with its message,
// and so does the report, which holds the same table.
TEST(Warnings, TableRefusesPointsBeyondTheModelsRange)
{
    const std::string pressure = "The absolute pressure must be a number above 0 bar.";
    const std::string temperature
        = "The temperature must be a number above -273 °C, where the pressure drop's divisor 273 + T is positive.";
    const struct {
        Arguments options;
        std::string pressure;
        std::string temperature;
        std::string message;
    } table[] = {
        { {}, "-1", "15", pressure }, { {}, "0", "15", pressure }, // which the window's gate takes as no pressure
        { { "--gauge" }, "-1.5", "15", pressure }, { {}, "2", "-273", temperature },
        { {}, "-1", "-300", temperature }, // as max-flow, the temperature first
    };
    const bool drawing = canDraw();
    for (const auto& row : table) {
        SCOPED_TRACE(row.pressure + " bar, " + row.temperature + " °C");
        const Arguments options = concat({ "--decimal-separator", "." }, row.options);
        const Arguments arguments
            = concat(concat({ "table" }, options), { "Zrak", "100", row.pressure, row.temperature });
        const auto text = runCalc(arguments);
        EXPECT_EQ(text.status, 1);
        EXPECT_EQ(text.out, "");
        EXPECT_TRUE(text.err.starts_with(row.message + "\n")) << text.err;
        const auto maxFlow
            = runCalc(concat(concat({ "max-flow" }, options), { "Zrak", row.pressure, row.temperature }));
        EXPECT_EQ(maxFlow.status, 1);
        EXPECT_TRUE(maxFlow.err.starts_with(row.message + "\n")) << maxFlow.err;
        const auto document = runCalc(concat(arguments, { "--format", "json" }));
        EXPECT_EQ(document.status, 1);
        const json parsed = json::parse(document.out);
        EXPECT_EQ(parsed["message"], row.message);
        EXPECT_EQ(parsed["rows"], json::array());
        // The report sizes the same point, and refuses it alike.
        if (drawing) {
            const tervalo::test::TemporaryFile pdf("");
            const auto report = runCalc(
                concat(concat({ "report", "-o", pdf.path() + ".pdf" }, options), { "Zrak", "100", row.pressure, row.temperature }));
            EXPECT_EQ(report.status, 1);
            EXPECT_TRUE(report.err.starts_with(row.message + "\n")) << report.err;
            std::remove((pdf.path() + ".pdf").c_str());
        }
    }
    // Refused with the flow still missing; a field that cannot be read is
    // still said first.
    EXPECT_TRUE(runCalc({ "table", "Zrak", "", "-1", "15" }).err.starts_with(pressure + "\n"));
    EXPECT_TRUE(runCalc({ "table", "--decimal-separator", ".", "Zrak", "1x", "-1", "15" })
                    .err.starts_with("'1x' is not a valid floating point value.\n"));
    const auto within = runCalc({ "table", "--decimal-separator", ".", "Zrak", "100", "2", "-272.9" });
    EXPECT_EQ(within.status, 0);
    EXPECT_TRUE(within.out.starts_with("filter ")) << within.out;
}

// point keeps the window's answer for the same values, and says what it is.
TEST(Warnings, PointKeepsTheWindowsAnswerBeyondTheModelsRange)
{
    const struct {
        const char* pressure;
        const char* temperature;
        std::string warning;
    } table[] = {
        { "-1", "15", "The absolute pressure of -1 bar is not above 0 bar; the answer has no physical meaning." },
        { "0", "15", "The absolute pressure of 0 bar is not above 0 bar; the answer has no physical meaning." },
        { "2", "-300",
            "The temperature of -300 °C is not above -273 °C, where the pressure drop's divisor 273 + T is "
            "positive; the answer has no physical meaning." },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.pressure) + " bar, " + row.temperature + " °C");
        const tervalo::PointAnswer window = tervalo::answerPoint(
            { tervalo::FilterKind::Straight, 1, tervalo::findMedium("Zrak"), { "100", row.pressure, row.temperature } },
            U'.');
        const auto result = runCalc(
            { "point", "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", row.pressure, row.temperature });
        if (window.verdict == tervalo::Verdict::Computed) {
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(result.out,
                "Pad tlaka [mbar]: " + window.pressureDropText
                    + "\nBrzina strujanja na nazivnom promjeru [m/s]: " + window.velocityText + "\n");
        } else {
            EXPECT_EQ(result.status, 1);
            EXPECT_TRUE(result.err.starts_with(window.message + "\n")) << result.err;
        }
        EXPECT_TRUE(holds(result.err, Prefix + row.warning + "\n")) << result.err;
    }
    const auto within
        = runCalc({ "point", "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "2", "-272.9" });
    EXPECT_EQ(tervalo::test::withoutModelLine(within.err), "");
}

// Every subcommand that takes a pressure says so, the pressure as typed in
// its unit; at the atmosphere exactly, or with --gauge, it says nothing.
TEST(Warnings, PressureBelowTheAtmosphereWithoutGauge)
{
    const std::string report = testing::TempDir() + "tervalo-warnings-report.pdf";
    const struct {
        const char* name;
        Arguments before; // the values before the pressure
        Arguments after; // and after it
        bool draws;
    } subcommands[] = {
        { "point", { "point", "straight", "DN50", "Zrak", "100" }, { "15" }, false },
        { "table", { "table", "Zrak", "100" }, { "15" }, false },
        { "max-flow", { "max-flow", "Zrak" }, { "15" }, false },
        { "service", { "service", "straight", "DN50", "Zrak", "100" }, { "15", "10", "50" }, false },
        { "chart", { "chart", "-o", testing::TempDir() + "tervalo-warnings-chart.svg", "Zrak" }, { "15" }, true },
        { "report", { "report", "-o", report, "Zrak", "100" }, { "15" }, true },
    };
    const bool drawing = canDraw();
    const std::string warning = Prefix + "The absolute pressure of 500,5 mbar is " + BelowAtmosphere + "\n";
    for (const auto& subcommand : subcommands) {
        if (subcommand.draws && !drawing)
            continue;
        SCOPED_TRACE(subcommand.name);
        const auto run = [&](const Arguments& options, const std::string& pressure) {
            return runCalc(concat(concat(concat(subcommand.before, options), { pressure }), subcommand.after));
        };
        const Arguments mbar { "--decimal-separator", ",", "--pressure-unit", "mbar" };
        const auto below = run(mbar, " 500,5 ");
        EXPECT_EQ(below.status, 0) << below.err;
        EXPECT_TRUE(holds(below.err, warning)) << below.err;
        EXPECT_FALSE(holds(run(mbar, "1013,25").err, BelowAtmosphere));
        EXPECT_FALSE(holds(run(concat(mbar, { "--gauge" }), "500,5").err, BelowAtmosphere));
    }
    std::remove(report.c_str());

    // service checks the measured pressure too.
    const auto measured = runCalc({ "service", "--decimal-separator", ".", "--measured-pressure", "0.9", "straight",
        "DN50", "Zrak", "100", "2", "15", "10", "50" });
    EXPECT_TRUE(holds(measured.err, Prefix + "The absolute pressure of 0.9 bar is " + BelowAtmosphere + "\n"))
        << measured.err;
}

// A batch warns once for the run, at the first row, however many rows and
// however many threads answer them.
TEST(Warnings, BatchWarnsOnceARun)
{
    const std::string header = "filter,size,medium,flow,pressure,temperature\n";
    const std::string rows = header
        + "straight,DN50,Zrak,100,2,15\n"
          "straight,DN50,Zrak,100,0.5,15\n"
          "straight,DN50,Propan,100,9,15\n"
          "straight,DN50,Zrak,100,,15\n"
          "straight,DN50,Zrak,100,0.9,15\n"
          // Warned of and counted as one point would be, whatever else the
          // row holds: a flow that cannot be read, an empty one, a size that
          // is not one.
          "straight,DN50,Zrak,12x,0.8,15\n"
          "straight,DN50,Zrak,,0.8,15\n"
          "straight,DN65,Zrak,100,0.8,15\n";
    const auto result = runCalc({ "batch", "--decimal-separator", "." }, ProcessOptions { .input = rows });
    const std::string dew = tervalo::formatResult(*tervalo::dewPointPressure({ 1.0L, 0.0L }, 15.0), U'.');
    EXPECT_EQ(tervalo::test::withoutModelLine(result.err),
        Prefix + "line 3 and 4 more rows: The absolute pressure of 0.5 bar is " + BelowAtmosphere + "\n" + Prefix
            + "line 4: The gas condenses at this point: at 15 °C it condenses from " + dew
            + " bar absolute (its dew point, propane and butane taken as an ideal mixture), and the pressure is 9 bar "
              "absolute.\n");
    EXPECT_EQ(tervalo::test::withoutModelLine(runCalc(
                  { "batch", "--gauge" }, ProcessOptions { .input = header + "straight,DN50,Zrak,100,0.5,15\n" })
                                                  .err),
        "");
    // A row that gives a kind seen before and a new one counts both.
    const auto both = runCalc({ "batch", "--decimal-separator", "." },
        ProcessOptions { .input = header
            + "straight,DN50,Zrak,100,0.5,15\nstraight,DN50,Butan,100,0.9,-20\nstraight,DN50,Butan,100,0.8,-20\n" });
    const std::string cold = tervalo::formatResult(*tervalo::dewPointPressure({ 0.0L, 1.0L }, -20.0), U'.');
    EXPECT_EQ(tervalo::test::withoutModelLine(both.err),
        Prefix + "line 2 and 2 more rows: The absolute pressure of 0.5 bar is " + BelowAtmosphere + "\n" + Prefix
            + "line 3 and 1 more row: The gas condenses at this point: at -20 °C it condenses from " + cold
            + " bar absolute (its dew point, propane and butane taken as an ideal mixture), and the pressure is 0.9 "
              "bar absolute.\n");

    // A file of several parts: the first row's line, every part's rows counted.
    std::string large = header + "straight,DN50,Zrak,100,0.5,15\n";
    while (large.size() < (3u << 20))
        large += "straight,DN50,Zrak,100,2,15\n";
    const std::size_t lines = static_cast<std::size_t>(std::count(large.begin(), large.end(), '\n'));
    large += "angled,DN80,Zrak,100,0.25,15\n";
    const tervalo::test::TemporaryFile file(large);
    // The other model's line counts every row too, each away from 1.01325 bar.
    const std::string modelSubject
        = Prefix + "line 2 and " + std::to_string(lines - 1) + " more rows: The pressure drops are by ";
    for (const char* jobs : { "1", "4" }) {
        SCOPED_TRACE(jobs);
        const std::string err = runCalc({ "batch", "--decimal-separator", ".", "--jobs", jobs, file.path() }).err;
        const std::string first
            = Prefix + "line 2 and 1 more row: The absolute pressure of 0.5 bar is " + BelowAtmosphere + "\n";
        EXPECT_TRUE(err.starts_with(first)) << err;
        EXPECT_EQ(err.compare(first.size(), modelSubject.size(), modelSubject), 0) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    }
    EXPECT_GT(lines, 100000u);
}

// A measurement that scales below the clean drop: by the model's own
// scaling, so that the corrected model, whose clean drop is lower, stays quiet.
TEST(Warnings, ServiceMeasurementBelowTheCleanDrop)
{
    const Arguments values { "straight", "DN50", "Zrak", "100", "2", "15", "1", "50" };
    const auto window = runCalc(concat({ "service", "--decimal-separator", "." }, values));
    EXPECT_EQ(window.status, 0);
    EXPECT_NE(window.out.find("Measured drop scaled to the design point [mbar]: 4.000\n"), std::string::npos);
    const std::string scaled = "The measured drop scales to 4.000 mbar at the design point, less than the clean drop "
                               "of 8.569 mbar: the measurement or the model is off.";
    EXPECT_TRUE(holds(window.err, Prefix + scaled + "\n")) << window.err;
    const auto corrected = runCalc(concat({ "service", "--decimal-separator", ".", "--model", "corrected" }, values));
    EXPECT_NE(corrected.out.find("Clean drop at the design point [mbar]: 2.448\n"), std::string::npos);
    EXPECT_FALSE(holds(corrected.err, "The measured drop scales")) << corrected.err;
    const json document
        = json::parse(runCalc(concat({ "service", "--decimal-separator", ".", "--format", "json" }, values)).out);
    EXPECT_EQ(std::count(document["warnings"].begin(), document["warnings"].end(), json(scaled)), 1);
}

// Under --drop-unit every warning that names a drop names it in that unit:
// the drop over 10 % of the pressure, the other model's, and a measurement
// scaled below the clean drop, in every subcommand that warns of them.
TEST(Warnings, DropsInTheUnitShown)
{
    const struct {
        const char* name;
        Arguments arguments;
        std::string warning;
    } runs[] = {
        { "table", { "table", "Butan", "300", "7", "15" },
            "straight DN25: The pressure drop of 462135.831 Pa is over 10 % of the absolute pressure of 7 bar" },
        { "point explained", { "point", "--explain", "straight", "DN25", "Butan", "300", "7", "15" },
            "The pressure drop of 462135.831 Pa is over 10 % of the absolute pressure of 7 bar" },
        { "max-flow", { "max-flow", "--max-pressure-drop", "5000", "Butan", "7", "15" },
            "straight DN25: The pressure drop of 432841.517 Pa is over 10 % of the absolute pressure of 7 bar" },
        { "service", { "service", "straight", "DN50", "Zrak", "100", "2", "15", "100", "50" },
            "The measured drop scales to 400.000 Pa at the design point, less than the clean drop of 856.875 Pa" },
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        Arguments arguments = run.arguments;
        arguments.insert(arguments.begin() + 1, { "--decimal-separator", ".", "--drop-unit", "Pa" });
        const auto result = runCalc(arguments);
        EXPECT_TRUE(holds(result.err, Prefix + run.warning)) << result.err;
        EXPECT_FALSE(holds(result.err, "mbar")) << result.err;
    }
}

// Propane and butane, listed or in a mixture, at or beyond the dew point;
// a density alone says nothing of what the gas is made of.
TEST(Warnings, GasThatCondenses)
{
    const auto dew = [](long double propane, long double butane, double celsius) {
        return tervalo::formatResult(*tervalo::dewPointPressure({ propane, butane }, celsius), U'.');
    };
    const auto sentence = [](const std::string& temperature, const std::string& dewText, const std::string& pressure) {
        return "The gas condenses at this point: at " + temperature + " °C it condenses from " + dewText
            + " bar absolute (its dew point, propane and butane taken as an ideal mixture), and the pressure is "
            + pressure + " bar absolute.";
    };
    // Below a gas's range its vapour pressure is less than at the range's
    // lowest temperature, so the dew point is at most what that gives: a
    // gas there cancels none of the others and is not passed over.
    const auto atMost = [](const std::string& temperature, const std::string& dewText, const std::string& pressure,
                            const std::string& gas, const std::string& lowest) {
        return "The gas condenses at this point: at " + temperature + " °C it condenses from " + dewText
            + " bar absolute or less (its dew point, propane and butane taken as an ideal mixture, and " + gas
            + ", below " + lowest
            + " °C, the lowest temperature at which its vapour pressure is known, taken at its vapour pressure "
              "there), and the pressure is "
            + pressure + " bar absolute.";
    };
    const std::string unknown = "The gas may condense at this point: at -150 °C n-butane is below -138.29 °C, the "
                                "lowest temperature at which its vapour pressure is known, so the dew point is only "
                                "known to be at most "
        + dew(0, 1, -150) + " bar absolute, and the pressure is 1e-06 bar absolute.";
    const struct {
        const char* name;
        Arguments gas; // a listed gas as MEDIUM, or the option that stands for it
        const char* pressure;
        const char* temperature;
        std::string warning; // empty: none
    } table[] = {
        { "propane beyond", { "Propan" }, "9", "15", sentence("15", dew(1, 0, 15), "9") },
        { "propane short of it", { "Propan" }, "7", "15", "" },
        { "butane in the cold", { "Butan" }, "1.5", "-5", sentence("-5", dew(0, 1, -5), "1.5") },
        { "a blend", { "--mixture", "Propan=40,Butan=60" }, "4", "15", sentence("15", dew(0.4L, 0.6L, 15), "4") },
        { "a blend with air", { "--mixture", "Propan=40,Zrak=60" }, "4", "15", "" },
        { "a density alone", { "--relative-density", "1.562" }, "9", "15", "" },
        { "natural gas", { "Zemni plin" }, "9", "15", "" },
        { "a blend below butane's range", { "--mixture", "Propan=50,Butan=50" }, "100", "-150",
            atMost("-150", dew(0.5L, 0.5L, -150), "100", "n-butane", "-138.29") },
        { "propane below its range", { "Propan" }, "100", "-190",
            atMost("-190", dew(1, 0, -190), "100", "propane", "-187.68") },
        { "butane below its range, short of the most", { "Butan" }, "0.000001", "-150", unknown },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const bool option = row.gas[0].starts_with("--");
        const Arguments options = option ? row.gas : Arguments();
        const Arguments medium = option ? Arguments() : row.gas;
        const Arguments tail { "100", row.pressure, row.temperature };
        const auto point = runCalc(concat(
            concat(concat({ "point", "--decimal-separator", "." }, options), concat({ "straight", "DN50" }, medium)),
            tail));
        EXPECT_EQ(point.status, 0);
        EXPECT_EQ(holds(point.err, "condense"), !row.warning.empty()) << point.err;
        if (!row.warning.empty()) {
            EXPECT_TRUE(holds(point.err, Prefix + row.warning + "\n")) << point.err;
        }
        // The table says it once, for no size in particular.
        const json table = json::parse(runCalc(
            concat(concat(concat({ "table", "--decimal-separator", ".", "--format", "json" }, options), medium), tail))
                                           .out);
        int condensing = 0;
        for (const json& warning : table["warnings"]) {
            if (holds(warning["text"].get<std::string>(), "condense")) {
                ++condensing;
                EXPECT_EQ(warning["sizes"], json());
                EXPECT_EQ(warning["text"], row.warning);
            }
        }
        EXPECT_EQ(condensing, row.warning.empty() ? 0 : 1);
    }
}

} // namespace
