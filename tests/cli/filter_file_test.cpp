// Filter types from a file (--filters) through the binary.

#include "run_process.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tervalo::test::runCalc;

// The built-in types restated under the keys trv and molk.
const std::string Restated = std::string(TERVALO_CLI_FIXTURES) + "/builtin-restated.json";

struct Renamed {
    std::string key;
    std::string builtIn;
};
const Renamed RenamedTypes[] = { { "trv", "straight" }, { "molk", "angled" } };

// A message names a type by its key: "the molk filter".
std::string withBuiltInName(std::string text, const Renamed& type)
{
    const std::string name = "the " + type.key + " filter";
    for (std::size_t at = 0; (at = text.find(name, at)) != std::string::npos;)
        text.replace(at + 4, type.key.size(), type.builtIn);
    return text;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A text listing every type's rows: each row of a restated type is the
// built-in type's row under the other name, its column as wide.
void expectRowsRestated(const std::string& text)
{
    const std::vector<std::string> lines = linesOf(text);
    for (const Renamed& type : RenamedTypes) {
        std::vector<std::string> builtIn;
        std::vector<std::string> restated;
        for (const std::string& line : lines) {
            if (line.starts_with(type.builtIn + " "))
                builtIn.push_back(line.substr(type.builtIn.size()));
            if (line.starts_with(type.key + " "))
                restated.push_back(line.substr(type.builtIn.size()));
        }
        SCOPED_TRACE(type.key);
        EXPECT_FALSE(builtIn.empty());
        EXPECT_EQ(restated, builtIn);
    }
}

// The same for a JSON document's list of entries that name their filter,
// but for how a file gave its loss.
void expectEntriesRestated(const nlohmann::json& entries)
{
    for (const Renamed& type : RenamedTypes) {
        std::vector<nlohmann::json> builtIn;
        std::vector<nlohmann::json> restated;
        for (nlohmann::json entry : entries) {
            const std::string filter = entry.at("filter").get<std::string>();
            entry.erase("filter");
            entry.erase("loss_given_as"); // what the file gave; sizes only
            if (filter == type.builtIn)
                builtIn.push_back(entry);
            if (filter == type.key)
                restated.push_back(entry);
        }
        SCOPED_TRACE(type.key);
        EXPECT_FALSE(builtIn.empty());
        EXPECT_EQ(restated, builtIn);
    }
}

// point and service answer a restated type as the built-in one, byte for
// byte, warnings and faults included, but for the name in JSON.
TEST(FilterFile, PointAndServiceAnswerARestatedTypeAsTheBuiltInOne)
{
    const std::vector<std::vector<std::string>> commands = {
        { "point", "--decimal-separator", ".", "@", "DN50", "Zrak", "100", "2", "15" },
        { "point", "--decimal-separator", ".", "--model", "corrected", "@", "DN100", "Metan", "1500", "0.2", "-15" },
        { "point", "--decimal-separator", ".", "@", "DN25", "Propan", "12x", "2", "15" },
        { "point", "--decimal-separator", ".", "@", "DN150", "Zrak", "100", "2", "15" },
        { "point", "--decimal-separator", ".", "--explain", "@", "DN80", "Butan", "700", "4", "40" },
        { "point", "--decimal-separator", ".", "--format", "json", "@", "DN50", "Zemni plin", "250", "3", "5" },
        { "service", "--decimal-separator", ".", "@", "DN50", "Zrak", "100", "2", "15", "10", "50" },
        { "service", "--decimal-separator", ".", "--format", "json", "@", "DN80", "Zrak", "400", "2", "15", "4",
            "300" },
    };
    for (const auto& command : commands) {
        for (const Renamed& type : RenamedTypes) {
            std::vector<std::string> builtIn = command;
            std::vector<std::string> restated = command;
            std::replace(builtIn.begin(), builtIn.end(), std::string("@"), type.builtIn);
            std::replace(restated.begin(), restated.end(), std::string("@"), type.key);
            restated.insert(restated.begin() + 1, { "--filters", Restated });
            const auto expected = runCalc(builtIn);
            const auto got = runCalc(restated);
            SCOPED_TRACE(command[0] + " " + command[command.size() - 6] + " " + type.key);
            EXPECT_EQ(got.status, expected.status);
            EXPECT_EQ(withBuiltInName(got.err, type), expected.err);
            if (std::find(command.begin(), command.end(), "json") != command.end()) {
                nlohmann::json document = nlohmann::json::parse(got.out);
                ASSERT_EQ(document["inputs"]["filter"], type.key);
                document["inputs"]["filter"] = type.builtIn;
                // The basis records each run's own command line.
                nlohmann::json builtInDocument = nlohmann::json::parse(expected.out);
                document["basis"].erase("command_line");
                builtInDocument["basis"].erase("command_line");
                EXPECT_EQ(document, builtInDocument);
            } else {
                EXPECT_EQ(got.out, expected.out);
            }
        }
    }
}

// table, max-flow and sizes list the file's types after the built-in ones,
// each row as the built-in type's, in text and JSON.
TEST(FilterFile, ListingSubcommandsGiveARestatedTypeTheBuiltInRows)
{
    const std::vector<std::vector<std::string>> commands = {
        { "table", "--decimal-separator", ".", "Zrak", "100", "2", "15" },
        { "table", "--decimal-separator", ".", "--max-pressure-drop", "5", "Propan", "60", "1.5", "0" },
        { "max-flow", "--decimal-separator", ".", "Metan", "4", "15" },
        { "max-flow", "--decimal-separator", ".", "--max-pressure-drop", "20", "Zrak", "2", "15" },
        { "sizes", "--decimal-separator", "." },
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0]);
        std::vector<std::string> withFile = command;
        withFile.insert(withFile.begin() + 1, { "--filters", Restated });
        const auto text = runCalc(withFile);
        EXPECT_EQ(text.status, 0) << text.err;
        expectRowsRestated(text.out);

        withFile.insert(withFile.begin() + 1, { "--format", "json" });
        const auto json = runCalc(withFile);
        EXPECT_EQ(json.status, 0) << json.err;
        const nlohmann::json document = nlohmann::json::parse(json.out);
        expectEntriesRestated(document.at(command[0] == "max-flow" ? "sizes"
                : command[0] == "table"                            ? "rows"
                                                                   : "sizes"));
    }
}

TEST(FilterFile, BatchTakesTheKeysInItsFilterColumn)
{
    std::string input = "filter,size,medium,flow,pressure,temperature\n";
    const std::vector<std::string> rows = { "@,DN50,Zrak,100,2,15", "@,DN80,Zemni plin,2512.736,11,-21.5",
        "@,DN50,Zrak,12x,2,15", "@,DN150,Zrak,100,2,15", "@,DN25,Metan,,10,55" };
    std::string builtIn = input;
    std::string restated = input;
    for (const Renamed& type : RenamedTypes) {
        for (const std::string& row : rows) {
            builtIn += type.builtIn + row.substr(1) + "\n";
            restated += type.key + row.substr(1) + "\n";
        }
    }
    const auto expected = runCalc({ "batch", "--decimal-separator", "." }, { builtIn });
    const auto got = runCalc({ "batch", "--filters", Restated, "--decimal-separator", "." }, { restated });
    EXPECT_EQ(got.status, expected.status);
    std::string renamed = got.out;
    for (const Renamed& type : RenamedTypes) {
        for (std::size_t at = 0; (at = renamed.find("\n" + type.key + ",", at)) != std::string::npos;)
            renamed.replace(at + 1, type.key.size(), type.builtIn);
    }
    // A size the type lacks is named with the type's key.
    EXPECT_NE(got.out.find("'DN150' is not a size of the molk filter"), std::string::npos) << got.out;
    for (const Renamed& type : RenamedTypes)
        renamed = withBuiltInName(renamed, type);
    EXPECT_EQ(renamed, expected.out);
}

// Without the file the keys are no filter types, and the built-in keys stay
// the built-in types whatever the file holds.
TEST(FilterFile, TheKeysAreTypesOnlyWithTheFile)
{
    const auto without = runCalc({ "point", "--decimal-separator", ".", "trv", "DN50", "Zrak", "100", "2", "15" });
    EXPECT_EQ(without.status, 1);
    const auto listed = runCalc(
        { "point", "--filters", Restated, "--decimal-separator", ".", "ystr", "DN50", "Zrak", "1", "2", "3" });
    EXPECT_EQ(listed.status, 1);
    EXPECT_EQ(listed.err,
        "'ystr' is not a filter type; the filter types are straight (or 0), angled (or 1), trv (or 2) "
        "and molk (or 3).\n");
    const auto byIndex = runCalc(
        { "point", "--filters", Restated, "--decimal-separator", ".", "2", "DN50", "Zrak", "100", "2", "15" });
    EXPECT_EQ(byIndex.out,
        runCalc({ "point", "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "2", "15" }).out);
}

// A type's own velocity limit holds for its sizes unless --max-velocity is
// given, and is said once, after the limits' line.
TEST(FilterFile, ATypesOwnVelocityLimitHoldsForItsSizes)
{
    const std::string folder = ::testing::TempDir();
    const std::string file = folder + "/slow.json";
    {
        std::ofstream out(file);
        out << R"({"version": 1, "types": [{"key": "slow", "title": {"en": "Slow"}, "max_velocity": 5,
  "sizes": [{"size": "DN50", "bore_mm": 55, "zeta": 0.0457}, {"size": "DN100", "bore_mm": 107, "zeta": 0.00635}]}]})";
    }
    const std::vector<std::string> point = { "--decimal-separator", ".", "Zrak", "100", "2", "15" };
    std::vector<std::string> table = { "table", "--filters", file };
    table.insert(table.end(), point.begin(), point.end());
    const auto own = runCalc(table);
    EXPECT_NE(own.out.find("slow      DN50                  8.569           6.249  no\n"
                           "slow      DN100                 1.191           1.651  yes  <- smallest\n"),
        std::string::npos)
        << own.out;
    EXPECT_NE(own.out.find("Limits: velocity at most 20.000 m/s; no pressure-drop limit.\n"
                           "slow: velocity at most 5.000 m/s, the filter file's limit for its sizes.\n"),
        std::string::npos)
        << own.out;

    table.insert(table.begin() + 1, { "--max-velocity", "20" });
    const auto given = runCalc(table);
    EXPECT_NE(
        given.out.find("slow      DN50                  8.569           6.249  yes  <- smallest\n"), std::string::npos)
        << given.out;
    EXPECT_EQ(given.out.find("filter file's limit"), std::string::npos);

    const auto flows = runCalc({ "max-flow", "--filters", file, "--format", "json", "Zrak", "2", "15" });
    const nlohmann::json document = nlohmann::json::parse(flows.out);
    EXPECT_EQ(document["inputs"]["limits"]["own_max_velocity"], nlohmann::json({ { "slow", 5.0 } }));
    for (const nlohmann::json& size : document["sizes"]) {
        if (size["filter"] == "slow")
            EXPECT_EQ(size["velocity"]["text"], "5.000") << size;
    }
}

// sizes lists a file's sizes with their bore, the coefficient each form
// gives and K: the K given comes back, a zeta given shows as given.
TEST(FilterFile, SizesListsTheFilesSizes)
{
    const std::string file = ::testing::TempDir() + "/ystr.json";
    {
        std::ofstream out(file);
        out << R"({"version": 1, "types": [{"key": "ystr", "title": {"en": "Y strainer", "hr": "Filtar Y"},
   "sizes": [{"size": "DN40", "bore_mm": 41, "K": 3.0}, {"size": "DN50", "bore_mm": 55, "zeta": 0.0457},
             {"size": "DN65", "bore_mm": 66, "reference": {"flow": 200, "drop_mbar": 4.0}}]}]})";
    }
    const auto text = runCalc({ "sizes", "--filters", file, "--decimal-separator", "." });
    EXPECT_NE(text.out.find("ystr      DN40          41      0.0856747                  3.000\n"
                            "ystr      DN50          55         0.0457                  5.182\n"
                            "ystr      DN65          66     0.00997889                  2.346\n"),
        std::string::npos)
        << text.out;
    const nlohmann::json json = nlohmann::json::parse(runCalc({ "sizes", "--filters", file, "--format", "json" }).out);
    std::vector<std::string> forms;
    for (const nlohmann::json& size : json["sizes"]) {
        if (size["filter"] == "ystr")
            forms.push_back(size["loss_given_as"]);
        else
            EXPECT_FALSE(size.contains("loss_given_as"));
    }
    EXPECT_EQ(forms, (std::vector<std::string> { "K", "zeta", "reference" }));
}

// The documentation's example is the file these tests restate the built-in
// types with.
TEST(FilterFile, TheDocumentedExampleIsTheRestatingFile)
{
    const std::string page
        = tervalo::test::readFile(std::string(TERVALO_CLI_FIXTURES) + "/../../../docs/filter-files.md");
    const std::size_t start = page.find("```json\n");
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = page.find("```", start + 8);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(page.substr(start + 8, end - start - 8)),
        nlohmann::json::parse(tervalo::test::readFile(Restated)));
}

// A file that is refused stops every subcommand before it starts: exit
// status 2, its message, and nothing on standard output.
TEST(FilterFile, ARefusedFileStopsTheRun)
{
    const std::string folder = ::testing::TempDir();
    const std::string half = folder + "/half-bad.json";
    {
        std::ofstream out(half);
        out << R"({"version": 1, "types": [
  {"key": "good", "title": {"en": "Good"}, "sizes": [{"size": "DN40", "bore_mm": 41, "zeta": 0.1}]},
  {"key": "bad", "title": {"en": "Bad"}, "sizes": [{"size": "DN40", "bore_mm": 41, "K": -1}]}]})";
    }
    const std::vector<std::vector<std::string>> commands = {
        { "point", "--filters", half, "good", "DN40", "Zrak", "1", "1", "1" },
        { "sizes", "--filters", half },
        { "table", "--filters=" + half, "Zrak", "1", "1", "1" },
        { "batch", "--filters", half },
        { "point", "--filters", folder + "/none.json", "straight", "DN50", "Zrak", "1", "1", "1" },
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0] + " " + command[2]);
        const auto result = runCalc(command, { "filter,size,medium,flow,pressure,temperature\n" });
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(result.err.starts_with("tervalo-calc: " + folder)) << result.err;
    }
    EXPECT_EQ(runCalc(commands[1]).err,
        "tervalo-calc: " + half + ": type 2 (\"bad\"), size 1 (\"DN40\"): \"K\" must be a number above 0, not -1\n");
}

} // namespace
