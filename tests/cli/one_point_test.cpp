// One point through the binary: the texts on standard output, the verdicts
// and faults on standard error, and the exit statuses of every mode's
// command-line mistakes.

#include "run_process.h"
#include "table_texts.h"
#include "utf8_cases.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using tervalo::test::ProcessOptions;
using tervalo::test::runCalc;

std::string results(std::string_view drop, std::string_view velocity)
{
    return "Pad tlaka [mbar]: " + std::string(drop)
        + "\nBrzina strujanja na nazivnom promjeru [m/s]: " + std::string(velocity) + "\n";
}

struct PointCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string out;
    std::string err;
    int status;
};

class OnePoint : public testing::TestWithParam<PointCase> { };

TEST_P(OnePoint, PrintsWhatTheWindowShows)
{
    const PointCase& c = GetParam();
    const auto result = runCalc(c.arguments);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.status, c.status);
}

const std::string Warning = "Niste definirali sve potrebne parametre za izračun.\n";

// At 2 bar and 15 °C the usual correction gives 0.29 times the window's
// drop: one line on standard error, standard output the window's.
std::string modelLine(std::string_view drop, std::string_view factor = "0.29")
{
    return "tervalo-calc: warning: The pressure drop is by the window's formula; at 2 bar absolute and 15 °C the "
           "usual correction for a flow at normal conditions gives "
        + std::string(factor) + " times it (--model corrected): by it " + std::string(drop) + " mbar.\n";
}

INSTANTIATE_TEST_SUITE_P(Cases, OnePoint,
    testing::Values(
        PointCase { "WorkedExample", { "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "2", "15" },
            results("8.569", "6.249"), modelLine("2.448"), 0 },
        PointCase { "WorkedExampleWithComma", { "--decimal-separator", ",", "0", "DN50", "Zrak", "100", "2", "15" },
            results("8,569", "6,249"), modelLine("2,448", "0,29"), 0 },
        PointCase { "CommaDecimalsRead",
            { "--decimal-separator", ",", "straight", "DN50", "Zrak", "100,0", "2,0", "1,5e1" },
            results("8,569", "6,249"), modelLine("2,448", "0,29"), 0 },
        PointCase { "PointRejectedWithComma",
            { "--decimal-separator", ",", "straight", "DN50", "Zrak", "100", "2.0", "15" }, "",
            "'2.0' is not a valid floating point value.\n", 1 },
        PointCase { "EmptyPressureField", { "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "", "15" },
            "", Warning, 1 },
        PointCase {
            "NoSizeChosen", { "--decimal-separator", ".", "angled", "", "Zrak", "100", "2", "15" }, "", Warning, 1 },
        PointCase { "ZeroFlow", { "--decimal-separator", ".", "1", "DN25", "Metan", "0", "2", "15" }, "", Warning, 1 },
        PointCase { "BadNumber", { "--decimal-separator", ".", "straight", "DN50", "Zrak", "12x", "2", "15" }, "",
            "'12x' is not a valid floating point value.\n", 1 },
        // The flow is read first: its overflow is the fault, not the pressure's text.
        PointCase { "FirstFaultWins", { "--decimal-separator", ".", "straight", "DN50", "Zrak", "7e499", "12x", "15" },
            "", "Floating point overflow.\n", 1 },
        PointCase { "NegativeValueAsArgument",
            { "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "2", "-273" }, "",
            "Floating point division by zero.\ntervalo-calc: warning: The temperature of -273 °C is not above -273 °C, "
            "where the pressure drop's divisor 273 + T is positive; the answer has no physical meaning.\n",
            1 },
        PointCase { "NoAngledDN150", { "--decimal-separator", ".", "angled", "DN150", "Zrak", "100", "2", "15" }, "",
            "'DN150' is not a size of the angled filter; its sizes are "
                + tervalo::test::sizeList(tervalo::FilterKind::Angled) + ".\n",
            1 },
        PointCase { "LabelsAreExact", { "--decimal-separator", ".", "straight", "DN50", "zrak", "100", "2", "15" }, "",
            "'zrak' is not a medium; the media are " + tervalo::test::mediaList() + ".\n", 1 },
        PointCase { "UnknownFilter", { "--decimal-separator", ".", "kutni", "DN50", "Zrak", "100", "2", "15" }, "",
            "'kutni' is not a filter type; the filter types are " + tervalo::test::filterTypeList() + ".\n", 1 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OnePointArguments, DoubleDashLetsAValueBeginWithMinus)
{
    const auto withDash = runCalc({ "--decimal-separator", ".", "--", "straight", "DN50", "Zrak", "100", "2", "-.5" });
    const auto plain = runCalc({ "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "2", "-0.5" });
    EXPECT_EQ(withDash.status, 0) << withDash.err;
    EXPECT_EQ(withDash.out, plain.out);
}

TEST(OnePointArguments, UnexpectedArgumentsAreNamedInTheOrderGiven)
{
    const auto result = runCalc({ "table", "--first", "--second=2", "--third", "Zrak", "100", "2", "15" });
    EXPECT_EQ(result.status, 64);
    EXPECT_TRUE(result.err.starts_with("tervalo-calc: The following arguments were not expected: --first "
                                       "--second=2 --third\n"))
        << result.err;
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
};

class UsageError : public testing::TestWithParam<UsageCase> { };

TEST_P(UsageError, ExitsWith64AndComputesNothing)
{
    const auto result = runCalc(GetParam().arguments);
    EXPECT_EQ(result.status, 64);
    EXPECT_EQ(result.out, "");
    // The tool's own style, CLI11's findings included, with a pointer to the
    // help of the subcommand the arguments were for.
    EXPECT_TRUE(result.err.starts_with("tervalo-calc: ")) << result.err;
    EXPECT_NE(result.err.find("\nRun 'tervalo-calc "), std::string::npos) << result.err;
    EXPECT_TRUE(result.err.ends_with(" --help' for more information.\n")) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, UsageError,
    testing::Values(UsageCase { "NoValues", {} },
        UsageCase { "FiveValues", { "straight", "DN50", "Zrak", "100", "2" } },
        UsageCase { "SevenValues", { "straight", "DN50", "Zrak", "100", "2", "15", "1" } },
        UsageCase { "UnknownOption", { "--fast", "straight", "DN50", "Zrak", "100", "2", "15" } },
        UsageCase { "MinusThenNoDigit", { "straight", "DN50", "Zrak", "100", "2", "-.5" } },
        UsageCase {
            "TwoCharacterSeparator", { "--decimal-separator", ".,", "straight", "DN50", "Zrak", "100", "2", "15" } },
        UsageCase { "DigitSeparator", { "--decimal-separator", "5", "straight", "DN50", "Zrak", "100", "2", "15" } },
        UsageCase { "EmptySeparator", { "--decimal-separator", "", "straight", "DN50", "Zrak", "100", "2", "15" } },
        UsageCase { "BatchAndTable", { "--batch", "--table", "Zrak", "100", "2", "15" } },
        UsageCase { "BatchTwoFiles", { "--batch", "a.csv", "b.csv" } },
        UsageCase { "TableThreeValues", { "--table", "Zrak", "100", "2" } },
        UsageCase { "LimitWithoutTable", { "--max-velocity", "3", "straight", "DN50", "Zrak", "100", "2", "15" } },
        UsageCase { "UnreadableLimit", { "--table", "--max-velocity", "3x", "Zrak", "100", "2", "15" } },
        UsageCase { "LimitWithOtherSeparator",
            { "--table", "--decimal-separator", ",", "--max-pressure-drop", "2.5", "Zrak", "100", "2", "15" } },
        UsageCase { "NegativeLimit", { "--table", "--max-velocity=-1", "Zrak", "100", "2", "15" } },
        UsageCase {
            "UnknownSubcommandOption", { "point", "--max-velocity", "3", "straight", "DN50", "Zrak", "1", "2", "3" } },
        UsageCase { "BatchOptionOnTable", { "table", "--batch", "Zrak", "100", "2", "15" } },
        UsageCase { "PointFiveValues", { "point", "straight", "DN50", "Zrak", "100", "2" } }),
    [](const auto& info) { return std::string(info.param.name); });

// The forms of earlier versions and the subcommands give the same bytes and
// statuses, for answers, warnings and faults alike.
TEST(ShortForms, GiveTheBytesOfTheirSubcommands)
{
    const std::vector<std::vector<std::string>> shortForms {
        { "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "2", "15" },
        { "--decimal-separator", ",", "angled", "DN80", "Zemni plin", "2512,736", "11", "-21,5" },
        { "--decimal-separator", ".", "straight", "DN50", "", "1e200", "2", "15" },
        { "--decimal-separator", ".", "--", "straight", "DN50", "Zrak", "100", "2", "-.5" },
        { "--table", "--decimal-separator", ".", "--max-pressure-drop", "5", "Zrak", "100", "2", "15" },
        { "--decimal-separator", ".", "--table", "Metan", "100", "2", "x" },
        { "--batch", "--decimal-separator", ".", "-" },
    };
    const std::string batchInput = "filter,size,medium,flow,pressure,temperature\nstraight,DN50,Zrak,100,2,15\n,,,,\n";
    for (const auto& arguments : shortForms) {
        std::vector<std::string> subcommand = arguments;
        std::string name = "point";
        for (const char* flag : { "--batch", "--table" }) {
            if (const auto at = std::find(subcommand.begin(), subcommand.end(), flag); at != subcommand.end()) {
                subcommand.erase(at);
                name = flag + 2;
            }
        }
        subcommand.insert(subcommand.begin(), name);
        const ProcessOptions options { .input = batchInput };
        const auto before = runCalc(arguments, options);
        const auto after = runCalc(subcommand, options);
        SCOPED_TRACE(name + " " + arguments.back());
        EXPECT_EQ(before.out, after.out);
        EXPECT_EQ(before.err, after.err);
        EXPECT_EQ(before.status, after.status);
        EXPECT_NE(before.out + before.err, "");
    }
}

// Help that cannot be written is an error like any other output.
TEST(Help, ToAFullDiskExitsWith2)
{
    for (const std::vector<std::string>& arguments :
        { std::vector<std::string> { "--help" }, std::vector<std::string> { "table", "--help" } }) {
        const auto result = runCalc(arguments, ProcessOptions { .outputPath = "/dev/full" });
        EXPECT_EQ(result.status, 2) << arguments.front();
        EXPECT_NE(result.err.find("cannot write the output"), std::string::npos) << result.err;
    }
}
// A separator that is a space, or not one UTF-8 character, is refused in
// every mode before anything is read, so that "2 5" never reads as 2.5.
std::vector<tervalo::test::Utf8Case> refusedSeparators()
{
    std::vector<tervalo::test::Utf8Case> cases { { "Space", " " }, { "Tab", "\t" }, { "NoBreakSpace", "\xC2\xA0" },
        { "NarrowNoBreakSpace", "\xE2\x80\xAF" }, { "IdeographicSpace", "\xE3\x80\x80" }, { "C1Control", "\xC2\x85" } };
    cases.insert(cases.end(), tervalo::test::MalformedUtf8.begin(), tervalo::test::MalformedUtf8.end());
    return cases;
}

class RefusedSeparator : public testing::TestWithParam<tervalo::test::Utf8Case> { };

TEST_P(RefusedSeparator, IsAUsageErrorInEveryMode)
{
    const std::string& separator = GetParam().bytes;
    if (!tervalo::test::argumentCanHold(separator))
        GTEST_SKIP() << "no command line of this platform holds these bytes";
    const std::string number = "2" + separator + "5";
    const std::vector<std::pair<std::vector<std::string>, std::string>> runs {
        { { "--decimal-separator", separator, "straight", "DN50", "Zrak", "100", number, "15" }, "" },
        { { "--table", "--decimal-separator", separator, "Zrak", "100", number, "15" }, "" },
        { { "--batch", "--decimal-separator", separator },
            "filter,size,medium,flow,pressure,temperature\nstraight,DN50,Zrak,100," + number + ",15\n" },
    };
    for (const auto& [arguments, input] : runs) {
        SCOPED_TRACE(arguments[0] == "--decimal-separator" ? "one point" : arguments[0]);
        const auto result = runCalc(arguments, ProcessOptions { .input = input });
        EXPECT_EQ(result.status, 64);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("--decimal-separator takes one character"), std::string::npos) << result.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedSeparator, testing::ValuesIn(refusedSeparators()),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Help, DocumentsEveryModeAndExitStatus)
{
    const auto result = runCalc({ "--help" });
    EXPECT_EQ(result.status, 0);
    for (const char* text : { "point", "batch", "table", "--batch", "--table", "--decimal-separator", "64" })
        EXPECT_NE(result.out.find(text), std::string::npos) << text;
    // Each platform's own words for where the decimal separator comes from
    // and for a closed pipe, and none of the other's.
#ifdef _WIN32
    const std::vector<std::string> own { "regional settings" };
    const std::vector<std::string> others { "LC_ALL", "LANG", "locale -a", "not installed", "SIGPIPE" };
#else
    const std::vector<std::string> own { "LC_ALL", "locale -a", "not installed", "SIGPIPE" };
    const std::vector<std::string> others { "regional settings" };
#endif
    for (const std::string& text : own)
        EXPECT_NE(result.out.find(text), std::string::npos) << text;
    for (const std::string& text : others)
        EXPECT_EQ(result.out.find(text), std::string::npos) << text;
    std::string subcommands;
    for (const char* name : { "point", "batch", "table" }) {
        const auto help = runCalc({ name, "--help" });
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find(std::string("tervalo-calc ") + name), std::string::npos) << help.out;
        subcommands += help.out;
    }
    for (const std::string& text : { std::string("--max-pressure-drop"), std::string("--max-velocity"),
             tervalo::test::batchResultHeader(), std::string("FLOW") })
        EXPECT_NE(subcommands.find(text), std::string::npos) << text;
}

} // namespace
