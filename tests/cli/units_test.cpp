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
    // 1.01325 x (1 - 2.25577e-5 x 600)^5.25588 = 0.94321677..., shown with six
    // figures, as is the pressure made absolute with it.
    EXPECT_NE(result.out.find("Atmosphere: 600 m altitude = 0,943217 bar ("), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Pressure used: 1,943217 bar absolute (1 bar gauge + 0,943217 bar atmosphere)"),
        std::string::npos)
        << result.out;

    const auto json = runCalc({ "point", "--format", "json", "--decimal-separator", ".", "--flow-unit", "kg/h",
        "straight", "DN50", "Zrak", "129.3", "2", "15" });
    ASSERT_EQ(json.status, 0) << json.err;
    const auto document = nlohmann::json::parse(json.out);
    // The inputs as typed, in their unit; the conversion says what they became.
    EXPECT_EQ(document["inputs"]["flow"], "129.3");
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

// The JSON's inputs are the texts as typed in every subcommand, whatever
// else the point holds (a medium not in the list too); the pressure's number
// in bar stands beside its text, the conversions under units.
TEST(Units, TheInputsAreAsTyped)
{
    const Arguments units { "--format", "json", "--decimal-separator", ".", "--pressure-unit", "kPa",
        "--temperature-unit", "F", "--flow-unit", "kg/h" };
    for (const char* medium : { "Zrak", "Zrakk" }) {
        for (const auto& [subcommand, values] :
            { std::pair<std::string, Arguments> { "point", { "straight", "DN50", medium, "129.3", "200", "59" } },
                { "table", { medium, "129.3", "200", "59" } },
                { "service", { "straight", "DN50", medium, "129.3", "200", "59", "4", "129.3" } } }) {
            SCOPED_TRACE(subcommand + " " + medium);
            const auto result = runCalc(concat(concat({ subcommand }, units), values));
            const auto inputs = nlohmann::json::parse(result.out)["inputs"];
            EXPECT_EQ(inputs["flow"], "129.3");
            EXPECT_EQ(inputs["pressure"]["text"], "200");
            EXPECT_EQ(inputs["temperature"], "59");
            if (std::string(medium) == "Zrak") {
                EXPECT_EQ(inputs["pressure"]["absolute"], 2.0);
            }
            if (subcommand == "service") {
                EXPECT_EQ(inputs["measured"]["flow"], "129.3");
                EXPECT_EQ(inputs["measured"]["pressure"]["text"], "200");
                EXPECT_EQ(inputs["measured"]["temperature"], "59");
            }
        }
    }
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
    // The header names the units typed, and the bar of the pressure used.
    EXPECT_TRUE(ours.out.starts_with("filter,size,medium,flow [kW],pressure [mbar],temperature [°F],relative_density,"
                                     "pressure_drop,velocity,message,absolute_pressure [bar]\n"))
        << ours.out;
    const auto rowsOf = [](const std::string& csv) { return csv.substr(csv.find('\n') + 1); };
    EXPECT_EQ(rowsOf(tervalo::test::keepColumns(
                  ours.out, { "pressure_drop", "velocity", "message", "absolute_pressure [bar]" })),
        rowsOf(
            tervalo::test::keepColumns(theirs.out, { "pressure_drop", "velocity", "message", "absolute_pressure" })));
    EXPECT_EQ(rowsOf(tervalo::test::keepColumns(ours.out, { "flow [kW]", "pressure [mbar]", "temperature [°F]" })),
        rowsOf(tervalo::test::keepColumns(converted, { "flow", "pressure", "temperature" })));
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

// A result that a double holds in mbar but not in the unit shown (about
// 1e306 mbar in Pa) is one fault in every format: the same verdict and exit
// status, and no figure of the model's unit under the unit's heading.
TEST(Units, AResultBeyondTheShownUnitIsAFaultInEveryFormat)
{
    const Arguments point { "straight", "DN25", "Zrak", "2e154", "2", "15" };
    const Arguments table { "Zrak", "2e154", "2", "15" };
    const Arguments service = concat(point, { "1", "1e154" });
    const std::string pointFault = "The results are beyond the range of numbers in Pa and m/s.";
    const std::string serviceFault = "The drops are beyond the range of numbers in Pa.";
    for (const auto& [subcommand, values] :
        { std::pair { "point", point }, { "table", table }, { "service", service } }) {
        SCOPED_TRACE(subcommand);
        const Arguments options { subcommand, "--decimal-separator", ".", "--drop-unit", "Pa" };
        const auto text = runCalc(concat(options, values));
        EXPECT_EQ(text.status, 1) << text.err;
        const auto json = runCalc(concat(concat(options, { "--format", "json" }), values));
        EXPECT_EQ(json.status, 1);
        const auto document = nlohmann::json::parse(json.out);
        const auto& answer = std::string(subcommand) == "table" ? document["rows"][0] : document;
        EXPECT_EQ(answer["verdict"], "fault");
        EXPECT_EQ(answer["message"], std::string(subcommand) == "service" ? serviceFault : pointFault);
        EXPECT_TRUE(answer[std::string(subcommand) == "service" ? "clean_pressure_drop" : "pressure_drop"].is_null());
        if (std::string(subcommand) == "point")
            continue;
        const auto csv = runCalc(concat(concat(options, { "--format", "csv" }), values));
        EXPECT_EQ(csv.status, 1);
        const std::size_t header = csv.out.find('\n') + 1;
        EXPECT_EQ(csv.out.substr(header, csv.out.find('\n', header) + 1 - header),
            std::string(subcommand) == "service" ? "straight,DN25,fault,,,,,,,," + serviceFault + "\n"
                                                 : "straight,DN25,fault,,," + pointFault + ",false,false\n");
    }
    // The table's other rows are held by Pa and stay computed.
    const auto rows = runCalc(concat({ "table", "--format", "json", "--drop-unit", "Pa" }, table));
    EXPECT_EQ(nlohmann::json::parse(rows.out)["rows"][1]["verdict"], "computed");
}

// The fields of a CSV without quotes, by row.
std::vector<std::vector<std::string>> recordsOf(const std::string& csv)
{
    std::vector<std::vector<std::string>> records;
    std::size_t start = 0;
    while (start < csv.size()) {
        const std::size_t end = csv.find('\n', start);
        std::vector<std::string>& fields = records.emplace_back();
        std::size_t field = start;
        for (;;) {
            const std::size_t comma = csv.find(',', field);
            if (comma == std::string::npos || comma > end) {
                fields.push_back(csv.substr(field, end - field));
                break;
            }
            fields.push_back(csv.substr(field, comma - field));
            field = comma + 1;
        }
        start = end + 1;
    }
    return records;
}

TEST(Units, TheBatchShowsItsResultsInOtherUnits)
{
    const std::string rows = "filter,size,medium,flow,pressure,temperature\n"
                             "straight,DN50,Zrak,100,2,15\n"
                             "angled,DN80,Zemni plin,2512.736,11,-21.5\n"
                             "straight,DN150,Metan,40,1.2,30\n"
                             "straight,DN50,Zrak,12x,2,15\n";
    const auto plain = runCalc({ "batch", "--decimal-separator", "." }, { .input = rows });
    const auto shown = runCalc(
        { "batch", "--decimal-separator", ".", "--drop-unit", "psi", "--velocity-unit", "ft/s" }, { .input = rows });
    EXPECT_EQ(shown.status, plain.status);
    const auto ours = recordsOf(shown.out);
    const auto theirs = recordsOf(plain.out);
    ASSERT_EQ(ours.size(), 5u) << shown.out;
    ASSERT_EQ(theirs.size(), ours.size());
    EXPECT_EQ(ours[0],
        (std::vector<std::string> { "filter", "size", "medium", "flow", "pressure", "temperature",
            "pressure_drop [psi]", "velocity [ft/s]", "message" }));
    for (std::size_t i = 1; i < ours.size(); ++i) {
        SCOPED_TRACE(theirs[i][3]);
        ASSERT_EQ(ours[i].size(), theirs[i].size());
        // The fields as typed and the message alike.
        EXPECT_EQ(
            std::vector(ours[i].begin(), ours[i].begin() + 6), std::vector(theirs[i].begin(), theirs[i].begin() + 6));
        EXPECT_EQ(ours[i][8], theirs[i][8]);
        if (theirs[i][6].empty()) {
            EXPECT_EQ(ours[i][6] + ours[i][7], "");
            continue;
        }
        // Within the last digit shown of the default run's results converted.
        EXPECT_NEAR(std::stod(ours[i][6]), std::stod(theirs[i][6]) * 100 / 6894.757293168361, 0.001);
        EXPECT_NEAR(std::stod(ours[i][7]), std::stod(theirs[i][7]) / 0.3048, 0.001 + 0.0005 / 0.3048);
        EXPECT_EQ(ours[i][6].size() - ours[i][6].find('.'), 4u) << ours[i][6];
    }
}

TEST(Units, TheLimitsStayInTheModelsUnitsAndTheMeasuredDropIsReadInTheDropUnit)
{
    // Each pair asks the same with the results shown in the model's units
    // and in others: the same limits, and 1000 Pa measured are 10 mbar.
    struct Case {
        Arguments model, shown;
        std::vector<std::string_view> alike; // CSV columns both give alike
        std::string header; // the start of the shown CSV's header
    };
    const Case cases[] {
        { { "max-flow", "--max-pressure-drop", "50", "--max-velocity", "15", "Zrak", "2", "15" },
            { "max-flow", "--drop-unit", "Pa", "--velocity-unit", "ft/s", "--max-pressure-drop", "50", "--max-velocity",
                "15", "Zrak", "2", "15" },
            { "size", "max_flow", "binding_limit" },
            "filter,size,verdict,max_flow,binding_limit,velocity [ft/s],pressure_drop [Pa],message\n" },
        { { "service", "--limit", "30", "straight", "DN50", "Zrak", "100", "2", "15", "10", "50" },
            { "service", "--drop-unit", "Pa", "--limit", "30", "straight", "DN50", "Zrak", "100", "2", "15", "1000",
                "50" },
            { "ratio", "factor_reached", "limit_exceeded", "element" },
            "filter,size,verdict,clean_pressure_drop [Pa],scaled_pressure_drop [Pa],ratio," },
        { { "table", "--max-pressure-drop", "5", "Zrak", "100", "2", "15" },
            { "table", "--drop-unit", "kPa", "--max-pressure-drop", "5", "Zrak", "100", "2", "15" },
            { "size", "within_limits", "smallest" }, "filter,size,verdict,pressure_drop [kPa],velocity,message," },
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.shown.front());
        const auto csv = [](const Arguments& arguments) {
            return runCalc(concat({ arguments.front(), "--format", "csv", "--decimal-separator", "." },
                Arguments(arguments.begin() + 1, arguments.end())));
        };
        const auto model = csv(entry.model);
        const auto shown = csv(entry.shown);
        ASSERT_EQ(model.status, 0) << model.err;
        ASSERT_EQ(shown.status, 0) << shown.err;
        EXPECT_TRUE(shown.out.starts_with(entry.header)) << shown.out;
        EXPECT_EQ(
            tervalo::test::keepColumns(shown.out, entry.alike), tervalo::test::keepColumns(model.out, entry.alike));
    }
    // The text names the units of the results; the limits stay as typed.
    const auto maxFlow = runCalc({ "max-flow", "--decimal-separator", ".", "--drop-unit", "Pa", "--velocity-unit",
        "ft/s", "--max-pressure-drop", "50", "Zrak", "2", "15" });
    EXPECT_TRUE(
        maxFlow.out.starts_with("filter    size   max flow [m³/h]  binding limit  velocity [ft/s]  pressure drop "
                                "[Pa]\nstraight  DN25            82.953  velocity                65.617  "
                                "          4828.022\n"))
        << maxFlow.out;
    EXPECT_NE(maxFlow.out.find("Limits: velocity at most 20.000 m/s, pressure drop at most 50.000 mbar.\n"),
        std::string::npos)
        << maxFlow.out;
    const auto service = runCalc({ "service", "--decimal-separator", ".", "--drop-unit", "Pa", "--limit", "30",
        "straight", "DN50", "Zrak", "100", "2", "15", "1000", "50" });
    EXPECT_EQ(service.out,
        "Clean drop at the design point [Pa]: 856.875\n"
        "Measured drop scaled to the design point [Pa]: 4000.000\n"
        "Ratio of the scaled to the clean drop: 4.668\n"
        "Verdict: change the element (at least 2 times the clean drop, and above 30 mbar).\n"
        "Change at [Pa]: 428.438\n"
        "Measured drop: 1000 Pa = 10 mbar (x 0.01).\n");
    // The other model's drop for a point is shown in the unit too.
    const auto point = runCalc(
        { "point", "--decimal-separator", ".", "--drop-unit", "Pa", "straight", "DN50", "Zrak", "100", "2", "15" });
    EXPECT_TRUE(point.err.ends_with("(--model corrected): by it 244.759 Pa.\n")) << point.err;
    // The batch's limits alike.
    const std::string rows = "filter,size,medium,flow,pressure,temperature\nstraight,DN50,Zrak,100,2,15\n"
                             "straight,DN80,Zrak,100,2,15\n";
    const auto batchModel = runCalc({ "batch", "--max-pressure-drop", "5" }, { .input = rows });
    const auto batchShown = runCalc({ "batch", "--drop-unit", "mmH2O", "--max-pressure-drop", "5" }, { .input = rows });
    EXPECT_EQ(tervalo::test::keepColumns(batchShown.out, { "within_limits", "binding_limit" }),
        tervalo::test::keepColumns(batchModel.out, { "within_limits", "binding_limit" }));
    EXPECT_NE(batchModel.out.find("false"), std::string::npos);
    EXPECT_NE(batchModel.out.find("true"), std::string::npos);
}

TEST(Units, TheWorkingShowsEachConversion)
{
    const Arguments point { "--decimal-separator", ".", "--explain", "--pressure-unit", "psi", "--gauge",
        "--temperature-unit", "F", "straight", "DN50", "Zrak", "100", "14.5", "59" };
    const auto text = runCalc(concat({ "point" }, point));
    ASSERT_EQ(text.status, 0) << text.err;
    // The value as given, then the factor or formula and the value stored,
    // before the formulas' steps; the conversion lines give way to them.
    EXPECT_NE(text.out.find("\ntemperature as given                                    59  degF          as typed\n"
                            "temperature: (- 32) x 5/9                               15  degC          double, stored\n"
                            "pressure as given                                     14.5  psi gauge     as typed\n"
                            "pressure: x 0.06894757293168362         0.9997398075094124  bar gauge     double, stored\n"
                            "flow squared "),
        std::string::npos)
        << text.out;
    EXPECT_EQ(text.out.find("Temperature: 59 degF"), std::string::npos) << text.out;
    const auto json = runCalc(concat({ "point", "--format", "json" }, point));
    const auto working = nlohmann::json::parse(json.out)["working"];
    ASSERT_GT(working.size(), 4u);
    EXPECT_EQ(working[0], nlohmann::json::parse(R"({"step": "temperature as given", "unit": "degF", "held": "typed",
        "text": "59", "value": 59})"));
    EXPECT_EQ(working[3]["held"], "double");
    EXPECT_EQ(working[3]["value"], 0.9997398075094124);
    EXPECT_EQ(working[4]["step"], "flow squared");
}

TEST(Units, AValueBeyondTheRangeOnceConvertedIsAnErrorOfItsOwn)
{
    // 1e300 kW at 1e-10 kWh/m3 is 1e310 m3/h; 1e308 MPa is 1e309 bar; 1e307 psi
    // is 6.9e308 mbar.
    const std::string flow = "The flow of 1e300 kW is beyond the range of numbers once converted into Nm3/h.";
    const std::string pressure = "The pressure of 1e308 MPa is beyond the range of numbers once converted into bar.";
    const Arguments kW { "--flow-unit", "kW", "--calorific-value", "1e-10" };
    struct Case {
        Arguments arguments;
        int status;
        std::string err; // contains
        std::string input = {};
        std::string out = {}; // contains
    };
    const Case cases[] {
        { concat(concat({ "point" }, kW), { "straight", "DN50", "Zrak", "1e300", "2", "15" }), 1, flow + "\n" },
        { concat(concat({ "table" }, kW), { "Zrak", "1e300", "2", "15" }), 1, flow + "\n" },
        { { "max-flow", "--pressure-unit", "MPa", "Zrak", "1e308", "15" }, 1, pressure + "\n" },
        { concat(concat({ "service" }, kW), { "straight", "DN50", "Zrak", "1e300", "2", "15", "10", "50" }), 1,
            flow + "\n" },
        { concat({ "batch" }, kW), 1, "",
            "filter,size,medium,flow,pressure,temperature\nstraight,DN50,Zrak,1e300,2,15\nstraight,DN50,Zrak,1,2,15\n",
            "straight,DN50,Zrak,1e300,2,15,,," + flow + "\nstraight,DN50,Zrak,1,2,15," },
        { { "service", "--drop-unit", "psi", "straight", "DN50", "Zrak", "100", "2", "15", "1e307", "50" }, 1,
            "The measured drop of 1e307 psi is beyond the range of numbers once converted into mbar.\n" },
        { { "point", "--gauge", "--altitude=-1e300", "straight", "DN50", "Zrak", "100", "1", "15" }, 64,
            "--altitude: The atmosphere of -1e300 m altitude is beyond the range" },
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.arguments.front());
        const auto result = runCalc(entry.arguments, { .input = entry.input });
        EXPECT_EQ(result.status, entry.status) << result.err;
        EXPECT_NE(result.err.find(entry.err), std::string::npos) << result.err;
        EXPECT_NE(result.out.find(entry.out), std::string::npos) << result.out;
    }
}

// A fault that comes before a value's conversion (a label not in the lists,
// or another value beyond its unit's range) leaves the value in its unit: the
// JSON's inputs give no absolute pressure in bar for it, and no warning reads
// it as bar or degrees Celsius.
TEST(Units, AValueLeftInItsUnitIsNoNumberInTheModels)
{
    struct Case {
        Arguments arguments;
        std::string pressurePath = {}; // "" for the inputs' pressure, "measured" for the measured one
    };
    const Case cases[] {
        { { "point", "--pressure-unit", "kPa", "straight", "DN99", "Zrak", "100", "200", "15" } },
        { { "point", "--pressure-unit", "MPa", "straight", "DN50", "Zrak", "100", "1e308", "15" } },
        { { "table", "--pressure-unit", "MPa", "Zrak", "100", "1e308", "15" } },
        { { "max-flow", "--pressure-unit", "MPa", "Zrak", "1e308", "15" } },
        { { "service", "--pressure-unit", "MPa", "straight", "DN50", "Zrak", "100", "1e308", "15", "10", "50" } },
        { { "service", "--pressure-unit", "MPa", "--measured-pressure", "1e308", "straight", "DN50", "Zrak", "100",
              "0.2", "15", "10", "50" },
            "measured" },
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.arguments[3]);
        const auto json = runCalc(concat({ entry.arguments[0], "--format", "json", "--decimal-separator", "." },
            Arguments(entry.arguments.begin() + 1, entry.arguments.end())));
        EXPECT_EQ(json.status, 1) << json.err;
        const auto document = nlohmann::json::parse(json.out);
        const auto& inputs = document["inputs"];
        const auto& pressure = entry.pressurePath.empty() ? inputs["pressure"] : inputs["measured"]["pressure"];
        EXPECT_TRUE(pressure["absolute"].is_null()) << pressure;
        EXPECT_TRUE(document["message"].is_string());
    }
    // -500 degF is -295.6 degC: a point refused for its size names no
    // temperature of -500 degC.
    const auto refused
        = runCalc({ "point", "--temperature-unit", "F", "straight", "DN99", "Zrak", "100", "2", "-500" });
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err.find("-500 °C"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("'DN99' is not a size"), std::string::npos) << refused.err;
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
        // The formula is the troposphere's, which ends at 11 km.
        { { "--gauge", "--altitude", "11000.5" },
            "--altitude: '11000.5' is above 11000 m, where the standard atmosphere's troposphere ends" },
        { { "--gauge", "--altitude", "20000" }, "'20000' is above 11000 m" },
        // An atmosphere read in another unit is refused in it.
        { { "--pressure-unit", "kPa", "--gauge", "--atmosphere", "0" },
            "--atmosphere: The atmosphere must be a number above 0 kPa." },
        // A flag says yes or no, or nothing: 3 is neither.
        { { "--gauge=3" }, "--gauge: '3' is not for a flag" },
        { { "--explain=2" }, "--explain: '2' is not for a flag" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.message);
        const auto result
            = runCalc(concat({ point.front() }, concat(entry.options, Arguments(point.begin() + 1, point.end()))));
        EXPECT_EQ(result.status, 64);
        EXPECT_NE(result.err.find(entry.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(runCalc(concat({ point.front(), "--gauge=false" }, Arguments(point.begin() + 1, point.end()))).out,
        runCalc(point).out);
    // The units shown are checked alike wherever they are taken.
    for (const Arguments& arguments :
        { Arguments { "batch", "--drop-unit", "atm" },
            Arguments { "max-flow", "--drop-unit", "atm", "Zrak", "2", "15" },
            Arguments { "service", "--drop-unit", "atm", "straight", "DN50", "Zrak", "100", "2", "15", "10", "50" } }) {
        SCOPED_TRACE(arguments.front());
        const auto result = runCalc(arguments);
        EXPECT_EQ(result.status, 64);
        EXPECT_NE(
            result.err.find("'atm' is not a unit of pressure drop; the units are mbar, Pa, kPa, psi, inH2O, mmH2O"),
            std::string::npos)
            << result.err;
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
