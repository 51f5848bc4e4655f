#include "cli/options/unit_options.h"

#include "cli/options/engineering_options.h"
#include "cli/texts.h"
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
template <typename Unit>
CLI::Validator unitCheck(std::span<const UnitRow<Unit>> table, std::string_view Texts::*quantity)
{
    std::string list;
    std::string names;
    for (const UnitRow<Unit>& row : table) {
        list.append(list.empty() ? "{" : ",").append(row.name);
        names.append(names.empty() ? "" : ", ").append(row.name);
    }
    return CLI::Validator(
        [table, quantity, names](std::string& name) {
            return findUnit<Unit>(table, name) ? std::string()
                                               : textOf(&Texts::notUnitOf, { name, textOf(quantity), names });
        },
        list + "}");
}

} // namespace

UnitOptions::UnitOptions(CLI::App& app, Flow flow)
{
    if (flow == Flow::With)
        addFlowOptions(app);
    app.add_option("--pressure-unit", m_pressureName, textOf(&Texts::pressureUnitOption, { unitsHelp<PressureUnit>(PressureUnits) }))
        ->type_name("UNIT")
        ->check(unitCheck<PressureUnit>(PressureUnits, &Texts::pressureQuantity));
    app.add_option("--temperature-unit", m_temperatureName, textOf(&Texts::temperatureUnitOption, { unitsHelp<TemperatureUnit>(TemperatureUnits) }))
        ->type_name("UNIT")
        ->check(unitCheck<TemperatureUnit>(TemperatureUnits, &Texts::temperatureQuantity));
    m_altitude
        = app.add_option("--altitude", m_altitudeText, std::string(textOf(&Texts::altitudeOption)))->type_name("M");
}

void UnitOptions::addFlowOptions(CLI::App& app)
{
    app.add_option("--flow-unit", m_flowName, textOf(&Texts::flowUnitOption, { unitsHelp<FlowUnit>(FlowUnits) }))
        ->type_name("UNIT")
        ->check(unitCheck<FlowUnit>(FlowUnits, &Texts::flowQuantity));
    m_calorificValue
        = app.add_option("--calorific-value", m_calorificValueText, std::string(textOf(&Texts::calorificValueOption)))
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
            throw UsageError(std::string(textOf(&Texts::altitudeWithoutGauge)));
        if (pressure.atmosphereGiven())
            throw UsageError(std::string(textOf(&Texts::altitudeAndAtmosphere)));
        const std::optional<long double> metres = readable(m_altitudeText, symbol);
        if (!metres)
            throw UsageError(textOf(&Texts::altitudeNotNumber, { m_altitudeText }));
        if (*metres > TroposphereTop)
            throw UsageError(textOf(&Texts::altitudeTooHigh, { m_altitudeText, shortestText(TroposphereTop, symbol) }));
        double bar = 0.0;
        try {
            bar = atmosphereAtAltitude(*metres);
        } catch (const OverflowError&) {
            throw UsageError(std::string("--altitude: ")
                + UnitOverflowError("atmosphere", m_altitudeText, "m altitude", "bar").what());
        }
        pressure.settleAtmosphere(bar);
        const std::string how = "1.01325 x (1 - 2.25577e-5 x altitude)^5.25588";
        m_conversions.push_back({ "atmosphere", m_altitudeText, "m altitude", shortestText(bar, symbol), "bar", how,
            sixFigureText(bar, symbol), how, static_cast<double>(*metres), bar });
        return bar;
    }
    const std::optional<double> typed
        = pressure.atmosphere(symbol, unitName<PressureUnit>(PressureUnits, m_units.pressure));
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
    const long double factor = unitRow<PressureUnit>(PressureUnits, m_units.pressure).siPerUnit / 1e5L;
    m_conversions.push_back({ "atmosphere", shortestText(*typed, symbol), unit, shortestText(bar, symbol), "bar",
        fill(unitRow<PressureUnit>(PressureUnits, m_units.pressure).how, { factorText(factor, symbol) }),
        sixFigureText(bar, symbol),
        fill(unitRow<PressureUnit>(PressureUnits, m_units.pressure).how,
            { sixFigureText(static_cast<double>(factor), symbol) }),
        *typed, bar });
    return bar;
}

std::optional<double> UnitOptions::calorificValue(char32_t symbol) const
{
    if (m_units.flow != FlowUnit::Power) {
        if (m_calorificValue && m_calorificValue->count() > 0)
            throw UsageError(std::string(textOf(&Texts::calorificWithoutKw)));
        return std::nullopt;
    }
    if (m_calorificValue->count() == 0)
        throw UsageError(std::string(textOf(&Texts::kwWithoutCalorific)));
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

std::string UnitOptions::atmosphereSource(const PressureOptions& pressure) const
{
    if (m_altitude->count() > 0)
        return "--altitude " + m_altitudeText + " m";
    return pressure.atmosphereGiven() ? "--atmosphere" : "standard";
}

std::vector<std::string> UnitOptions::lines() const
{
    std::vector<std::string> lines;
    for (const Conversion& conversion : m_conversions) {
        std::string line = conversion.quantity;
        line[0] = static_cast<char>(line[0] - 'a' + 'A');
        lines.push_back(line + ": " + conversion.typed + " " + conversion.typedUnit + " = " + conversion.convertedShown
            + " " + conversion.convertedUnit + " (" + conversion.howShown + ")");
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
        steps.push_back({ textOf(&Texts::conversionAsGiven, { conversion.quantity }), conversion.typed,
            conversion.typedUnit, "typed", conversion.typedValue });
        steps.push_back({ conversion.quantity + ": " + conversion.how, conversion.converted, conversion.convertedUnit,
            "double", conversion.convertedValue });
    }
    return steps;
}

OutputUnitOptions::OutputUnitOptions(CLI::App& app, Shows shows)
{
    app.add_option("--drop-unit", m_dropName, textOf(&Texts::dropUnitOption, { unitsHelp<DropUnit>(DropUnits) }))
        ->type_name("UNIT")
        ->check(unitCheck<DropUnit>(DropUnits, &Texts::dropQuantity));
    if (shows == Shows::Drop)
        return;
    app.add_option("--velocity-unit", m_velocityName, textOf(&Texts::velocityUnitOption, { unitsHelp<VelocityUnit>(VelocityUnits) }))
        ->type_name("UNIT")
        ->check(unitCheck<VelocityUnit>(VelocityUnits, &Texts::velocityQuantity));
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
        const bool two = warning.kind == WarningKind::OtherModel || warning.kind == WarningKind::ScaledBelowClean;
        if (!two && warning.kind != WarningKind::Compressible)
            continue;
        try {
            const std::string dropText = formatResult(drop(warning.pressureDrop), symbol);
            if (two) {
                const std::string otherText = formatResult(drop(warning.otherPressureDrop), symbol);
                (warning.kind == WarningKind::OtherModel ? warning.otherPressureDropText : warning.cleanDropText)
                    = otherText;
            }
            warning.pressureDropText = dropText;
            warning.dropUnit = m_dropName;
        } catch (const OverflowError&) {
            // Beyond the unit's range: the figures stay in mbar, as computed.
        }
    }
    return warnings;
}

} // namespace tervalo::cli
