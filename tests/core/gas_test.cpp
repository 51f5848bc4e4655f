#include "core/gas.h"

#include "core/answer.h"
#include "core/calculator.h"
#include "core/number_text.h"
#include "core/vapour_pressure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

namespace {

using tervalo::GasReading;
using tervalo::MediumTable;
using tervalo::ShareUnit;

std::string label(std::size_t medium)
{
    return std::string(MediumTable[medium].label);
}

// Each listed gas given as its relative density's text, as a mixture of it
// alone in per cent and in fractions, with either decimal symbol: the very
// double of the table, and so the very answer of the listed medium over
// every size and a table of points, faults included.
TEST(OwnGas, EachListedGasGivenAsANumberOrAMixtureOfItselfAnswersAsTheListedOne)
{
    const tervalo::FieldTexts points[] = { { "100", "2", "15" }, { "0.37", "1.01325", "-40" }, { "4500", "7", "60" },
        { "12", "0.5", "-272.9" }, { "1e200", "2", "15" }, { "50", "3", "-273" } };
    for (std::size_t medium = 0; medium < MediumTable.size(); ++medium) {
        SCOPED_TRACE(label(medium));
        const double listed = MediumTable[medium].relativeDensity;
        for (const char32_t symbol : { U'.', U',' }) {
            const std::string symbolText = tervalo::encodeDecimalSymbol(symbol);
            const GasReading readings[] = {
                tervalo::readRelativeDensity(tervalo::shortestText(listed, symbol), symbol),
                tervalo::readMixture(label(medium) + "=100", symbol),
                tervalo::readMixture(label(medium) + " = 1" + symbolText + "0", symbol),
            };
            for (const GasReading& reading : readings) {
                ASSERT_TRUE(reading.relativeDensity) << reading.message;
                EXPECT_EQ(*reading.relativeDensity, listed);
                EXPECT_EQ(reading.message, "");
            }
        }
        const double own = *tervalo::readMixture(label(medium) + "=100", U'.').relativeDensity;
        for (const tervalo::FilterRow& filter : tervalo::FilterTable) {
            for (std::size_t size = 0; size < filter.sizes.size(); ++size) {
                for (const tervalo::FieldTexts& fields : points) {
                    tervalo::OperatingPoint point { filter.kind, static_cast<int>(size), static_cast<int>(medium),
                        fields };
                    const auto fromTable = tervalo::answerPoint(point, U'.');
                    point.mediumPosition = tervalo::NoPosition;
                    point.relativeDensity = own;
                    const auto fromOwn = tervalo::answerPoint(point, U'.');
                    EXPECT_EQ(fromOwn.verdict, fromTable.verdict);
                    EXPECT_EQ(fromOwn.pressureDropText, fromTable.pressureDropText);
                    EXPECT_EQ(fromOwn.velocityText, fromTable.velocityText);
                    EXPECT_EQ(fromOwn.message, fromTable.message);
                }
            }
        }
    }
}

// Within two ulps of the exact share-weighted sum of the tables' doubles.
void expectDensity(const GasReading& reading, double expected)
{
    ASSERT_TRUE(reading.relativeDensity) << reading.message;
    EXPECT_NEAR(*reading.relativeDensity, expected, 2 * (std::nextafter(expected, 2 * expected) - expected));
}

TEST(OwnGas, AMixtureIsTheShareWeightedSum)
{
    const double propane = MediumTable[3].relativeDensity;
    const double butane = MediumTable[4].relativeDensity;
    const GasReading lpg = tervalo::readMixture("Propan=40,Butan=60", U'.');
    expectDensity(lpg, 0.4 * propane + 0.6 * butane);
    EXPECT_EQ(lpg.unit, ShareUnit::PerCent);
    ASSERT_EQ(lpg.shares.size(), 2u);
    EXPECT_EQ(lpg.shares[0].mediumPosition, 3);
    EXPECT_EQ(lpg.shares[0].share, 40.0);
    EXPECT_EQ(lpg.shares[1].mediumPosition, 4);

    // The order of the entries, the separator and spaces change nothing.
    for (const char* same : { "Butan=60;Propan=40", " Propan = 40 ; Butan=60 ", "Butan=6e1,Propan=40" }) {
        SCOPED_TRACE(same);
        const GasReading reading = tervalo::readMixture(same, U'.');
        ASSERT_TRUE(reading.relativeDensity) << reading.message;
        EXPECT_EQ(*reading.relativeDensity, *lpg.relativeDensity);
    }
    const GasReading fractions = tervalo::readMixture("Propan=0.4,Butan=0.6", U'.');
    expectDensity(fractions, 0.4 * propane + 0.6 * butane);
    EXPECT_EQ(fractions.unit, ShareUnit::Fraction);

    // With ',' as the decimal symbol only ';' separates.
    const GasReading comma = tervalo::readMixture("Propan=40,5;Butan=59,5", U',');
    expectDensity(comma, 0.405 * propane + 0.595 * butane);
    EXPECT_EQ(comma.shares[0].share, 40.5);

    const GasReading natural = tervalo::readMixture("Metan=90,Zrak=10,Propan=0", U'.');
    expectDensity(natural, 0.9 * MediumTable[2].relativeDensity + 0.1);
}

TEST(OwnGas, TheSharesAddUpWithinOneHundredthOfAPerCent)
{
    const struct {
        const char* text;
        bool read;
        ShareUnit unit;
    } table[] = {
        { "Propan=40,Butan=59.99", true, ShareUnit::PerCent },
        { "Propan=40,Butan=60.01", true, ShareUnit::PerCent },
        { "Propan=33.33,Butan=33.33,Metan=33.33", true, ShareUnit::PerCent },
        { "Propan=40,Butan=59.989", false, {} },
        { "Propan=40,Butan=60.0101", false, {} },
        { "Propan=0.4,Butan=0.5999", true, ShareUnit::Fraction },
        { "Propan=0.4,Butan=0.6001", true, ShareUnit::Fraction },
        { "Propan=0.4,Butan=0.59989", false, {} },
        { "Propan=0.4,Butan=0.60011", false, {} },
        { "Propan=1", true, ShareUnit::Fraction },
        { "Propan=50", false, {} },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        const GasReading reading = tervalo::readMixture(row.text, U'.');
        EXPECT_EQ(reading.relativeDensity.has_value(), row.read) << reading.message;
        if (row.read) {
            EXPECT_EQ(reading.unit, row.unit);
        } else {
            EXPECT_EQ(reading.message.rfind("The shares add up to ", 0), 0u) << reading.message;
        }
    }
}

// "the gases are Zrak, Zemni plin, ...": every row of the table, in order.
std::string unlistedGas(std::string_view name)
{
    std::string message = "'" + std::string(name) + "' is not a listed gas; the gases are ";
    for (std::size_t i = 0; i < MediumTable.size(); ++i)
        message.append(i > 0 ? ", " : "").append(MediumTable[i].label);
    message += "; and in a mixture ";
    for (std::size_t i = 0; i < tervalo::MixtureOnlyGases.size(); ++i) {
        message.append(i > 0 ? ", " : "").append(tervalo::MixtureOnlyGases[i].formula);
        message.append(" (").append(tervalo::MixtureOnlyGases[i].name).append(")");
    }
    return message + ".";
}

// The gases a mixture may hold besides the listed ones, by formula or by
// Croatian name: M / 28.9647 g/mol, the molar masses summed by hand from
// H 1.008, C 12.011, N 14.007, O 15.999 (the relative densities to 1e-12,
// since the sum in extended precision may differ in the last bit).
TEST(OwnGas, MixtureOnlyGasesAreTheirMolarMassOverAirs)
{
    const struct {
        const char* formula;
        const char* name;
        double molarMass;
    } table[] = {
        { "CO2", "Ugljikov dioksid", 44.009 },
        { "N2", "Dušik", 28.014 },
        { "O2", "Kisik", 31.998 },
        { "H2", "Vodik", 2.016 },
        { "C2H6", "Etan", 30.070 },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.formula);
        for (const std::string& label : { std::string(row.formula), std::string(row.name) }) {
            const GasReading reading = tervalo::readMixture(label + "=100", U'.');
            ASSERT_TRUE(reading.relativeDensity) << reading.message;
            EXPECT_NEAR(*reading.relativeDensity, row.molarMass / 28.9647, 1e-12);
        }
    }
    // Biogas: 60 % methane (0.55) and 40 % carbon dioxide.
    const GasReading biogas = tervalo::readMixture("Metan=60;CO2=40", U',');
    ASSERT_TRUE(biogas.relativeDensity) << biogas.message;
    EXPECT_NEAR(*biogas.relativeDensity, 0.6 * 0.55 + 0.4 * 44.009 / 28.9647, 1e-12);
    // A formula and its name are one gas; no other spelling is one.
    EXPECT_EQ(tervalo::readMixture("CO2=50,Ugljikov dioksid=50", U'.').message,
        "Ugljikov dioksid is given twice in the mixture.");
    EXPECT_FALSE(tervalo::readMixture("co2=100", U'.').relativeDensity);
    // None of them condenses.
    const GasReading nitrogen = tervalo::readMixture("N2=100", U'.');
    EXPECT_FALSE(tervalo::mixtureShares(nitrogen.shares, nitrogen.unit).any());
}

TEST(OwnGas, MixtureErrorsSayWhatIsWrong)
{
    const struct {
        const char* text;
        char32_t symbol;
        std::string message;
    } table[] = {
        { "", U'.', "The mixture is empty; give it as gas=share entries, such as Propan=40,Butan=60." },
        { "   ", U',', "The mixture is empty; give it as gas=share entries, such as Propan=40;Butan=60." },
        { "Propan=40,,Butan=60", U'.', "Entry 2 of the mixture is empty." },
        { "Propan=40,Butan=60;", U'.', "Entry 3 of the mixture is empty." },
        { "Propan", U'.', "'Propan' has no share; give each gas as gas=share." },
        { "Propan= ,Butan=100", U'.', "'Propan=' has no share; give each gas as gas=share." },
        { "Propane=40,Butan=60", U'.', unlistedGas("Propane") },
        { "propan=40,Butan=60", U'.', unlistedGas("propan") },
        { "=100", U'.', unlistedGas("") },
        { "Propan=40,Propan=60", U'.', "Propan is given twice in the mixture." },
        { "Propan=forty,Butan=60", U'.', "The share of Propan, 'forty', is not a number." },
        { "Propan=40,5,Butan=59,5", U'.', "'5' has no share; give each gas as gas=share." },
        { "Propan=40,Butan=60", U',',
            "The share of Propan, '40,Butan=60', is not a number. With ',' as the decimal symbol, separate the "
            "gases with ';'." },
        { "Propan=1e999,Butan=60", U'.', "The share of Propan, '1e999', is beyond the range of a number." },
        { "Propan=-40,Butan=140", U'.', "The share of Propan, '-40', is negative." },
        { "Propan=40,Butan=50", U'.',
            "The shares add up to 90; they must add up to 100 (per cent) within 0.01, or to 1 (fractions) within "
            "0.0001." },
        { "Propan=40;Butan=60,5", U',',
            "The shares add up to 100,5; they must add up to 100 (per cent) within 0,01, or to 1 (fractions) within "
            "0,0001." },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        const GasReading reading = tervalo::readMixture(row.text, row.symbol);
        EXPECT_FALSE(reading.relativeDensity);
        EXPECT_EQ(reading.message, row.message);
    }
}

TEST(OwnGas, ARelativeDensityIsReadLikeAFieldAndMustBePositive)
{
    const struct {
        const char* text;
        char32_t symbol;
        const char* message; // empty when read
        double value;
    } table[] = {
        { "0.73", U'.', "", 0.73 },
        { " 0,73 ", U',', "", 0.73 },
        { "7.3e-1", U'.', "", 0.73 },
        { "0,73", U'.', "'0,73' is not a valid floating point value.", 0 },
        { "", U'.', "'' is not a valid floating point value.", 0 },
        { "1e999", U'.', "Floating point overflow.", 0 },
        { "0", U'.', "The relative density must be a number above 0 (air = 1).", 0 },
        { "-0.6", U'.', "The relative density must be a number above 0 (air = 1).", 0 },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        const GasReading reading = tervalo::readRelativeDensity(row.text, row.symbol);
        EXPECT_EQ(reading.message, row.message);
        EXPECT_EQ(reading.relativeDensity.has_value(), std::string(row.message).empty());
        if (reading.relativeDensity) {
            EXPECT_EQ(*reading.relativeDensity, row.value);
        }
        EXPECT_TRUE(reading.shares.empty());
    }
}

} // namespace
