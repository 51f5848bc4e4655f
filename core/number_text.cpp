#include "core/number_text.h"

#include "core/errors.h"
#include "core/platform/c_number.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace tervalo {

namespace {

constexpr int ExponentLimit = 500;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A small UTF-8 encoding held by value, so that matching the symbol costs no
// allocation.
struct EncodedSymbol {
    char bytes[4];
    std::size_t size;

    std::string_view view() const { return { bytes, size }; }
};

EncodedSymbol encode(char32_t c)
{
    EncodedSymbol e {};
    if (c < 0x80) {
        e.bytes[0] = static_cast<char>(c);
        e.size = 1;
    } else if (c < 0x800) {
        e.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
        e.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
        e.size = 2;
    } else if (c < 0x10000) {
        e.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
        e.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        e.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
        e.size = 3;
    } else {
        e.bytes[0] = static_cast<char>(0xF0 | (c >> 18));
        e.bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        e.bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        e.bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
        e.size = 4;
    }
    return e;
}

// The parts of a number that passed the grammar.
struct NumberParts {
    bool negative = false;
    std::string_view integer; // digits before the symbol
    std::string_view fraction; // digits after it
    std::string_view exponent; // exponent digits, possibly none
    bool negativeExponent = false;
    int exponentValue = 0; // below 5,000: digits stop at 500
};

// Checks the grammar; false for a text that is no number.
bool scan(std::string_view text, char32_t decimalSymbol, NumberParts& parts)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && *begin == ' ')
        ++begin;
    while (end > begin && end[-1] == ' ')
        --end;
    if (begin == end)
        return false;
    text = std::string_view(begin, static_cast<std::size_t>(end - begin));

    const EncodedSymbol symbol = encode(decimalSymbol);
    std::size_t i = 0;
    const std::size_t n = text.size();
    const auto digitsFrom = [&](std::size_t start) {
        while (i < n && isDigit(text[i]))
            ++i;
        return std::string_view(text.data() + start, i - start);
    };

    if (text[i] == '+' || text[i] == '-') {
        parts.negative = text[i] == '-';
        ++i;
    }
    parts.integer = digitsFrom(i);
    bool hasSymbol = false;
    if (n - i >= symbol.size && std::equal(symbol.bytes, symbol.bytes + symbol.size, text.data() + i)) {
        hasSymbol = true;
        i += symbol.size;
        parts.fraction = digitsFrom(i);
    }
    if (parts.integer.empty() && !hasSymbol)
        return false;

    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            parts.negativeExponent = text[i] == '-';
            ++i;
        }
        const std::size_t start = i;
        while (i < n && isDigit(text[i])) {
            if (parts.exponentValue >= ExponentLimit)
                return false;
            parts.exponentValue = parts.exponentValue * 10 + (text[i] - '0');
            ++i;
        }
        parts.exponent = std::string_view(text.data() + start, i - start);
    }
    return i == n;
}

// Up to 19 significant digits fit a 64-bit integer exactly, and every power
// of ten up to 10^27 is exact in the 64-bit significand, so one multiply or
// divide rounds the value once, to the same extended value that a full
// decimal conversion gives. Returns false when the number is outside that.
bool readExactly(const NumberParts& parts, long double& value)
{
    static constexpr long double PowersOfTen[] = {
        1e0L,
        1e1L,
        1e2L,
        1e3L,
        1e4L,
        1e5L,
        1e6L,
        1e7L,
        1e8L,
        1e9L,
        1e10L,
        1e11L,
        1e12L,
        1e13L,
        1e14L,
        1e15L,
        1e16L,
        1e17L,
        1e18L,
        1e19L,
        1e20L,
        1e21L,
        1e22L,
        1e23L,
        1e24L,
        1e25L,
        1e26L,
        1e27L,
    };
    constexpr int MaxDigits = 19;
    constexpr int MaxPower = 27;

    std::uint64_t mantissa = 0;
    int digits = 0;
    int pendingZeros = 0; // zeros not yet multiplied in: they may be trailing
    int scale = parts.negativeExponent ? -parts.exponentValue : parts.exponentValue;
    const auto take = [&](std::string_view run, bool isFraction) {
        for (char c : run) {
            if (isFraction)
                --scale;
            if (c == '0') {
                if (digits > 0)
                    ++pendingZeros;
                continue;
            }
            digits += pendingZeros + 1;
            if (digits > MaxDigits)
                return false;
            for (; pendingZeros > 0; --pendingZeros)
                mantissa *= 10;
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        }
        return true;
    };
    if (!take(parts.integer, false) || !take(parts.fraction, true))
        return false;
    scale += pendingZeros;
    if (mantissa == 0) {
        value = parts.negative ? -0.0L : 0.0L;
        return true;
    }
    if (scale > MaxPower || scale < -MaxPower)
        return false;
    const long double exact = static_cast<long double>(mantissa);
    value = scale >= 0 ? exact * PowersOfTen[scale] : exact / PowersOfTen[-scale];
    if (parts.negative)
        value = -value;
    return true;
}

// Significant decimal digits d1d2... of a positive value, with
// value = 0.d1d2... * 10^exponent.
struct Digits {
    char digits[18];
    int count;
    int exponent;
};

// From to_chars' scientific form "d.ddde+XX".
Digits digitsOf(const char* text, const char* end)
{
    Digits d {};
    d.digits[d.count++] = text[0];
    const char* c = text + 1;
    if (*c == '.') {
        for (++c; *c != 'e'; ++c)
            d.digits[d.count++] = *c;
    }
    ++c; // the 'e'
    const bool negative = *c++ == '-';
    int power = 0;
    for (; c < end; ++c)
        power = power * 10 + (*c - '0');
    d.exponent = (negative ? -power : power) + 1;
    return d;
}

Digits shortestDigits(double value)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    return digitsOf(text, written.ptr);
}

Digits exactDigits(double value)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 17);
    return digitsOf(text, written.ptr);
}

} // namespace

bool isNumberSyntax(std::string_view text, char32_t decimalSymbol)
{
    NumberParts parts;
    return scan(text, decimalSymbol, parts);
}

namespace {

// The numbers most typed, an optional sign and up to 19 digits with an
// ASCII decimal symbol other than the space among them and nothing else (no
// spaces around them), in one pass: the digits
// as an integer, exact in the 64-bit significand, over an exact power of
// ten, one division that rounds once, as readExactly does with the same
// digits. False, with value untouched, for anything else.
bool readPlainDecimal(std::string_view text, char32_t decimalSymbol, long double& value)
{
    static constexpr long double PowersOfTen[] = { 1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L, 1e9L, 1e10L,
        1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L };
    if (decimalSymbol >= 0x80 || decimalSymbol == U' ' || text.empty() || text.size() > 20)
        return false;
    const auto symbol = static_cast<char>(decimalSymbol);
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = *p == '-';
    if (negative || *p == '+')
        ++p;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int decimals = -1; // -1: no symbol yet
    for (; p < end; ++p) {
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*p) - '0');
        if (digit < 10) {
            mantissa = mantissa * 10 + digit;
            ++digits;
            if (decimals >= 0)
                ++decimals;
        } else if (*p == symbol && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (digits > 19 || (digits == 0 && decimals < 0))
        return false;
    const long double magnitude = decimals > 0 ? static_cast<long double>(mantissa) / PowersOfTen[decimals]
                                               : static_cast<long double>(mantissa);
    value = negative ? -magnitude : magnitude;
    return true;
}

// readNumber's work; false where it throws ConversionError.
bool readNumberInto(std::string_view text, char32_t decimalSymbol, long double& value)
{
    if (readPlainDecimal(text, decimalSymbol, value))
        return true;
    NumberParts parts;
    if (!scan(text, decimalSymbol, parts))
        return false;
    value = 0.0L;
    if (readExactly(parts, value))
        return true;

    // Everything else goes through strtold in the C locale, in C syntax.
    std::string number;
    number.reserve(parts.integer.size() + parts.fraction.size() + parts.exponent.size() + 5);
    if (parts.negative)
        number += '-';
    number += parts.integer.empty() ? std::string_view("0") : parts.integer;
    if (!parts.fraction.empty()) {
        number += '.';
        number += parts.fraction;
    }
    if (!parts.exponent.empty()) {
        number += parts.negativeExponent ? "e-" : "e";
        number += parts.exponent;
    }
    errno = 0;
    value = platform::readCNumber(number);
    if (errno == ERANGE) {
        if (std::isinf(value))
            return false;
        value = std::copysign(0.0L, value);
    }
    return true;
}

} // namespace

long double readNumber(std::string_view text, char32_t decimalSymbol)
{
    long double value = 0.0L;
    if (!readNumberInto(text, decimalSymbol, value))
        throw ConversionError(text);
    return value;
}

EntryFault tryEnterNumber(std::string_view text, char32_t decimalSymbol, double& value)
{
    long double extended = 0.0L;
    if (!readNumberInto(text, decimalSymbol, extended))
        return EntryFault::Unreadable;
    const double stored = static_cast<double>(extended);
    if (std::isinf(stored))
        return EntryFault::Overflow;
    value = stored;
    return EntryFault::None;
}

double storeAsDouble(long double value)
{
    const double stored = static_cast<double>(value);
    if (std::isinf(stored))
        throw OverflowError();
    return stored;
}

double enterNumber(std::string_view text, char32_t decimalSymbol)
{
    return storeAsDouble(readNumber(text, decimalSymbol));
}

std::string encodeDecimalSymbol(char32_t decimalSymbol)
{
    return std::string(encode(decimalSymbol).view());
}

void appendUtf8(std::string& out, char32_t c)
{
    out += encode(c).view();
}

std::string shortestText(double value, char32_t decimalSymbol)
{
    const EncodedSymbol symbol = encode(decimalSymbol);
    const auto withSymbol = [&symbol](const char* begin, const char* end) {
        std::string text(begin, end);
        const auto point = text.find('.');
        if (point != std::string::npos)
            text.replace(point, 1, symbol.view());
        return text;
    };
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text = withSymbol(buffer, result.ptr);
    double readBack = 0.0;
    // Sixteen or seventeen significant digits may be a neighbour's digits
    // made long: fewer may read back through number entry's two roundings.
    const std::string_view written(buffer, result.ptr);
    const std::string_view mantissa = written.substr(0, written.find('e'));
    const std::size_t first = mantissa.find_first_of("123456789");
    int significant = 0;
    for (std::size_t i = first; i < mantissa.size(); ++i)
        significant += mantissa[i] >= '0' && mantissa[i] <= '9' ? 1 : 0;
    if (first != std::string_view::npos && significant >= 16) {
        for (int precision = 1; precision < significant; ++precision) {
            const auto shorter
                = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
            const std::string candidate = withSymbol(buffer, shorter.ptr);
            if (tryEnterNumber(candidate, decimalSymbol, readBack) == EntryFault::None && readBack == value
                && std::signbit(readBack) == std::signbit(value))
                return candidate;
        }
    }
    // Seventeen significant digits always read back: they lie well inside
    // the half ulp around the double, so the extended rounding cannot move
    // them across a midpoint.
    for (int precision = 1; precision <= 17; ++precision) {
        if (tryEnterNumber(text, decimalSymbol, readBack) == EntryFault::None && readBack == value
            && std::signbit(readBack) == std::signbit(value))
            return text;
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
        text = withSymbol(buffer, result.ptr);
    }
    return text;
}

std::string sixFigureText(double value, char32_t decimalSymbol)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    std::string text(buffer, result.ptr);
    const auto point = text.find('.');
    if (point != std::string::npos)
        text.replace(point, 1, encode(decimalSymbol).view());
    return text;
}

std::string sumText(double sum, double first, double second, char32_t decimalSymbol)
{
    int decimals = 0;
    for (const double part : { first, second }) {
        const std::string text = sixFigureText(part, U'.');
        if (text.find('e') != std::string::npos || !(std::fabs(sum) < 1e15))
            return sixFigureText(sum, decimalSymbol);
        const auto point = text.find('.');
        if (point != std::string::npos)
            decimals = std::max(decimals, static_cast<int>(text.size() - point - 1));
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, sum, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    const auto point = text.find('.');
    if (point != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        else
            text.replace(point, 1, encode(decimalSymbol).view());
    }
    return text;
}

namespace {

// Below 10^7 every result has three decimals, and the value, an integer
// mantissa over a power of two, times 1000 is an exact 63-bit integer over
// the same power: its whole part is the thousandths, its rest the part beyond
// them, both exact. The 18-digit rounding moves the value by at most half a
// unit of its 18th digit, under 10^-8 of a thousandth: where the rest is
// further than 2^-19 of a thousandth from a half, both roundings give the
// digits that rounding the exact value once gives. False where it cannot
// tell.
bool formatResultQuickly(double value, const EncodedSymbol& symbol, std::string& text)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e7))
        return false;
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const auto exponent = static_cast<int>(bits >> 52);
    std::uint64_t mantissa = bits & ((std::uint64_t { 1 } << 52) - 1);
    int shift = 1074; // magnitude = mantissa / 2^shift
    if (exponent > 0) {
        mantissa |= std::uint64_t { 1 } << 52;
        shift = 1075 - exponent; // at least 29 below 2^24
    }
    std::uint64_t thousandths = 0;
    // From 2^64 on, the value is below 2^-11 and a thousandth below a half.
    if (shift < 64) {
        const std::uint64_t product = mantissa * 1000;
        const std::uint64_t unit = std::uint64_t { 1 } << shift;
        const std::uint64_t rest = product & (unit - 1);
        const std::uint64_t half = unit >> 1;
        if ((rest > half ? rest - half : half - rest) <= (unit >> 19))
            return false;
        thousandths = (product >> shift) + (rest > half ? 1 : 0);
    }
    // Whatever rounds to zero is shown without its sign.
    const bool negative = value < 0 && thousandths > 0;
    // A sign, eight digits (9999999.9996 carries into the eighth), a
    // four-byte symbol and three decimals.
    char buffer[16];
    char* end = buffer + sizeof buffer;
    char* out = end;
    for (int i = 0; i < 3; ++i) {
        *--out = static_cast<char>('0' + thousandths % 10);
        thousandths /= 10;
    }
    out -= symbol.size;
    std::copy(symbol.bytes, symbol.bytes + symbol.size, out);
    do {
        *--out = static_cast<char>('0' + thousandths % 10);
        thousandths /= 10;
    } while (thousandths > 0);
    if (negative)
        *--out = '-';
    text.assign(out, end);
    return true;
}

} // namespace

std::string formatResult(double value, char32_t decimalSymbol)
{
    std::string text;
    if (value != 0.0 && formatResultQuickly(value, encode(decimalSymbol), text))
        return text;
    return formatResultExactly(value, decimalSymbol);
}

std::string formatResultExactly(double value, char32_t decimalSymbol)
{
    const EncodedSymbol symbol = encode(decimalSymbol);
    const auto zero = [&symbol] {
        std::string text = "0";
        text.append(symbol.view());
        text.append("000");
        return text;
    };
    if (value == 0.0)
        return zero();

    // The digits to round, with value = 0.d1d2... * 10^e. The shortest digits
    // that read back as this double serve when they run on past the first
    // dropped digit: a rounding boundary between them and the exact value
    // would itself be a shorter digit string that reads back as this double.
    // Otherwise, 18 significant digits of the exact binary value, ties to even.
    Digits digits = shortestDigits(std::fabs(value));
    int e = digits.exponent;
    int precision = std::min(e + 3, 10);
    if (precision < 0)
        return zero();
    if (digits.count <= precision + 1) {
        digits = exactDigits(std::fabs(value));
        e = digits.exponent;
        precision = std::min(e + 3, 10);
        if (precision < 0)
            return zero();
    }
    char kept[10];
    int count = precision;
    std::copy(digits.digits, digits.digits + count, kept);
    if (digits.digits[count] >= '5') {
        int i = count - 1;
        while (i >= 0 && kept[i] == '9')
            kept[i--] = '0';
        if (i >= 0) {
            ++kept[i];
        } else {
            kept[0] = '1';
            count = 1;
            ++e;
        }
    }
    while (count > 0 && kept[count - 1] == '0')
        --count;
    if (count == 0)
        return zero();

    // At most a sign, ten digits, a four-byte symbol and three decimals, or
    // the exponent form with nine decimals and a three-digit power.
    char text[32];
    char* out = text;
    const auto put = [&out](std::string_view part) { out = std::copy(part.begin(), part.end(), out); };
    if (value < 0)
        *out++ = '-';
    if (e > 10) {
        *out++ = kept[0];
        if (count > 1) {
            put(symbol.view());
            put(std::string_view(kept + 1, static_cast<std::size_t>(count - 1)));
        }
        *out++ = 'E';
        const int power = e - 1;
        if (power < 100)
            *out++ = '0';
        if (power < 10)
            *out++ = '0';
        out = std::to_chars(out, text + sizeof text, power).ptr;
        return std::string(text, out);
    }
    const auto digitAt = [&](int index) { return index >= 0 && index < count ? kept[index] : '0'; };
    if (e <= 0)
        *out++ = '0';
    for (int i = 0; i < e; ++i)
        *out++ = digitAt(i);
    put(symbol.view());
    for (int i = e; i < e + 3; ++i)
        *out++ = digitAt(i);
    return std::string(text, out);
}

} // namespace tervalo
