#include "cli/unit_options.h"

#include "cli/engineering_options.h"
#include "core/calculator.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "core/pressure.h"

#include <functional>
#include <utility>
#include <vector>

namespace tervalo::cli {

namespace {

// A check of a unit's name that lists the names, as the help and the
// completion show fixed choices ("{bar,mbar,...}"), and names them when it
// refuses one. It leaves the name as typed, which a saved case keeps.
template <typename Unit> CLI::Validator unitCheck(std::span<const UnitRow<Unit>> table, std::string_view quantity)
{
    std::string list;
    std::string names;
    for (const UnitRow<Unit>& row : table) {
        list.append(list.empty() ? "{" : ",").append(row.name);
        names.append(names.empty() ? "" : ", ").append(row.name);
    }
    const std::string refusal = "is not a unit of " + std::string(quantity) + "; the units are " + names;
    return CLI::Validator(
        [table, refusal](
            std::string& name) { return findUnit<Unit>(table, name) ? std::string() : "'" + name + "' " + refusal; },
        list + "}");
}

} // namespace

UnitOptions::UnitOptions(CLI::App& app, Flow flow)
{
    if (flow == Flow::With)
        addFlowOptions(app);
    app.add_option("--pressure-unit", m_pressureName,
           "The unit of PRESSURE (and of --atmosphere): bar (default), mbar, kPa, Pa, MPa or psi; --gauge "
           "applies in any of them")
        ->type_name("UNIT")
        ->check(unitCheck<PressureUnit>(PressureUnits, "pressure"));
    app.add_option("--temperature-unit", m_temperatureName,
           "The unit of TEMPERATURE: C (default, degrees Celsius), K or F (degrees Fahrenheit)")
        ->type_name("UNIT")
        ->check(unitCheck<TemperatureUnit>(TemperatureUnits, "temperature"));
    m_altitude = app.add_option("--altitude", m_altitudeText,
                        "The site's altitude [m] in place of --atmosphere: the atmosphere added to a gauge "
                        "pressure is the standard atmosphere's there, 1.01325 x (1 - 2.25577e-5 x M)^5.25588 bar")
                     ->type_name("M");
}

void UnitOptions::addFlowOptions(CLI::App& app)
{
    app.add_option("--flow-unit", m_flowName,
           "The unit of FLOW: Nm3/h (default: m3/h at 0 degC and 1.01325 bar), Sm3/h (at 15 degC and "
           "1.01325 bar), m3/h (at the operating pressure and temperature), kg/h (through the gas's density "
           "at normal conditions, 1.293 kg/m3 times its relative density) or kW (with --calorific-value)")
        ->type_name("UNIT")
        ->check(unitCheck<FlowUnit>(FlowUnits, "flow"));
    m_calorificValue = app.add_option("--calorific-value", m_calorificValueText,
                              "The gas's calorific value [kWh per m3 at normal conditions], which a flow in kW "
                              "is divided by; required with --flow-unit kW")
                           ->type_name("KWH");
}

void UnitOptions::settleUnits()
{
    m_units.flow = *findUnit<FlowUnit>(FlowUnits, m_flowName);
    m_units.pressure = *findUnit<PressureUnit>(PressureUnits, m_pressureName);
    m_units.temperature = *findUnit<TemperatureUnit>(TemperatureUnits, m_temperatureName);
}

bool UnitOptions::defaults() const
{
    return m_flowName == "Nm3/h" && m_pressureName == "bar" && m_temperatureName == "C" && m_altitude->count() == 0;
}

std::optional<double> UnitOptions::atmosphere(PressureOptions& pressure, char32_t symbol)
{
    settleUnits();
    if (m_altitude->count() > 0) {
        if (!pressure.gauge())
            throw UsageError("--altitude gives the atmosphere added to a gauge pressure: give --gauge with it");
        if (pressure.atmosphereGiven())
            throw UsageError("--altitude and --atmosphere exclude each other");
        const std::optional<long double> metres = readable(m_altitudeText, symbol);
        if (!metres)
            throw UsageError("--altitude: '" + m_altitudeText + "' is not a number of metres");
        double bar = 0.0;
        try {
            bar = atmosphereAtAltitude(*metres);
        } catch (const OverflowError&) {
            throw UsageError(std::string("--altitude: ")
                + UnitOverflowError("atmosphere", m_altitudeText, "m altitude", "bar").what());
        }
        if (!(bar > 0.0))
            throw UsageError("--altitude: '" + m_altitudeText + "' is above the standard atmosphere's troposphere");
        pressure.settleAtmosphere(bar);
        m_conversions.push_back({ "atmosphere", m_altitudeText, "m altitude", shortestText(bar, symbol), "bar",
            "1.01325 x (1 - 2.25577e-5 x altitude)^5.25588", static_cast<double>(*metres), bar });
        return bar;
    }
    const std::optional<double> typed = pressure.atmosphere(symbol);
    if (!typed || m_units.pressure == PressureUnit::Bar || !pressure.atmosphereGiven())
        return typed;
    const std::string unit = unitName<PressureUnit>(PressureUnits, m_units.pressure);
    double bar = 0.0;
    try {
        bar = pressureToBar(*typed, m_units.pressure);
    } catch (const OverflowError&) {
        throw UsageError(std::string("--atmosphere: ")
            + UnitOverflowError("atmosphere", shortestText(*typed, symbol), unit, "bar").what());
    }
    pressure.settleAtmosphere(bar);
    m_conversions.push_back({ "atmosphere", shortestText(*typed, symbol), unit, shortestText(bar, symbol), "bar",
        "x " + factorText(unitRow<PressureUnit>(PressureUnits, m_units.pressure).siPerUnit / 1e5L, symbol), *typed,
        bar });
    return bar;
}

std::optional<double> UnitOptions::calorificValue(char32_t symbol) const
{
    if (m_units.flow != FlowUnit::Power) {
        if (m_calorificValue && m_calorificValue->count() > 0)
            throw UsageError("--calorific-value turns a flow in kW into m3/h: give --flow-unit kW with it");
        return std::nullopt;
    }
    if (m_calorificValue->count() == 0)
        throw UsageError("--flow-unit kW needs the gas's --calorific-value [kWh per m3 at normal conditions]");
    return readPositiveLimit("--calorific-value", m_calorificValueText, symbol);
}

const InputUnits& UnitOptions::units(char32_t symbol)
{
    if (const std::optional<double> calorific = calorificValue(symbol))
        m_units.calorificValue = *calorific;
    return m_units;
}

void UnitOptions::convertTemperature(std::string& text, char32_t symbol, std::string_view quantity)
{
    cli::convertTemperature(units(symbol), text, symbol, &m_conversions, quantity);
}

void UnitOptions::convertPressure(
    std::string& text, std::optional<double> atmosphere, char32_t symbol, std::string_view quantity)
{
    cli::convertPressure(units(symbol), text, atmosphere, symbol, &m_conversions, quantity);
}

void UnitOptions::convertFlow(std::string& text, const std::string& pressure, const std::string& temperature,
    double relativeDensity, std::optional<double> atmosphere, char32_t symbol, std::string_view quantity)
{
    cli::convertFlow(
        units(symbol), text, pressure, temperature, relativeDensity, atmosphere, symbol, &m_conversions, quantity);
}

void UnitOptions::convertDrop(std::string& text, DropUnit unit, char32_t symbol, std::string_view quantity)
{
    cli::convertDrop(unit, text, symbol, &m_conversions, quantity);
}

void UnitOptions::convert(std::string& flow, std::string& pressure, std::string& temperature, double relativeDensity,
    std::optional<double> atmosphere, char32_t symbol)
{
    convertInputs(units(symbol), flow, pressure, temperature, relativeDensity, atmosphere, symbol, &m_conversions);
}

std::vector<std::string> UnitOptions::lines() const
{
    std::vector<std::string> lines;
    for (const Conversion& conversion : m_conversions) {
        std::string line = conversion.quantity;
        line[0] = static_cast<char>(line[0] - 'a' + 'A');
        lines.push_back(line + ": " + conversion.typed + " " + conversion.typedUnit + " = " + conversion.converted + " "
            + conversion.convertedUnit + " (" + conversion.how + ")");
    }
    return lines;
}

nlohmann::ordered_json UnitOptions::json() const
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Conversion& conversion : m_conversions) {
        list.push_back({ { "quantity", conversion.quantity }, { "typed", conversion.typed },
            { "typed_unit", conversion.typedUnit }, { "converted", conversion.converted },
            { "unit", conversion.convertedUnit }, { "how", conversion.how } });
    }
    return { { "flow", unitName<FlowUnit>(FlowUnits, m_units.flow) },
        { "pressure", unitName<PressureUnit>(PressureUnits, m_units.pressure) },
        { "temperature", unitName<TemperatureUnit>(TemperatureUnits, m_units.temperature) }, { "conversions", list } };
}

std::vector<ConversionStep> conversionSteps(const std::vector<Conversion>& conversions)
{
    std::vector<ConversionStep> steps;
    for (const Conversion& conversion : conversions) {
        steps.push_back({ conversion.quantity + " as given", conversion.typed, conversion.typedUnit, "typed",
            conversion.typedValue });
        steps.push_back({ conversion.quantity + ": " + conversion.how, conversion.converted, conversion.convertedUnit,
            "double", conversion.convertedValue });
    }
    return steps;
}

OutputUnitOptions::OutputUnitOptions(CLI::App& app, Shows shows)
{
    app.add_option("--drop-unit", m_dropName,
           "The unit the pressure drop is shown in: mbar (default), Pa, kPa, psi, inH2O or mmH2O (the "
           "conventional water columns, 9.80665 Pa per mm)")
        ->type_name("UNIT")
        ->check(unitCheck<DropUnit>(DropUnits, "pressure drop"));
    if (shows == Shows::Drop)
        return;
    app.add_option("--velocity-unit", m_velocityName, "The unit the velocity is shown in: m/s (default) or ft/s")
        ->type_name("UNIT")
        ->check(unitCheck<VelocityUnit>(VelocityUnits, "velocity"));
}

DropUnit OutputUnitOptions::dropUnitChosen() const
{
    return *findUnit<DropUnit>(DropUnits, m_dropName);
}

VelocityUnit OutputUnitOptions::velocityUnitChosen() const
{
    return *findUnit<VelocityUnit>(VelocityUnits, m_velocityName);
}

double OutputUnitOptions::drop(double millibar) const
{
    return dropInUnit(millibar, dropUnitChosen());
}

double OutputUnitOptions::velocity(double metresPerSecond) const
{
    return velocityInUnit(metresPerSecond, velocityUnitChosen());
}

void OutputUnitOptions::show(PointAnswer& answer, char32_t symbol) const
{
    showInUnits(answer, dropUnitChosen(), velocityUnitChosen(), symbol);
}

void OutputUnitOptions::showDrop(double& millibar, std::string& text, char32_t symbol) const
{
    if (m_dropName == "mbar")
        return;
    millibar = drop(millibar);
    text = formatResult(millibar, symbol);
}

nlohmann::ordered_json OutputUnitOptions::json(double millibar, double metresPerSecond, char32_t symbol) const
{
    double shownDrop = 0.0;
    double shownVelocity = 0.0;
    try {
        shownDrop = drop(millibar);
        shownVelocity = velocity(metresPerSecond);
    } catch (const OverflowError&) {
        return nullptr;
    }
    return { { "pressure_drop",
                 { { "unit", m_dropName }, { "text", formatResult(shownDrop, symbol) }, { "value", shownDrop } } },
        { "velocity",
            { { "unit", m_velocityName }, { "text", formatResult(shownVelocity, symbol) },
                { "value", shownVelocity } } } };
}

std::vector<PointWarning> OutputUnitOptions::shown(std::vector<PointWarning> warnings, char32_t symbol) const
{
    if (m_dropName == "mbar")
        return warnings;
    for (PointWarning& warning : warnings) {
        if (warning.kind != WarningKind::OtherModel)
            continue;
        try {
            const std::string dropText = formatResult(drop(warning.pressureDrop), symbol);
            warning.otherPressureDropText = formatResult(drop(warning.otherPressureDrop), symbol);
            warning.pressureDropText = dropText;
            warning.dropUnit = m_dropName;
        } catch (const OverflowError&) {
            // Beyond the unit's range: the figures stay in mbar, as computed.
        }
    }
    return warnings;
}

} // namespace tervalo::cli
