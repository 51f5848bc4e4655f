// The engineer's subcommands through the binary: a gas of one's own, gauge
// pressure, the largest flow per size, the service check, the working shown,
// the warnings and the JSON documents.

#include "run_process.h"
#include "table_texts.h"

#include "core/calculator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using tervalo::test::ProcessOptions;
using tervalo::test::runCalc;
using tervalo::test::sizesLabelled;

using Arguments = std::vector<std::string>;

Arguments concat(Arguments head, const Arguments& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

json runJson(const Arguments& arguments, int status = 0)
{
    const auto result = runCalc(concat(arguments, { "--format", "json" }));
    EXPECT_EQ(result.status, status) << result.err;
    return json::parse(result.out);
}

// The exact text of a double: what a script reads the JSON value as.
std::string exact(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

struct FieldSet {
    const char* flow;
    const char* pressure;
    const char* temperature;
};

const FieldSet Points[] = {
    { "100", "2", "15" }, { "0.37", "1.01325", "-40" }, { "4500", "7", "60" },
    { "1e150", "1e-300", "15" }, // the velocity overflows
    { "100", "", "15" }, // incomplete
};

// The lines of a text but those that hold the part.
std::string withoutLines(const std::string& text, std::string_view part)
{
    std::string kept;
    for (std::size_t begin = 0, stop; (stop = text.find('\n', begin)) != std::string::npos; begin = stop + 1) {
        const std::string line = text.substr(begin, stop + 1 - begin);
        if (line.find(part) == std::string::npos)
            kept += line;
    }
    return kept;
}

// Each listed gas's relative density, given as --relative-density or as a
// mixture of the gas alone, gives the very texts and statuses of the gas;
// only a density, whose make-up is not known, never warns that it condenses.
TEST(OwnGas, TheListedGasesByTheirDensities)
{
    for (const tervalo::MediumRow& medium : tervalo::MediumTable) {
        const std::string name(medium.label);
        const std::string density = exact(medium.relativeDensity);
        for (const FieldSet& p : Points) {
            SCOPED_TRACE(name + " " + p.flow + " " + p.pressure + " " + p.temperature);
            const Arguments fields { p.flow, p.pressure, p.temperature };
            const auto listed
                = runCalc(concat({ "point", "--decimal-separator", ".", "angled", "DN80", name }, fields));
            for (const Arguments& own :
                { Arguments { "--relative-density", density }, Arguments { "--mixture", name + "=100" } }) {
                const auto given = runCalc(
                    concat(concat(concat({ "point", "--decimal-separator", "." }, own), { "angled", "DN80" }), fields));
                EXPECT_EQ(given.out, listed.out);
                EXPECT_EQ(given.err,
                    own[0] == "--mixture" ? listed.err : withoutLines(listed.err, "The gas condenses at this point"));
                EXPECT_EQ(given.status, listed.status);
            }
            const auto table = runCalc(concat({ "table", "--decimal-separator", ".", name }, fields));
            const auto ownTable
                = runCalc(concat({ "table", "--decimal-separator", ".", "--relative-density", density }, fields));
            // The own gas's table names it on a line of its own after the summary.
            EXPECT_TRUE(ownTable.out.starts_with(table.out)) << ownTable.out;
            EXPECT_EQ(ownTable.status, table.status);
        }
    }
}

TEST(OwnGas, MixturesAndTheirErrors)
{
    const json blend = runJson({ "point", "--decimal-separator", ".", "--mixture", "Propan=40,Butan=60", "straight",
        "DN50", "100", "2", "15" });
    const double expected = (40 * 1.562 + 60 * 2.091) / 100;
    EXPECT_NEAR(blend["inputs"]["relative_density"].get<double>(), expected, 1e-15);
    const json comma = runJson({ "point", "--decimal-separator", ",", "--mixture", "Propan=0,4;Butan=0,6", "straight",
        "DN50", "100", "2", "15" });
    EXPECT_EQ(comma["pressure_drop"]["text"], "16,104");
    // Shares within the tolerance of 100 (or 1) weigh as given, over the
    // whole that they are taken to add up to.
    struct Near {
        const char* shares;
        const char* propane;
        const char* butane;
        long double whole;
    };
    const Near near[] = {
        { "Propan=40,Butan=59.995", "40", "59.995", 100 },
        { "Propan=40.004,Butan=60.005", "40.004", "60.005", 100 },
        { "Propan=0.4,Butan=0.59995", "0.4", "0.59995", 1 },
    };
    for (const Near& n : near) {
        SCOPED_TRACE(n.shares);
        const json document = runJson(
            { "point", "--decimal-separator", ".", "--mixture", n.shares, "straight", "DN50", "100", "2", "15" });
        // In extended precision, the shares as read, the table's densities.
        const long double propane = std::strtod(n.propane, nullptr) * static_cast<long double>(1.562);
        const long double butane = std::strtod(n.butane, nullptr) * static_cast<long double>(2.091);
        const double expected = static_cast<double>((propane + butane) / n.whole);
        EXPECT_EQ(exact(document["inputs"]["relative_density"].get<double>()), exact(expected));
    }

    struct Case {
        Arguments gas;
        const char* message;
    };
    const Case errors[] = {
        { { "--mixture", "Propan=40,Butan=50" }, "add up to 90" },
        { { "--mixture", "Propan=40,NotAGas=60" }, "NotAGas" },
        { { "--relative-density", "0" }, "above 0" },
        { { "--relative-density", "-1" }, "above 0" },
        { { "--relative-density", "1,5" }, "'1,5' is not a valid floating point value" },
        { { "--relative-density", "1", "--mixture", "Zrak=100" }, "exclude each other" },
    };
    for (const Case& c : errors) {
        SCOPED_TRACE(c.message);
        const auto result = runCalc(
            concat(concat({ "point", "--decimal-separator", "." }, c.gas), { "straight", "DN50", "100", "2", "15" }));
        EXPECT_EQ(result.status, 64);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

// A gauge pressure gives the answers of its absolute pressure typed, and the
// output says which pressure was used.
TEST(Gauge, AddsTheAtmosphereAndSaysSo)
{
    struct Case {
        Arguments options;
        const char* gauge;
        const char* absolute;
        const char* used;
    };
    const Case cases[] = {
        { { "--gauge" }, "2", "3.01325", "Pressure used: 3.01325 bar absolute (2 bar gauge + 1.01325 bar atmosphere)" },
        { { "--gauge", "--atmosphere", "0.95" }, "0.5", "1.45",
            "Pressure used: 1.45 bar absolute (0.5 bar gauge + 0.95 bar atmosphere)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.used);
        const auto gauge = runCalc(concat(concat({ "point", "--decimal-separator", "." }, c.options),
            { "straight", "DN50", "Zrak", "100", c.gauge, "15" }));
        const auto absolute
            = runCalc({ "point", "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", c.absolute, "15" });
        EXPECT_EQ(gauge.status, 0) << gauge.err;
        EXPECT_EQ(gauge.out, absolute.out + c.used + "\n");
        const json table = runJson(
            concat(concat({ "table", "--decimal-separator", "." }, c.options), { "Zrak", "100", c.gauge, "15" }));
        EXPECT_TRUE(table["inputs"]["pressure"]["gauge"].get<bool>());
        EXPECT_EQ(exact(table["inputs"]["pressure"]["absolute"].get<double>()), exact(std::stod(c.absolute)));
    }
    const auto bad = runCalc({ "point", "--gauge", "--atmosphere", "0", "straight", "DN50", "Zrak", "1", "2", "3" });
    EXPECT_EQ(bad.status, 64);

    // In service both pressures are gauge: the measured one too.
    const json gaugeService = runJson({ "service", "--decimal-separator", ".", "--gauge", "--measured-pressure", "1",
        "straight", "DN50", "Zrak", "100", "2", "15", "10", "50" });
    const json absoluteService = runJson({ "service", "--decimal-separator", ".", "--measured-pressure", "2.01325",
        "straight", "DN50", "Zrak", "100", "3.01325", "15", "10", "50" });
    EXPECT_EQ(gaugeService["scaled_pressure_drop"], absoluteService["scaled_pressure_drop"]);
    EXPECT_EQ(gaugeService["clean_pressure_drop"], absoluteService["clean_pressure_drop"]);
    EXPECT_EQ(gaugeService["inputs"]["measured"]["pressure"]["absolute"], 2.01325);
}

// Option values that no answer can use are refused as the command's own
// mistake, before anything is computed; an --atmosphere that --gauge does
// not take in would leave the pressure read as absolute behind the user's back.
TEST(Usage, OptionValuesOutOfTheirRangeExit64)
{
    const Arguments servicePoint { "straight", "DN50", "Zrak", "100", "2", "15", "10", "50" };
    struct Case {
        Arguments arguments;
        const char* message;
    };
    const Case cases[] = {
        { { "max-flow", "--max-velocity", "0", "Zrak", "2", "15" }, "--max-velocity must be above 0: '0'" },
        { { "max-flow", "--max-pressure-drop", "0", "Zrak", "2", "15" }, "--max-pressure-drop must be above 0" },
        { concat({ "service", "--factor", "0" }, servicePoint), "--factor must be above 0: '0'" },
        { concat({ "service", "--limit", "0" }, servicePoint), "--limit must be above 0" },
        { { "point", "--atmosphere", "0.95", "straight", "DN50", "Zrak", "100", "2", "15" },
            "--atmosphere is added to a gauge pressure: give --gauge with it" },
        { { "table", "--atmosphere", "x", "Zrak", "100", "2", "15" },
            "--atmosphere is added to a gauge pressure: give --gauge with it" },
        { { "max-flow", "--atmosphere", "1", "zrak", "2", "15" },
            "--atmosphere is added to a gauge pressure: give --gauge with it" },
        { concat({ "service", "--atmosphere", "1" }, servicePoint),
            "--atmosphere is added to a gauge pressure: give --gauge with it" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto result = runCalc(concat(c.arguments, { "--format", "json" }));
        EXPECT_EQ(result.status, 64);
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(result.err.starts_with(std::string("tervalo-calc: ") + c.message)) << result.err;
    }
}

// The largest flow of every size is within the limits, and 0.001 m3/h more
// exceeds the limit that binds, as point computes them.
TEST(MaxFlow, OneThousandthMoreExceeds)
{
    struct Case {
        Arguments arguments;
        double maxVelocity;
        double maxDrop; // 0 for none
        std::string model;
    };
    const Case cases[] = {
        { { "Zrak", "2", "15" }, 20, 0, "window" },
        { { "--max-pressure-drop", "10", "Propan", "1.2", "-10" }, 20, 10, "window" },
        { { "--max-velocity", "12", "--max-pressure-drop", "50", "Metan", "6", "40" }, 12, 50, "window" },
        { { "--gauge", "--max-velocity", "15", "--relative-density", "0.7", "3", "0" }, 15, 0, "window" },
        { { "--gauge", "--max-pressure-drop", "50", "Zrak", "4", "15" }, 20, 50, "corrected" },
        { { "--max-pressure-drop", "10", "Propan", "0.6", "-10" }, 20, 10, "corrected" },
    };
    for (const Case& c : cases) {
        const std::string trace = c.arguments[0] + " " + c.arguments.back() + " " + c.model;
        SCOPED_TRACE(trace);
        const json document
            = runJson(concat({ "max-flow", "--decimal-separator", ".", "--model", c.model }, c.arguments));
        EXPECT_EQ(document["model"], c.model);
        const double pressure = document["inputs"]["pressure"]["absolute"].get<double>();
        const double density = document["inputs"]["relative_density"].get<double>();
        ASSERT_EQ(document["sizes"].size(), tervalo::test::sizeCount());
        for (const json& size : document["sizes"]) {
            ASSERT_EQ(size["verdict"], "computed") << size.dump();
            const std::string flow = size["max_flow"]["text"];
            char above[64];
            std::snprintf(above, sizeof above, "%.3f", std::stod(flow) + 0.001);
            const auto within = [&](const std::string& text, std::string& binding) {
                const json point
                    = runJson({ "point", "--decimal-separator", ".", "--model", c.model, "--relative-density",
                        exact(density), size["filter"], size["size"], text, exact(pressure), c.arguments.back() });
                const double velocity = std::fabs(point["velocity"]["value"].get<double>());
                const double drop = std::fabs(point["pressure_drop"]["value"].get<double>());
                const bool velocityOver = velocity > c.maxVelocity;
                const bool dropOver = c.maxDrop > 0 && drop > c.maxDrop;
                binding = velocityOver && dropOver ? "both" : velocityOver ? "velocity" : "pressure drop";
                return !velocityOver && !dropOver;
            };
            std::string binding;
            EXPECT_TRUE(within(flow, binding)) << size.dump();
            EXPECT_FALSE(within(above, binding)) << size.dump() << " at " << above;
            EXPECT_EQ(size["binding_limit"], binding) << size.dump();
        }
    }
}

TEST(MaxFlow, ClearErrorsWhereTheModelDoesNotGrowWithTheFlow)
{
    const char* const inputs[][2] = { { "2", "-273" }, { "2", "-300" }, { "0", "15" }, { "-1", "15" } };
    for (const auto& input : inputs) {
        const auto result = runCalc({ "max-flow", "--decimal-separator", ".", "Zrak", input[0], input[1] });
        SCOPED_TRACE(std::string(input[0]) + " bar, " + input[1] + " °C");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("must be a number above"), std::string::npos) << result.err;
    }
}

// Sizes that fault keep their rows, with their message, beside the sizes
// computed; the run's status says that not all were. At 1e-6 bar DN25 runs
// at 482 m/s already at 0.001 m3/h; at 1e-312 bar its velocity overflows there.
TEST(MaxFlow, SomeSizesFault)
{
    struct Case {
        const char* pressure;
        const char* dn25;
        const char* dn50;
    };
    const Case cases[] = {
        { "1e-6", "Not even 0.001 m³/h keeps within the limits.", "0.003  velocity" },
        { "1e-312", "At 0.001 m³/h the formulas fail: Floating point overflow.",
            "Not even 0.001 m³/h keeps within the limits." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressure);
        const auto result
            = runCalc({ "max-flow", "--decimal-separator", ".", "--max-velocity", "400", "Zrak", c.pressure, "15" });
        EXPECT_EQ(result.status, 1) << result.err;
        // No fault for the run; the sizes computed say the usual correction's
        // drop, far above the window's so near a vacuum, and the point that
        // its pressure is below the atmosphere.
        const std::string below = std::string("tervalo-calc: warning: The absolute pressure of ") + c.pressure
            + " bar is below the atmosphere; if it is a gauge pressure, add --gauge.";
        std::string warning;
        int belowSeen = 0;
        for (std::istringstream lines(result.err); std::getline(lines, warning);) {
            belowSeen += warning == below;
            EXPECT_TRUE(warning == below
                || (warning.starts_with("tervalo-calc: warning: ")
                    && warning.find("(--model corrected)") != std::string::npos))
                << warning;
        }
        EXPECT_EQ(belowSeen, 1) << result.err;
        int rows = 0;
        for (std::size_t begin = 0, stop; (stop = result.out.find('\n', begin)) != std::string::npos;
             begin = stop + 1) {
            const std::string line = result.out.substr(begin, stop - begin);
            const bool dn25 = line.find(" DN25 ") != std::string::npos;
            if (!dn25 && line.find(" DN50 ") == std::string::npos)
                continue;
            ++rows;
            EXPECT_NE(line.find(dn25 ? c.dn25 : c.dn50), std::string::npos) << line;
        }
        EXPECT_EQ(rows, sizesLabelled({ "DN25", "DN50" })) << result.out;
    }
}

// The measured drop scaled by the model's own dependence on the flow, the
// pressure and the temperature.
TEST(Service, ScalingCases)
{
    const json clean = runJson({ "point", "--decimal-separator", ".", "straight", "DN50", "Zrak", "60", "2", "15" });
    struct Case {
        const char* name;
        Arguments arguments;
        const char* scaled;
        const char* ratio;
        const char* element;
    };
    const std::string modelAt60 = exact(clean["pressure_drop"]["value"].get<double>());
    const Case cases[] = {
        { "the model's own drop", { modelAt60, "60" }, "8.569", "1.000", "keep the element" },
        { "half the design flow", { "10", "50" }, "40.000", "4.668", "change the element" },
        { "twice the pressure", { "10", "100", "--measured-pressure", "4" }, "5.000", "0.584", "keep the element" },
        { "above the limit", { "45", "80", "--factor", "10", "--limit", "50" }, "70.313", "8.206",
            "change the element" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const json document = runJson(concat(
            { "service", "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "2", "15" }, c.arguments));
        EXPECT_EQ(document["clean_pressure_drop"]["text"], "8.569");
        EXPECT_EQ(document["scaled_pressure_drop"]["text"], c.scaled);
        EXPECT_EQ(document["ratio"]["text"], c.ratio);
        EXPECT_EQ(document["element"], c.element);
    }
    // Under the corrected model the drop goes as (273.15 + T) / p: measured at
    // twice the pressure it is half the design's, where the window's formula
    // makes it twice.
    const json cleanCorrected = runJson(
        { "point", "--decimal-separator", ".", "--model", "corrected", "straight", "DN50", "Zrak", "60", "2", "15" });
    const std::string correctedAt60 = exact(cleanCorrected["pressure_drop"]["value"].get<double>());
    const Case corrected[] = {
        { "the model's own drop", { correctedAt60, "60" }, "2.448", "1.000", "keep the element" },
        { "half the design flow", { "10", "50" }, "40.000", "16.343", "change the element" },
        { "twice the pressure", { "10", "100", "--measured-pressure", "4" }, "20.000", "8.171", "change the element" },
        { "warmer", { "2", "100", "--measured-temperature", "50", "--factor", "10" }, "1.783", "0.729",
            "keep the element" },
    };
    for (const Case& c : corrected) {
        SCOPED_TRACE(std::string("corrected: ") + c.name);
        const json document = runJson(concat({ "service", "--decimal-separator", ".", "--model", "corrected",
                                                 "straight", "DN50", "Zrak", "100", "2", "15" },
            c.arguments));
        EXPECT_EQ(document["model"], "corrected");
        EXPECT_EQ(document["clean_pressure_drop"]["text"], "2.448");
        EXPECT_EQ(document["scaled_pressure_drop"]["text"], c.scaled);
        EXPECT_EQ(document["ratio"]["text"], c.ratio);
        EXPECT_EQ(document["element"], c.element);
    }
    const auto text
        = runCalc({ "service", "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "2", "15", "10", "50" });
    EXPECT_EQ(text.out,
        "Clean drop at the design point [mbar]: 8.569\n"
        "Measured drop scaled to the design point [mbar]: 40.000\n"
        "Ratio of the scaled to the clean drop: 4.668\n"
        "Verdict: change the element (at least 2 times the clean drop).\n"
        "Change at [mbar]: 4.284\n");
    // A DN25 whose clean drop, 70.162 mbar, is above the 50 mbar limit: too
    // small a filter, not a spent element, whatever was measured; the
    // change-at reading is where the limit is passed, the limit itself when
    // measured at the design point.
    const auto small
        = runCalc({ "service", "--decimal-separator", ".", "straight", "DN25", "Zrak", "100", "2", "15", "10", "100" });
    EXPECT_NE(small.out.find("Verdict: undersized (the clean drop at the design point is already 1.403 times the "
                             "limit of 50 mbar; a larger size is needed).\nChange at [mbar]: 50.000\n"),
        std::string::npos)
        << small.out;
    const auto fault = runCalc({ "service", "straight", "DN50", "Zrak", "100", "2", "15", "10", "0" });
    EXPECT_EQ(fault.status, 1);
    EXPECT_NE(fault.err.find("measured flow"), std::string::npos) << fault.err;
}

// The working's stored values are the point's own doubles, in the order the
// formulas compute them; the warnings come with it, never changing a result.
TEST(Explain, StepsEndInTheStoredResultsAndWarn)
{
    const Arguments point { "point", "--decimal-separator", ".", "straight", "DN25", "Butan", "300", "8", "15" };
    const json plain = runJson(point);
    const json explained = runJson(concat(point, { "--explain" }));
    EXPECT_EQ(explained["pressure_drop"], plain["pressure_drop"]);
    EXPECT_EQ(explained["velocity"], plain["velocity"]);
    std::vector<double> stored;
    for (const json& step : explained["working"]) {
        if (step["held"] == "double")
            stored.push_back(step["value"].get<double>());
    }
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1], plain["pressure_drop"]["value"].get<double>());
    EXPECT_EQ(stored[2], plain["velocity"]["value"].get<double>());
    EXPECT_EQ(explained["working"].front()["step"], "flow squared");
    ASSERT_EQ(explained["warnings"].size(), 3u);
    EXPECT_NE(explained["warnings"][0].get<std::string>().find("over 10 %"), std::string::npos);
    EXPECT_NE(explained["warnings"][1].get<std::string>().find("above 6 bar gauge"), std::string::npos);
    // Butane at 8 bar and 15 °C is beyond its dew point, with or without the working.
    EXPECT_NE(explained["warnings"][2].get<std::string>().find("condenses"), std::string::npos);
    // The other model's line, with or without it.
    const std::string model = explained["model_warning"]["text"];
    EXPECT_NE(model.find("(--model corrected)"), std::string::npos);
    EXPECT_EQ(plain["model_warning"]["text"], model);

    const auto text = runCalc(concat(point, { "--explain" }));
    const auto bare = runCalc(point);
    EXPECT_TRUE(text.out.starts_with(bare.out + "\n")) << text.out;
    EXPECT_NE(text.out.find("velocity: numerator ÷ denominator"), std::string::npos);
    EXPECT_NE(text.err.find("tervalo-calc: warning: "), std::string::npos);
    EXPECT_EQ(bare.err,
        "tervalo-calc: warning: " + explained["warnings"][2].get<std::string>() + "\ntervalo-calc: warning: " + model
            + "\n");
}

// A table's warnings name the sizes they concern; one the point gives every
// size is said once.
TEST(Warnings, TableNamesTheSizesAndSaysThePressureOnce)
{
    const auto result = runCalc({ "table", "--decimal-separator", ".", "Butan", "300", "7", "15" });
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.err.find("warning: straight DN25: The pressure drop of 4621.358 mbar"), std::string::npos)
        << result.err;
    // 7 bar absolute is 5.98675 bar gauge, within the class; 6.5 bar gauge is
    // not, said once for every size.
    EXPECT_EQ(result.err.find("pressure class"), std::string::npos) << result.err;
    const auto gauge = runCalc({ "table", "--decimal-separator", ".", "--gauge", "Zrak", "100", "6.5", "15" });
    const std::string classLine = "tervalo-calc: warning: The gauge pressure of 6.5 bar gauge is above 6 bar gauge, "
                                  "beyond the usual pressure class of such filters.\n";
    const auto once = gauge.err.find(classLine);
    EXPECT_NE(once, std::string::npos) << gauge.err;
    EXPECT_EQ(gauge.err.find(classLine, once + 1), std::string::npos) << gauge.err;
    // At 1 m³/h no size's drop comes near 10 % of the pressure, and at
    // 1.01325 bar and 0 °C the two models agree.
    const auto quiet = runCalc({ "table", "--decimal-separator", ".", "Zrak", "1", "1.01325", "0" });
    EXPECT_EQ(quiet.err, "");
}

// max-flow warns as the table does, after its table; a text that several
// sizes share names each of them. Where the pressure-drop limit binds, the
// drop is the limit's, over 10 % of 0.2 bar.
TEST(Warnings, MaxFlowNamesEverySizeAWarningHoldsFor)
{
    const Arguments arguments { "max-flow", "--decimal-separator", ".", "--max-velocity", "300", "--max-pressure-drop",
        "25", "Butan", "0.2", "15" };
    const auto result = runCalc(arguments);
    EXPECT_EQ(result.status, 0);
    const std::string shared = "over 10 % of the absolute pressure of 0.2 bar";
    EXPECT_NE(
        result.err.find("tervalo-calc: warning: straight DN25: The pressure drop of 22.715 mbar"), std::string::npos)
        << result.err;

    // Every size whose drop at its largest flow is over 20 mbar is named by
    // the one warning that gives its drop; those at the limit share one.
    const json document = runJson(arguments);
    std::string atLimit;
    std::vector<std::string> known; // the sizes at the limit of the types named below
    for (const json& size : document["sizes"]) {
        const std::string name = size["filter"].get<std::string>() + " " + size["size"].get<std::string>();
        const std::string drop = size["pressure_drop"]["text"];
        if (drop == "25.000") {
            atLimit += (atLimit.empty() ? "" : ", ") + name;
            if (size["filter"] == "straight" || size["filter"] == "angled")
                known.push_back(name);
        }
        if (size["pressure_drop"]["value"].get<double>() <= 20)
            continue;
        int naming = 0;
        for (const json& warning : document["warnings"]) {
            const json& sizes = warning["sizes"];
            // The other model's line follows, for the run.
            if (warning["kind"] == "model")
                continue;
            if (sizes.is_array() && std::find(sizes.begin(), sizes.end(), json(name)) != sizes.end()) {
                ++naming;
                EXPECT_TRUE(warning["text"].get<std::string>().starts_with("The pressure drop of " + drop + " mbar"))
                    << name << ": " << warning.dump();
            }
        }
        EXPECT_EQ(naming, 1) << name;
    }
    EXPECT_EQ(known,
        std::vector<std::string>(
            { "straight DN50", "straight DN80", "straight DN100", "straight DN150", "angled DN80", "angled DN100" }));
    EXPECT_NE(result.err.find("tervalo-calc: warning: " + atLimit + ": The pressure drop of 25.000 mbar is " + shared),
        std::string::npos)
        << result.err;
    // The point's own warning, after the sizes', for no size in particular,
    // then the other model's line.
    const json& own = document["warnings"][document["warnings"].size() - 2];
    EXPECT_EQ(own["sizes"], json());
    EXPECT_TRUE(
        own["text"].get<std::string>().ends_with("below the atmosphere; if it is a gauge pressure, add --gauge."));
    EXPECT_EQ(document["warnings"].back()["kind"], "model");
}

// The window's drop of straight DN50 for air at a flow, at 1.01325 bar and
// 0 °C, as point gives it; the usual correction scales it from there.
long double referenceDrop(const std::string& flow)
{
    const json point
        = runJson({ "point", "--decimal-separator", ".", "straight", "DN50", "Zrak", flow, "1.01325", "0" });
    return point["pressure_drop"]["value"].get<double>();
}

long double corrected(long double reference, long double p, long double t)
{
    return reference * (1.01325L / p) * ((273.15L + t) / 273.15L);
}

std::string decimals(long double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    return text;
}

std::string twoFigures(long double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2g", static_cast<double>(value));
    return text;
}

// The lines of standard error that speak of the other model.
std::vector<std::string> modelLines(const std::string& err)
{
    std::vector<std::string> found;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("(--model ") != std::string::npos)
            found.push_back(line);
    }
    return found;
}

std::string sizeOrNone(const json& smallest, const std::string& filter)
{
    return smallest[filter].is_null() ? "no " + filter + " size" : filter + " " + smallest[filter].get<std::string>();
}

// Where a drop is shown and the other model's for the same point is more
// than 10 % off it, the run says so once, on standard error, with the factor
// worked out here from the scaling and what the other model decides, taken
// from the other model's own run; and nothing where the two agree.
TEST(Warnings, TheOtherModelIsOneLineARunWithWhatItDecides)
{
    const long double usual = corrected(referenceDrop("100"), 2.0L, 15.0L);
    const Arguments point { "point", "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "2", "15" };
    const json pointDocument = runJson(point);
    const long double window = pointDocument["pressure_drop"]["value"].get<double>();
    const std::string at = "at 2 bar absolute and 15 °C ";
    const std::string byWindow = "the window's formula; " + at
        + "the usual correction for a flow at normal conditions gives " + twoFigures(usual / window);

    // point: the other model's drop, standard output the window's.
    const auto plain = runCalc(point);
    EXPECT_EQ(plain.err,
        "tervalo-calc: warning: The pressure drop is by " + byWindow + " times it (--model corrected): by it "
            + decimals(usual) + " mbar.\n");
    EXPECT_EQ(plain.out.find("warning"), std::string::npos);
    EXPECT_EQ(pointDocument["model_warning"],
        json({ { "kind", "model" }, { "sizes", nullptr }, { "text", plain.err.substr(23, plain.err.size() - 24) } }));
    const auto mirrored = runCalc(concat(point, { "--model", "corrected" }));
    EXPECT_EQ(mirrored.err,
        "tervalo-calc: warning: The pressure drop is by the usual correction for a flow at normal conditions; " + at
            + "the window's formula gives " + twoFigures(window / usual) + " times it (--model window): by it "
            + pointDocument["pressure_drop"]["text"].get<std::string>() + " mbar.\n");
    // Where the models agree within 10 %, nothing.
    EXPECT_EQ(runCalc({ "point", "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "1.05", "5" }).err, "");

    // table: one line for every size, with the other model's smallest sizes
    // (at 4 bar gauge and a 10 mbar limit the two part: DN150 and none by the
    // window's formula).
    const Arguments job { "--decimal-separator", ".", "--gauge", "--max-pressure-drop", "10", "Zrak", "300", "4",
        "15" };
    for (const char* model : { "window", "corrected" }) {
        SCOPED_TRACE(model);
        const char* other = std::string_view(model) == "window" ? "corrected" : "window";
        const json own = runJson(concat({ "table", "--model", model }, job));
        const json others = runJson(concat({ "table", "--model", other }, job));
        ASSERT_NE(own["smallest"], others["smallest"]);
        const auto table = runCalc(concat({ "table", "--model", model }, job));
        const auto lines = modelLines(table.err);
        ASSERT_EQ(lines.size(), 1u) << table.err;
        EXPECT_TRUE(lines[0].starts_with("tervalo-calc: warning: The pressure drops are by ")) << lines[0];
        EXPECT_TRUE(lines[0].ends_with(std::string("(--model ") + other
            + "): by it the smallest sizes within the limits are " + sizeOrNone(others["smallest"], "straight")
            + " and " + sizeOrNone(others["smallest"], "angled") + "."))
            << lines[0];
        const auto objects = std::count_if(own["warnings"].begin(), own["warnings"].end(),
            [](const json& warning) { return warning["kind"] == "model"; });
        EXPECT_EQ(objects, 1);
        EXPECT_EQ(own["warnings"].back()["text"], lines[0].substr(23));
    }
    const auto same = runCalc({ "table", "--decimal-separator", ".", "Zrak", "100", "2", "15" });
    EXPECT_EQ(modelLines(same.err),
        std::vector<std::string> { "tervalo-calc: warning: The pressure drops are by " + byWindow
            + " times them (--model corrected): by it the smallest sizes within the limits are the same." });
    EXPECT_EQ(same.out.find("warning"), std::string::npos);

    // max-flow: the other model's largest flows over these, size by size.
    const Arguments maxFlow { "max-flow", "--decimal-separator", ".", "--max-pressure-drop", "5", "Zrak", "2", "15" };
    const json own = runJson(maxFlow);
    const json others = runJson(concat(maxFlow, { "--model", "corrected" }));
    double lowest = 1e300, highest = 0.0;
    for (std::size_t i = 0; i < own["sizes"].size(); ++i) {
        const double ratio = others["sizes"][i]["max_flow"]["value"].get<double>()
            / own["sizes"][i]["max_flow"]["value"].get<double>();
        lowest = std::min(lowest, ratio);
        highest = std::max(highest, ratio);
    }
    const std::string range = twoFigures(lowest) == twoFigures(highest)
        ? twoFigures(lowest)
        : twoFigures(lowest) + " to " + twoFigures(highest);
    EXPECT_EQ(modelLines(runCalc(maxFlow).err),
        std::vector<std::string> { "tervalo-calc: warning: The pressure drops are by " + byWindow
            + " times them (--model corrected): by it the largest flows are " + range + " times these." });

    // service: the other model's verdict where it differs (10 mbar at the
    // design flow is 1.2 times the window's clean drop and 4.1 times the
    // corrected one).
    const Arguments service { "service", "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "2", "15", "10",
        "100" };
    ASSERT_EQ(runJson(service)["element"], "keep the element");
    ASSERT_EQ(runJson(concat(service, { "--model", "corrected" }))["element"], "change the element");
    EXPECT_EQ(modelLines(runCalc(service).err),
        std::vector<std::string> { "tervalo-calc: warning: The pressure drop is by the window's formula; " + at
            + "the usual correction for a flow at normal conditions gives " + twoFigures(usual / window)
            + " times it (--model corrected): by it the verdict is \"change the element\"." });

    // batch: the range of factors over the rows, at the first row's line
    // with the count; the row at the reference point gives none.
    const long double atFive = corrected(referenceDrop("100"), 5.0L, 15.0L)
        / runJson({ "point", "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "5",
            "15" })["pressure_drop"]["value"]
              .get<double>();
    const auto batch = runCalc({ "batch", "--decimal-separator", "." },
        ProcessOptions { .input = "filter,size,medium,flow,pressure,temperature\nstraight,DN50,Zrak,100,1.01325,0\n"
                                  "straight,DN50,Zrak,100,2,15\nangled,DN80,Zrak,100,5,15\n" });
    EXPECT_EQ(modelLines(batch.err),
        std::vector<std::string> { "tervalo-calc: warning: line 3 and 1 more row: The pressure drops are by the "
                                   "window's formula; at the rows' pressures and temperatures the usual correction "
                                   "for a flow at normal conditions gives "
            + twoFigures(atFive) + " to " + twoFigures(usual / window) + " times them (--model corrected)." });
}

// Every subcommand's document: the inputs as read, each result as its text
// and as the stored double, the message.
TEST(Json, DocumentsOfEverySubcommand)
{
    const json point = runJson({ "point", "--decimal-separator", ",", "straight", "DN50", "Zrak", "100", "2", "15" });
    EXPECT_EQ(point["subcommand"], "point");
    EXPECT_EQ(point["verdict"], "computed");
    EXPECT_EQ(point["pressure_drop"]["text"], "8,569");
    EXPECT_EQ(point["pressure_drop"]["value"].get<double>(), 8.56875);
    EXPECT_TRUE(point["message"].is_null());
    const json incomplete
        = runJson({ "point", "--decimal-separator", ".", "straight", "DN50", "", "100", "2", "15" }, 1);
    EXPECT_EQ(incomplete["verdict"], "incomplete");
    EXPECT_EQ(incomplete["message"], "Niste definirali sve potrebne parametre za izračun.");
    EXPECT_TRUE(incomplete["pressure_drop"].is_null());

    const json table = runJson({ "table", "--decimal-separator", ".", "Zrak", "100", "2", "15" });
    EXPECT_EQ(table["rows"].size(), tervalo::test::sizeCount());
    EXPECT_EQ(table["smallest"]["straight"], "DN50");
    EXPECT_EQ(table["rows"][1]["velocity"]["value"], point["velocity"]["value"]);
    const json unknown = runJson({ "table", "--decimal-separator", ".", "zrak", "100", "2", "15" }, 1);
    EXPECT_NE(unknown["message"].get<std::string>().find("is not a medium"), std::string::npos);

    const json maxFlow = runJson({ "max-flow", "--decimal-separator", ".", "Zrak", "2", "15" });
    EXPECT_EQ(maxFlow["sizes"][1]["max_flow"]["text"], "320.068");
    const json service
        = runJson({ "service", "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "2", "15", "10", "50" });
    EXPECT_EQ(service["element"], "change the element");
}

// --model on every subcommand that gives a pressure drop: the corrected drops
// are point's, the velocities the same under both; the text names the model
// only when it is corrected, JSON always.
TEST(Model, EverySubcommandTakesIt)
{
    const Arguments correctedPoint { "point", "--decimal-separator", ".", "--model", "corrected", "straight", "DN50",
        "Zrak", "100", "2", "15" };
    const auto point = runCalc(correctedPoint);
    const std::string named = "Pressure drop by --model corrected: the drop at 1.01325 bar absolute and 0 °C scaled "
                              "by (1.01325 / p) × ((273.15 + T) / 273.15).\n";
    EXPECT_EQ(point.out, "Pad tlaka [mbar]: 2.448\nBrzina strujanja na nazivnom promjeru [m/s]: 6.249\n" + named);
    EXPECT_EQ(runJson({ "point", "straight", "DN50", "Zrak", "100", "2", "15" })["model"], "window");

    const json table
        = runJson({ "table", "--decimal-separator", ".", "--model", "corrected", "Zrak", "100", "2", "15" });
    EXPECT_EQ(table["model"], "corrected");
    EXPECT_EQ(table["rows"][1]["pressure_drop"], runJson(correctedPoint)["pressure_drop"]);
    const auto tableText
        = runCalc({ "table", "--decimal-separator", ".", "--model", "corrected", "Zrak", "100", "2", "15" });
    EXPECT_TRUE(tableText.out.ends_with(named)) << tableText.out;
    EXPECT_NE(tableText.out.find("straight  DN50                  2.448           6.249  yes  <- smallest"),
        std::string::npos)
        << tableText.out;

    const auto maxFlow = runCalc({ "max-flow", "--decimal-separator", ".", "--model", "corrected", "Zrak", "2", "15" });
    EXPECT_TRUE(maxFlow.out.ends_with(named)) << maxFlow.out;
    const auto service = runCalc({ "service", "--decimal-separator", ".", "--model", "corrected", "straight", "DN50",
        "Zrak", "100", "2", "15", "10", "50" });
    EXPECT_TRUE(service.out.ends_with(named)) << service.out;
    EXPECT_EQ(runCalc({ "table", "--decimal-separator", ".", "Zrak", "100", "2", "15" }).out.find("--model"),
        std::string::npos);

    const std::string rows = "filter,size,medium,flow,pressure,temperature\n"
                             "straight,DN50,Zrak,100,2,15\n"
                             "angled,DN80,Zemni plin,100,0.5,60\n";
    const auto batch
        = runCalc({ "batch", "--decimal-separator", ".", "--model", "corrected" }, ProcessOptions { .input = rows });
    EXPECT_EQ(tervalo::test::keepColumns(batch.out, tervalo::test::AnswerColumns),
        tervalo::test::keepColumns(tervalo::test::batchHeader(6), tervalo::test::AnswerColumns)
            + "straight,DN50,Zrak,100,2,15,2.448,6.249,\n"
              "angled,DN80,Zemni plin,100,0.5,60,0.960,13.001,\n");
    EXPECT_EQ(tervalo::test::withoutModelLine(batch.err),
        "tervalo-calc: " + named
            + "tervalo-calc: warning: line 3: The absolute pressure of 0.5 bar is below the atmosphere; if it is a "
              "gauge pressure, add --gauge.\n");
    // A file answered by threads takes the model as a pipe does.
    const tervalo::test::TemporaryFile file(rows);
    EXPECT_EQ(runCalc({ "batch", "--decimal-separator", ".", "--model", "corrected", "--jobs", "2", file.path() }).out,
        batch.out);

    const auto unknown = runCalc({ "point", "--model", "1", "straight", "DN50", "Zrak", "100", "2", "15" });
    EXPECT_EQ(unknown.status, 64);
    EXPECT_NE(unknown.err.find("'1' is not a model; the models are window, corrected"), std::string::npos)
        << unknown.err;
}

// A batch's optional seventh column gives a gas of one's own row by row; rows
// without it, or with it empty, are answered as before.
TEST(BatchOwnGas, RelativeDensityColumn)
{
    const std::string input = "filter,size,medium,flow,pressure,temperature,relative_density\n"
                              "straight,DN50,Zrak,100,2,15,\n"
                              "straight,DN50,My gas,100,2,15,1\n"
                              "angled,DN80,,100,2,15,0.6\n"
                              "straight,DN50,x,100,2,15,0\n"
                              "straight,DN50,x,100,2\n";
    const auto result = runCalc({ "batch", "--decimal-separator", "." }, ProcessOptions { .input = input });
    // The window's columns and the gas's own.
    std::vector<std::string_view> columns = tervalo::test::AnswerColumns;
    columns.insert(std::find(columns.begin(), columns.end(), "temperature") + 1, "relative_density");
    const std::string header = tervalo::test::batchHeader(7);
    EXPECT_TRUE(result.out.starts_with(header)) << result.out;
    EXPECT_EQ(tervalo::test::keepColumns(result.out, columns),
        tervalo::test::keepColumns(header, columns)
            + "straight,DN50,Zrak,100,2,15,,8.569,6.249,\n"
              "straight,DN50,My gas,100,2,15,1,8.569,6.249,\n"
              "angled,DN80,,100,2,15,0.6,0.727,2.811,\n"
              "straight,DN50,x,100,2,15,0,,,The relative density must be a number above 0 (air = 1).\n"
              "straight,DN50,x,100,2,,,,,\"Line 6 has 5 fields; a row has 7: "
              "filter,size,medium,flow,pressure,temperature,relative_density.\"\n");
    EXPECT_EQ(result.status, 1);
    // A bad relative density alone makes the run's status.
    const auto onlyDensity = runCalc({ "batch", "--decimal-separator", "." },
        ProcessOptions { .input = "filter,size,medium,flow,pressure,temperature,relative_density\n"
                                  "straight,DN50,Zrak,100,2,15,\n"
                                  "straight,DN50,x,100,2,15,-1\n" });
    EXPECT_EQ(onlyDensity.status, 1) << onlyDensity.out;
    const auto zemniPlin
        = runCalc({ "point", "--decimal-separator", ".", "angled", "DN80", "Zemni plin", "100", "2", "15" });
    EXPECT_EQ(zemniPlin.out, "Pad tlaka [mbar]: 0.727\nBrzina strujanja na nazivnom promjeru [m/s]: 2.811\n");
}

} // namespace

namespace {

// The first place where a document departs from its schema, or nothing. A
// schema's object names every key in order; an array holds its element's
// schema; a text names the type: "string", "number", "boolean", "strings"
// (an array of texts), "result" ({"text", "value"}), each "...|null" when it
// may be null.
std::string departure(const json& value, const json& schema, const std::string& at = "")
{
    if (schema.is_object()) {
        // An object that may be null says so with a key "|null".
        if (schema.contains("|null") && value.is_null())
            return {};
        if (!value.is_object())
            return at + ": not an object";
        std::vector<std::string> keys;
        std::vector<std::string> expected;
        for (const auto& [key, member] : value.items())
            keys.push_back(key);
        for (const auto& [key, member] : schema.items()) {
            if (key != "|null")
                expected.push_back(key);
        }
        if (keys != expected)
            return at + ": keys " + json(keys).dump() + ", not " + json(expected).dump();
        for (const auto& [key, member] : schema.items()) {
            if (key == "|null")
                continue;
            if (const std::string found = departure(value[key], member, at + "/" + key); !found.empty())
                return found;
        }
        return {};
    }
    if (schema.is_array()) {
        if (!value.is_array())
            return at + ": not an array";
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (const std::string found = departure(value[i], schema[0], at + "/" + std::to_string(i)); !found.empty())
                return found;
        }
        return {};
    }
    std::string type = schema.get<std::string>();
    if (type.ends_with("|null")) {
        if (value.is_null())
            return {};
        type.resize(type.size() - 5);
    }
    const bool matches = type == "string" ? value.is_string()
        : type == "number"                ? value.is_number()
        : type == "boolean"               ? value.is_boolean()
        : type == "strings"
        ? value.is_array() && std::all_of(value.begin(), value.end(), [](const json& item) { return item.is_string(); })
        : type == "result"
        ? value.is_object() && value.size() == 2 && value["text"].is_string() && value["value"].is_number()
        : false;
    return matches ? std::string() : at + ": " + value.dump() + " is not " + schema.get<std::string>();
}

const json Pressure = { { "text", "string" }, { "gauge", "boolean" }, { "absolute", "number|null" } };
const json Limits = { { "max_velocity", "number" }, { "max_pressure_drop", "number|null" } };
const json RowWarning = json::array({ { { "kind", "string" }, { "sizes", "strings|null" }, { "text", "string" } } });
// The basis of every document, its limits the subcommand's.
json basisSchema(const json& limits)
{
    return { { "model", "string" },
        { "pressure",
            { { "basis", "string" }, { "atmosphere", "number|null" }, { "atmosphere_source", "string|null" } } },
        { "units",
            { { "flow", "string" }, { "pressure", "string" }, { "temperature", "string" },
                { "pressure_drop", "string" }, { "velocity", "string" } } },
        { "limits", limits },
        { "gas", { { "medium", "string|null" }, { "mixture", "boolean" }, { "relative_density", "number|null" } } },
        { "version", "string" }, { "date", "string" }, { "command_line", "string" } };
}
// The run's line on the other model, in point's and service's documents.
const json ModelWarning
    = { { "|null", true }, { "kind", "string" }, { "sizes", "strings|null" }, { "text", "string" } };

const json PointSchema = {
    { "subcommand", "string" },
    { "model", "string" },
    { "inputs",
        { { "filter", "string" }, { "size", "string|null" }, { "medium", "string|null" },
            { "relative_density", "number|null" }, { "flow", "string" }, { "pressure", Pressure },
            { "temperature", "string" } } },
    { "verdict", "string" },
    { "pressure_drop", "result|null" },
    { "velocity", "result|null" },
    { "message", "string|null" },
    { "model_warning", ModelWarning },
    { "basis", basisSchema(json::object()) },
};

// Each filter type's smallest size, by the type's name.
json smallestSchema()
{
    json schema = json::object();
    for (const tervalo::FilterRow& filter : tervalo::FilterTable)
        schema[std::string(filter.name)] = "string|null";
    return schema;
}

json explainSchema()
{
    json schema = PointSchema;
    schema["working"] = json::array({ { { "step", "string" }, { "unit", "string" }, { "held", "string" },
        { "text", "string" }, { "value", "number" } } });
    schema["warnings"] = "strings";
    return schema;
}

const json TableSchema = {
    { "subcommand", "string" },
    { "model", "string" },
    { "inputs",
        { { "medium", "string|null" }, { "relative_density", "number|null" }, { "flow", "string" },
            { "pressure", Pressure }, { "temperature", "string" }, { "limits", Limits } } },
    { "rows",
        json::array({ { { "filter", "string" }, { "size", "string" }, { "verdict", "string" },
            { "pressure_drop", "result|null" }, { "velocity", "result|null" }, { "message", "string|null" },
            { "within_limits", "boolean" }, { "smallest", "boolean" } } }) },
    { "smallest", smallestSchema() },
    { "message", "string|null" },
    { "warnings", RowWarning },
    { "basis", basisSchema(Limits) },
};

const json MaxFlowSchema = {
    { "subcommand", "string" },
    { "model", "string" },
    { "inputs",
        { { "medium", "string|null" }, { "relative_density", "number|null" }, { "pressure", Pressure },
            { "temperature", "string" }, { "limits", Limits } } },
    { "sizes",
        json::array({ { { "filter", "string" }, { "size", "string" }, { "verdict", "string" },
            { "max_flow", "result|null" }, { "binding_limit", "string|null" }, { "velocity", "result|null" },
            { "pressure_drop", "result|null" }, { "message", "string|null" } } }) },
    { "message", "string|null" },
    { "warnings", RowWarning },
    { "basis", basisSchema(Limits) },
};

const json ServiceSchema = {
    { "subcommand", "string" },
    { "model", "string" },
    { "inputs",
        { { "filter", "string" }, { "size", "string|null" }, { "medium", "string|null" },
            { "relative_density", "number|null" }, { "flow", "string" }, { "pressure", Pressure },
            { "temperature", "string" },
            { "measured",
                { { "pressure_drop", "string" }, { "flow", "string" }, { "pressure", Pressure },
                    { "temperature", "string" } } },
            { "factor", "number" }, { "limit", "number" } } },
    { "verdict", "string" },
    { "clean_pressure_drop", "result|null" },
    { "scaled_pressure_drop", "result|null" },
    { "ratio", "result|null" },
    { "factor_reached", "boolean|null" },
    { "limit_exceeded", "boolean|null" },
    { "element", "string|null" },
    { "change_at_drop", "result|null" },
    { "clean_over_limit", "result|null" },
    { "message", "string|null" },
    { "warnings", "strings" },
    { "model_warning", ModelWarning },
    { "basis", basisSchema({ { "factor", "number" }, { "limit", "number|null" } }) },
};

// sizes reads no inputs and has no message, but has the keys all the same.
const json SizesSchema = {
    { "subcommand", "string" },
    { "inputs", json::object() },
    { "sizes",
        json::array({ { { "filter", "string" }, { "size", "string" }, { "bore", "number" },
            { "coefficient", "number" }, { "nominal_loss_coefficient", "result" } } }) },
    { "message", "string|null" },
};

// Every subcommand's document, computed or not: the same keys always, null
// where a fault leaves a value out; the inputs as read in one shape (the
// typed texts, an unknown medium as typed, an empty size null).
TEST(Json, OneSchemaForEverySubcommand)
{
    const Arguments service { "straight", "DN50", "Zrak", "100", "2", "15", "10", "50" };
    struct Case {
        const char* name;
        Arguments arguments;
        int status;
        const json& schema;
        const char* medium; // inputs.medium as given, "" for null
        const char* verdict = nullptr; // where there is one
    };
    const json explain = explainSchema();
    const Case cases[] = {
        { "point", { "point", "straight", "DN50", "Zrak", "100", "2", "15" }, 0, PointSchema, "Zrak" },
        { "point, unknown medium", { "point", "straight", "DN50", "zrak", "100", "2", "15" }, 1, PointSchema, "zrak" },
        { "point, no size", { "point", "straight", "", "Zrak", "100", "2", "15" }, 1, PointSchema, "Zrak",
            "incomplete" },
        { "point, unknown size", { "point", "angled", "DN150", "Zrak", "100", "2", "15" }, 1, PointSchema, "Zrak" },
        { "point, overflow", { "point", "straight", "DN50", "Zrak", "1e200", "2", "15" }, 1, PointSchema, "Zrak" },
        { "point --explain", { "point", "--explain", "straight", "DN25", "Butan", "300", "7", "15" }, 0, explain,
            "Butan" },
        { "table", { "table", "Butan", "300", "7", "15" }, 0, TableSchema, "Butan" },
        { "table, unknown medium", { "table", "zrak", "100", "2", "15" }, 1, TableSchema, "zrak" },
        { "table, no medium", { "table", "", "100", "2", "15" }, 1, TableSchema, "" },
        { "table, an overflow in some rows", { "table", "Zrak", "5e154", "2", "15" }, 1, TableSchema, "Zrak" },
        { "max-flow", { "max-flow", "--max-pressure-drop", "25", "Butan", "0.2", "15" }, 0, MaxFlowSchema, "Butan" },
        { "max-flow, unknown medium", { "max-flow", "zrak", "2", "15" }, 1, MaxFlowSchema, "zrak" },
        { "max-flow, pressure 0", { "max-flow", "Zrak", "0", "15" }, 1, MaxFlowSchema, "Zrak" },
        { "max-flow, no flow within the limits", { "max-flow", "--max-velocity", "1e-9", "Zrak", "2", "15" }, 1,
            MaxFlowSchema, "Zrak" },
        { "max-flow, some sizes fault", { "max-flow", "--max-velocity", "400", "Zrak", "1e-6", "15" }, 1, MaxFlowSchema,
            "Zrak" },
        { "service", concat({ "service" }, service), 0, ServiceSchema, "Zrak" },
        { "service, unknown medium", { "service", "straight", "DN50", "zrak", "100", "2", "15", "10", "50" }, 1,
            ServiceSchema, "zrak" },
        { "service, no size", { "service", "straight", "", "Zrak", "100", "2", "15", "10", "50" }, 1, ServiceSchema,
            "Zrak", "incomplete" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const json document = runJson(concat(c.arguments, { "--decimal-separator", "." }), c.status);
        EXPECT_EQ(departure(document, c.schema), "") << document.dump(2);
        EXPECT_EQ(document["subcommand"], c.arguments[0]);
        const json& inputs = document["inputs"];
        EXPECT_EQ(inputs["medium"], *c.medium ? json(c.medium) : json());
        EXPECT_EQ(inputs["temperature"], "15");
        if (c.verdict) {
            EXPECT_EQ(document["verdict"], std::string(c.verdict));
        }
        // A listed gas's relative density wherever it is named, whatever else fails.
        if (std::string(c.medium) == "Zrak") {
            EXPECT_EQ(inputs["relative_density"], 1.0);
        }
        if (std::string(c.medium) == "Butan") {
            EXPECT_EQ(inputs["relative_density"], 2.091);
        }
        // A fault the run reports once is its message; a computed run, or
        // one whose faults are in rows of their own, has none.
        const bool inRows = (document.contains("rows") && !document["rows"].empty())
            || (document.contains("sizes") && !document["sizes"].empty());
        EXPECT_EQ(document["message"].is_null(), c.status == 0 || inRows) << document["message"];
    }
    const json sizes = runJson({ "sizes", "--decimal-separator", "." }, 0);
    EXPECT_EQ(departure(sizes, SizesSchema), "") << sizes.dump(2);
}

} // namespace
