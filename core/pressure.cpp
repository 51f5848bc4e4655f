/*
 * Turns typed pressures into absolute bar and words the message for an entry that fails.
 * readPressure and readAtmosphere each report a single text in a PressureReading, while
 * FieldReader carries one message across a run of calls, so the order of those calls decides which
 * fault is told. Both paths add the atmosphere through absoluteFromGauge, and both catch its
 * overflow and turn it into a message.
 */
#include "core/pressure.h"

#include "core/calculator.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/number_text.h"

namespace tervalo {

namespace {

PressureReading read(std::string_view text, char32_t decimalSymbol, double& value)
{
    PressureReading reading;
    switch (tryEnterNumber(text, decimalSymbol, value)) {
    case EntryFault::None:
        break;
    case EntryFault::Unreadable:
        reading.message = withClosingPeriod(conversionMessage(text));
        break;
    case EntryFault::Overflow:
        reading.message = withClosingPeriod(OverflowMessage);
        break;
    }
    return reading;
}

void accept(PressureReading& reading, double value, char32_t decimalSymbol)
{
    reading.absolute = value;
    reading.absoluteText = shortestText(value, decimalSymbol);
}

} // namespace

double absoluteFromGauge(double gauge, double atmosphere)
{
    // Widening before the addition lets a sum beyond the double range reach storeAsDouble, which
    // throws rather than storing an infinity.
    return storeAsDouble(static_cast<long double>(gauge) + static_cast<long double>(atmosphere));
}

PressureValue pressureValue(std::optional<double> typed, std::optional<double> atmosphere)
{
    // absolute starts as the typed value, so it stays unchanged without an atmosphere and unset
    // when nothing was read.
    PressureValue value { typed, atmosphere, typed };
    if (typed && atmosphere) {
        try {
            value.absolute = absoluteFromGauge(*typed, *atmosphere);
        } catch (const OverflowError&) {
            value.absolute.reset();
        }
    }
    return value;
}

std::optional<double> FieldReader::value(std::string_view text)
{
    const FieldEntry entry = readFieldEntry(text, m_decimalSymbol);
    note(text, entry.fault);
    return entry.value;
}

PressureValue FieldReader::pressure(std::string_view text, std::optional<double> atmosphere)
{
    const FieldEntry entry = readFieldEntry(text, m_decimalSymbol);
    note(text, entry.fault);
    PressureValue value = pressureValue(entry.value, atmosphere);
    // A value that was read but has no absolute can only mean that the gauge sum overflowed.
    if (entry.value && !value.absolute)
        note(text, EntryFault::Overflow);
    return value;
}

void FieldReader::note(std::string_view text, EntryFault fault)
{
    // The first fault wins; later ones leave the message alone.
    if (!m_message.empty())
        return;
    // Emptiness is tested before the fault, so an empty text gives the missing-input warning
    // whatever fault came with it.
    if (text.empty())
        m_message = IncompleteWarning;
    else if (fault == EntryFault::Unreadable)
        m_message = FieldFault { FieldFault::Kind::Unreadable, text }.message();
    else if (fault == EntryFault::Overflow)
        m_message = FieldFault { FieldFault::Kind::Overflow, text }.message();
}

PressureReading readPressure(std::string_view text, char32_t decimalSymbol, std::optional<double> atmosphere)
{
    double value = 0.0;
    PressureReading reading = read(text, decimalSymbol, value);
    if (!reading.message.empty())
        return reading;
    if (atmosphere) {
        try {
            value = absoluteFromGauge(value, *atmosphere);
        } catch (const OverflowError& error) {
            reading.message = withClosingPeriod(error.what());
            return reading;
        }
    }
    accept(reading, value, decimalSymbol);
    return reading;
}

PressureReading readAtmosphere(std::string_view text, char32_t decimalSymbol)
{
    double value = 0.0;
    PressureReading reading = read(text, decimalSymbol, value);
    if (!reading.message.empty())
        return reading;
    // Written as "not above" so that a NaN is refused along with zero and negatives.
    if (!(value > 0.0)) {
        reading.message = AtmosphereMessage;
        return reading;
    }
    accept(reading, value, decimalSymbol);
    return reading;
}

} // namespace tervalo
