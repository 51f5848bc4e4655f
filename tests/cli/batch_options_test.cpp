// The options that apply to every row of a batch: gauge pressure and the
// limits, checked against the point and max-flow subcommands.

#include "run_process.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using tervalo::test::keepColumns;
using tervalo::test::ProcessOptions;
using tervalo::test::runCalc;

const std::string Header = "filter,size,medium,flow,pressure,temperature\n";

// Each row's answer and pressure used are those that point --gauge prints.
TEST(BatchOptions, GaugeAsThePointReadsIt)
{
    const std::vector<std::vector<std::string>> rows { { "straight", "DN50", "Zemni plin", "100", "1", "15" },
        { "angled", "DN25", "Zrak", "40", "0,5", "-10" } };
    const std::vector<std::string> options { "--decimal-separator", ",", "--gauge", "--atmosphere", "0,98" };
    std::string input = Header;
    std::string expected = "pressure_drop,velocity,absolute_pressure\n";
    for (const auto& row : rows) {
        for (const std::string& value : row)
            input += (value == row.front() ? "" : ";") + value;
        input += "\n";
        std::vector<std::string> command { "point" };
        command.insert(command.end(), options.begin(), options.end());
        command.insert(command.end(), row.begin(), row.end());
        const auto point = runCalc(command);
        ASSERT_EQ(point.status, 0) << point.err;
        // "Pad tlaka [mbar]: 5,124", "Brzina ... [m/s]: 6,277", "Pressure used: 1,98 bar absolute (...)"
        std::vector<std::string> values;
        for (std::size_t at = 0; (at = point.out.find(": ", at)) != std::string::npos; at += 2)
            values.push_back(point.out.substr(at + 2, point.out.find_first_of(" \n", at + 2) - at - 2));
        ASSERT_EQ(values.size(), 3u) << point.out;
        expected += values[0] + ";" + values[1] + ";" + values[2] + "\n";
    }
    input.replace(0, Header.size(), "filter;size;medium;flow;pressure;temperature\n");
    std::vector<std::string> command { "batch" };
    command.insert(command.end(), options.begin(), options.end());
    const auto result = runCalc(command, ProcessOptions { .input = input });
    EXPECT_EQ(result.status, 0) << result.err;
    // The output keeps the input's ';'; no field holds one.
    std::string got = "pressure_drop,velocity,absolute_pressure\n";
    for (std::size_t at = result.out.find('\n') + 1; at < result.out.size();) {
        const std::size_t end = result.out.find('\n', at);
        const std::string line = result.out.substr(at, end - at);
        std::vector<std::string> fields;
        for (std::size_t from = 0;;) {
            const std::size_t next = line.find(';', from);
            fields.push_back(line.substr(from, next - from));
            if (next == std::string::npos)
                break;
            from = next + 1;
        }
        ASSERT_EQ(fields.size(), 10u) << line;
        got += fields[6] + ";" + fields[7] + ";" + fields[9] + "\n";
        at = end + 1;
    }
    EXPECT_EQ(got, expected);
}

// At each size's largest flow the row is within the limits and names the
// limit that max-flow names; 0.002 m³/h more is beyond them.
TEST(BatchOptions, LimitsAsMaxFlowJudgesThem)
{
    const auto maxFlow = runCalc(
        { "max-flow", "--decimal-separator", ".", "--format", "json", "--max-pressure-drop", "50", "Zrak", "2", "15" });
    ASSERT_EQ(maxFlow.status, 0) << maxFlow.err;
    const auto sizes = nlohmann::json::parse(maxFlow.out)["sizes"];
    std::string input = Header;
    std::string expected = "within_limits,binding_limit\n";
    for (const auto& size : sizes) {
        const std::string start = size["filter"].get<std::string>() + "," + size["size"].get<std::string>() + ",Zrak,";
        const double flow = size["max_flow"]["value"].get<double>();
        input += start + size["max_flow"]["text"].get<std::string>() + ",2,15\n";
        input += start + std::to_string(flow + 0.002) + ",2,15\n";
        const std::string binding = size["binding_limit"].get<std::string>();
        expected += "true," + binding + "\nfalse," + binding + "\n";
    }
    input += "straight,DN50,Zrak,,2,15\n";
    expected += ",\n";
    const auto result = runCalc(
        { "batch", "--decimal-separator", ".", "--max-pressure-drop", "50" }, ProcessOptions { .input = input });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(keepColumns(result.out, { "within_limits", "binding_limit" }), expected);
    EXPECT_EQ(result.out.find("absolute_pressure"), std::string::npos);
}

// Without a limit option there are no limit columns; with --max-velocity
// alone the velocity binds.
TEST(BatchOptions, LimitColumnsOnlyWithALimit)
{
    const std::string input = Header + "straight,DN25,Zrak,100,2,15\nstraight,DN150,Zrak,100,2,15\n";
    const auto plain = runCalc({ "batch", "--decimal-separator", "." }, ProcessOptions { .input = input });
    EXPECT_EQ(plain.out.find("within_limits"), std::string::npos);
    const auto velocity
        = runCalc({ "batch", "--decimal-separator", ".", "--max-velocity", "10" }, ProcessOptions { .input = input });
    EXPECT_EQ(keepColumns(velocity.out, { "within_limits", "binding_limit" }),
        "within_limits,binding_limit\nfalse,velocity\ntrue,velocity\n");
    const auto refused
        = runCalc({ "batch", "--decimal-separator", ".", "--max-velocity", "-1" }, ProcessOptions { .input = input });
    EXPECT_EQ(refused.status, 64);
}

} // namespace
