#pragma once

// An exact model of the calculator, written from the rules with MPFR rather
// than from the core's code: every x87 rounding is replayed at 64 bits with
// the extended exponent range (subnormals emulated), every store as a rounding
// to the double grid, and the result text is built from the exact double with
// exact decimal digits. The property tests compare the core against it.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include <mpfr.h>

namespace exact_model {

// A number field as typed, with what the model needs to know of it: whether
// it keeps the entry grammar, and if so the same number written the way MPFR
// reads it ("-12345e-3"). The generator builds both from the same parts, so
// the model never parses the typed text.
struct FieldText {
    std::string text;
    bool wellFormed = false;
    std::string plain;
};

struct Point {
    int filter = 0; // the row of the core's filter table
    std::string_view type = "straight"; // that row's name, which keys the model's own sizes
    int size = -1; // list position, -1 for none
    int medium = -1; // list position, -1 for none
    std::array<FieldText, 3> fields; // flow, pressure, temperature
    std::string_view symbol; // the decimal symbol in UTF-8
};

// The model's own tables: the filter types it has sizes for, by name, the
// number of sizes of each (in the order of the core's rows), and the media it
// has densities for, the core's first rows, each with its label.
bool hasFilterType(std::string_view type);
std::size_t sizeRows(std::string_view type); // throws std::out_of_range for a type it does not have
std::size_t mediumRows();
std::string_view mediumLabel(std::size_t row); // throws std::out_of_range past mediumRows()

// What a fresh window shows once the point is entered and the calculate button
// clicked: "computed <drop> <velocity>", "incomplete", or "fault: <message>".
// The results' texts start from significantDigits digits of the exact values.
std::string outcome(const Point& point, int significantDigits = 18);

// The result text of a double, from its exact value rounded to
// significantDigits decimal digits first (18 for the window's rule).
std::string resultText(double value, std::string_view symbol, int significantDigits = 18);
std::string resultText(mpfr_srcptr value, std::string_view symbol, int significantDigits = 18);

// Number entry of one field: "value <the stored double in %a form>" or
// "fault: <message>".
std::string entered(const FieldText& field);

// Whether the text's value, rounded to 64 bits and then to a double, differs
// from its value rounded to a double directly (range aside).
bool roundsTwiceDifferently(const std::string& plain);

// While one lives, MPFR's exponent range is the x87 one (emin and emax as
// mpfr_subnormalize needs them to emulate extended subnormals).
class ExtendedRange {
public:
    ExtendedRange();
    ~ExtendedRange();
    ExtendedRange(const ExtendedRange&) = delete;
    ExtendedRange& operator=(const ExtendedRange&) = delete;

private:
    mpfr_exp_t m_savedMin;
    mpfr_exp_t m_savedMax;
};

// An MPFR variable that frees itself.
class Real {
public:
    explicit Real(mpfr_prec_t precision) { mpfr_init2(m_value, precision); }
    ~Real() { mpfr_clear(m_value); }
    Real(const Real&) = delete;
    Real& operator=(const Real&) = delete;

    operator mpfr_ptr() { return m_value; }
    operator mpfr_srcptr() const { return m_value; }

private:
    mpfr_t m_value;
};

} // namespace exact_model
