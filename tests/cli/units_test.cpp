// Values in an engineer's units through the binary: each converted once into
// the model's, the output saying so, and the errors of a unit that is not one.

#include "run_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

using tervalo::test::runCalc;
using Arguments = std::vector<std::string>;

Arguments concat(Arguments head, const Arguments& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The lines up to the first that names a conversion.
std::string resultsOf(const std::string& out)
{
    std::string results;
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = out.find('\n', start) + 1;
        const std::string line = out.substr(start, end - start);
        if (line.starts_with("Flow:") || line.starts_with("Pressure:") || line.starts_with("Temperature:")
            || line.starts_with("Atmosphere:") || line.starts_with("Pressure used:"))
            break;
        results += line;
        start = end;
    }
    return results;
}

// The number after the last ": " of each line.
std::vector<double> numbersOf(const std::string& lines)
{
    std::vector<double> numbers;
    std::size_t start = 0;
    while (start < lines.size()) {
        const std::size_t end = lines.find('\n', start);
        numbers.push_back(std::stod(lines.substr(lines.rfind(": ", end) + 2, end - start)));
        start = end + 1;
    }
    return numbers;
}

struct RoundTrip {
    Arguments options;
    std::string flow, pressure, temperature;
    bool exact; // the converted value is the default one's double
};

TEST(Units, APointInOtherUnitsIsTheSamePoint)
{
    // The default point: Zemni plin, 100 m3/h, 2 bar, 15 degC (and 1 bar gauge).
    const Arguments point { "point", "--decimal-separator", ".", "straight", "DN50", "Zemni plin" };
    const std::string plain = runCalc(concat(point, { "100", "2", "15" })).out;
    const std::string gauge = resultsOf(runCalc(concat(point, { "--gauge", "100", "1", "15" })).out);
    const std::vector<RoundTrip> trips {
        { { "--temperature-unit", "F" }, "100", "2", "59", true },
        { { "--temperature-unit", "K" }, "100", "2", "288.15", true },
        { { "--pressure-unit", "mbar" }, "100", "2000", "15", true },
        { { "--pressure-unit", "kPa" }, "100", "200", "15", true },
        { { "--pressure-unit", "Pa" }, "100", "2e5", "15", true },
        { { "--pressure-unit", "MPa" }, "100", "0.2", "15", true },
        { { "--flow-unit", "kW", "--calorific-value", "10.5" }, "1050", "2", "15", true },
        { { "--flow-unit", "kg/h" }, "77.58", "2", "15", true }, // 1.293 x 0.6 x 100
        { { "--flow-unit", "Sm3/h" }, "105.49", "2", "15", false }, // 100 x 288.15 / 273.15 = 105.4915
        { { "--flow-unit", "m3/h" }, "53.4449", "2", "15", false }, // 100 x 1.01325 / 2 x 288.15 / 273.15 = 53.4449
        { { "--pressure-unit", "psi", "--gauge" }, "100", "14.5038", "15", false },
        { { "--pressure-unit", "psi", "--gauge", "--flow-unit", "kg/h", "--temperature-unit", "F" }, "77.58", "14.5038",
            "59", false },
    };
    for (const RoundTrip& trip : trips) {
        SCOPED_TRACE(trip.options.front() + " " + trip.options[1]);
        const auto result
            = runCalc(concat(concat(point, trip.options), { trip.flow, trip.pressure, trip.temperature }));
        ASSERT_EQ(result.status, 0) << result.err;
        const bool gauged = std::find(trip.options.begin(), trip.options.end(), "--gauge") != trip.options.end();
        const std::string& expected = gauged ? gauge : plain;
        // The conversions follow the results.
        EXPECT_GT(result.out.size(), resultsOf(result.out).size()) << result.out;
        if (trip.exact) {
            EXPECT_EQ(resultsOf(result.out), expected);
            continue;
        }
        // Within the last digit shown: these inputs are the default ones to
        // five or six digits, no closer.
        const auto ours = numbersOf(resultsOf(result.out));
        const auto theirs = numbersOf(expected);
        ASSERT_EQ(ours.size(), theirs.size()) << result.out;
        for (std::size_t i = 0; i < ours.size(); ++i)
            EXPECT_NEAR(ours[i], theirs[i], 0.0015 + 0.0005 * std::abs(theirs[i] / 100)) << result.out;
    }
}

TEST(Units, TheConversionIsShownAndKeptInJson)
{
    const auto result = runCalc({ "point", "--decimal-separator", ",", "--flow-unit", "kW", "--calorific-value", "10,5",
        "--pressure-unit", "mbar", "--gauge", "--altitude", "600", "--temperature-unit", "F", "straight", "DN50",
        "Zrak", "1050", "1000", "59" });
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Flow: 1050 kW = 100 Nm3/h (/ 10,5 kWh/m3)\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Pressure: 1000 mbar gauge = 1 bar gauge"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Temperature: 59 degF = 15 degC"), std::string::npos) << result.out;
    // 1.01325 x (1 - 2.25577e-5 x 600)^5.25588
    EXPECT_NE(result.out.find("Atmosphere: 600 m altitude = 0,94321677"), std::string::npos) << result.out;

    const auto json = runCalc({ "point", "--format", "json", "--decimal-separator", ".", "--flow-unit", "kg/h",
        "straight", "DN50", "Zrak", "129.3", "2", "15" });
    ASSERT_EQ(json.status, 0) << json.err;
    const auto document = nlohmann::json::parse(json.out);
    EXPECT_EQ(document["inputs"]["flow"], "100");
    EXPECT_EQ(document["units"]["flow"], "kg/h");
    ASSERT_EQ(document["units"]["conversions"].size(), 1u);
    EXPECT_EQ(document["units"]["conversions"][0]["typed"], "129.3");
    EXPECT_EQ(document["units"]["conversions"][0]["converted"], "100");
    EXPECT_EQ(document["pressure_drop"]["text"], "8.569");
    // The default units add nothing to the document.
    EXPECT_FALSE(nlohmann::json::parse(runCalc({ "point", "--format", "json", "--decimal-separator", ".", "straight",
                                                   "DN50", "Zrak", "100", "2", "15" })
                                           .out)
                     .contains("units"));
}

TEST(Units, EverySubcommandOfThePointTakesThem)
{
    // The same table, largest flows and service check as in the default units.
    struct Case {
        Arguments plain, converted;
    };
    const std::vector<Case> cases {
        { { "table", "Zrak", "100", "2", "15" },
            { "table", "--flow-unit", "kW", "--calorific-value", "10", "--temperature-unit", "F", "Zrak", "1000", "2",
                "59" } },
        { { "max-flow", "--max-pressure-drop", "50", "Zrak", "2", "15" },
            { "max-flow", "--pressure-unit", "kPa", "--temperature-unit", "K", "--max-pressure-drop", "50", "Zrak",
                "200", "288.15" } },
        { { "service", "straight", "DN50", "Zrak", "100", "2", "15", "20", "80" },
            { "service", "--flow-unit", "kg/h", "--pressure-unit", "mbar", "--measured-pressure", "2000",
                "--measured-temperature", "59", "--temperature-unit", "F", "straight", "DN50", "Zrak", "129.3", "2000",
                "59", "20", "103.44" } },
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.plain.front());
        const auto plain = runCalc(concat({ entry.plain.front(), "--decimal-separator", "." },
            Arguments(entry.plain.begin() + 1, entry.plain.end())));
        const auto converted = runCalc(concat({ entry.converted.front(), "--decimal-separator", "." },
            Arguments(entry.converted.begin() + 1, entry.converted.end())));
        ASSERT_EQ(plain.status, 0) << plain.err;
        ASSERT_EQ(converted.status, 0) << converted.err;
        ASSERT_GT(converted.out.size(), plain.out.size());
        EXPECT_EQ(converted.out.substr(0, plain.out.size()), plain.out) << converted.out;
        EXPECT_NE(converted.out.find(" = ", plain.out.size()), std::string::npos) << converted.out;
    }
}

TEST(Units, TheBatchConvertsEveryRowAndEchoesItsFields)
{
    // The same points in kW, mbar gauge and degF at 600 m, and as the
    // default units give them (the atmosphere there typed out); a row of
    // another gas and an empty field.
    const std::string header = "filter,size,medium,flow,pressure,temperature,relative_density\n";
    const std::string converted = header
        + "straight,DN50,Zemni plin,1050,1000,59,\n"
          "angled,DN80,Zrak,2100,2500,-4,\n"
          "straight,DN25,,525,500,212,1.8\n"
          "straight,DN50,Zrak,,1000,59,\n";
    const std::string plain = header
        + "straight,DN50,Zemni plin,100,1,15,\n"
          "angled,DN80,Zrak,200,2.5,-20,\n"
          "straight,DN25,,50,0.5,100,1.8\n"
          "straight,DN50,Zrak,,1,15,\n";
    const auto ours
        = runCalc({ "batch", "--decimal-separator", ".", "--flow-unit", "kW", "--calorific-value", "10.5",
                      "--pressure-unit", "mbar", "--temperature-unit", "F", "--gauge", "--altitude", "600" },
            { .input = converted });
    const auto theirs = runCalc(
        { "batch", "--decimal-separator", ".", "--gauge", "--atmosphere", "0.9432167775670802" }, { .input = plain });
    EXPECT_EQ(ours.status, 1) << ours.err;
    EXPECT_EQ(theirs.status, 1) << theirs.err;
    const std::vector<std::string_view> results { "pressure_drop", "velocity", "message", "absolute_pressure" };
    EXPECT_EQ(tervalo::test::keepColumns(ours.out, results), tervalo::test::keepColumns(theirs.out, results));
    EXPECT_EQ(tervalo::test::keepColumns(ours.out, { "flow", "pressure", "temperature" }),
        tervalo::test::keepColumns(converted, { "flow", "pressure", "temperature" }));
}

TEST(Units, ResultsShownInOtherUnits)
{
    // Pascals per unit of the drop, metres per unit of the velocity, by
    // their definitions.
    const struct {
        std::string drop, velocity;
        double pascals, metres;
    } cases[] {
        { "Pa", "ft/s", 1.0, 0.3048 },
        { "kPa", "m/s", 1000.0, 1.0 },
        { "psi", "ft/s", 6894.757293168361, 0.3048 },
        { "inH2O", "m/s", 249.08891, 1.0 },
        { "mmH2O", "m/s", 9.80665, 1.0 },
    };
    const Arguments point { "straight", "DN50", "Zrak", "100", "2", "15" };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.drop);
        const auto result = runCalc(concat({ "point", "--format", "json", "--decimal-separator", ".", "--drop-unit",
                                               entry.drop, "--velocity-unit", entry.velocity },
            point));
        ASSERT_EQ(result.status, 0) << result.err;
        const auto document = nlohmann::json::parse(result.out);
        // The model's results stay as they are.
        EXPECT_EQ(document["pressure_drop"]["text"], "8.569");
        const double drop = document["pressure_drop"]["value"];
        const double velocity = document["velocity"]["value"];
        const auto& shown = document["shown"];
        EXPECT_EQ(shown["pressure_drop"]["unit"], entry.drop);
        EXPECT_NEAR(
            double(shown["pressure_drop"]["value"]), drop * 100 / entry.pascals, 1e-12 * drop * 100 / entry.pascals);
        EXPECT_NEAR(double(shown["velocity"]["value"]), velocity / entry.metres, 1e-12 * velocity);
        const auto text = runCalc(concat(
            { "point", "--decimal-separator", ".", "--drop-unit", entry.drop, "--velocity-unit", entry.velocity },
            point));
        EXPECT_EQ(text.out,
            "Pad tlaka [" + entry.drop + "]: " + std::string(shown["pressure_drop"]["text"])
                + "\nBrzina strujanja na nazivnom promjeru [" + entry.velocity
                + "]: " + std::string(shown["velocity"]["text"]) + "\n");
    }
    const auto pascals = runCalc(concat({ "point", "--decimal-separator", ".", "--drop-unit", "Pa" }, point));
    EXPECT_EQ(pascals.out, "Pad tlaka [Pa]: 856.875\nBrzina strujanja na nazivnom promjeru [m/s]: 6.249\n");
    // The table's rows each in the units, its limits as typed.
    const auto table = runCalc({ "table", "--decimal-separator", ".", "--drop-unit", "Pa", "--velocity-unit", "ft/s",
        "--max-pressure-drop", "5", "Zrak", "100", "2", "15" });
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_TRUE(table.out.starts_with("filter    size   pressure drop [Pa]  velocity [ft/s]  within limits\n"))
        << table.out;
    EXPECT_NE(table.out.find("straight  DN50              856.875           20.501  no\n"), std::string::npos)
        << table.out;
    EXPECT_NE(
        table.out.find("Limits: velocity at most 20.000 m/s, pressure drop at most 5.000 mbar.\n"), std::string::npos)
        << table.out;
    const auto refused = runCalc(concat({ "point", "--velocity-unit", "km/h" }, point));
    EXPECT_EQ(refused.status, 64);
    EXPECT_NE(refused.err.find("'km/h' is not a unit of velocity; the units are m/s, ft/s"), std::string::npos);
}

TEST(Units, RefusedUnitsAndMissingCalorificValue)
{
    const Arguments point { "point", "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "2", "15" };
    const struct {
        Arguments options;
        std::string message;
    } cases[] {
        { { "--flow-unit", "Nm3/s" }, "'Nm3/s' is not a unit of flow; the units are Nm3/h, Sm3/h, m3/h, kg/h, kW" },
        { { "--pressure-unit", "atm" }, "'atm' is not a unit of pressure; the units are bar, mbar, kPa, Pa, MPa, psi" },
        { { "--temperature-unit", "c" }, "'c' is not a unit of temperature; the units are C, K, F" },
        { { "--flow-unit", "kW" }, "--flow-unit kW needs the gas's --calorific-value" },
        { { "--calorific-value", "10" }, "--calorific-value turns a flow in kW into m3/h" },
        { { "--flow-unit", "kW", "--calorific-value", "0" }, "--calorific-value must be above 0" },
        { { "--altitude", "600" }, "give --gauge with it" },
        { { "--gauge", "--altitude", "600", "--atmosphere", "1" }, "--altitude and --atmosphere exclude each other" },
        { { "--gauge", "--altitude", "x" }, "--altitude: 'x' is not a number of metres" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.message);
        const auto result
            = runCalc(concat({ point.front() }, concat(entry.options, Arguments(point.begin() + 1, point.end()))));
        EXPECT_EQ(result.status, 64);
        EXPECT_NE(result.err.find(entry.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
    // An unreadable or empty value is answered as always, unconverted.
    const auto empty = runCalc({ "point", "--flow-unit", "kg/h", "straight", "DN50", "Zrak", "", "2", "15" });
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.err, "Niste definirali sve potrebne parametre za izračun.\n");
    const auto bad = runCalc({ "point", "--temperature-unit", "F", "straight", "DN50", "Zrak", "100", "2", "5x" });
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "'5x' is not a valid floating point value.\n");
}

} // namespace
