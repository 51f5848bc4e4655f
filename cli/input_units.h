#pragma once

// The conversion of an operating point's texts from the units they were
// typed in into the model's: each text read as number entry reads it, to
// extended precision, converted once (core/units.h) and handed on as the
// shortest text that number entry reads back as the converted double.

#include "core/units.h"

#include <optional>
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
void convertTemperature(const InputUnits& units, std::string& text, char32_t symbol, std::vector<Conversion>* log,
    std::string_view quantity = "temperature");
void convertPressure(const InputUnits& units, std::string& text, std::optional<double> atmosphere, char32_t symbol,
    std::vector<Conversion>* log, std::string_view quantity = "pressure");
void convertFlow(const InputUnits& units, std::string& text, const std::string& pressure,
    const std::string& temperature, double relativeDensity, std::optional<double> atmosphere, char32_t symbol,
    std::vector<Conversion>* log, std::string_view quantity = "flow");
void convertInputs(const InputUnits& units, std::string& flow, std::string& pressure, std::string& temperature,
    double relativeDensity, std::optional<double> atmosphere, char32_t symbol, std::vector<Conversion>* log);

} // namespace tervalo::cli
