#include "core/warnings.h"

#include "core/answer.h"
#include "core/calculator.h"
#include "core/model_line.h"
#include "core/pressure.h"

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

// The warnings on the pressure and the drop alone, under the standard
// atmosphere unless another is given.
std::vector<std::string> pressureAndDropWarnings(
    double pressure, const PointAnswer& answer, char32_t symbol = U'.', double atmosphere = 1.01325)
{
    std::vector<std::string> texts;
    for (const tervalo::PointWarning& warning : tervalo::pointWarningList(pressure, answer, symbol, atmosphere))
        texts.push_back(tervalo::warningSentence(warning));
    return texts;
}

const std::string AboveClass = " bar gauge is above 6 bar gauge, beyond the usual pressure class of such filters.";

const std::string HighDrop = "The pressure drop of <drop> mbar is over 10 % of the absolute pressure of ";
const std::string Incompressible = " bar; the model treats the gas as incompressible across the filter.";

// At the boundaries exactly there is no warning; one double beyond there is.
// The class is rated gauge: the absolute pressure less the atmosphere in
// force (1 bar in the rows that give one, so that 7 bar is 6 bar gauge
// exactly), shown with six figures unless they would read as 6.
TEST(Warnings, OverATenthOfThePressureAndAboveSixBarGauge)
{
    const struct {
        const char* name;
        double pressure;
        double drop;
        std::vector<std::string> warnings;
        double atmosphere = 1.01325;
    } table[] = {
        { "well within", 2.0, 8.569, {} },
        { "drop at 10 %", 1.0, 100.0, {} },
        { "drop just over 10 %", 1.0, std::nextafter(100.0, 200.0), { HighDrop + "1" + Incompressible } },
        { "negative drop just over 10 %", 1.0, -std::nextafter(100.0, 200.0), { HighDrop + "1" + Incompressible } },
        { "drop under 10 % of 1.01325", 1.01325, 101.32, {} },
        { "drop over 10 % of 1.01325", 1.01325, 101.33, { HighDrop + "1.01325" + Incompressible } },
        { "6 bar absolute, under 5 bar gauge", 6.0, 1.0, {} },
        { "7 bar absolute, 5.98675 bar gauge", 7.0, 1.0, {} },
        { "6 bar gauge", 7.0, 1.0, {}, 1.0 },
        { "just above 6 bar gauge", std::nextafter(7.0, 8.0), 1.0,
            { "The gauge pressure of 6.000000000000001" + AboveClass }, 1.0 },
        { "both", 7.5, 800.0, { HighDrop + "7.5" + Incompressible, "The gauge pressure of 6.48675" + AboveClass } },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pressureAndDropWarnings(row.pressure, computed(row.drop), U'.', row.atmosphere), row.warnings);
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
        const std::optional<double> underWindow = tervalo::otherModelDrop(window);
        const std::optional<double> underCorrection = tervalo::otherModelDrop(byCorrection);
        if (!row.warned) {
            EXPECT_FALSE(underWindow);
            EXPECT_FALSE(underCorrection);
            continue;
        }
        ASSERT_TRUE(underWindow);
        ASSERT_TRUE(underCorrection);
        EXPECT_EQ(*underWindow, byCorrection.pressureDrop);
        EXPECT_EQ(*underCorrection, window.pressureDrop);
        // One line for the point, either way round.
        tervalo::ModelComparer comparer;
        comparer.add(window);
        char factor[16];
        std::snprintf(factor, sizeof factor, "%.2g", static_cast<double>(corrected / window.pressureDrop));
        const std::string at = "at " + std::string(row.pressure) + " bar absolute and " + row.temperature + " °C ";
        EXPECT_EQ(tervalo::modelLineSentence(*comparer.line(row.p, row.t), U'.'),
            "The pressure drop is by the window's formula; " + at
                + "the usual correction for a flow at normal conditions gives " + factor
                + " times it (--model corrected).");
        tervalo::ModelComparer mirrored;
        mirrored.add(byCorrection);
        std::snprintf(factor, sizeof factor, "%.2g", static_cast<double>(window.pressureDrop / corrected));
        EXPECT_EQ(tervalo::modelLineSentence(*mirrored.line(row.p, row.t), U'.', "by it x"),
            "The pressure drop is by the usual correction for a flow at normal conditions; " + at
                + "the window's formula gives " + factor + " times it (--model window): by it x.");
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

std::vector<tervalo::WarningKind> kinds(const std::vector<tervalo::PointWarning>& warnings)
{
    std::vector<tervalo::WarningKind> result;
    for (const tervalo::PointWarning& warning : warnings)
        result.push_back(warning.kind);
    return result;
}

// The point's own warnings at their boundaries: the atmosphere's double and
// the dew point's exactly give none, one double beyond them does; their
// kinds alone say the same.
TEST(Warnings, OfTheOperatingPointAtTheirBoundaries)
{
    using tervalo::WarningKind;
    const double atmosphere = tervalo::StandardAtmosphere;
    const double dew = *tervalo::dewPointPressure({ 0.4L, 0.6L }, 15.0);
    const tervalo::CondensingShares blend { 0.4L, 0.6L };
    const struct {
        const char* name;
        double pressure;
        bool gauge;
        const char* typed;
        tervalo::CondensingShares shares;
        std::vector<WarningKind> warnings;
    } table[] = {
        { "at the atmosphere", atmosphere, false, "1.01325", {}, {} },
        { "just below it", std::nextafter(atmosphere, 0.0), false, "1.0132499", {}, { WarningKind::BelowAtmosphere } },
        { "below it as gauge", 0.5, true, "0.5", {}, {} },
        { "an empty field", 0.0, false, " ", {}, {} },
        { "at the dew point", dew, false, "x", blend, { WarningKind::Condensation } },
        { "just short of it", std::nextafter(dew, 0.0), false, "x", blend, {} },
        { "butane below the atmosphere", 0.2, false, "0.2", { 0.0L, 1.0L }, { WarningKind::BelowAtmosphere } },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        tervalo::OperatingPointCheck check;
        check.absolutePressure = row.pressure;
        check.gauge = row.gauge;
        check.typedPressure = row.typed;
        check.temperature = 15.0;
        check.shares = row.shares;
        EXPECT_EQ(kinds(tervalo::operatingPointWarningList(check, U'.')), row.warnings);
        // The kinds alone, which a batch counts without the texts, agree.
        unsigned bits = 0;
        for (const WarningKind kind : row.warnings)
            bits |= tervalo::warningBit(kind);
        EXPECT_EQ(tervalo::operatingPointWarningKinds(check), bits);
    }
    tervalo::OperatingPointCheck cold;
    cold.absolutePressure = 0.5;
    cold.typedPressure = " 0,5 ";
    cold.pressureUnit = "bar";
    cold.temperature = -20.0;
    cold.shares = { 0.0L, 1.0L };
    const auto warnings = tervalo::warningSentences(tervalo::operatingPointWarningList(cold, U','));
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0],
        "The absolute pressure of 0,5 bar is below the atmosphere; if it is a gauge pressure, add --gauge.");
    EXPECT_TRUE(warnings[1].starts_with("The gas condenses at this point: at -20 °C it condenses from 0,"))
        << warnings[1];

    const double belowZero = std::nextafter(-273.0, -274.0);
    EXPECT_EQ(kinds(tervalo::outOfRangeWarningList(0.0, -273.0, U'.')),
        (std::vector { WarningKind::PressureNotPositive, WarningKind::TemperatureNotAboveDivisorZero }));
    EXPECT_EQ(kinds(tervalo::outOfRangeWarningList(-1.0, belowZero, U'.')),
        (std::vector { WarningKind::PressureNotPositive, WarningKind::TemperatureNotAboveDivisorZero }));
    EXPECT_TRUE(tervalo::outOfRangeWarningList(4.9e-324, std::nextafter(-273.0, 0.0), U'.').empty());
    EXPECT_TRUE(tervalo::outOfRangeWarningList(std::nullopt, std::nullopt, U'.').empty());

    EXPECT_FALSE(tervalo::scaledBelowClean(8.569, "8.569", 8.569, "8.569").has_value());
    EXPECT_TRUE(tervalo::scaledBelowClean(std::nextafter(8.569, 0.0), "8.569", 8.569, "8.569").has_value());
}

} // namespace
