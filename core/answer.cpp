#include "core/answer.h"

#include "core/errors.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/pressure.h"

namespace tervalo {

namespace {

void clear(PointAnswer& answer)
{
    answer.verdict = Verdict::Fault;
    answer.faultStage = FaultStage::None;
    answer.pressureDropText.clear();
    answer.velocityText.clear();
    answer.pressureDrop = 0.0;
    answer.velocity = 0.0;
    answer.message.clear();
    answer.entered.reset();
    answer.inputs.reset();
    answer.values = {};
}

// From the moment the fields have been taken in: the rest of leaving the
// field, then the button.
void finish(CalculatorState& state, const PointValues& asked, FieldCompleteness fields, char32_t decimalSymbol,
    PointAnswer& answer, FormulaObserver* observer)
{
    try {
        // Before the gate, as leaving a field does: a flow whose resistance
        // term overflows is reported when the field is left, even while a
        // medium or a field is still missing and the gate would refuse. The
        // observer sees the term once, as the button brings it up to date.
        state.UpdateResistanceTerm();
        answer.verdict = state.calculate(fields, observer);
    } catch (const CalculationError& error) {
        answer.verdict = Verdict::Fault;
        answer.faultStage = FaultStage::Formulas;
        answer.message = withClosingPeriod(error.what());
        return;
    }
    if (answer.verdict != Verdict::Computed) {
        answer.message = IncompleteWarning;
        return;
    }
    answer.values = { asked.filter, asked.sizePosition, state.RelativeDensity, state.Flow, state.Pressure,
        state.Temperature, PressureDropModel::Window };
    answer.pressureDrop = state.PressureDrop;
    if (asked.model != PressureDropModel::Window) {
        try {
            answer.pressureDrop = pressureDropUnder(asked.model, answer, observer);
        } catch (const CalculationError& error) {
            answer.verdict = Verdict::Fault;
            answer.faultStage = FaultStage::Formulas;
            answer.message = withClosingPeriod(error.what());
            answer.pressureDrop = 0.0;
            answer.values = {};
            return;
        }
        answer.values.model = asked.model;
    }
    answer.velocity = state.Velocity;
    answer.pressureDropText = formatResult(answer.pressureDrop, decimalSymbol);
    answer.velocityText = formatResult(state.Velocity, decimalSymbol);
}

FieldsRead fieldsRead(const FieldEntries& entries, std::optional<double> atmosphere)
{
    return { entries.flow.value, pressureValue(entries.pressure.value, atmosphere), entries.temperature.value };
}

} // namespace

FieldsRead readFields(const FieldTexts& fields, char32_t decimalSymbol, std::optional<double> atmosphere)
{
    return fieldsRead(readFieldEntries(fields, decimalSymbol), atmosphere);
}

void answerPoint(const OperatingPoint& point, char32_t decimalSymbol, PointAnswer& answer, FormulaObserver* observer)
{
    clear(answer);
    // The window's steps, in its order: the size picked, the medium picked,
    // a field left (the three fields taken in, the resistance term brought up
    // to date), the button clicked.
    CalculatorState state;
    state.selectSize(point.filter, point.sizePosition);
    if (point.relativeDensity)
        state.RelativeDensity = *point.relativeDensity;
    else
        state.selectMedium(point.mediumPosition);
    const FieldEntries entries = readFieldEntries(point.fields, decimalSymbol);
    InputsRead& inputs = answer.inputs.emplace();
    inputs.filter = point.filter;
    inputs.sizePosition = point.sizePosition;
    if (!point.relativeDensity)
        inputs.mediumPosition = point.mediumPosition;
    inputs.relativeDensity = state.RelativeDensity;
    inputs.fields = fieldsRead(entries, point.atmosphere);
    if (const FieldFault fault = state.enterFields(point.fields, entries)) {
        answer.faultStage = FaultStage::Entry;
        answer.message = fault.message();
        return;
    }
    const double typedPressure = state.Pressure;
    // A gauge field becomes absolute before anything reads it; an empty field
    // stays empty (its pressure 0) for the gate. An overflow of the sum is
    // the pressure field's overflow, reported after the fields' own faults.
    if (point.atmosphere && !point.fields.pressure.empty()) {
        if (!inputs.fields.pressure.absolute) {
            answer.faultStage = FaultStage::Entry;
            answer.message = FieldFault { FieldFault::Kind::Overflow, point.fields.pressure }.message();
            return;
        }
        state.Pressure = *inputs.fields.pressure.absolute;
    }
    answer.entered = EnteredFields { state.Flow, typedPressure, state.Temperature, state.Pressure };
    PointValues asked;
    asked.filter = point.filter;
    asked.sizePosition = point.sizePosition;
    asked.model = point.model;
    finish(state, asked, completeness(point.fields), decimalSymbol, answer, observer);
}

void answerNumbers(const OperatingPoint& point, const FieldNumbers& numbers, char32_t decimalSymbol, PointAnswer& answer)
{
    clear(answer);
    // answerPoint's steps from the moment the fields have been read; a number
    // is never refused, so no field faults.
    CalculatorState state;
    state.selectSize(point.filter, point.sizePosition);
    if (point.relativeDensity)
        state.RelativeDensity = *point.relativeDensity;
    else
        state.selectMedium(point.mediumPosition);
    const FieldEntries entries { { EntryFault::None, numbers.flow }, { EntryFault::None, numbers.pressure },
        { EntryFault::None, numbers.temperature } };
    InputsRead& inputs = answer.inputs.emplace();
    inputs.filter = point.filter;
    inputs.sizePosition = point.sizePosition;
    if (!point.relativeDensity)
        inputs.mediumPosition = point.mediumPosition;
    inputs.relativeDensity = state.RelativeDensity;
    inputs.fields = fieldsRead(entries, point.atmosphere);
    // An empty field leaves its value alone, as entry does.
    state.Flow = numbers.flow.value_or(0.0);
    state.Pressure = numbers.pressure.value_or(0.0);
    state.Temperature = numbers.temperature.value_or(0.0);
    const double typedPressure = state.Pressure;
    if (point.atmosphere && numbers.pressure) {
        if (!inputs.fields.pressure.absolute) {
            answer.faultStage = FaultStage::Entry;
            const std::string text = shortestText(*numbers.pressure, decimalSymbol);
            answer.message = FieldFault { FieldFault::Kind::Overflow, text }.message();
            return;
        }
        state.Pressure = *inputs.fields.pressure.absolute;
    }
    answer.entered = EnteredFields { state.Flow, typedPressure, state.Temperature, state.Pressure };
    PointValues asked;
    asked.filter = point.filter;
    asked.sizePosition = point.sizePosition;
    asked.model = point.model;
    const bool complete = numbers.flow && numbers.pressure && numbers.temperature;
    finish(state, asked, complete ? FieldCompleteness::Complete : FieldCompleteness::Incomplete, decimalSymbol,
        answer, nullptr);
}

PointAnswer answerPoint(const OperatingPoint& point, char32_t decimalSymbol)
{
    PointAnswer answer;
    answerPoint(point, decimalSymbol, answer);
    return answer;
}

void answerValues(const PointValues& point, char32_t decimalSymbol, PointAnswer& answer, FormulaObserver* observer)
{
    clear(answer);
    CalculatorState state;
    state.selectSize(point.filter, point.sizePosition);
    state.RelativeDensity = point.relativeDensity;
    state.Flow = point.flow;
    state.Pressure = point.pressure;
    state.Temperature = point.temperature;
    answer.inputs = InputsRead { point.filter, point.sizePosition, NoPosition, point.relativeDensity,
        { point.flow, { point.pressure, std::nullopt, point.pressure }, point.temperature } };
    finish(state, point, FieldCompleteness::Complete, decimalSymbol, answer, observer);
}

PointAnswer answerValues(const PointValues& point, char32_t decimalSymbol)
{
    PointAnswer answer;
    answerValues(point, decimalSymbol, answer);
    return answer;
}

} // namespace tervalo
