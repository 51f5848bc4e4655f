#include "exact_model.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string>

namespace exact_model {

namespace {

constexpr mpfr_prec_t Extended = 64;
constexpr mpfr_prec_t Double = 53;

// x87 extended: largest finite value (1 - 2^-64) * 2^16384, smallest subnormal
// 2^-16445, which MPFR writes as 0.1 * 2^-16444.
constexpr mpfr_exp_t ExtendedMaxExponent = 16384;
constexpr mpfr_exp_t ExtendedMinExponent = -16444;

// Rows of the tables as their decimals; each value is the double nearest to it.
struct SizeRow {
    int bore;
    const char* loss;
};
constexpr SizeRow StraightSizes[]
    = { { 28, "0.3742" }, { 55, "0.0457" }, { 82, "0.00858" }, { 107, "0.00635" }, { 159, "0.00089" } };
constexpr SizeRow AngledSizes[] = { { 28, "0.248" }, { 55, "0.0266" }, { 82, "0.00646" }, { 107, "0.00256" } };
// By the filter type's name: the model judges only the types it has a source for.
struct FilterSizes {
    std::string_view type;
    std::span<const SizeRow> sizes;
};
constexpr FilterSizes SizesByFilter[] = { { "straight", StraightSizes }, { "angled", AngledSizes } };
// The media the model has a density for, by label, in the order of the core's
// first rows.
struct Medium {
    std::string_view label;
    const char* density;
};
constexpr std::array<Medium, 5> Media { {
    { "Zrak", "1.0" },
    { "Zemni plin", "0.6" },
    { "Metan", "0.55" },
    { "Propan", "1.562" },
    { "Butan", "2.091" },
} };

// A row the model has no value for is a point it cannot judge: a row added to
// the calculator's tables must be added here too, from its own source.
// The table is named in the message ("medium", "size of filter 1").
template <typename Rows> const auto& rowAt(const Rows& rows, int position, const std::string& table)
{
    if (position < 0 || static_cast<std::size_t>(position) >= rows.size()) {
        throw std::out_of_range(
            "the exact model has no " + table + " row " + std::to_string(position) + ": add it from its own source");
    }
    return rows[static_cast<std::size_t>(position)];
}

const std::string OverflowMessage = "fault: Floating point overflow";
const std::string DivisionByZeroMessage = "fault: Floating point division by zero";
const std::string InvalidMessage = "fault: Invalid floating point operation";

std::string conversionFault(const std::string& text)
{
    return "fault: '" + text + "' is not a valid floating point value";
}

// Finishes one extended operation whose correctly rounded 64-bit result and
// ternary value are given: emulates the extended subnormals.
void extended(mpfr_ptr result, int ternary)
{
    mpfr_subnormalize(result, ternary, MPFR_RNDN);
}

// The store of an extended value as a double: one rounding, to 53 bits while
// the result is normal and to a multiple of 2^-1074 below 2^-1022. Returns
// false when the double is beyond the range (2^1024 or more after rounding).
bool storeDouble(mpfr_ptr stored, mpfr_srcptr value)
{
    if (mpfr_zero_p(value) || mpfr_get_exp(value) > -1022) {
        // Near the extended top the rounding itself can reach 2^16384, which
        // MPFR's exponent range turns into an infinity.
        mpfr_set(stored, value, MPFR_RNDN);
        return mpfr_zero_p(stored) || (mpfr_number_p(stored) && mpfr_get_exp(stored) <= 1024);
    }
    Real units(Extended);
    mpfr_mul_2si(units, value, 1074, MPFR_RNDN); // exact
    mpfr_rint(units, units, MPFR_RNDN); // ties to even
    mpfr_mul_2si(stored, units, -1074, MPFR_RNDN);
    return true;
}

// Number entry of one field: the text's value rounded to 64 bits, then stored.
// Returns the fault text, or an empty string when the value was stored.
std::string enter(const FieldText& field, mpfr_ptr stored)
{
    if (!field.wellFormed)
        return conversionFault(field.text);
    Real value(Extended);
    extended(value, mpfr_strtofr(value, field.plain.c_str(), nullptr, 10, MPFR_RNDN));
    if (mpfr_inf_p(value))
        return conversionFault(field.text);
    if (!storeDouble(stored, value))
        return OverflowMessage;
    return {};
}

// Division as the x87 does it with the zero-divide and invalid faults unmasked.
std::string divide(mpfr_ptr quotient, mpfr_srcptr numerator, mpfr_srcptr divisor)
{
    if (mpfr_zero_p(divisor))
        return mpfr_zero_p(numerator) ? InvalidMessage : DivisionByZeroMessage;
    extended(quotient, mpfr_div(quotient, numerator, divisor, MPFR_RNDN));
    return {};
}

void setConstant(mpfr_ptr constant, const char* decimal)
{
    extended(constant, mpfr_set_str(constant, decimal, 10, MPFR_RNDN));
}

// Adds one to a string of decimal digits; "" and "99" become "1" and "100".
std::string incremented(std::string digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return digits;
        }
        *it = '0';
    }
    return "1" + digits;
}

} // namespace

ExtendedRange::ExtendedRange() : m_savedMin(mpfr_get_emin()), m_savedMax(mpfr_get_emax())
{
    mpfr_set_emin(ExtendedMinExponent);
    mpfr_set_emax(ExtendedMaxExponent);
}

ExtendedRange::~ExtendedRange()
{
    mpfr_set_emin(m_savedMin);
    mpfr_set_emax(m_savedMax);
}

std::string resultText(mpfr_srcptr value, std::string_view symbol, int significantDigits)
{
    std::string zero = "0";
    zero += symbol;
    zero += "000";
    if (mpfr_zero_p(value))
        return zero;

    // value = 0.d1 d2 ... d(n) * 10^e after rounding to n significant digits,
    // ties to even (MPFR's round to nearest).
    char buffer[64];
    mpfr_exp_t e = 0;
    mpfr_get_str(buffer, &e, 10, significantDigits, value, MPFR_RNDN);
    const bool negative = buffer[0] == '-';
    const std::string digits(buffer + (negative ? 1 : 0));
    const long exponent = static_cast<long>(e);

    const long keep = std::min(exponent + 3, 10L);
    if (keep < 0)
        return zero;
    std::string kept = digits.substr(0, static_cast<std::size_t>(keep));
    long shownExponent = exponent;
    if (digits[static_cast<std::size_t>(keep)] >= '5') {
        const std::size_t before = kept.size();
        kept = incremented(kept);
        if (kept.size() > before) {
            kept = "1";
            ++shownExponent;
        }
    }
    while (!kept.empty() && kept.back() == '0')
        kept.pop_back();
    if (kept.empty())
        return zero;

    const std::string sign = negative ? "-" : "";
    if (shownExponent > 10) {
        std::string text = sign + kept.substr(0, 1);
        if (kept.size() > 1)
            text += std::string(symbol) + kept.substr(1);
        char power[32];
        std::snprintf(power, sizeof power, "E%03ld", shownExponent - 1);
        return text + power;
    }
    // The shown value in thousandths is a whole number below 10^13: the kept
    // digits reach at most three places past the point.
    std::uint64_t thousandths = std::stoull(kept);
    for (long i = static_cast<long>(kept.size()); i < shownExponent + 3; ++i)
        thousandths *= 10;
    char fraction[4];
    std::snprintf(fraction, sizeof fraction, "%03u", static_cast<unsigned>(thousandths % 1000));
    return sign + std::to_string(thousandths / 1000) + std::string(symbol) + fraction;
}

std::string resultText(double value, std::string_view symbol, int significantDigits)
{
    Real exact(Double);
    mpfr_set_d(exact, value, MPFR_RNDN);
    return resultText(exact, symbol, significantDigits);
}

std::string entered(const FieldText& field)
{
    ExtendedRange range;
    Real stored(Double);
    if (std::string fault = enter(field, stored); !fault.empty())
        return fault;
    char text[64];
    std::snprintf(text, sizeof text, "value %a", mpfr_get_d(stored, MPFR_RNDN));
    return text;
}

bool roundsTwiceDifferently(const std::string& plain)
{
    ExtendedRange range;
    Real twice(Extended);
    extended(twice, mpfr_strtofr(twice, plain.c_str(), nullptr, 10, MPFR_RNDN));
    Real once(Double);
    mpfr_strtofr(once, plain.c_str(), nullptr, 10, MPFR_RNDN);
    Real stored(Double);
    storeDouble(stored, twice);
    // Only the normal double range counts; the top of it is where the two
    // roundings meet the overflow.
    if (mpfr_zero_p(once) || mpfr_get_exp(once) <= -1021 || mpfr_get_exp(once) > 1024)
        return false;
    return !mpfr_equal_p(stored, once);
}

namespace {

std::span<const SizeRow> sizesOf(std::string_view type)
{
    for (const FilterSizes& filter : SizesByFilter) {
        if (filter.type == type)
            return filter.sizes;
    }
    throw std::out_of_range("the exact model has no filter type '" + std::string(type) + "'");
}

} // namespace

bool hasFilterType(std::string_view type)
{
    return std::any_of(std::begin(SizesByFilter), std::end(SizesByFilter),
        [type](const FilterSizes& filter) { return filter.type == type; });
}

std::size_t sizeRows(std::string_view type)
{
    return sizesOf(type).size();
}

std::size_t mediumRows()
{
    return Media.size();
}

std::string_view mediumLabel(std::size_t row)
{
    return Media.at(row).label;
}

std::string outcome(const Point& point, int significantDigits)
{
    ExtendedRange range;

    // A fresh window: every field zero.
    int bore = 0;
    Real loss(Double), density(Double), flow(Double), pressure(Double), temperature(Double);
    for (mpfr_ptr field :
        { mpfr_ptr(loss), mpfr_ptr(density), mpfr_ptr(flow), mpfr_ptr(pressure), mpfr_ptr(temperature) })
        mpfr_set_zero(field, 1);

    if (point.size >= 0) {
        const SizeRow& row = rowAt(sizesOf(point.type), point.size, "size of filter " + std::string(point.type));
        bore = row.bore;
        mpfr_set_str(loss, row.loss, 10, MPFR_RNDN);
    }
    if (point.medium >= 0)
        mpfr_set_str(density, rowAt(Media, point.medium, "medium").density, 10, MPFR_RNDN);

    // Leaving the field: flow, pressure, temperature in that order, each
    // non-empty text stored; the first fault ends everything.
    mpfr_ptr targets[] = { flow, pressure, temperature };
    for (std::size_t i = 0; i < point.fields.size(); ++i) {
        if (point.fields[i].text.empty())
            continue;
        if (std::string fault = enter(point.fields[i], targets[i]); !fault.empty())
            return fault;
    }

    // Resistance term: (Flow * Flow) * LossCoefficient, stored.
    Real term(Extended), resistance(Double);
    extended(term, mpfr_mul(term, flow, flow, MPFR_RNDN));
    extended(term, mpfr_mul(term, term, loss, MPFR_RNDN));
    if (!storeDouble(resistance, term))
        return OverflowMessage;

    bool filled = true;
    for (const FieldText& field : point.fields)
        filled = filled && !field.text.empty();
    if (bore == 0 || mpfr_zero_p(density) || mpfr_zero_p(flow) || mpfr_zero_p(pressure) || !filled)
        return "incomplete";

    Real c0027(Extended), c101325(Extended), c27315(Extended), c0011309724(Extended);
    setConstant(c0027, "0.0027");
    setConstant(c101325, "1.01325");
    setConstant(c27315, "273.15");
    setConstant(c0011309724, "0.011309724");

    Real drop(Extended), divisor(Extended), quotient(Extended), dropStored(Double);
    mpfr_set(drop, resistance, MPFR_RNDN);
    extended(drop, mpfr_mul(drop, drop, density, MPFR_RNDN));
    extended(drop, mpfr_mul(drop, drop, pressure, MPFR_RNDN));
    extended(drop, mpfr_mul(drop, drop, c0027, MPFR_RNDN));
    extended(drop, mpfr_mul_ui(drop, drop, 1000, MPFR_RNDN));
    extended(divisor, mpfr_add_ui(divisor, temperature, 273, MPFR_RNDN));
    if (std::string fault = divide(quotient, drop, divisor); !fault.empty())
        return fault;
    if (!storeDouble(dropStored, quotient))
        return OverflowMessage;

    Real numerator(Extended), denominator(Extended), absolute(Extended), velocityStored(Double);
    extended(numerator, mpfr_mul_ui(numerator, flow, 4, MPFR_RNDN));
    extended(numerator, mpfr_mul(numerator, numerator, c101325, MPFR_RNDN));
    extended(absolute, mpfr_add(absolute, c27315, temperature, MPFR_RNDN));
    extended(numerator, mpfr_mul(numerator, numerator, absolute, MPFR_RNDN));
    extended(denominator, mpfr_set_si(denominator, bore * bore, MPFR_RNDN));
    extended(denominator, mpfr_mul(denominator, denominator, c0011309724, MPFR_RNDN));
    extended(denominator, mpfr_mul(denominator, denominator, pressure, MPFR_RNDN));
    extended(denominator, mpfr_mul(denominator, denominator, c27315, MPFR_RNDN));
    if (std::string fault = divide(quotient, numerator, denominator); !fault.empty())
        return fault;
    if (!storeDouble(velocityStored, quotient))
        return OverflowMessage;

    return "computed " + resultText(dropStored, point.symbol, significantDigits) + " "
        + resultText(velocityStored, point.symbol, significantDigits);
}

} // namespace exact_model
