#include "core/number_text.h"

#include "core/errors.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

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

// Checks the grammar and, when it holds, writes the number in the C syntax
// that strtold reads: "-123.45e-6". Returns false for a text that is no number.
template <typename Sink> bool scan(std::string_view text, char32_t decimalSymbol, Sink&& put)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);

    const EncodedSymbol symbol = encode(decimalSymbol);
    std::size_t i = 0;
    const std::size_t n = text.size();

    if (text[i] == '+' || text[i] == '-') {
        if (text[i] == '-')
            put('-');
        ++i;
    }
    const std::size_t integerStart = i;
    while (i < n && isDigit(text[i]))
        ++i;
    const bool hasInteger = i > integerStart;
    if (hasInteger)
        put(text.substr(integerStart, i - integerStart));
    else
        put('0');

    bool hasSymbol = false;
    if (text.substr(i).starts_with(symbol.view())) {
        hasSymbol = true;
        i += symbol.size;
        const std::size_t fractionStart = i;
        while (i < n && isDigit(text[i]))
            ++i;
        if (i > fractionStart) {
            put('.');
            put(text.substr(fractionStart, i - fractionStart));
        }
    }
    if (!hasInteger && !hasSymbol)
        return false;

    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        }
        const std::size_t digitsStart = i;
        int exponent = 0;
        while (i < n && isDigit(text[i])) {
            if (exponent >= ExponentLimit)
                return false;
            exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (i > digitsStart) {
            put(negative ? std::string_view("e-") : std::string_view("e"));
            put(text.substr(digitsStart, i - digitsStart));
        }
    }
    return i == n;
}

// Collects the C-syntax number, on the stack for every ordinary text.
class NumberBuffer {
public:
    void operator()(char c) { append(std::string_view(&c, 1)); }
    void operator()(std::string_view part) { append(part); }
    const char* c_str()
    {
        append(std::string_view("", 1));
        return m_long.empty() ? m_short : m_long.data();
    }

private:
    void append(std::string_view part)
    {
        if (m_long.empty() && m_size + part.size() <= sizeof m_short) {
            std::copy(part.begin(), part.end(), m_short + m_size);
            m_size += part.size();
            return;
        }
        if (m_long.empty())
            m_long.assign(m_short, m_size);
        m_long.append(part);
    }

    char m_short[64];
    std::size_t m_size = 0;
    std::string m_long;
};

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t {});
    return locale;
}

} // namespace

bool isNumberSyntax(std::string_view text, char32_t decimalSymbol)
{
    return scan(text, decimalSymbol, [](auto) {});
}

long double readNumber(std::string_view text, char32_t decimalSymbol)
{
    NumberBuffer number;
    if (!scan(text, decimalSymbol, number))
        throw ConversionError(text);
    const char* digits = number.c_str();
    errno = 0;
    const long double value = strtold_l(digits, nullptr, cLocale());
    if (errno == ERANGE) {
        if (std::isinf(value))
            throw ConversionError(text);
        return std::copysign(0.0L, value);
    }
    return value;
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

std::string formatResult(double value, char32_t decimalSymbol)
{
    const EncodedSymbol symbol = encode(decimalSymbol);
    std::string zero = "0";
    zero.append(symbol.view());
    zero.append("000");
    if (value == 0.0)
        return zero;

    // 18 significant digits of the exact binary value, ties to even:
    // "d.ddddddddddddddddde+XX".
    char scientific[40];
    const auto written = std::to_chars(
        scientific, scientific + sizeof scientific, std::fabs(value), std::chars_format::scientific, 17);
    char digits[18];
    digits[0] = scientific[0];
    std::copy(scientific + 2, scientific + 19, digits + 1);
    int exponent = 0;
    std::from_chars(scientific + 20 + (scientific[20] == '+'), written.ptr, exponent);
    int e = exponent + 1; // value = 0.d1d2... * 10^e

    const int precision = std::min(e + 3, 10);
    if (precision < 0)
        return zero;
    char kept[10];
    int count = precision;
    std::copy(digits, digits + count, kept);
    if (digits[count] >= '5') {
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
        return zero;

    std::string text;
    if (value < 0)
        text += '-';
    if (e > 10) {
        text += kept[0];
        if (count > 1) {
            text.append(symbol.view());
            text.append(kept + 1, kept + count);
        }
        char power[8];
        const auto end = std::to_chars(power, power + sizeof power, e - 1).ptr;
        text += 'E';
        text.append(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, 3 - (end - power))), '0');
        text.append(power, end);
        return text;
    }
    const auto digitAt = [&](int index) { return index >= 0 && index < count ? kept[index] : '0'; };
    if (e <= 0)
        text += '0';
    for (int i = 0; i < e; ++i)
        text += digitAt(i);
    text.append(symbol.view());
    for (int i = e; i < e + 3; ++i)
        text += digitAt(i);
    return text;
}

} // namespace tervalo
