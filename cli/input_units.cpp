#include "cli/input_units.h"
#include "cli/texts.h"

#include "core/calculator.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "core/pressure.h"

#include <functional>
#include <utility>

namespace tervalo::cli {

std::optional<long double> readable(const std::string& text, char32_t symbol)
{
    double value = 0.0;
    if (text.empty() || tryEnterNumber(text, symbol, value) != EntryFault::None)
        return std::nullopt;
    return readNumber(text, symbol);
}

std::string factorText(long double factor, char32_t symbol)
{
    return shortestText(static_cast<double>(factor), symbol);
}

double mediumDensity(std::string_view label)
{
    const int position = findMedium(label);
    return position == NoPosition ? 0.0 : lookUpMedium(position);
}

namespace {

void record(std::string& text, std::string quantity, std::string unit, std::string modelUnit, std::string how,
    std::string howShown, char32_t symbol, std::vector<Conversion>* log, const std::function<double(long double)>& to)
{
    const std::optional<long double> value = readable(text, symbol);
    if (!value)
        return;
    double converted = 0.0;
    try {
        converted = to(*value);
    } catch (const OverflowError&) {
        throw UnitOverflowError(quantity, text, unit, modelUnit);
    }
    const std::string convertedText = shortestText(converted, symbol);
    if (log) {
        log->push_back(
            { std::move(quantity), text, std::move(unit), convertedText, std::move(modelUnit), std::move(how),
                sixFigureText(converted, symbol), std::move(howShown), static_cast<double>(*value), converted });
    }
    text = convertedText;
}

} // namespace

UnitOverflowError::UnitOverflowError(
    std::string_view quantity, std::string_view typed, std::string_view unit, std::string_view modelUnit)
    : std::runtime_error(textOf(&Texts::unitOverflow, { quantity, typed, unit, modelUnit }))
{
}

bool InputUnits::defaults() const
{
    return flow == FlowUnit::Normal && pressure == PressureUnit::Bar && temperature == TemperatureUnit::Celsius;
}

void convertTemperature(const InputUnits& units, std::string& text, char32_t symbol, std::vector<Conversion>* log,
    std::string_view quantity)
{
    if (units.temperature == TemperatureUnit::Celsius)
        return;
    const UnitRow<TemperatureUnit>& row = unitRow<TemperatureUnit>(TemperatureUnits, units.temperature);
    record(text, std::string(quantity), std::string(row.label), "degC", std::string(row.how), std::string(row.how),
        symbol, log,
        [&units](long double value) { return temperatureToCelsius(value, units.temperature); });
}

void convertPressure(const InputUnits& units, std::string& text, std::optional<double> atmosphere, char32_t symbol,
    std::vector<Conversion>* log, std::string_view quantity)
{
    if (units.pressure == PressureUnit::Bar)
        return;
    const UnitRow<PressureUnit>& row = unitRow<PressureUnit>(PressureUnits, units.pressure);
    const auto gauged = [&atmosphere](std::string_view unit) {
        return atmosphere ? textOf(&Texts::gaugeUnit, { unit }) : std::string(unit);
    };
    record(text, std::string(quantity), gauged(row.name), gauged("bar"),
        fill(row.how, { factorText(row.siPerUnit / 1e5L, symbol) }),
        fill(row.how, { sixFigureText(static_cast<double>(row.siPerUnit / 1e5L), symbol) }), symbol, log,
        [&units](long double value) { return pressureToBar(value, units.pressure); });
}

void convertFlow(const InputUnits& units, std::string& text, const std::string& pressure,
    const std::string& temperature, double relativeDensity, std::optional<double> atmosphere, char32_t symbol,
    std::vector<Conversion>* log, std::string_view quantity)
{
    FlowBasis basis;
    const UnitRow<FlowUnit>& row = unitRow<FlowUnit>(FlowUnits, units.flow);
    std::string how;
    std::string howShown;
    switch (units.flow) {
    case FlowUnit::Normal:
        return;
    case FlowUnit::Standard:
        how = row.how;
        howShown = how;
        break;
    case FlowUnit::Operating: {
        double t = 0.0;
        const PressureReading p = readPressure(pressure, symbol, atmosphere);
        if (temperature.empty() || tryEnterNumber(temperature, symbol, t) != EntryFault::None || pressure.empty()
            || !p.absolute)
            return;
        basis.absolutePressure = *p.absolute;
        basis.temperature = t;
        how = fill(row.how, { p.absoluteText, shortestText(t, symbol) });
        howShown = fill(row.how, { sixFigureText(*p.absolute, symbol), sixFigureText(t, symbol) });
        break;
    }
    case FlowUnit::Mass:
        if (!(relativeDensity > 0.0))
            return;
        basis.relativeDensity = relativeDensity;
        how = fill(row.how, { shortestText(relativeDensity, symbol) });
        howShown = fill(row.how, { sixFigureText(relativeDensity, symbol) });
        break;
    case FlowUnit::Power:
        basis.calorificValue = units.calorificValue;
        how = fill(row.how, { shortestText(units.calorificValue, symbol) });
        howShown = fill(row.how, { sixFigureText(units.calorificValue, symbol) });
        break;
    }
    record(text, std::string(quantity), std::string(row.name), "Nm3/h", how, howShown, symbol, log,
        [&units, &basis](long double value) { return flowToNormal(value, units.flow, basis); });
}

void convertDrop(
    DropUnit unit, std::string& text, char32_t symbol, std::vector<Conversion>* log, std::string_view quantity)
{
    if (unit == DropUnit::Millibar)
        return;
    const UnitRow<DropUnit>& row = unitRow<DropUnit>(DropUnits, unit);
    record(text, std::string(quantity), std::string(row.name), "mbar",
        fill(row.how, { factorText(row.siPerUnit / 100.0L, symbol) }),
        fill(row.how, { sixFigureText(static_cast<double>(row.siPerUnit / 100.0L), symbol) }), symbol, log,
        [unit](long double value) { return dropToMillibar(value, unit); });
}

std::optional<double> storedNumber(std::string_view text, char32_t symbol)
{
    double value = 0.0;
    if (text.empty() || tryEnterNumber(text, symbol, value) != EntryFault::None)
        return std::nullopt;
    return value;
}

void showInUnits(PointAnswer& answer, DropUnit drop, VelocityUnit velocity, char32_t symbol)
{
    if (answer.verdict != Verdict::Computed)
        return;
    try {
        const double pressureDrop = dropInUnit(answer.pressureDrop, drop);
        const double shownVelocity = velocityInUnit(answer.velocity, velocity);
        if (drop != DropUnit::Millibar) {
            answer.pressureDrop = pressureDrop;
            answer.pressureDropText = formatResult(pressureDrop, symbol);
        }
        if (velocity != VelocityUnit::MetrePerSecond) {
            answer.velocity = shownVelocity;
            answer.velocityText = formatResult(shownVelocity, symbol);
        }
    } catch (const OverflowError&) {
        answer.verdict = Verdict::Fault;
        answer.message = textOf(&Texts::resultsBeyondRange,
            { unitRow<DropUnit>(DropUnits, drop).name, unitRow<VelocityUnit>(VelocityUnits, velocity).name });
        answer.pressureDropText.clear();
        answer.velocityText.clear();
    }
}

void convertInputs(const InputUnits& units, std::string& flow, std::string& pressure, std::string& temperature,
    double relativeDensity, std::optional<double> atmosphere, char32_t symbol, std::vector<Conversion>* log)
{
    convertTemperature(units, temperature, symbol, log);
    convertPressure(units, pressure, atmosphere, symbol, log);
    convertFlow(units, flow, pressure, temperature, relativeDensity, atmosphere, symbol, log);
}

} // namespace tervalo::cli
