#include "core/calculator.h"

#include "core/errors.h"
#include "core/filter_catalogue.h"
#include "core/messages.h"
#include "core/number_text.h"

#include <stdexcept>
#include <tuple>
#include <utility>

namespace tervalo {

namespace {

// The divisor is zero only for a temperature of exactly -273 in the pressure
// drop; 0/0 there comes from a resistance term that underflowed to zero.
long double divide(long double numerator, long double divisor)
{
    if (divisor == 0.0L) {
        if (numerator == 0.0L)
            throw InvalidOperationError();
        throw DivisionByZeroError();
    }
    return numerator / divisor;
}

} // namespace

FilterKind filterKindAt(int index)
{
    const auto types = filterTypes();
    if (index < 0 || static_cast<std::size_t>(index) >= types.size())
        throw std::out_of_range("no filter type at this index");
    return types[static_cast<std::size_t>(index)].kind;
}

const FilterRow& filterRow(FilterKind kind)
{
    const auto types = filterTypes();
    const auto index = static_cast<std::size_t>(kind);
    if (index >= types.size())
        throw std::out_of_range("no such filter type");
    return types[index];
}

std::span<const SizeRow> sizeTable(FilterKind kind)
{
    return filterRow(kind).sizes;
}

SizeLookup lookUpSize(FilterKind kind, int position)
{
    if (position == NoPosition)
        return { 0, 0.0 };
    const auto rows = sizeTable(kind);
    if (position < 0 || static_cast<std::size_t>(position) >= rows.size())
        throw std::out_of_range("size position out of range");
    return { rows[position].boreDiameter, rows[position].lossCoefficient };
}

double lookUpMedium(int position)
{
    if (position == NoPosition)
        return 0.0;
    if (position < 0 || static_cast<std::size_t>(position) >= MediumTable.size())
        throw std::out_of_range("medium position out of range");
    return MediumTable[position].relativeDensity;
}

namespace {

template <typename Rows> int findLabel(const Rows& rows, std::string_view label)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].label == label)
            return static_cast<int>(i);
    }
    return NoPosition;
}

} // namespace

int findSize(FilterKind kind, std::string_view label)
{
    return findLabel(sizeTable(kind), label);
}

int findMedium(std::string_view label)
{
    return findLabel(MediumTable, label);
}

FieldCompleteness completeness(const FieldTexts& fields)
{
    const bool complete = !fields.flow.empty() && !fields.pressure.empty() && !fields.temperature.empty();
    return complete ? FieldCompleteness::Complete : FieldCompleteness::Incomplete;
}

void CalculatorState::selectSize(FilterKind kind, int position)
{
    const SizeLookup row = lookUpSize(kind, position);
    BoreDiameter = row.boreDiameter;
    LossCoefficient = row.lossCoefficient;
}

void CalculatorState::selectMedium(int position)
{
    RelativeDensity = lookUpMedium(position);
}

std::string FieldFault::message() const
{
    switch (kind) {
    case Kind::None:
        break;
    case Kind::Unreadable:
        return withClosingPeriod(conversionMessage(text));
    case Kind::Overflow:
        return withClosingPeriod(OverflowMessage);
    }
    return {};
}

FieldEntry readFieldEntry(std::string_view text, char32_t decimalSymbol)
{
    FieldEntry entry;
    double value = 0.0;
    if (!text.empty()) {
        entry.fault = tryEnterNumber(text, decimalSymbol, value);
        if (entry.fault == EntryFault::None)
            entry.value = value;
    }
    return entry;
}

FieldEntries readFieldEntries(const FieldTexts& fields, char32_t decimalSymbol)
{
    return { readFieldEntry(fields.flow, decimalSymbol), readFieldEntry(fields.pressure, decimalSymbol),
        readFieldEntry(fields.temperature, decimalSymbol) };
}

FieldFault CalculatorState::enterFields(const FieldTexts& fields, char32_t decimalSymbol)
{
    return enterFields(fields, readFieldEntries(fields, decimalSymbol));
}

FieldFault CalculatorState::enterFields(const FieldTexts& fields, const FieldEntries& entries)
{
    for (const auto& [text, entry, value] : { std::tuple { fields.flow, &entries.flow, &Flow },
             std::tuple { fields.pressure, &entries.pressure, &Pressure },
             std::tuple { fields.temperature, &entries.temperature, &Temperature } }) {
        switch (entry->fault) {
        case EntryFault::None:
            if (entry->value)
                *value = *entry->value;
            break;
        case EntryFault::Unreadable:
            return { FieldFault::Kind::Unreadable, text };
        case EntryFault::Overflow:
            return { FieldFault::Kind::Overflow, text };
        }
    }
    return {};
}

void CalculatorState::takeInFields(const FieldTexts& fields, char32_t decimalSymbol)
{
    const FieldFault fault = enterFields(fields, decimalSymbol);
    if (fault.kind == FieldFault::Kind::Unreadable)
        throw ConversionError(fault.text);
    if (fault.kind == FieldFault::Kind::Overflow)
        throw OverflowError();
}

namespace {

// The steps' names and units. The constants carry the units that make the
// last step come out in mbar or m/s: 0.0027 K/(m3/h)^2 with the loss
// coefficient, 0.011309724 = pi * 0.0036 for mm^2 to m^2 and h to s.
void note(FormulaObserver* observer, std::string_view name, std::string_view unit, long double value,
    FormulaStep::Held held = FormulaStep::Held::Extended)
{
    if (observer)
        observer->step({ name, unit, value, held });
}

} // namespace

void CalculatorState::UpdateResistanceTerm(FormulaObserver* observer)
{
    const long double flow = Flow;
    const long double square = flow * flow;
    note(observer, "flow squared", "(m³/h)²", square);
    ResistanceTerm = storeAsDouble(square * LossCoefficient);
    note(observer, "resistance term: × loss coefficient", "(m³/h)²", ResistanceTerm, FormulaStep::Held::Double);
}

bool CalculatorState::passesGate(FieldCompleteness fields) const
{
    return BoreDiameter != 0 && RelativeDensity != 0.0 && Flow != 0.0 && Pressure != 0.0
        && fields == FieldCompleteness::Complete;
}

Verdict CalculatorState::calculate(FieldCompleteness fields, FormulaObserver* observer)
{
    if (!passesGate(fields))
        return Verdict::Incomplete;
    UpdateResistanceTerm(observer);
    computeResults(observer);
    return Verdict::Computed;
}

void CalculatorState::computeResults(FormulaObserver* observer)
{
    using Held = FormulaStep::Held;
    // Each step rounds to extended precision in this order; only the stores
    // round to double. The pressure-drop divisor adds 273, not 273.15.
    long double drop = ResistanceTerm;
    drop *= RelativeDensity;
    note(observer, "× relative density", "(m³/h)²", drop);
    drop *= Pressure;
    note(observer, "× pressure", "bar·(m³/h)²", drop);
    drop *= 0.0027L;
    note(observer, "× 0.0027", "bar·K", drop);
    drop *= 1000.0L;
    note(observer, "× 1000", "mbar·K", drop);
    const long double divisor = 273.0L + Temperature;
    note(observer, "divisor 273 + T", "K", divisor);
    PressureDrop = storeAsDouble(divide(drop, divisor));
    note(observer, "pressure drop: ÷ divisor", "mbar", PressureDrop, Held::Double);

    // 0.011309724 as written, not pi * 0.0036. The velocity is the actual
    // flow over the bore's cross-section, but formed as one quotient of two
    // products: neither the actual flow nor the cross-section is held on
    // its own, and dividing earlier would change the last digits.
    long double numerator = 4.0L * Flow;
    note(observer, "4 × flow", "m³/h", numerator);
    numerator *= 1.01325L;
    note(observer, "× 1.01325", "bar·m³/h", numerator);
    const long double kelvin = 273.15L + Temperature;
    note(observer, "273.15 + T", "K", kelvin);
    numerator *= kelvin;
    note(observer, "× (273.15 + T)", "bar·K·m³/h", numerator);
    long double denominator = BoreDiameter * BoreDiameter;
    note(observer, "bore squared", "mm²", denominator);
    denominator *= 0.011309724L;
    note(observer, "× 0.011309724", "m²·s/h", denominator);
    denominator *= Pressure;
    note(observer, "× pressure", "bar·m²·s/h", denominator);
    denominator *= 273.15L;
    note(observer, "× 273.15", "bar·K·m²·s/h", denominator);
    Velocity = storeAsDouble(divide(numerator, denominator));
    note(observer, "velocity: numerator ÷ denominator", "m/s", Velocity, Held::Double);
}

ResultTexts resultTexts(const CalculatorState& state, char32_t decimalSymbol)
{
    return { formatResult(state.PressureDrop, decimalSymbol), formatResult(state.Velocity, decimalSymbol) };
}

} // namespace tervalo
