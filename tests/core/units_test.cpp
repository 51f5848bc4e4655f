#include "core/errors.h"
#include "core/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tervalo {
namespace {

// The figures pint and fluids give (unit_figures.py, run by the build).
std::multimap<std::string, std::vector<std::string>> figures()
{
    std::multimap<std::string, std::vector<std::string>> lines;
    std::ifstream file(TERVALO_UNIT_FIGURES);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        std::vector<std::string> rest;
        for (std::string word; words >> word;)
            rest.push_back(word);
        lines.emplace(kind, rest);
    }
    return lines;
}

void expectClose(long double ours, double theirs, double relative)
{
    EXPECT_NEAR(static_cast<double>(ours), theirs, relative * std::max(1.0, std::abs(theirs)));
}

TEST(UnitTable, FactorsAgreeWithPint)
{
    const auto lines = figures();
    ASSERT_EQ(lines.count("pascal"), PressureUnits.size() + 2);
    for (const auto& [kind, words] : lines) {
        SCOPED_TRACE(kind + " " + words.at(0));
        const double theirs = std::stod(words.back());
        if (kind == "pascal") {
            if (const auto unit = findUnit<PressureUnit>(PressureUnits, words[0]))
                expectClose(unitRow<PressureUnit>(PressureUnits, *unit).siPerUnit, theirs, 1e-15);
            if (const auto unit = findUnit<DropUnit>(DropUnits, words[0]))
                expectClose(unitRow<DropUnit>(DropUnits, *unit).siPerUnit, theirs, 1e-15);
            EXPECT_TRUE(findUnit<PressureUnit>(PressureUnits, words[0]) || findUnit<DropUnit>(DropUnits, words[0]));
        } else if (kind == "metre") {
            expectClose(
                unitRow<VelocityUnit>(VelocityUnits, *findUnit<VelocityUnit>(VelocityUnits, words[0])).siPerUnit,
                theirs, 1e-15);
        } else if (kind == "fahrenheit" || kind == "kelvin") {
            const auto unit = kind == "fahrenheit" ? TemperatureUnit::Fahrenheit : TemperatureUnit::Kelvin;
            EXPECT_NEAR(temperatureToCelsius(std::stod(words[0]), unit), theirs, 1e-12);
        } else if (kind == "standard") {
            EXPECT_NEAR(flowToNormal(1.0, FlowUnit::Standard, {}), theirs, 1e-15);
        } else if (kind == "air_density") {
            EXPECT_NEAR(static_cast<double>(AirDensityAtNormal), theirs, 1e-3);
        } else if (kind == "altitude") {
            // The barometric formula's rounded constants against the 1976
            // atmosphere computed in full, at the same geopotential height.
            EXPECT_NEAR(atmosphereAtAltitude(std::stod(words[0])), theirs, 2e-6);
        } else {
            ADD_FAILURE() << "unknown figure";
        }
    }
}

TEST(UnitConversion, ExactWhereTheArithmeticIs)
{
    // Conversions whose result is a short decimal land on the double that
    // the decimal reads as.
    EXPECT_EQ(temperatureToCelsius(59.0, TemperatureUnit::Fahrenheit), 15.0);
    EXPECT_EQ(temperatureToCelsius(-4.0, TemperatureUnit::Fahrenheit), -20.0);
    EXPECT_EQ(temperatureToCelsius(15.5, TemperatureUnit::Celsius), 15.5);
    EXPECT_EQ(pressureToBar(2500.0, PressureUnit::Millibar), 2.5);
    EXPECT_EQ(pressureToBar(120.0, PressureUnit::Kilopascal), 1.2);
    EXPECT_EQ(pressureToBar(101325.0, PressureUnit::Pascal), 1.01325);
    EXPECT_EQ(pressureToBar(0.2, PressureUnit::Megapascal), 2.0);
    EXPECT_EQ(dropInUnit(12.5, DropUnit::Pascal), 1250.0);
    EXPECT_EQ(dropInUnit(12.5, DropUnit::Kilopascal), 1.25);
    EXPECT_EQ(velocityInUnit(3.048, VelocityUnit::FootPerSecond), 10.0);
    EXPECT_EQ(atmosphereAtAltitude(0.0), 1.01325);
}

TEST(UnitConversion, FlowThroughItsBasis)
{
    // 1.293 kg of air is a normal cubic metre (the typed 129.3 is a double
    // a little off); 10.5 kW at 10.5 kWh/m3 one cubic metre an hour.
    EXPECT_NEAR(flowToNormal(129.3, FlowUnit::Mass, { .relativeDensity = 1.0 }), 100.0, 1e-13);
    EXPECT_NEAR(flowToNormal(100.0, FlowUnit::Mass, { .relativeDensity = 0.6 }), 100.0 / (1.293 * 0.6), 1e-12);
    EXPECT_EQ(flowToNormal(1050.0, FlowUnit::Power, { .calorificValue = 10.5 }), 100.0);
    // At the reference pressure and 0 degC a cubic metre is a normal one; at
    // twice the pressure and 273.15 degC the two cancel.
    EXPECT_EQ(flowToNormal(100.0, FlowUnit::Operating, { .absolutePressure = 1.01325, .temperature = 0.0 }), 100.0);
    EXPECT_EQ(flowToNormal(100.0, FlowUnit::Operating, { .absolutePressure = 2.0265, .temperature = 273.15 }), 100.0);
    EXPECT_NEAR(flowToNormal(100.0, FlowUnit::Operating, { .absolutePressure = 3.0, .temperature = 15.0 }),
        100.0 * 3.0 / 1.01325 * 273.15 / 288.15, 1e-12);
}

TEST(UnitConversion, OverflowIsTheFormulasFault)
{
    EXPECT_THROW(pressureToBar(1e308, PressureUnit::Megapascal), OverflowError);
    EXPECT_THROW(dropInUnit(1e308, DropUnit::Pascal), OverflowError);
}

TEST(UnitTable, NamesAreFoundExactly)
{
    EXPECT_EQ(findUnit<FlowUnit>(FlowUnits, "Sm3/h"), FlowUnit::Standard);
    EXPECT_EQ(findUnit<FlowUnit>(FlowUnits, "sm3/h"), std::nullopt);
    EXPECT_EQ(findUnit<PressureUnit>(PressureUnits, "psi"), PressureUnit::Psi);
    EXPECT_EQ(findUnit<TemperatureUnit>(TemperatureUnits, "degF"), std::nullopt);
}

} // namespace
} // namespace tervalo
