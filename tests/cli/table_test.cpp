// The sizing table through the binary.

#include "run_process.h"
#include "table_texts.h"

#include "cli/io/point_text.h"
#include "cli/io/sizing_table.h"
#include "core/calculator.h"
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using tervalo::test::runCalc;

// The table's lines, from the core's tables: the header, one row per size of
// each filter type in table order, a blank line, the limits, and one summary
// line per filter type.
const std::size_t SizeRows = tervalo::test::sizeCount();
const std::size_t TableLines = 1 + SizeRows + 2 + tervalo::FilterTable.size();

// The line of a filter type's first size.
std::size_t firstRowOf(tervalo::FilterKind kind)
{
    std::size_t line = 1;
    for (std::size_t i = 0; tervalo::FilterTable[i].kind != kind; ++i)
        line += tervalo::FilterTable[i].sizes.size();
    return line;
}

// The line of a filter type's summary.
std::size_t summaryOf(tervalo::FilterKind kind)
{
    return 1 + SizeRows + 2 + static_cast<std::size_t>(kind);
}

// The filter type of a size row's line.
std::string_view filterOfRow(std::size_t line)
{
    for (const tervalo::FilterRow& filter : tervalo::FilterTable) {
        if (line < firstRowOf(filter.kind) + filter.sizes.size())
            return filter.name;
    }
    return "no filter";
}

std::string kindName(tervalo::FilterKind kind)
{
    return std::string(tervalo::filterRow(kind).name);
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

struct SharedPoint {
    const char* name;
    const char* medium;
    tervalo::FieldTexts fields;
};

// Every row of the table is what one point with that size gives; where the
// table gives no rows, every size gives one and the same answer, its message.
TEST(Table, EverySizeAnswersAsOnePoint)
{
    const SharedPoint table[] = {
        { "computed", "Zrak", { "100", "2", "15" } },
        { "no medium", "", { "100", "2", "15" } },
        { "overflowing term, no medium", "", { "1e200", "2", "15" } },
        { "some sizes overflow, no medium", "", { "1e155", "2", "15" } },
        { "velocity overflows", "Metan", { "1e150", "1e-300", "15" } },
        { "division by zero", "Butan", { "100", "2", "-273" } },
        { "unreadable pressure", "Zrak", { "100", "2 bar", "15" } },
        { "pressure beyond the range", "Zrak", { "100", "1e400", "15" } },
        { "empty temperature", "Zrak", { "100", "2", "" } },
    };
    for (const SharedPoint& point : table) {
        SCOPED_TRACE(point.name);
        tervalo::SizingRequest request;
        request.point.mediumPosition = tervalo::findMedium(point.medium);
        request.point.fields = point.fields;
        const tervalo::SizingOutcome outcome = tervalo::sizeEveryFilter(request);
        std::size_t row = 0;
        for (const tervalo::FilterRow& filter : tervalo::FilterTable) {
            for (const tervalo::SizeRow& size : filter.sizes) {
                SCOPED_TRACE(std::string(filter.name) + " " + std::string(size.label));
                tervalo::PointAnswer one;
                tervalo::cli::answerTexts({ filter.name, size.label, point.medium, point.fields }, U'.', one);
                if (!outcome.table) {
                    EXPECT_NE(one.verdict, tervalo::Verdict::Computed);
                    EXPECT_EQ(one.message, outcome.sharedMessage);
                    continue;
                }
                ASSERT_LT(row, outcome.table->rows.size());
                const tervalo::PointAnswer& inTable = outcome.table->rows[row++].answer;
                EXPECT_EQ(inTable.verdict, one.verdict);
                EXPECT_EQ(inTable.pressureDropText, one.pressureDropText);
                EXPECT_EQ(inTable.velocityText, one.velocityText);
                EXPECT_EQ(inTable.message, one.message);
            }
        }
        if (outcome.table) {
            EXPECT_EQ(row, outcome.table->rows.size());
        }
    }
}

// The overflow of the resistance term comes when the field is left, before
// the gate: with no medium, each size reports it in its row.
TEST(Table, OverflowingTermWithoutMediumShowsInEveryRow)
{
    const auto result = runCalc({ "--table", "--decimal-separator", ".", "", "1e200", "2", "15" });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "");
    const auto rows = lines(result.out);
    ASSERT_GT(rows.size(), SizeRows);
    for (std::size_t i = 1; i <= SizeRows; ++i)
        EXPECT_TRUE(rows[i].ends_with("  Floating point overflow.")) << rows[i];
    const auto one = runCalc({ "--decimal-separator", ".", "straight", "DN50", "", "1e200", "2", "15" });
    EXPECT_EQ(one.err, "Floating point overflow.\n");
}

// Each row holds the filter, the size, then the two texts of one point.
TEST(Table, RowsAgreeWithOnePointAndLineUp)
{
    const auto table = runCalc({ "--table", "--decimal-separator", ".", "Propan", "812,5e-1", "1.8", "-5" });
    // A comma is no decimal here: the flow cannot be read, once, for every size.
    EXPECT_EQ(table.status, 1);
    EXPECT_EQ(table.out, "");
    EXPECT_EQ(table.err, "'812,5e-1' is not a valid floating point value.\n");

    const auto result = runCalc({ "--table", "--decimal-separator", ",", "Propan", "812,5e-1", "1,8", "-5" });
    ASSERT_EQ(result.status, 0) << result.err;
    const auto rows = lines(result.out);
    ASSERT_GT(rows.size(), SizeRows);
    EXPECT_EQ(rows[0], "filter    size   pressure drop [mbar]  velocity [m/s]  within limits");
    const std::size_t dropEnd = rows[0].find("]") + 1;
    const std::size_t velocityEnd = rows[0].find("]", dropEnd) + 1;
    for (std::size_t i = 1; i <= SizeRows; ++i) {
        SCOPED_TRACE(rows[i]);
        std::istringstream fields(rows[i]);
        std::string filter, size, drop, velocity;
        fields >> filter >> size >> drop >> velocity;
        EXPECT_EQ(filter, filterOfRow(i));
        const auto point = runCalc({ "--decimal-separator", ",", filter, size, "Propan", "812,5e-1", "1,8", "-5" });
        EXPECT_EQ(point.out,
            "Pad tlaka [mbar]: " + drop + "\nBrzina strujanja na nazivnom promjeru [m/s]: " + velocity + "\n");
        // Right-aligned under their headers.
        EXPECT_EQ(rows[i].find(drop) + drop.size(), dropEnd);
        EXPECT_EQ(rows[i].find(velocity, dropEnd) + velocity.size(), velocityEnd);
    }
}

TEST(Table, DefaultVelocityLimitOnly)
{
    const auto result = runCalc({ "--table", "--decimal-separator", ".", "Zrak", "100", "2", "15" });
    EXPECT_EQ(result.status, 0);
    // The rows and the summary line of each type there is a reference for; a
    // type without one is said, and its lines are taken as they stand.
    const std::map<std::string_view, std::pair<std::string, std::string>> reference {
        { "straight",
            { "straight  DN25                 70.162          24.110  no\n"
              "straight  DN50                  8.569           6.249  yes  <- smallest\n"
              "straight  DN80                  1.609           2.811  yes\n"
              "straight  DN100                 1.191           1.651  yes\n"
              "straight  DN150                 0.167           0.748  yes\n",
                "straight: DN50 is the smallest size within the limits.\n" } },
        { "angled",
            { "angled    DN25                 46.500          24.110  no\n"
              "angled    DN50                  4.987           6.249  yes  <- smallest\n"
              "angled    DN80                  1.211           2.811  yes\n"
              "angled    DN100                 0.480           1.651  yes\n",
                "angled: DN50 is the smallest size within the limits.\n" } },
    };
    std::string rows, summaries;
    for (const tervalo::FilterRow& filter : tervalo::FilterTable) {
        const auto known = reference.find(filter.name);
        if (known != reference.end()) {
            rows += known->second.first;
            summaries += known->second.second;
            continue;
        }
        std::cout << "no reference rows for the filter type " << filter.name << "\n";
        for (const std::string& line : lines(result.out)) {
            if (line.starts_with(std::string(filter.name) + " "))
                rows += line + "\n";
            else if (line.starts_with(std::string(filter.name) + ": "))
                summaries += line + "\n";
        }
    }
    EXPECT_EQ(result.out,
        "filter    size   pressure drop [mbar]  velocity [m/s]  within limits\n" + rows
            + "\nLimits: velocity at most 20.000 m/s; no pressure-drop limit.\n" + summaries);
}

// The summary shows the limit that was read, in the results' format, not the
// text as typed.
TEST(Table, LimitsLineShowsTheNumbersRead)
{
    struct Case {
        std::vector<std::string> limits;
        const char* line;
    };
    const Case cases[] = {
        { { "--max-velocity", " 2e1 " }, "Limits: velocity at most 20.000 m/s; no pressure-drop limit." },
        { { "--max-velocity", "-0", "--max-pressure-drop", "0.00049" },
            "Limits: velocity at most 0.000 m/s, pressure drop at most 0.000 mbar." },
        { { "--max-velocity", "6.2486", "--max-pressure-drop", "1e1" },
            "Limits: velocity at most 6.249 m/s, pressure drop at most 10.000 mbar." },
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments { "table", "--decimal-separator", "." };
        arguments.insert(arguments.end(), c.limits.begin(), c.limits.end());
        arguments.insert(arguments.end(), { "Zrak", "100", "2", "15" });
        const auto result = runCalc(arguments);
        SCOPED_TRACE(c.line);
        EXPECT_NE(result.out.find(std::string("\n") + c.line + "\n"), std::string::npos) << result.out;
    }
}

struct LimitCase {
    const char* name;
    std::vector<std::string> limits;
    std::string straight; // the summary line of each type
    std::string angled;
};

class TableLimits : public testing::TestWithParam<LimitCase> { };

TEST_P(TableLimits, MarksTheSmallestSizeWithinBoth)
{
    std::vector<std::string> arguments { "--table", "--decimal-separator", "," };
    arguments.insert(arguments.end(), GetParam().limits.begin(), GetParam().limits.end());
    arguments.insert(arguments.end(), { "Zrak", "100", "2", "15" });
    const auto result = runCalc(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    const auto rows = lines(result.out);
    ASSERT_EQ(rows.size(), TableLines) << result.out;
    using tervalo::FilterKind;
    const std::pair<FilterKind, std::string> summaries[]
        = { { FilterKind::Straight, GetParam().straight }, { FilterKind::Angled, GetParam().angled } };
    // The mark sits on the row the summary names, and only there.
    for (const auto& [filter, summary] : summaries) {
        const std::string kind = kindName(filter);
        EXPECT_EQ(rows[summaryOf(filter)], kind + ": " + summary);
        int marks = 0;
        for (const std::string& row : rows) {
            if (row.starts_with(kind) && row.ends_with("<- smallest")) {
                ++marks;
                EXPECT_TRUE(summary.starts_with(row.substr(10, row.find(' ', 10) - 10) + " ")) << row;
            }
        }
        EXPECT_EQ(marks, summary.starts_with("no size") ? 0 : 1) << kind;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TableLimits,
    testing::Values(
        LimitCase { "BothLimits", { "--max-pressure-drop", "5", "--max-velocity", "4,5" },
            "DN80 is the smallest size within the limits.", "DN80 is the smallest size within the limits." },
        LimitCase { "PressureDropDecides", { "--max-pressure-drop", "5" },
            "DN80 is the smallest size within the limits.", "DN50 is the smallest size within the limits." },
        // DN50's velocity is 6.24866 m/s: it shows as 6,249 but exceeds 6,2486.
        LimitCase { "ExactValueNotItsText", { "--max-velocity", "6,2486" },
            "DN80 is the smallest size within the limits.", "DN80 is the smallest size within the limits." },
        LimitCase { "JustAboveTheVelocity", { "--max-velocity", "6,2487" },
            "DN50 is the smallest size within the limits.", "DN50 is the smallest size within the limits." },
        LimitCase { "NoneWithin", { "--max-pressure-drop", "0,1" }, "no size is within the limits.",
            "no size is within the limits." }),
    [](const auto& info) { return std::string(info.param.name); });

// A limit equal to a stored result is within it. The limit is the stored
// double in 17 significant digits, which number entry reads back to the
// same double; the result comes from the core, as the table computes it.
struct AtLimitCase {
    const char* name;
    const char* option; // --max-velocity or --max-pressure-drop
    tervalo::FilterKind kind;
    const char* size; // the size whose result is the limit; DN25 before it exceeds it
    const char* flow; // of the point Zrak FLOW 2 15; a negative one gives a negative velocity
};

double storedResult(const AtLimitCase& c)
{
    tervalo::CalculatorState state;
    state.selectSize(c.kind, tervalo::findSize(c.kind, c.size));
    state.selectMedium(tervalo::findMedium("Zrak"));
    const tervalo::FieldTexts fields { c.flow, "2", "15" };
    state.takeInFields(fields, U'.');
    state.UpdateResistanceTerm();
    EXPECT_EQ(state.calculate(tervalo::completeness(fields)), tervalo::Verdict::Computed);
    return std::string_view(c.option) == "--max-velocity" ? state.Velocity : state.PressureDrop;
}

class TableAtLimit : public testing::TestWithParam<AtLimitCase> { };

TEST_P(TableAtLimit, ResultEqualToTheLimitIsWithin)
{
    const AtLimitCase& c = GetParam();
    const double stored = storedResult(c);
    char limit[40];
    std::snprintf(limit, sizeof limit, "%.17g", std::fabs(stored));
    ASSERT_EQ(tervalo::enterNumber(limit, U'.'), std::fabs(stored)) << limit;

    // With a pressure-drop limit, a velocity limit out of reach leaves the drop to decide.
    std::vector<std::string> arguments { "--table", "--decimal-separator", ".", c.option, limit };
    if (std::string_view(c.option) == "--max-pressure-drop")
        arguments.insert(arguments.end(), { "--max-velocity", "1000" });
    arguments.insert(arguments.end(), { "Zrak", c.flow, "2", "15" });
    const auto result = runCalc(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string kind = kindName(c.kind);
    const auto rows = lines(result.out);
    ASSERT_EQ(rows.size(), TableLines) << result.out;
    const auto row = [&](const std::string& size) {
        for (const std::string& line : rows) {
            std::istringstream fields(line);
            std::string first, second;
            fields >> first >> second;
            if (first == kind && second == size)
                return line;
        }
        return std::string("no row for ") + size;
    };
    EXPECT_TRUE(row(c.size).ends_with("  yes  <- smallest")) << row(c.size) << "\nlimit " << limit;
    // The size before it exceeds the limit, also when its result is negative.
    EXPECT_TRUE(row("DN25").ends_with("  no")) << row("DN25");
    EXPECT_EQ(rows[summaryOf(c.kind)], kind + ": " + c.size + " is the smallest size within the limits.");
}

INSTANTIATE_TEST_SUITE_P(Cases, TableAtLimit,
    testing::Values(AtLimitCase { "Velocity", "--max-velocity", tervalo::FilterKind::Straight, "DN50", "100" },
        AtLimitCase { "PressureDrop", "--max-pressure-drop", tervalo::FilterKind::Angled, "DN50", "100" },
        AtLimitCase { "NegativeVelocity", "--max-velocity", tervalo::FilterKind::Angled, "DN50", "-100" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Table, FaultOfOneSizeStaysInItsRow)
{
    // The square of this flow overflows with the DN25 coefficients only.
    const auto result = runCalc(
        { "--table", "--decimal-separator", ".", "--max-velocity", "1e300", "Zemni plin", "5e154", "1", "15" });
    EXPECT_EQ(result.status, 1);
    const auto rows = lines(result.out);
    ASSERT_EQ(rows.size(), TableLines) << result.out;
    using tervalo::FilterKind;
    const std::size_t straight = firstRowOf(FilterKind::Straight);
    EXPECT_EQ(rows[straight], "straight  DN25   Floating point overflow.");
    EXPECT_EQ(rows[firstRowOf(FilterKind::Angled)], "angled    DN25   Floating point overflow.");
    EXPECT_TRUE(rows[straight + 1].ends_with("yes  <- smallest")) << rows[straight + 1];
    EXPECT_EQ(rows[summaryOf(FilterKind::Straight)], "straight: DN50 is the smallest size within the limits.");
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> values;
    std::string err;
};

class TableRefused : public testing::TestWithParam<RefusedCase> { };

TEST_P(TableRefused, ReportsOnceWithoutATable)
{
    std::vector<std::string> arguments { "--table", "--decimal-separator", "." };
    arguments.insert(arguments.end(), GetParam().values.begin(), GetParam().values.end());
    const auto result = runCalc(arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableRefused,
    testing::Values(RefusedCase { "EmptyField", { "Zrak", "100", "", "15" },
                        "Niste definirali sve potrebne parametre za izračun.\n" },
        RefusedCase { "NoMedium", { "", "100", "2", "15" }, "Niste definirali sve potrebne parametre za izračun.\n" },
        RefusedCase { "UnknownMedium", { "Air", "100", "2", "15" },
            "'Air' is not a medium; the media are " + tervalo::test::mediaList() + ".\n" },
        RefusedCase { "FlowBeyondDoubles", { "Zrak", "1e400", "2", "15" }, "Floating point overflow.\n" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
