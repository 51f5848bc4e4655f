// The batch mode through the binary: the known operating points reproduced
// byte for byte, the corners of the CSV format, and input that cannot be read.

#include "run_process.h"
#include "table_texts.h"
#include "utf8_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using tervalo::test::AnswerColumns;
using tervalo::test::batchHeader;
using tervalo::test::CoProcess;
using tervalo::test::keepColumns;
using tervalo::test::mediaList;
using tervalo::test::ProcessOptions;
using tervalo::test::readFile;
using tervalo::test::runCalc;
using tervalo::test::withoutModelLine;

// The operating-point files hold the batch's own output. Their input is each
// line up to the sixth comma outside quotes; no field in them spans lines.
std::string dropResultColumns(const std::string& csv)
{
    std::istringstream lines(csv);
    std::string input;
    for (std::string line; std::getline(lines, line);) {
        int commas = 0;
        bool quoted = false;
        std::size_t i = 0;
        for (; i < line.size(); ++i) {
            if (line[i] == '"')
                quoted = !quoted;
            else if (line[i] == ',' && !quoted && ++commas == 6)
                break;
        }
        input += line.substr(0, i) + "\n";
    }
    return input;
}

struct VectorFile {
    const char* name;
    const char* separator;
};

class KnownPoints : public testing::TestWithParam<VectorFile> { };

TEST_P(KnownPoints, ReproducedByteForByte)
{
    const std::string expected = readFile(std::string(TERVALO_TEST_DATA) + "/" + GetParam().name);
    ASSERT_GT(expected.size(), 10000u);
    const std::string input = dropResultColumns(expected);
    ASSERT_EQ(input.substr(0, 45), "filter,size,medium,flow,pressure,temperature\n");
    const auto result
        = runCalc({ "--batch", "--decimal-separator", GetParam().separator }, ProcessOptions { .input = input });
    EXPECT_TRUE(keepColumns(result.out, AnswerColumns) == expected) << "the output differs from " << GetParam().name;
    // The points' warnings, once a kind for the whole file, and the other
    // model's line.
    std::size_t warnings = 0;
    for (std::size_t begin = 0, stop; (stop = result.err.find('\n', begin)) != std::string::npos; begin = stop + 1) {
        EXPECT_EQ(result.err.compare(begin, 28, "tervalo-calc: warning: line "), 0) << result.err;
        ++warnings;
    }
    EXPECT_EQ(warnings, 3u) << result.err;
    EXPECT_EQ(result.status, 1); // the files hold incomplete and faulty points
}

INSTANTIATE_TEST_SUITE_P(Files, KnownPoints,
    testing::Values(VectorFile { "operating-points-point.csv", "." }, VectorFile { "operating-points-comma.csv", "," }),
    [](const auto& info) { return std::string(info.param.separator[0] == '.' ? "Point" : "Comma"); });

// CRLF line ends, quoted commas and newlines, doubled quotes, every kind of
// faulty row, a blank line inside and one at the end.
TEST(Batch, CornersOfTheFormat)
{
    const std::string fixtures = TERVALO_CLI_FIXTURES;
    const auto result = runCalc({ "--batch", "--decimal-separator", ",", "--lf", fixtures + "/corners.csv" });
    // The messages of an unknown filter type and an unknown medium list the
    // tables' rows, quoted where the list holds a comma.
    std::string expected = readFile(fixtures + "/corners-expected.csv");
    const std::pair<std::string, std::string> listing[] = {
        { "@unknown filter type kutni@",
            "'kutni' is not a filter type; the filter types are " + tervalo::test::filterTypeList() + "." },
        { "@unknown medium zrak@", "'zrak' is not a medium; the media are " + mediaList() + "." },
    };
    for (const auto& [placeholder, message] : listing)
        expected.replace(expected.find(placeholder), placeholder.size(),
            message.find(',') == std::string::npos ? message : '"' + message + '"');
    EXPECT_EQ(keepColumns(result.out, AnswerColumns), expected);
    // Butane at -273 °C, far below the range of its vapour pressure.
    EXPECT_EQ(withoutModelLine(result.err),
        "tervalo-calc: warning: line 17: The gas condenses at this point: at -273 °C it condenses from 0,000 bar "
        "absolute or less (its dew point, propane and butane taken as an ideal mixture, and n-butane, below -138,29 "
        "°C, the lowest temperature at which its vapour pressure is known, taken at its vapour pressure there), and "
        "the pressure is 3 bar absolute.\n");
    EXPECT_EQ(result.status, 1);
}

// Blank lines in a row: each is a row of its own, named by its own line.
struct BlankLinesCase {
    const char* name;
    std::string input; // after the header
    std::vector<std::string> rows; // the output after the header
};

class BlankLines : public testing::TestWithParam<BlankLinesCase> { };

TEST_P(BlankLines, EachNamedByItsLine)
{
    const std::string header = "filter,size,medium,flow,pressure,temperature";
    const auto result = runCalc(
        { "--batch", "--decimal-separator", "." }, ProcessOptions { .input = header + "\n" + GetParam().input });
    std::string expected = header + ",pressure_drop,velocity,message\n";
    for (const std::string& row : GetParam().rows)
        expected += row + "\n";
    EXPECT_EQ(keepColumns(result.out, AnswerColumns), expected);
    EXPECT_EQ(withoutModelLine(result.err), "");
    EXPECT_EQ(result.status, 1);
}

std::string blank(int line)
{
    return ",,,,,,,,Line " + std::to_string(line) + " is blank; a row has 6 fields.";
}

const std::string Computed = "straight,DN50,Zrak,100,2,15,8.569,6.249,";

INSTANTIATE_TEST_SUITE_P(Cases, BlankLines,
    testing::Values(
        BlankLinesCase { "TwoAfterTheHeader", "\n\nstraight,DN50,Zrak,100,2,15\n", { blank(2), blank(3), Computed } },
        BlankLinesCase { "ThreeBetweenRows", "straight,DN50,Zrak,100,2,15\n\n\n\nstraight,DN50,Zrak,100,2,15\n",
            { Computed, blank(3), blank(4), blank(5), Computed } },
        BlankLinesCase { "TwoRunsWithCrlf", "\r\n\r\nstraight,DN50,Zrak,100,2,15\r\n\r\n\r\nstraight\r\n",
            { blank(2), blank(3), Computed, blank(5), blank(6),
                "straight,,,,,,,,\"Line 7 has 1 field; a row has 6: "
                "filter,size,medium,flow,pressure,temperature.\"" } },
        // Line ends inside a quoted field count.
        BlankLinesCase { "AfterAQuotedLineEnd", "straight,DN50,\"Zr\nak\",100,2,15\n\n\nstraight,DN50,Zrak,100,2,15",
            { "straight,DN50,\"Zr\nak\",100,2,15,,,\"'Zr\nak' is not a medium; the media are " + mediaList() + ".\"",
                blank(4), blank(5), Computed } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Batch, ExitsWithZeroWhenEveryRowIsComputed)
{
    const std::string input = "\xEF\xBB\xBF"
                              "filter,size,medium,flow,pressure,temperature\n"
                              "straight,DN50,Zrak,100,2,15\n"
                              "angled,DN50,Zrak,100,2,15";
    const auto result
        = runCalc({ "--batch", "--decimal-separator", ".", "--no-bom", "-" }, ProcessOptions { .input = input });
    EXPECT_EQ(keepColumns(result.out, AnswerColumns),
        "filter,size,medium,flow,pressure,temperature,pressure_drop,velocity,message\n"
        "straight,DN50,Zrak,100,2,15,8.569,6.249,\n"
        "angled,DN50,Zrak,100,2,15,4.987,6.249,\n");
    EXPECT_EQ(result.status, 0);
}

TEST(Batch, BytesThatAreNotUtf8AreEchoedAndReported)
{
    const std::string input = "filter,size,medium,flow,pressure,temperature\n"
                              "straight,DN50,Zr\xE1k,100,2,15\n"
                              "straight,DN50,Zrak,100,2,15\n";
    const auto result = runCalc({ "--batch", "--decimal-separator", "." }, ProcessOptions { .input = input });
    EXPECT_EQ(keepColumns(result.out, AnswerColumns),
        "filter,size,medium,flow,pressure,temperature,pressure_drop,velocity,message\n"
        "straight,DN50,Zr\xE1k,100,2,15,,,Line 2: the medium field is not valid UTF-8.\n"
        "straight,DN50,Zrak,100,2,15,8.569,6.249,\n");
    EXPECT_EQ(result.status, 1);
}

// A NUL byte inside a field is a character like any other: each message
// carries the whole field and its closing period.
TEST(Batch, NulBytesKeepTheWholeMessage)
{
    using namespace std::string_literals;
    const std::string input = "filter,size,medium,flow,pressure,temperature\n"
                              "straight,DN50,Zrak,5\0x,2,15\n"
                              "straight,DN\0"
                              "50,Zrak,100,2,15\n"
                              "straight,DN50,Zr\0ak,100,2,15\n"s;
    const auto result = runCalc({ "--batch", "--decimal-separator", "." }, ProcessOptions { .input = input });
    EXPECT_EQ(keepColumns(result.out, { "message" }),
        "message\n"
        "'5\0x' is not a valid floating point value.\n"
        "\"'DN\0"
        "50' is not a size of the straight filter; its sizes are "s
            + tervalo::test::sizeList(tervalo::FilterKind::Straight) + ".\"\n"
            + "\"'Zr\0ak' is not a medium; the media are "s + mediaList() + ".\"\n");
    EXPECT_EQ(result.status, 1);
}

// A malformed sequence in a field, in the middle of a short one and at the
// very end of the input after eight ASCII bytes: echoed and reported, the
// rows after it answered.
class MalformedField : public testing::TestWithParam<tervalo::test::Utf8Case> { };

TEST_P(MalformedField, EchoedAndReported)
{
    const std::string& bad = GetParam().bytes;
    const std::string input = "filter,size,medium,flow,pressure,temperature\n"
                              "straight,DN50,Zrak,100,2"
        + bad + "5,15\nstraight,DN50,Zrak,100,2,12345678" + bad;
    const auto result = runCalc({ "--batch", "--decimal-separator", "." }, ProcessOptions { .input = input });
    EXPECT_EQ(keepColumns(result.out, AnswerColumns),
        "filter,size,medium,flow,pressure,temperature,pressure_drop,velocity,message\n"
        "straight,DN50,Zrak,100,2"
            + bad + "5,15,,,Line 2: the pressure field is not valid UTF-8.\nstraight,DN50,Zrak,100,2,12345678" + bad
            + ",,,Line 3: the temperature field is not valid UTF-8.\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedField, testing::ValuesIn(tervalo::test::MalformedUtf8),
    [](const auto& info) { return std::string(info.param.name); });

// The characters at the limits pass as UTF-8 and reach the medium lookup.
class BoundaryField : public testing::TestWithParam<tervalo::test::Utf8Case> { };

TEST_P(BoundaryField, ReadAsUtf8)
{
    const std::string& medium = GetParam().bytes;
    const std::string input = "filter,size,medium,flow,pressure,temperature\nstraight,DN50," + medium + ",100,2,15\n";
    const auto result = runCalc({ "--batch", "--decimal-separator", "." }, ProcessOptions { .input = input });
    EXPECT_EQ(keepColumns(result.out, AnswerColumns),
        "filter,size,medium,flow,pressure,temperature,pressure_drop,velocity,message\nstraight,DN50," + medium
            + ",100,2,15,,,\"'" + medium + "' is not a medium; the media are " + mediaList() + ".\"\n");
    EXPECT_EQ(result.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoundaryField, testing::ValuesIn(tervalo::test::BoundaryUtf8),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Batch, MultiByteSeparator)
{
    const std::string input = "filter,size,medium,flow,pressure,temperature\n"
                              "straight,DN50,Zrak,100\xD9\xAB"
                              "0,2,15\n";
    const auto result = runCalc({ "--batch", "--decimal-separator", "\xD9\xAB" }, ProcessOptions { .input = input });
    EXPECT_EQ(keepColumns(result.out, AnswerColumns),
        "filter,size,medium,flow,pressure,temperature,pressure_drop,velocity,message\n"
        "straight,DN50,Zrak,100\xD9\xAB"
        "0,2,15,8\xD9\xAB"
        "569,6\xD9\xAB"
        "249,\n");
    EXPECT_EQ(result.status, 0);
}

struct UnreadableCase {
    const char* name;
    std::string input;
    std::string message; // on standard error
    int outputLines; // the header and the rows answered before the fault
};

class UnreadableInput : public testing::TestWithParam<UnreadableCase> { };

TEST_P(UnreadableInput, ExitsWith2NamingTheLine)
{
    const UnreadableCase& c = GetParam();
    const auto result = runCalc({ "--batch", "--decimal-separator", "." }, ProcessOptions { .input = c.input });
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "tervalo-calc: standard input: " + c.message + "\n");
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), c.outputLines) << result.out;
}

const std::string Header = "filter,size,medium,flow,pressure,temperature\n";
const std::string Row = "straight,DN50,Zrak,100,2,15\n";
const std::string HeaderProblem
    = "the header must be filter,size,medium,flow,pressure,temperature, optionally followed by relative_density";

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableInput,
    testing::Values(UnreadableCase { "Empty", "", "line 1: the input is empty; " + HeaderProblem, 0 },
        UnreadableCase { "MissingColumn", "filter,size,medium,flow,pressure\n" + Row, "line 1: " + HeaderProblem, 0 },
        UnreadableCase { "OutputHeader",
            "filter,size,medium,flow,pressure,temperature,pressure_drop,velocity,message\n", "line 1: " + HeaderProblem,
            0 },
        // The output of a batch with the gas's column, fed back in.
        UnreadableCase { "SevenColumnOutputHeader", batchHeader(7), "line 1: " + HeaderProblem, 0 },
        UnreadableCase {
            "HeaderCase", "Filter,size,medium,flow,pressure,temperature\n", "line 1: " + HeaderProblem, 0 },
        UnreadableCase { "QuoteOpenAtEnd", Header + Row + "straight,DN50,Zrak,\"100,2,15\n" + Row,
            "line 3: a quoted field is still open at the end of the input", 2 },
        UnreadableCase { "QuoteInUnquotedField", Header + Row + Row + "straight,DN50,Zr\"ak,100,2,15\n",
            "line 4: a quote inside an unquoted field (enclose the field in quotes and double the quote)", 3 },
        UnreadableCase { "TextAfterClosingQuote", Header + "straight,DN50,Zrak,\"100\"0,2,15\n",
            "line 2: text after the closing quote of a field", 1 },
        UnreadableCase { "LoneCarriageReturn", Header + Row + "straight,DN50,Zrak,100,2,15\rstraight\n",
            "line 3: a carriage return outside quotes that no line feed follows", 2 },
        // The line of a later fault counts the line ends inside quoted fields.
        UnreadableCase { "LineAfterQuotedNewlines", Header + "straight,DN50,Zrak,\"1\n\n\",2,15\n\"x\"y\n",
            "line 5: text after the closing quote of a field", 6 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Batch, MissingFileExitsWith2)
{
    const auto result = runCalc({ "--batch", "--decimal-separator", ".", "/nonexistent/points.csv" });
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tervalo-calc: cannot open '/nonexistent/points.csv': No such file or directory\n");
}

TEST(Batch, FailedWriteExitsWith2)
{
    const std::string input = "filter,size,medium,flow,pressure,temperature\nstraight,DN50,Zrak,100,2,15\n";
    const auto result = runCalc(
        { "--batch", "--decimal-separator", "." }, ProcessOptions { .input = input, .outputPath = "/dev/full" });
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "tervalo-calc: cannot write the output: No space left on device\n");
}

TEST(Batch, DirectoryIsUnreadable)
{
    const auto result = runCalc({ "--batch", "--decimal-separator", ".", "/" });
    EXPECT_EQ(result.status, 2);
    // POSIX opens a directory and fails the read; Windows refuses the open.
    const bool reported = result.err.find("cannot read the input") != std::string::npos
        || result.err.starts_with("tervalo-calc: cannot open '/': ");
    EXPECT_TRUE(reported) << result.err;
}

// The whole header as written, from the tool's own column names; the rows
// are compared in the window's columns only, under AnswerHeader.
const std::string OutputHeader = batchHeader(6);
const std::string AnswerHeader = keepColumns(OutputHeader, AnswerColumns);
const std::string Answer = "straight,DN50,Zrak,100,2,15,8.569,6.249,\n";

// One line of output, as the window's columns of a row under OutputHeader.
std::string answeredLine(const std::optional<std::string>& line)
{
    return line ? keepColumns(OutputHeader + *line, AnswerColumns).substr(AnswerHeader.size()) : "<no line>";
}

struct HeaderCase {
    const char* name;
    std::string header;
};

class BatchHeader : public testing::TestWithParam<HeaderCase> { };

// Spreadsheets that quote every field and save "CSV UTF-8" put the byte
// order mark before the first quote.
TEST_P(BatchHeader, ReadLikeThePlainHeader)
{
    // The output in the plain dialect, whatever the header's.
    const auto result = runCalc({ "--batch", "--decimal-separator", ".", "--lf", "--no-bom" },
        ProcessOptions { .input = GetParam().header + Row });
    EXPECT_EQ(withoutModelLine(result.err), "");
    EXPECT_TRUE(result.out.starts_with(OutputHeader)) << result.out;
    EXPECT_EQ(keepColumns(result.out, AnswerColumns), AnswerHeader + Answer);
    EXPECT_EQ(result.status, 0);
}

const std::string Mark = "\xEF\xBB\xBF";
const std::string QuotedHeader = "\"filter\",\"size\",\"medium\",\"flow\",\"pressure\",\"temperature\"\r\n";

INSTANTIATE_TEST_SUITE_P(Cases, BatchHeader,
    testing::Values(HeaderCase { "Plain", Header }, HeaderCase { "MarkPlain", Mark + Header },
        HeaderCase { "Quoted", QuotedHeader }, HeaderCase { "MarkQuoted", Mark + QuotedHeader },
        HeaderCase { "MarkFirstQuoted", Mark + "\"filter\",size,medium,flow,pressure,temperature\n" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Batch, BlankLinesBeforeAFaultAreAnswered)
{
    const std::string input = Header + Row + "\n\r\n" + "straight,DN50,\"Zrak\n";
    const auto result = runCalc({ "--batch", "--decimal-separator", "." }, ProcessOptions { .input = input });
    EXPECT_EQ(keepColumns(result.out, AnswerColumns),
        AnswerHeader + Answer + ",,,,,,,,Line 3 is blank; a row has 6 fields.\n"
            + ",,,,,,,,Line 4 is blank; a row has 6 fields.\n");
    EXPECT_EQ(
        result.err, "tervalo-calc: standard input: line 5: a quoted field is still open at the end of the input\n");
    EXPECT_EQ(result.status, 2);
}

struct RecordSizeCase {
    const char* name;
    std::size_t bytes; // of the record, its line end not counted
    const char* lineEnd;
};

class BatchRecordSize : public testing::TestWithParam<RecordSizeCase> { };

constexpr std::size_t RecordLimit = 1 << 20;

// The row computes: spaces after the temperature are ignored.
TEST_P(BatchRecordSize, OnlyARecordOverTheLimitIsRefused)
{
    const RecordSizeCase& c = GetParam();
    std::string record = Row.substr(0, Row.size() - 1);
    record.resize(c.bytes, ' ');
    const auto result
        = runCalc({ "--batch", "--decimal-separator", "." }, ProcessOptions { .input = Header + record + c.lineEnd });
    if (c.bytes <= RecordLimit) {
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(withoutModelLine(result.err), "");
        EXPECT_TRUE(keepColumns(result.out, AnswerColumns) == AnswerHeader + record + ",8.569,6.249,\n")
            << result.out.size() << " bytes out";
    } else {
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err,
            "tervalo-calc: standard input: line 2: the record is longer than 1048576 bytes, its line end not "
            "counted\n");
        EXPECT_EQ(result.out, OutputHeader);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BatchRecordSize,
    testing::Values(RecordSizeCase { "LimitNoEnd", RecordLimit, "" }, RecordSizeCase { "LimitLf", RecordLimit, "\n" },
        RecordSizeCase { "LimitCrLf", RecordLimit, "\r\n" }, RecordSizeCase { "OverNoEnd", RecordLimit + 1, "" },
        RecordSizeCase { "OverLf", RecordLimit + 1, "\n" }, RecordSizeCase { "OverCrLf", RecordLimit + 1, "\r\n" }),
    [](const auto& info) { return std::string(info.param.name); });

// A co-process: each row is written only after the answer to the one before
// has been read back, so a tool that waits for more input never answers.
// Each answer is awaited for a minute: a tool that waits never answers at
// all, while a loaded machine (or wine starting a program) can take seconds.
TEST(Batch, AnswersEachRowBeforeTheNextArrives)
{
    using namespace std::chrono_literals;
    constexpr auto Patience = 60s;
    CoProcess calc({ "--batch", "--decimal-separator", "." });
    ASSERT_TRUE(calc.write(Header));
    ASSERT_EQ(calc.readLine(Patience), OutputHeader);
    ASSERT_TRUE(calc.write(Row));
    ASSERT_EQ(answeredLine(calc.readLine(Patience)), Answer);
    // A row in two pieces, the first ending inside a quoted field.
    ASSERT_TRUE(calc.write("angled,DN50,\"Zr"));
    std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(calc.write("ak\",100,2,15\r\n"));
    ASSERT_EQ(answeredLine(calc.readLine(Patience)), "angled,DN50,Zrak,100,2,15,4.987,6.249,\n");
    // A blank line is answered once the line after it shows it is no end.
    ASSERT_TRUE(calc.write("\n"));
    ASSERT_TRUE(calc.write(Row));
    ASSERT_EQ(answeredLine(calc.readLine(Patience)), ",,,,,,,,Line 4 is blank; a row has 6 fields.\n");
    ASSERT_EQ(answeredLine(calc.readLine(Patience)), Answer);
    EXPECT_EQ(calc.finish(), 1); // the blank line is a row not computed
}

// A file answered by four threads at once: the same bytes, messages and exit
// status as by one, for rows of every kind (quoted fields across lines, CRLF,
// faults, invalid UTF-8, blank lines in runs longer than the parts the file
// is cut into) and for each way a file can end.
std::string mixedRows(int rows)
{
    std::string text = "filter,size,medium,flow,pressure,temperature,relative_density\r\n";
    const char* media[] = { "Zrak", "\"Zemni plin\"", "\"Pro\"\"pan\"", "\"Me\ntan\"", "Butan", "Nema" };
    for (int i = 0; i < rows; ++i) {
        const char* end = i % 3 == 0 ? "\r\n" : "\n";
        if (i % 997 == 0) {
            // A run of blank lines well over a part's size.
            for (int b = 0; b < (i == 997 * 30 || i == 997 * 90 ? 200000 : 3); ++b)
                text += b % 2 == 0 ? "\n" : "\r\n";
            continue;
        }
        text += i % 2 == 0 ? "straight" : "angled";
        text += i % 5 == 0 ? ",DN25," : ",DN50,";
        text += media[i % 6];
        text += "," + std::to_string(i % 4000) + "." + std::to_string(i % 7) + ",2,15";
        if (i % 11 == 0)
            text += ",0.6";
        else if (i % 13 != 0)
            text += ",";
        if (i % 101 == 0)
            text += ",\xC3(";
        text += end;
    }
    return text;
}

TEST(BatchJobs, FourThreadsWriteTheBytesOfOne)
{
    const std::string rows = mixedRows(120000);
    const std::string middle = rows.substr(0, rows.size() / 2);
    std::string semicolons = rows;
    std::replace(semicolons.begin(), semicolons.end(), ',', ';');
    // Good rows but for one of an unknown medium deep inside, and no blank
    // line or input fault to set the status another way: every part's rows
    // count towards the run's.
    std::string good = "filter,size,medium,flow,pressure,temperature\n";
    for (int i = 0; i < 100000; ++i)
        good += i == 75000 ? "straight,DN50,Nema,100,2,15\n" : "straight,DN50,Zrak,100,2,15\n";
    const std::pair<const char*, std::string> endings[] = {
        { "one row not computed in a later part", good },
        // The mark once, before the header, however many parts follow.
        { "a byte order mark", "\xEF\xBB\xBF" + rows },
        { "blank lines at the end", rows + "\n\r\n\n" },
        { "semicolons", semicolons },
        { "a quote inside an unquoted field halfway", middle + "straight,DN50,Zr\"ak,1,2,3,\n" + rows },
        { "a quoted field open at the end", rows + "straight,DN50,\"Zrak,1,2,3,\n" + std::string(5000, 'x') },
        { "a record over the limit halfway", middle + "straight,DN50,\"" + std::string(1 << 21, 'a') + "\"\n" + rows },
    };
    for (const auto& [name, text] : endings) {
        SCOPED_TRACE(name);
        const tervalo::test::TemporaryFile file(text);
        // The settings that add columns and change the dialect of the output.
        const auto run = [&file](const char* jobs) {
            return runCalc({ "batch", "--jobs", jobs, "--gauge", "--max-pressure-drop", "50", "--lf",
                "--decimal-separator", ".", file.path() });
        };
        const auto one = run("1");
        const auto four = run("4");
        EXPECT_GT(one.out.size(), 1000000U);
        EXPECT_EQ(one.status, four.status);
        EXPECT_EQ(one.err, four.err);
        EXPECT_TRUE(one.out == four.out)
            << "the outputs differ from byte "
            << std::mismatch(one.out.begin(), one.out.end(), four.out.begin(), four.out.end()).first - one.out.begin();
    }
}

} // namespace
