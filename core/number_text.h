#pragma once

// Number entry and result text. Both take the decimal symbol as a parameter
// and never consult the C library's locale, which the window switches to the
// user's.

#include <string>
#include <string_view>

namespace tervalo {

// Reads a typed number: spaces around it ignored (the space character only),
// an optional sign, digits with an optional decimal symbol (at least one digit
// or the symbol; the symbol alone is 0), an optional exponent E/e with an
// optional sign and digits that may be missing ("1e" is 1). Exponent digits
// are taken while the exponent is below 500; one more after that is an error.
// The value is rounded to extended precision; one beyond the extended range
// throws ConversionError, one below it becomes 0.
long double readNumber(std::string_view text, char32_t decimalSymbol);

// Rounds an extended value to the double that is stored; one beyond the
// double range throws OverflowError. Two roundings in all with readNumber:
// a text just below the midpoint between the largest double and 2^1024
// rounds up to the midpoint first, then to 2^1024 (ties to even), and fails.
double storeAsDouble(long double value);

// readNumber, then storeAsDouble.
double enterNumber(std::string_view text, char32_t decimalSymbol);

// enterNumber without throwing: Unreadable where it throws ConversionError,
// Overflow where it throws OverflowError; value is set only for None.
enum class EntryFault { None, Unreadable, Overflow };
EntryFault tryEnterNumber(std::string_view text, char32_t decimalSymbol, double& value);

// Whether readNumber's grammar accepts the text (range aside).
bool isNumberSyntax(std::string_view text, char32_t decimalSymbol);

// Fixed format with 10 significant digits and 3 decimals: the exact value
// rounded to 18 significant digits (ties to even), then to at most
// min(E + 3, 10) digits (half up); "0.000" for anything that rounds to zero,
// and the exponent form "1.23456789E010" from eleven digits before the point.
std::string formatResult(double value, char32_t decimalSymbol);

// The same text from the digits alone, without formatResult's shortcut for
// the values below 10^7 that lie away from a rounding tie; what the shortcut
// is checked against.
std::string formatResultExactly(double value, char32_t decimalSymbol);

// The shortest text that number entry reads back as exactly this finite
// double: std::to_chars's shortest form (the shorter of plain digits and an
// "e" exponent, "1e+20"), with the decimal symbol for the point; where the
// two roundings of number entry would read those digits as a neighbour, the
// fewest further significant digits that read back. Where those two
// roundings made the double from fewer digits than std::to_chars needs for
// it (61.173292 typed gives the double whose correctly rounded shortest form
// is 61.173292000000004), those fewer digits. For inputs as read and
// values derived from them (an absolute pressure from a gauge one), not for
// results, which formatResult shows.
std::string shortestText(double value, char32_t decimalSymbol);

// A number as people read it in a text: at most six significant digits,
// trailing zeros dropped (printf's %g: "379.178", "1.7207", "1e+20"), with
// the decimal symbol for the point. For converted values, derived inputs and
// factors shown in text; a program reads the exact double from JSON or a
// workbook, never from this.
std::string sixFigureText(double value, char32_t decimalSymbol);

// A sum of two numbers shown in text (a gauge pressure and the atmosphere):
// to the decimals its parts show with sixFigureText, trailing zeros dropped,
// so that 15 + 1.01325 reads 16.01325, not 16.0133; sixFigureText of the sum
// where a part shows an exponent or the sum is 10^15 or more.
std::string sumText(double sum, double first, double second, char32_t decimalSymbol);

// The UTF-8 bytes of a decimal symbol.
std::string encodeDecimalSymbol(char32_t decimalSymbol);

// The UTF-8 bytes of a character, appended to out.
void appendUtf8(std::string& out, char32_t c);

} // namespace tervalo
