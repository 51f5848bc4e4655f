#include "core/model.h"

#include "core/answer.h"
#include "core/calculator.h"
#include "core/number_text.h"

namespace tervalo {

std::string_view modelName(PressureDropModel model)
{
    for (const ModelRow& row : ModelTable) {
        if (row.model == model)
            return row.name;
    }
    return {};
}

std::optional<PressureDropModel> findModel(std::string_view name)
{
    for (const ModelRow& row : ModelTable) {
        if (row.name == name)
            return row.model;
    }
    return std::nullopt;
}

namespace {

void note(FormulaObserver* observer, std::string_view name, std::string_view unit, long double value,
    FormulaStep::Held held = FormulaStep::Held::Extended)
{
    if (observer)
        observer->step({ name, unit, value, held });
}

// The window's own formula at a pressure and a temperature, as the window
// computes it for the answer's size, gas and flow.
double windowDrop(const PointValues& values, double pressure, double temperature)
{
    CalculatorState state;
    state.selectSize(values.filter, values.sizePosition);
    state.RelativeDensity = values.relativeDensity;
    state.Flow = values.flow;
    state.Pressure = pressure;
    state.Temperature = temperature;
    state.calculate(FieldCompleteness::Complete);
    return state.PressureDrop;
}

} // namespace

double pressureDropUnder(PressureDropModel model, const PointAnswer& answer, FormulaObserver* observer)
{
    const PointValues& values = answer.values;
    if (model == values.model)
        return answer.pressureDrop;
    if (model == PressureDropModel::Window)
        return windowDrop(values, values.pressure, values.temperature);
    const double reference = windowDrop(values, ReferencePointPressure, ReferencePointTemperature);
    note(observer, "reference drop: at 1.01325 bar and 0 °C", "mbar", reference, FormulaStep::Held::Double);
    long double drop = reference;
    drop *= static_cast<long double>(ReferencePointPressure) / values.pressure;
    note(observer, "× 1.01325 / p", "mbar", drop);
    drop *= (273.15L + values.temperature) / 273.15L;
    note(observer, "× (273.15 + T) / 273.15", "mbar", drop);
    const double corrected = storeAsDouble(drop);
    note(observer, "pressure drop, corrected", "mbar", corrected, FormulaStep::Held::Double);
    return corrected;
}

long double nominalLossCoefficient(const SizeRow& size)
{
    // At the reference point the window's drop is zeta * Q^2 * d * 1.01325 *
    // 2.7 / 273 mbar and the velocity 4 Q / (D^2 * 0.011309724) m/s; Q and d
    // cancel. 100 Pa to the mbar.
    const long double dropPerFlowSquared
        = static_cast<long double>(size.lossCoefficient) * ReferencePointPressure * 0.0027L * 1000.0L / 273.0L;
    const long double area = static_cast<long double>(size.boreDiameter) * size.boreDiameter * 0.011309724L / 4.0L;
    const long double velocityPerFlow = 1.0L / area;
    return 2.0L * 100.0L * dropPerFlowSquared
        / (static_cast<long double>(AirReferenceDensity) * velocityPerFlow * velocityPerFlow);
}

} // namespace tervalo
