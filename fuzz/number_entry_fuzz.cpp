// Number entry on any bytes. The first byte picks the decimal symbol, the rest
// is the typed text. Entry must never crash, must accept exactly the texts
// that the grammar check below accepts (range aside), and must give the value
// that strtold gives, in the C locale, for the same number written plainly.

#include "core/errors.h"
#include "core/number_text.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <string_view>

namespace {

struct Symbol {
    char32_t code;
    std::string_view utf8;
};

// The usual two, an apostrophe, and symbols of two and three bytes.
constexpr Symbol Symbols[] = {
    { U'.', "." },
    { U',', "," },
    { U'\'', "'" },
    { U'\u066B', "\xD9\xAB" },
    { U'\u00B7', "\xC2\xB7" },
    { U'\u2396', "\xE2\x8E\x96" },
};

// The grammar, read one character at a time. plain is the same number in
// the C syntax: sign, integer digits, point, fraction digits, exponent.
struct Reading {
    bool wellFormed = false;
    std::string plain;
};

Reading readGrammar(std::string_view text, std::string_view symbol)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;

    enum class State { Start, Signed, Integer, Fraction, ExponentMark, ExponentSigned, ExponentDigits };
    State state = State::Start;
    std::string sign;
    std::string integer;
    std::string fraction;
    bool hasSymbol = false;
    bool negativeExponent = false;
    int exponent = 0;

    std::size_t i = begin;
    while (i < end) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        const bool symbolHere = text.substr(i, end - i).substr(0, symbol.size()) == symbol;
        const bool exponentMark = c == 'e' || c == 'E';
        switch (state) {
        case State::Start:
            if (c == '+' || c == '-') {
                sign = c == '-' ? "-" : "";
                state = State::Signed;
                ++i;
                continue;
            }
            [[fallthrough]];
        case State::Signed:
        case State::Integer:
            if (digit) {
                integer += c;
                state = State::Integer;
                ++i;
            } else if (symbolHere) {
                hasSymbol = true;
                state = State::Fraction;
                i += symbol.size();
            } else if (exponentMark && state == State::Integer) {
                state = State::ExponentMark;
                ++i;
            } else {
                return {};
            }
            break;
        case State::Fraction:
            if (digit) {
                fraction += c;
                ++i;
            } else if (exponentMark) {
                state = State::ExponentMark;
                ++i;
            } else {
                return {};
            }
            break;
        case State::ExponentMark:
            if (c == '+' || c == '-') {
                negativeExponent = c == '-';
                state = State::ExponentSigned;
                ++i;
                break;
            }
            [[fallthrough]];
        case State::ExponentSigned:
        case State::ExponentDigits:
            // A digit is taken only while the exponent is still below 500.
            if (!digit || exponent >= 500)
                return {};
            exponent = exponent * 10 + (c - '0');
            state = State::ExponentDigits;
            ++i;
            break;
        }
    }
    if (state == State::Start || state == State::Signed || (integer.empty() && !hasSymbol))
        return {};
    return { true,
        sign + (integer.empty() ? "0" : integer) + "." + (fraction.empty() ? "0" : fraction) + "e"
            + (negativeExponent ? "-" : "") + std::to_string(exponent) };
}

[[noreturn]] void fail(std::string_view text, const Symbol& symbol, const char* problem)
{
    std::fprintf(stderr, "number entry: %s\n  symbol U+%04X, text (%zu bytes):", problem,
        static_cast<unsigned>(symbol.code), text.size());
    for (unsigned char c : text)
        std::fprintf(stderr, " %02x", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

bool sameValue(long double a, long double b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

bool sameValue(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t {});
    return locale;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const Symbol& symbol = Symbols[data[0] % std::size(Symbols)];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Reading expected = readGrammar(text, symbol.utf8);

    if (tervalo::isNumberSyntax(text, symbol.code) != expected.wellFormed)
        fail(text, symbol,
            expected.wellFormed ? "grammar accepts, isNumberSyntax rejects"
                                : "grammar rejects, isNumberSyntax accepts");

    const std::string message = "'" + std::string(text) + "' is not a valid floating point value";
    bool read = false;
    long double value = 0;
    try {
        value = tervalo::readNumber(text, symbol.code);
        read = true;
    } catch (const tervalo::ConversionError& error) {
        // what() is a C string: a text holding a NUL byte shows up to it.
        if (std::strcmp(error.what(), message.c_str()) != 0)
            fail(text, symbol, "conversion message is not the whole text");
    }

    if (!expected.wellFormed) {
        if (read)
            fail(text, symbol, "grammar rejects, readNumber accepts");
        return 0;
    }

    errno = 0;
    const long double reference = strtold_l(expected.plain.c_str(), nullptr, cLocale());
    if (std::isinf(reference)) {
        if (read)
            fail(text, symbol, "beyond the extended range, readNumber accepts");
        return 0;
    }
    if (!read)
        fail(text, symbol, "grammar and range accept, readNumber rejects");
    // Below the smallest normal extended value the value is allowed to be 0 of
    // the same sign: it is gone after the store as a double in either case.
    const bool tiny = std::fabs(reference) < LDBL_MIN;
    if (!sameValue(value, reference) && !(tiny && value == 0 && std::signbit(value) == std::signbit(reference)))
        fail(text, symbol, "readNumber differs from strtold");

    const double stored = static_cast<double>(reference);
    try {
        const double entered = tervalo::enterNumber(text, symbol.code);
        if (std::isinf(stored) || !sameValue(entered, stored))
            fail(text, symbol, "enterNumber differs from strtold stored as a double");
    } catch (const tervalo::OverflowError&) {
        if (!std::isinf(stored))
            fail(text, symbol, "enterNumber overflows below the double range");
    }
    return 0;
}
