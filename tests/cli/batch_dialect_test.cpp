// The batch in the dialects spreadsheets write: the delimiter taken from the
// header line, the output in the input's dialect unless told otherwise, and
// the options that apply to every row.

#include "run_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tervalo::test::ProcessOptions;
using tervalo::test::runCalc;
using tervalo::test::withoutModelLine;

using Record = std::vector<std::string>;

struct Dialect {
    char delimiter = ',';
    std::string lineEnd = "\n";
    bool byteOrderMark = false;
};

const std::string Mark = "\xEF\xBB\xBF";

// RFC 4180 records of a whole text, the test's own reading.
std::vector<Record> parse(std::string text, char delimiter)
{
    if (text.starts_with(Mark))
        text.erase(0, Mark.size());
    std::vector<Record> records;
    Record record;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == delimiter) {
            record.push_back(std::move(field));
            field.clear();
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            i += c == '\r';
            record.push_back(std::move(field));
            field.clear();
            records.push_back(std::move(record));
            record.clear();
        } else {
            field += c;
        }
    }
    return records;
}

std::string render(const std::vector<Record>& records, const Dialect& dialect)
{
    std::string text = dialect.byteOrderMark ? Mark : "";
    for (const Record& record : records) {
        for (std::size_t i = 0; i < record.size(); ++i) {
            if (i > 0)
                text += dialect.delimiter;
            const std::string& field = record[i];
            if (field.find_first_of(std::string("\"\r\n") + dialect.delimiter) == std::string::npos) {
                text += field;
                continue;
            }
            text += '"';
            for (const char c : field)
                text += c == '"' ? std::string("\"\"") : std::string(1, c);
            text += '"';
        }
        text += dialect.lineEnd;
    }
    return text;
}

// Computed rows, a row whose message holds ',' and ';', and a bad number.
std::vector<Record> points(char separator)
{
    const auto number = [separator](std::string text) {
        for (char& c : text)
            if (c == '.')
                c = separator;
        return text;
    };
    return {
        { "filter", "size", "medium", "flow", "pressure", "temperature" },
        { "straight", "DN50", "Zrak", number("100.5"), "2", "15" },
        { "angled", "DN80", "Zemni plin", number("2512.736"), "11", number("-21.5") },
        { "angled", "DN150", "Zrak", "100", "2", "15" },
        { "straight", "DN50", "Zrak", "12x", "2", "15" },
    };
}

struct DialectCase {
    char delimiter;
    const char* lineEnd;
    bool byteOrderMark;
    char separator;
};

std::string caseName(const DialectCase& c)
{
    const std::string delimiter = c.delimiter == ',' ? "Comma" : c.delimiter == ';' ? "Semicolon" : "Tab";
    return delimiter + (c.lineEnd[0] == '\r' ? "Crlf" : "Lf") + (c.byteOrderMark ? "Bom" : "")
        + (c.separator == ',' ? "DecimalComma" : "DecimalPoint");
}

class BatchDialect : public testing::TestWithParam<DialectCase> { };

// Each dialect's answers are the plain dialect's, written back in the
// input's dialect; forced to the plain one they are the plain bytes.
TEST_P(BatchDialect, AnswersAsThePlainInputInTheInputsDialect)
{
    const DialectCase& c = GetParam();
    const std::string separator(1, c.separator);
    const auto plain = runCalc({ "batch", "--decimal-separator", separator },
        ProcessOptions { .input = render(points(c.separator), Dialect {}) });
    ASSERT_EQ(plain.status, 1) << plain.err;
    ASSERT_EQ(parse(plain.out, ',').size(), 5u) << plain.out;

    const Dialect dialect { c.delimiter, c.lineEnd, c.byteOrderMark };
    const std::string input = render(points(c.separator), dialect);
    const auto answered = runCalc({ "batch", "--decimal-separator", separator }, ProcessOptions { .input = input });
    EXPECT_EQ(answered.status, 1);
    EXPECT_EQ(withoutModelLine(answered.err), "");
    EXPECT_EQ(answered.out, render(parse(plain.out, ','), dialect));

    const auto forced
        = runCalc({ "batch", "--decimal-separator", separator, "--output-delimiter", ",", "--lf", "--no-bom" },
            ProcessOptions { .input = input });
    EXPECT_EQ(forced.out, plain.out);
}

std::vector<DialectCase> dialectCases()
{
    std::vector<DialectCase> cases;
    for (const char delimiter : { ',', ';', '\t' })
        for (const char* lineEnd : { "\n", "\r\n" })
            for (const bool mark : { false, true })
                for (const char separator : { '.', ',' })
                    cases.push_back({ delimiter, lineEnd, mark, separator });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchDialect, testing::ValuesIn(dialectCases()), [](const auto& info) { return caseName(info.param); });

const std::string SemicolonInput = "filter;size;medium;flow;pressure;temperature\n"
                                   "straight;DN50;Zrak;100,5;2;15\n";

// A row of the wrong length is told the header as the file writes it.
TEST(BatchDialect, ARaggedRowNamesTheHeaderInTheInputsDelimiter)
{
    for (const char delimiter : { ',', ';', '\t' }) {
        SCOPED_TRACE(std::string(1, delimiter));
        const std::vector<Record> records { { "filter", "size", "medium", "flow", "pressure", "temperature" },
            { "straight", "DN50", "Zrak", "100", "2" } };
        const auto answered = runCalc({ "batch", "--decimal-separator", "." },
            ProcessOptions { .input = render(records, Dialect { delimiter }) });
        const std::vector<Record> rows = parse(answered.out, delimiter);
        ASSERT_EQ(rows.size(), 2u) << answered.out;
        std::string header = "filter";
        for (const char* name : { "size", "medium", "flow", "pressure", "temperature" })
            header.append(1, delimiter).append(name);
        EXPECT_EQ(rows[1].back(), "Line 2 has 5 fields; a row has 6: " + header + ".");
    }
}

TEST(BatchDialect, OptionsChooseTheOutputsDialect)
{
    const auto result = runCalc({ "batch", "--decimal-separator", ",", "--output-delimiter", "tab", "--crlf", "--bom" },
        ProcessOptions { .input = SemicolonInput });
    EXPECT_EQ(result.out,
        Mark + "filter\tsize\tmedium\tflow\tpressure\ttemperature\tpressure_drop\tvelocity\tmessage\r\n"
            + "straight\tDN50\tZrak\t100,5\t2\t15\t8,655\t6,280\t\r\n");
    EXPECT_EQ(result.status, 0);
}

// A forced delimiter is the only one: the semicolon header is then one field.
TEST(BatchDialect, ForcedDelimiterIsTheOnlyOne)
{
    const auto forced = runCalc(
        { "batch", "--decimal-separator", ",", "--delimiter", "," }, ProcessOptions { .input = SemicolonInput });
    EXPECT_EQ(forced.status, 2);
    EXPECT_TRUE(forced.err.starts_with("tervalo-calc: standard input: line 1: the header must be")) << forced.err;
    const auto tab = runCalc({ "batch", "--decimal-separator", ".", "--delimiter", "\t" },
        ProcessOptions {
            .input = "filter\tsize\tmedium\tflow\tpressure\ttemperature\nstraight\tDN50\tZrak\t1,5\t2\t15\n" });
    EXPECT_EQ(tab.status, 1);
    EXPECT_NE(tab.out.find("\t1,5\t2\t15\t\t\t'1,5' is not a valid floating point value.\n"), std::string::npos)
        << tab.out;
}

TEST(BatchDialect, BadChoicesAreUsageErrors)
{
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>> {
             { "--delimiter", "|" }, { "--output-delimiter", ";;" }, { "--crlf", "--lf" }, { "--bom", "--no-bom" } }) {
        std::vector<std::string> command { "batch", "--decimal-separator", "." };
        command.insert(command.end(), arguments.begin(), arguments.end());
        const auto result = runCalc(command, ProcessOptions { .input = SemicolonInput });
        EXPECT_EQ(result.status, 64) << arguments[0] << ": " << result.err;
        EXPECT_EQ(result.out, "") << arguments[0];
    }
}

} // namespace
