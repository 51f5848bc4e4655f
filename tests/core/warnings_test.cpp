#include "core/warnings.h"

#include "core/answer.h"
#include "core/calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using tervalo::PointAnswer;
using tervalo::Verdict;

PointAnswer computed(double drop)
{
    PointAnswer answer;
    answer.verdict = Verdict::Computed;
    answer.pressureDrop = drop;
    answer.pressureDropText = "<drop>";
    return answer;
}

const std::string HighDrop = "The pressure drop of <drop> mbar is over 10 % of the absolute pressure of ";
const std::string Incompressible = " bar; the model treats the gas as incompressible across the filter.";

// At the boundaries exactly there is no warning; one double beyond there is.
TEST(Warnings, OverATenthOfThePressureAndAboveSixBar)
{
    const struct {
        const char* name;
        double pressure;
        double drop;
        std::vector<std::string> warnings;
    } table[] = {
        { "well within", 2.0, 8.569, {} },
        { "drop at 10 %", 1.0, 100.0, {} },
        { "drop just over 10 %", 1.0, std::nextafter(100.0, 200.0), { HighDrop + "1" + Incompressible } },
        { "negative drop just over 10 %", 1.0, -std::nextafter(100.0, 200.0), { HighDrop + "1" + Incompressible } },
        { "drop under 10 % of 1.01325", 1.01325, 101.32, {} },
        { "drop over 10 % of 1.01325", 1.01325, 101.33, { HighDrop + "1.01325" + Incompressible } },
        { "pressure 6", 6.0, 1.0, {} },
        { "pressure just above 6", std::nextafter(6.0, 7.0), 1.0,
            { "The absolute pressure of 6.000000000000001 bar is above 6 bar, beyond the usual class of such "
              "filters." } },
        { "both", 7.5, 800.0,
            { HighDrop + "7.5" + Incompressible,
                "The absolute pressure of 7.5 bar is above 6 bar, beyond the usual class of such filters." } },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tervalo::pointWarnings(row.pressure, computed(row.drop), U'.'), row.warnings);
    }
    PointAnswer refused = computed(500.0);
    refused.verdict = Verdict::Incomplete;
    EXPECT_TRUE(tervalo::pointWarnings(8.0, refused, U'.').empty());
}

// A real point: DN25 straight, air, 1 bar, a flow whose drop passes 100 mbar;
// the warning quotes the drop as the window shows it, with the symbol.
TEST(Warnings, OnARealAnswerWithTheDecimalSymbol)
{
    const PointAnswer answer
        = tervalo::answerPoint({ tervalo::FilterKind::Straight, 0, 0, { "300", "1,5", "15" } }, U',');
    ASSERT_EQ(answer.verdict, Verdict::Computed);
    ASSERT_GT(answer.pressureDrop, 150.0);
    const auto warnings = tervalo::pointWarnings(1.5, answer, U',');
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
        "The pressure drop of " + answer.pressureDropText
            + " mbar is over 10 % of the absolute pressure of 1,5 bar; the model treats the gas as incompressible "
              "across the filter.");
    EXPECT_NE(answer.pressureDropText.find(','), std::string::npos);
}

} // namespace
