#pragma once

// The units of the operating point's values, declared once and added to a
// subcommand with one call: --flow-unit, --calorific-value, --pressure-unit,
// --temperature-unit and --altitude. Each value is converted once, as it is
// read, into the model's units, and handed on as the shortest text that
// number entry reads back as the converted double; the default units hand on
// the texts as typed.

#include "cli/commands/command.h"
#include "cli/input_units.h"
#include "core/answer.h"
#include "core/warnings.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tervalo::cli {

class PressureOptions;

class UnitOptions {
public:
    // Flow::Without for a subcommand that takes no flow (--flow-unit and
    // --calorific-value left out).
    enum class Flow { With, Without };
    explicit UnitOptions(CLI::App& app, Flow flow = Flow::With);

    // Whether every unit is the model's (then nothing is converted).
    bool defaults() const;

    // First after parsing. The atmosphere added to a gauge pressure: --altitude's, or
    // --atmosphere's read in the pressure unit; nullopt without --gauge.
    // A UsageError for --altitude without --gauge or with --atmosphere.
    std::optional<double> atmosphere(PressureOptions& pressure, char32_t symbol);

    // The units given, after atmosphere(); a UsageError for kW without
    // --calorific-value, or for --calorific-value with another flow unit.
    const InputUnits& units(char32_t symbol);

    // The three texts in the model's units, in place (convertInputs), each
    // conversion kept for lines() and json(). relativeDensity is the gas's
    // (0 for none), atmosphere that of a gauge pressure.
    void convert(std::string& flow, std::string& pressure, std::string& temperature, double relativeDensity,
        std::optional<double> atmosphere, char32_t symbol);

    // The same one value at a time (the measurement of the service check):
    // a flow at the pressure and temperature given in the model's units.
    void convertTemperature(std::string& text, char32_t symbol, std::string_view quantity = "temperature");
    void convertPressure(
        std::string& text, std::optional<double> atmosphere, char32_t symbol, std::string_view quantity = "pressure");
    void convertFlow(std::string& text, const std::string& pressure, const std::string& temperature,
        double relativeDensity, std::optional<double> atmosphere, char32_t symbol, std::string_view quantity = "flow");

    // A pressure drop typed in the unit the drops are shown in (the measured
    // drop of the service check), into mbar.
    void convertDrop(std::string& text, DropUnit unit, char32_t symbol, std::string_view quantity);

    const std::vector<Conversion>& conversions() const { return m_conversions; }
    // The unit PRESSURE is typed in, by its name ("bar", "mbar"...).
    const std::string& pressureUnit() const { return m_pressureName; }
    const std::string& flowUnit() const { return m_flowName; }
    const std::string& temperatureUnit() const { return m_temperatureName; }
    // Where a gauge pressure's atmosphere came from: "--altitude M" with its
    // text, "--atmosphere", or "standard".
    std::string atmosphereSource(const PressureOptions& pressure) const;
    // "Flow: 100 kg/h = 77.339 m3/h at normal conditions (...)", one a line.
    std::vector<std::string> lines() const;
    // The units in force and each conversion, for a JSON document.
    nlohmann::ordered_json json() const;

private:
    std::optional<double> calorificValue(char32_t symbol) const;
    void settleUnits();
    void addFlowOptions(CLI::App& app);

    std::string m_flowName = "Nm3/h";
    std::string m_pressureName = "bar";
    std::string m_temperatureName = "C";
    InputUnits m_units;
    CLI::Option* m_calorificValue = nullptr;
    CLI::Option* m_altitude = nullptr;
    std::string m_calorificValueText;
    std::string m_altitudeText;
    std::vector<Conversion> m_conversions;
};

// A conversion as rows of the working: the value as given ("pressure as
// given", 14.5, "psi gauge", held "typed"), then the factor or formula and
// the value in the model's unit ("pressure: x 0.06894757293168362", held
// "double", as it is stored).
struct ConversionStep {
    std::string name;
    std::string text;
    std::string unit;
    std::string_view held; // "typed" or "double"
    double value = 0.0;
};
std::vector<ConversionStep> conversionSteps(const std::vector<Conversion>& conversions);

// --drop-unit and --velocity-unit: the stored results shown in other units
// (the model's mbar and m/s the defaults), each converted from the stored
// double and shown in the results' format.
class OutputUnitOptions {
public:
    // Shows::Drop for a subcommand that shows no velocity (--velocity-unit
    // left out).
    enum class Shows { DropAndVelocity, Drop };
    explicit OutputUnitOptions(CLI::App& app, Shows shows = Shows::DropAndVelocity);
    bool defaults() const { return m_dropName == "mbar" && m_velocityName == "m/s"; }
    const std::string& dropUnit() const { return m_dropName; }
    const std::string& velocityUnit() const { return m_velocityName; }
    // The units chosen, after parsing.
    DropUnit dropUnitChosen() const;
    VelocityUnit velocityUnitChosen() const;
    // A stored result in the unit chosen; OverflowError beyond the double range.
    double drop(double millibar) const;
    double velocity(double metresPerSecond) const;
    // An answer's results, values and texts, put into the units chosen, for
    // an output that shows them alone (text, CSV, a workbook); nothing
    // changes with the defaults or for an answer not computed.
    void show(PointAnswer& answer, char32_t symbol) const;
    void showDrop(double& millibar, std::string& text, char32_t symbol) const;
    // Both results shown in the units chosen, for a JSON document that
    // keeps the model's as well.
    nlohmann::ordered_json json(double millibar, double metresPerSecond, char32_t symbol) const;
    // The warnings that name a drop (over 10 % of the pressure, the other
    // model's, a measurement scaled below the clean drop), their drops shown
    // in the unit chosen as the results are.
    std::vector<PointWarning> shown(std::vector<PointWarning> warnings, char32_t symbol) const;

private:
    std::string m_dropName = "mbar";
    std::string m_velocityName = "m/s";
};

} // namespace tervalo::cli
