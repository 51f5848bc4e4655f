#include "core/answer.h"

#include "core/errors.h"
#include "core/messages.h"
#include "core/number_text.h"

namespace tervalo {

void answerPoint(const OperatingPoint& point, char32_t decimalSymbol, PointAnswer& answer)
{
    answer.verdict = Verdict::Fault;
    answer.faultStage = FaultStage::None;
    answer.pressureDropText.clear();
    answer.velocityText.clear();
    answer.pressureDrop = 0.0;
    answer.velocity = 0.0;
    answer.message.clear();

    // The window's steps, in its order: the size picked, the medium picked,
    // a field left (the three fields taken in, the resistance term brought up
    // to date), the button clicked.
    CalculatorState state;
    state.selectSize(point.filter, point.sizePosition);
    state.selectMedium(point.mediumPosition);
    if (const FieldFault fault = state.enterFields(point.fields, decimalSymbol)) {
        answer.faultStage = FaultStage::Entry;
        answer.message = fault.message();
        return;
    }
    try {
        // Before the gate, as leaving a field does: a flow whose resistance
        // term overflows is reported when the field is left, even while a
        // medium or a field is still missing and the gate would refuse.
        state.UpdateResistanceTerm();
        answer.verdict = state.calculate(completeness(point.fields));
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
    answer.pressureDrop = state.PressureDrop;
    answer.velocity = state.Velocity;
    answer.pressureDropText = formatResult(state.PressureDrop, decimalSymbol);
    answer.velocityText = formatResult(state.Velocity, decimalSymbol);
}

PointAnswer answerPoint(const OperatingPoint& point, char32_t decimalSymbol)
{
    PointAnswer answer;
    answerPoint(point, decimalSymbol, answer);
    return answer;
}

} // namespace tervalo
