#include "core/warnings.h"

#include "core/answer.h"
#include "core/calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

// The warnings on the pressure and the drop alone: a made-up answer has no
// point the other model could compute.
std::vector<std::string> pressureAndDropWarnings(double pressure, const PointAnswer& answer, char32_t symbol = U'.')
{
    std::vector<std::string> texts;
    for (const tervalo::PointWarning& warning : tervalo::pointWarningList(pressure, answer, symbol)) {
        if (warning.kind != tervalo::WarningKind::OtherModel)
            texts.push_back(tervalo::warningSentence(warning));
    }
    return texts;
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
        EXPECT_EQ(pressureAndDropWarnings(row.pressure, computed(row.drop)), row.warnings);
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
    const auto warnings = pressureAndDropWarnings(1.5, answer, U',');
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
        "The pressure drop of " + answer.pressureDropText
            + " mbar is over 10 % of the absolute pressure of 1,5 bar; the model treats the gas as incompressible "
              "across the filter.");
    EXPECT_NE(answer.pressureDropText.find(','), std::string::npos);
}

PointAnswer airThroughStraightDN50(const char* flow, const char* pressure, const char* temperature,
    tervalo::PressureDropModel model = tervalo::PressureDropModel::Window)
{
    tervalo::OperatingPoint point { tervalo::FilterKind::Straight, 1, 0, { flow, pressure, temperature } };
    point.model = model;
    return tervalo::answerPoint(point, U'.');
}

std::string threeDecimals(long double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    return text;
}

// The other model's drop for the same point, where it is more than 10 % off
// the drop shown: the usual correction worked out here from the window's drop
// at 1.01325 bar and 0 °C, scaled by (1.01325 / p)((273.15 + T) / 273.15).
TEST(Warnings, TheOtherModelsDropWhereTheTwoPart)
{
    using tervalo::PressureDropModel;
    const long double reference = airThroughStraightDN50("100", "1.01325", "0").pressureDrop;
    const struct {
        const char* name;
        const char* pressure;
        const char* temperature;
        double p, t; // the same as numbers
        bool warned;
    } table[] = {
        { "2 bar, 15 °C: 0.29 times", "2", "15", 2.0, 15.0, true },
        { "8 bar, 40 °C: beyond the class as well", "8", "40", 8.0, 40.0, true },
        { "below the atmosphere", "0.5", "15", 0.5, 15.0, true },
        { "warm air at the atmosphere: 1.2 times", "1.01325", "20", 1.01325, 20.0, true },
        { "the reference point, where they agree", "1.01325", "0", 1.01325, 0.0, false },
        { "near it, 3.4 % apart", "1.05", "5", 1.05, 5.0, false },
        { "9 % apart", "1.01325", "12", 1.01325, 12.0, false },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const long double corrected = reference * (1.01325L / row.p) * ((273.15L + row.t) / 273.15L);
        const PointAnswer window = airThroughStraightDN50("100", row.pressure, row.temperature);
        const PointAnswer byCorrection
            = airThroughStraightDN50("100", row.pressure, row.temperature, PressureDropModel::Corrected);
        ASSERT_EQ(byCorrection.pressureDropText, threeDecimals(corrected));
        const auto only = [&row](const PointAnswer& answer) {
            std::vector<tervalo::PointWarning> found;
            for (const tervalo::PointWarning& warning : tervalo::pointWarningList(row.p, answer, U'.')) {
                if (warning.kind == tervalo::WarningKind::OtherModel)
                    found.push_back(warning);
            }
            return found;
        };
        const auto underWindow = only(window);
        const auto underCorrection = only(byCorrection);
        if (!row.warned) {
            EXPECT_TRUE(underWindow.empty());
            EXPECT_TRUE(underCorrection.empty());
            continue;
        }
        ASSERT_EQ(underWindow.size(), 1u);
        ASSERT_EQ(underCorrection.size(), 1u);
        char factor[16];
        std::snprintf(factor, sizeof factor, "%.2g", static_cast<double>(corrected / window.pressureDrop));
        EXPECT_EQ(tervalo::warningSentence(underWindow[0]),
            "The pressure drop of " + window.pressureDropText
                + " mbar is by the window's formula; the usual correction for a flow at normal conditions gives "
                + threeDecimals(corrected) + " mbar, " + factor + " times this (--model corrected).");
        std::snprintf(factor, sizeof factor, "%.2g", static_cast<double>(window.pressureDrop / corrected));
        EXPECT_EQ(tervalo::warningSentence(underCorrection[0]),
            "The pressure drop of " + byCorrection.pressureDropText
                + " mbar is by the usual correction for a flow at normal conditions; the window's formula gives "
                + window.pressureDropText + " mbar, " + factor + " times this (--model window).");
    }
}

// Two significant figures written out in full: never an exponent, the
// rounding carried into a new digit, the decimal symbol as given.
TEST(Warnings, FactorsToTwoSignificantFigures)
{
    const struct {
        double value;
        char32_t symbol;
        const char* text;
    } table[] = {
        { 0.2857, U'.', "0.29" },
        { 3.46, U'.', "3.5" },
        { 22.4, U'.', "22" },
        { 152.0, U'.', "150" },
        { 9.96, U'.', "10" },
        { 0.0213, U'.', "0.021" },
        { 0.996, U'.', "1.0" },
        { 0.3, U',', "0,30" },
        { 1.25e5, U'.', "120000" },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(tervalo::twoFigureText(row.value, row.symbol), row.text);
    }
}

// The rows' warnings as they first arose, the other model's drops after all
// others whatever row gave them; a sentence every row gave said once for the
// point.
TEST(Warnings, GroupsPutTheOtherModelLast)
{
    using tervalo::WarningKind;
    const auto warning = [](WarningKind kind, const char* drop) {
        tervalo::PointWarning made;
        made.kind = kind;
        made.pressureDropText = drop;
        made.pressureText = "7";
        made.otherPressureDropText = "1.000";
        made.factorText = "0.5";
        return made;
    };
    tervalo::WarningGroups groups;
    groups.add("straight DN25",
        { warning(WarningKind::Compressible, "900.000"), warning(WarningKind::FilterClass, ""),
            warning(WarningKind::OtherModel, "900.000") });
    groups.add("straight DN50",
        { warning(WarningKind::Compressible, "800.000"), warning(WarningKind::FilterClass, ""),
            warning(WarningKind::OtherModel, "800.000") });
    std::vector<std::pair<WarningKind, std::string>> seen;
    for (const auto& group : groups.groups()) {
        seen.emplace_back(group.kind, groups.everyRow(group) ? std::string("every row") : group.subjects.at(0));
        EXPECT_EQ(group.subjects.size(), groups.everyRow(group) ? 2u : 1u);
    }
    const std::vector<std::pair<WarningKind, std::string>> expected { { WarningKind::Compressible, "straight DN25" },
        { WarningKind::FilterClass, "every row" }, { WarningKind::Compressible, "straight DN50" },
        { WarningKind::OtherModel, "straight DN25" }, { WarningKind::OtherModel, "straight DN50" } };
    EXPECT_EQ(seen, expected);
}

} // namespace
