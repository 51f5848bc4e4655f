#include "core/units.h"

#include "core/number_text.h"

#include <cmath>

namespace tervalo {

double pressureToBar(long double value, PressureUnit unit)
{
    if (unit == PressureUnit::Bar)
        return storeAsDouble(value);
    return storeAsDouble(value * unitRow<PressureUnit>(PressureUnits, unit).siPerUnit / 1e5L);
}

double temperatureToCelsius(long double degrees, TemperatureUnit unit)
{
    const UnitRow<TemperatureUnit>& row = unitRow<TemperatureUnit>(TemperatureUnits, unit);
    return storeAsDouble(row.formula ? row.formula(degrees, FlowBasis {}) : degrees);
}

double flowToNormal(long double flow, FlowUnit unit, const FlowBasis& basis)
{
    const UnitRow<FlowUnit>& row = unitRow<FlowUnit>(FlowUnits, unit);
    return storeAsDouble(row.formula ? row.formula(flow, basis) : flow);
}

double atmosphereAtAltitude(long double metres)
{
    return storeAsDouble(ReferencePressure * std::pow(1.0L - 2.25577e-5L * metres, 5.25588L));
}

double dropInUnit(double millibar, DropUnit unit)
{
    if (unit == DropUnit::Millibar)
        return millibar;
    return storeAsDouble(static_cast<long double>(millibar) * 100.0L / unitRow<DropUnit>(DropUnits, unit).siPerUnit);
}

double velocityInUnit(double metresPerSecond, VelocityUnit unit)
{
    if (unit == VelocityUnit::MetrePerSecond)
        return metresPerSecond;
    return storeAsDouble(
        static_cast<long double>(metresPerSecond) / unitRow<VelocityUnit>(VelocityUnits, unit).siPerUnit);
}

double dropToMillibar(long double value, DropUnit unit)
{
    if (unit == DropUnit::Millibar)
        return storeAsDouble(value);
    return storeAsDouble(value * unitRow<DropUnit>(DropUnits, unit).siPerUnit / 100.0L);
}

} // namespace tervalo
