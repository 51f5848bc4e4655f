#pragma once

// The conversion of an operating point's texts from the units they were
// typed in into the model's: each text read as number entry reads it, to
// extended precision, converted once (core/units.h) and handed on as the
// shortest text that number entry reads back as the converted double.

#include "core/answer.h"
#include "core/units.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tervalo::cli {

// The relative density of a medium of the list by its label; 0 for a label
// not in it (which the calculation then names).
double mediumDensity(std::string_view label);

// The text as number entry reads it, to extended precision, or nullopt for
// one that it refuses (or an empty field), which then stays as typed.
std::optional<long double> readable(const std::string& text, char32_t symbol);
// A factor as its shortest text: "0.06894757293168362".
std::string factorText(long double factor, char32_t symbol);

// One value as typed and as converted.
struct Conversion {
    std::string quantity; // "flow", "pressure", "temperature", "atmosphere"
    std::string typed;
    std::string typedUnit;
    std::string converted; // the text handed on
    std::string convertedUnit;
    std::string how; // the factor or the basis, for the working
    // The converted value and the factor or basis with numbers for people
    // to read (sixFigureText), for the text's conversion lines.
    std::string convertedShown;
    std::string howShown;
    double typedValue = 0.0; // the typed text as number entry stores it
    double convertedValue = 0.0;
};

// A value that number entry reads in its unit but that lies beyond the
// double range once converted into the model's unit (1e306 kW at
// 0.001 kWh/m3): what() names the value, its unit and the model's, ending
// with a period, as the calculation's messages do.
class UnitOverflowError : public std::runtime_error {
public:
    UnitOverflowError(
        std::string_view quantity, std::string_view typed, std::string_view unit, std::string_view modelUnit);
};

// The input units in force; the calorific value for a flow in kW.
struct InputUnits {
    FlowUnit flow = FlowUnit::Normal;
    PressureUnit pressure = PressureUnit::Bar;
    TemperatureUnit temperature = TemperatureUnit::Celsius;
    double calorificValue = 0.0;
    bool defaults() const;
};

// The conversions themselves, one value at a time or the three of a point,
// each logged when a log is given. A text that is empty or that number
// entry refuses stays as typed, so that the calculation answers it as
// always; so does a flow in kg/h when no gas is chosen (relativeDensity 0),
// or one at the operating point whose pressure or temperature is not read.
// A value beyond the double range once converted throws UnitOverflowError,
// the text left as typed.
void convertTemperature(const InputUnits& units, std::string& text, char32_t symbol, std::vector<Conversion>* log,
    std::string_view quantity = "temperature");
void convertPressure(const InputUnits& units, std::string& text, std::optional<double> atmosphere, char32_t symbol,
    std::vector<Conversion>* log, std::string_view quantity = "pressure");
void convertFlow(const InputUnits& units, std::string& text, const std::string& pressure,
    const std::string& temperature, double relativeDensity, std::optional<double> atmosphere, char32_t symbol,
    std::vector<Conversion>* log, std::string_view quantity = "flow");
// A pressure drop typed in a unit it is shown in (the measured drop of the
// service check), into mbar.
void convertDrop(
    DropUnit unit, std::string& text, char32_t symbol, std::vector<Conversion>* log, std::string_view quantity);
// A text as number entry stores it, or nullopt for one it refuses.
std::optional<double> storedNumber(std::string_view text, char32_t symbol);

// An answer's results, values and texts, put into the units shown; one
// that they cannot hold (OverflowError) becomes a fault that says so.
// Nothing changes for an answer not computed.
void showInUnits(PointAnswer& answer, DropUnit drop, VelocityUnit velocity, char32_t symbol);

void convertInputs(const InputUnits& units, std::string& flow, std::string& pressure, std::string& temperature,
    double relativeDensity, std::optional<double> atmosphere, char32_t symbol, std::vector<Conversion>* log);

} // namespace tervalo::cli
