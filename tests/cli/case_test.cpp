// A case saved with --save-case and run again with --case: the same output,
// byte for byte, under another locale too; the command line's options and
// values take precedence; a bad case file is refused with the key named.

#include "run_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using tervalo::test::ProcessOptions;
using tervalo::test::readFile;
using tervalo::test::runCalc;
using Arguments = std::vector<std::string>;

// The cases are saved in a folder of this process's own, emptied on first
// use (a process of an earlier run may have had the same id and left it) and
// removed at exit, so that no test reads a case another run saved.
std::string casePath(const std::string& name)
{
    struct Folder {
        std::filesystem::path path
            = std::filesystem::temp_directory_path() / ("tervalo-case-test-" + std::to_string(::getpid()));
        Folder()
        {
            std::filesystem::remove_all(path);
            std::filesystem::create_directories(path);
        }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return (folder.path / name).string();
}

ProcessOptions inLocale(const char* locale)
{
    ProcessOptions options;
    options.environment = { std::string("LC_ALL=") + locale, "LC_NUMERIC=", "LANG=" };
    return options;
}

struct RoundTrip {
    const char* name;
    Arguments arguments; // the subcommand first
};

TEST(Cases, RunAgainGiveTheSameOutput)
{
    const RoundTrip trips[] = {
        { "point",
            { "point", "--decimal-separator", ",", "--gauge", "--", "straight", "DN50", "Zrak", "100", "0,5", "-15" } },
        { "point explained",
            { "point", "--explain", "--relative-density", "0,7", "--decimal-separator", ",", "angled", "DN80", "250",
                "3", "20" } },
        { "table",
            { "table", "--decimal-separator", ",", "--max-pressure-drop", "5", "--max-velocity", "15", "Zemni plin",
                "250", "1,2", "10" } },
        { "max-flow",
            { "max-flow", "--format", "json", "--mixture", "Propan=40;Butan=60", "--decimal-separator", ",", "2,5",
                "15" } },
        { "service",
            { "service", "--factor", "3", "--measured-pressure", "2.5", "--decimal-separator", ".", "straight", "DN50",
                "Zrak", "100", "2", "15", "10", "50" } },
        { "incomplete", { "point", "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "", "15" } },
    };
    for (const RoundTrip& trip : trips) {
        SCOPED_TRACE(trip.name);
        const std::string file = casePath("case.json");
        std::filesystem::remove(file);
        Arguments saving = trip.arguments;
        saving.insert(saving.begin() + 1, { "--save-case", file });
        const auto first = runCalc(saving, inLocale("C"));
        const nlohmann::json saved = nlohmann::json::parse(readFile(file));
        EXPECT_EQ(saved["version"], 1);
        EXPECT_EQ(saved["subcommand"], trip.arguments.front());
        // Again, without the subcommand and in a locale of another separator
        // (not installed here, so it would give '.' with a warning).
        const auto again = runCalc({ "--case", file }, inLocale("hr_HR.UTF-8"));
        EXPECT_EQ(again.status, first.status);
        // A document's basis records each run's own command line.
        const auto withoutCommandLine = [](const std::string& out) {
            if (!out.starts_with("{"))
                return out;
            nlohmann::json document = nlohmann::json::parse(out);
            document["basis"].erase("command_line");
            return document.dump();
        };
        EXPECT_EQ(withoutCommandLine(again.out), withoutCommandLine(first.out));
        EXPECT_EQ(again.err, first.err);
        EXPECT_NE(first.out + first.err, "");
    }
}

// Options on the command line win over the case's, values given there
// replace the case's, and saving a reopened case keeps both.
TEST(Cases, TheCommandLineTakesPrecedence)
{
    const std::string file = casePath("table.json");
    const std::string resaved = casePath("table-again.json");
    ASSERT_EQ(runCalc({ "table", "--save-case", file, "--decimal-separator", ".", "--max-pressure-drop", "5", "Zrak",
                          "100", "2", "15" })
                  .status,
        0);
    const auto changed = runCalc({ "table", "--case", file, "--max-pressure-drop", "50", "--save-case", resaved, "--",
        "Metan", "300", "4", "15" });
    const auto direct
        = runCalc({ "table", "--decimal-separator", ".", "--max-pressure-drop", "50", "Metan", "300", "4", "15" });
    EXPECT_EQ(changed.status, direct.status);
    EXPECT_EQ(changed.out, direct.out);
    const nlohmann::json saved = nlohmann::json::parse(readFile(resaved));
    EXPECT_EQ(saved["options"]["max-pressure-drop"], "50");
    EXPECT_EQ(saved["options"]["decimal-separator"], ".");
    EXPECT_EQ(saved["values"], nlohmann::json({ "Metan", "300", "4", "15" }));
    EXPECT_FALSE(saved["options"].contains("case"));
    EXPECT_FALSE(saved["options"].contains("save-case"));
}

// An option that takes the place of another wins over the case's other
// as it wins over the case's own.
TEST(Cases, TheCommandLinesAlternativeTakesPrecedence)
{
    struct Alternative {
        const char* name;
        Arguments saved; // the subcommand first
        Arguments instead; // given with --case
        Arguments direct; // the same run without a case
    };
    const Alternative alternatives[] = {
        { "altitude for atmosphere",
            { "point", "--gauge", "--atmosphere", "1", "straight", "DN50", "Zrak", "100", "2", "15" },
            { "--altitude", "500" },
            { "point", "--gauge", "--altitude", "500", "straight", "DN50", "Zrak", "100", "2", "15" } },
        { "mixture for relative density", { "table", "--relative-density", "0.7", "100", "2", "15" },
            { "--mixture", "Propan=40,Butan=60" }, { "table", "--mixture", "Propan=40,Butan=60", "100", "2", "15" } },
    };
    for (const Alternative& a : alternatives) {
        SCOPED_TRACE(a.name);
        const std::string file = casePath("alternative.json");
        Arguments saving = a.saved;
        saving.insert(saving.begin() + 1, { "--decimal-separator", ".", "--save-case", file });
        ASSERT_EQ(runCalc(saving).status, 0);
        Arguments reopened { "--case", file };
        reopened.insert(reopened.end(), a.instead.begin(), a.instead.end());
        Arguments direct = a.direct;
        direct.insert(direct.begin() + 1, { "--decimal-separator", "." });
        const auto again = runCalc(reopened);
        const auto expected = runCalc(direct);
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(again.out, expected.out);
        EXPECT_EQ(again.err, expected.err);
    }
}

#ifndef _WIN32
// A pipe or a FIFO gives its bytes once: the case is read once, the
// subcommand's name taken from the same reading.
TEST(Cases, AFifoIsReadOnce)
{
    const std::string fifo = casePath("case.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string document = R"({"version": 1, "subcommand": "point", "options": {"decimal-separator": "."},
        "values": ["straight", "DN50", "Zrak", "100", "2", "15"]})";
    std::atomic<bool> done = false;
    std::thread writer([&] {
        if (const int fd = ::open(fifo.c_str(), O_WRONLY); fd >= 0) {
            [[maybe_unused]] const auto written = ::write(fd, document.data(), document.size());
            ::close(fd);
        }
        // A second reader gets the end of the input at once, not a wait.
        while (!done) {
            if (const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const auto result = runCalc({ "--case", fifo });
    done = true;
    writer.join();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(
        result.out, runCalc({ "point", "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "2", "15" }).out);
}
#endif

struct BadCase {
    const char* name;
    const char* document; // nullptr: no file
    const char* message;
    Arguments before {}; // a subcommand given on the command line
    std::string path {}; // the case instead of a file of the document
};

TEST(Cases, BadFilesNameTheKey)
{
    // A case that would run, but for the spaces that take it over 1 MiB.
    const std::string padded = casePath("large.json");
    std::ofstream(padded, std::ios::binary)
        << R"({"version": 1, "subcommand": "point", "values": ["straight", "DN50", "Zrak", "100", "2", "15"])"
        << std::string(std::size_t(1) << 20, ' ') << "}";
    const BadCase cases[] = {
        { "missing file", nullptr, "cannot read the case" },
        { "not JSON", "{ \"version\": 1,", "not a JSON document" },
        { "not an object", "[1]", "a JSON object" },
        { "no version", R"({"subcommand": "point"})", "key 'version': missing" },
        { "later version", R"({"version": 2, "subcommand": "point"})", "key 'version': 2" },
        { "version as text", R"({"version": "1", "subcommand": "point"})", "key 'version'" },
        { "unknown key", R"({"version": 1, "subcommand": "point", "inputs": {}})", "key 'inputs'" },
        { "no subcommand", R"({"version": 1})", "key 'subcommand': missing" },
        { "unknown subcommand", R"({"version": 1, "subcommand": "plot"})", "key 'subcommand': 'plot'" },
        { "batch has none", R"({"version": 1, "subcommand": "batch"})", "key 'subcommand': 'batch'" },
        { "another subcommand", R"({"version": 1, "subcommand": "point"})", "key 'subcommand': the case is for point",
            { "table" } },
        { "unknown option", R"({"version": 1, "subcommand": "point", "options": {"speed": "3"}})",
            "key 'options.speed'" },
        { "options not an object", R"({"version": 1, "subcommand": "point", "options": ["gauge"]})", "key 'options'" },
        { "flag not a boolean", R"({"version": 1, "subcommand": "point", "options": {"gauge": "yes"}})",
            "key 'options.gauge'" },
        { "value not a text", R"({"version": 1, "subcommand": "table", "options": {"max-velocity": 20}})",
            "key 'options.max-velocity'" },
        { "refused value", R"({"version": 1, "subcommand": "max-flow", "options": {"format": "xml"}})",
            "key 'options.format'" },
        { "values not a list", R"({"version": 1, "subcommand": "point", "values": "Zrak"})", "key 'values'" },
        { "a value not a text", R"({"version": 1, "subcommand": "point", "values": ["straight", 50]})",
            "key 'values[1]'" },
        { "too few values", R"({"version": 1, "subcommand": "point", "values": ["straight", "DN50"]})",
            "key 'values': point takes FILTER SIZE MEDIUM FLOW PRESSURE TEMPERATURE, not 2 values" },
        { "too few values, the subcommand given", R"({"version": 1, "subcommand": "table", "values": ["Zrak"]})",
            "key 'values': table takes", { "table" } },
        { "a folder", nullptr, "cannot read the case", {}, std::filesystem::temp_directory_path().string() },
        { "over 1 MiB", nullptr, "over 1 MiB", {}, padded },
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = c.path.empty() ? casePath("bad.json") : c.path;
        if (c.path.empty())
            std::filesystem::remove(file);
        if (c.document)
            std::ofstream(file) << c.document;
        Arguments arguments = c.before;
        arguments.insert(arguments.end(), { "--case", file });
        const auto result = runCalc(arguments);
        EXPECT_EQ(result.status, 2) << result.err;
        EXPECT_NE(result.err.find("tervalo-calc: " + file + ": "), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST(Cases, ACaseThatCannotBeWrittenIsReported)
{
    const std::string file = casePath("no such folder") + "/case.json";
    const auto result = runCalc(
        { "point", "--save-case", file, "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "2", "15" });
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("cannot write the case"), std::string::npos) << result.err;
}

} // namespace
