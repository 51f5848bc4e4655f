// The core against an exact model (exact_model.h) over many seeded random
// operating points and doubles. Set TERVALO_MODEL_SEED to replay a run and
// TERVALO_MODEL_POINTS to change its size; a mismatch prints both.

#include "exact_model.h"

#include "core/answer.h"
#include "core/calculator.h"
#include "core/errors.h"
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using exact_model::FieldText;
using exact_model::Point;
using exact_model::Real;

struct Symbol {
    char32_t code;
    std::string_view utf8;
};

// A point and a comma, and two that take two bytes in UTF-8.
constexpr Symbol Symbols[] = { { U'.', "." }, { U',', "," }, { U'\u066B', "\xD9\xAB" }, { U'\u00B7', "\xC2\xB7" } };

std::uint64_t seedFromEnvironment()
{
    if (const char* text = std::getenv("TERVALO_MODEL_SEED"))
        return std::strtoull(text, nullptr, 0);
    return 20240611;
}

long pointsFromEnvironment(long fallback)
{
    if (const char* text = std::getenv("TERVALO_MODEL_POINTS"))
        return std::strtol(text, nullptr, 0);
    return fallback;
}

std::string printable(std::string_view text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// A number as the digits of an integer times a power of ten.
struct Decimal {
    std::string digits;
    long exponent = 0;
};

// The first n significant digits of an MPFR value, as a Decimal.
Decimal decimalOf(mpfr_srcptr value, int n)
{
    char buffer[80];
    mpfr_exp_t e = 0;
    mpfr_get_str(buffer, &e, 10, n, value, MPFR_RNDN);
    const char* digits = buffer[0] == '-' ? buffer + 1 : buffer;
    return { digits, static_cast<long>(e) - n };
}

std::string decremented(std::string digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '0') {
            --*it;
            return digits;
        }
        *it = '9';
    }
    return digits;
}

class Generator {
public:
    explicit Generator(std::uint64_t seed) : m_random(seed)
    {
        makeAnchors();
        for (std::size_t i = 0; i < tervalo::FilterTable.size(); ++i) {
            if (exact_model::hasFilterType(tervalo::FilterTable[i].name))
                m_filters.push_back(static_cast<int>(i));
        }
    }

    Point point(char32_t& symbolCode)
    {
        const Symbol& symbol = Symbols[chance(0.9) ? uniform(0, 1) : uniform(2, 3)];
        symbolCode = symbol.code;
        m_symbol = symbol.utf8;

        Point p;
        p.symbol = symbol.utf8;
        // Positions from the calculator's own tables, so that a row added
        // there is drawn (and must be known to the model); a filter type or a
        // medium the model has no source for is not drawn, which
        // HasEveryRowOfTheCoresTables says.
        p.filter = m_filters[static_cast<std::size_t>(uniform(0, static_cast<int>(m_filters.size()) - 1))];
        p.type = tervalo::FilterTable[static_cast<std::size_t>(p.filter)].name;
        const int sizes = static_cast<int>(tervalo::FilterTable[static_cast<std::size_t>(p.filter)].sizes.size());
        p.size = chance(0.05) ? -1 : uniform(0, sizes - 1);
        p.medium = chance(0.05) ? -1 : uniform(0, m_media - 1);
        if (chance(0.12) && p.size >= 0 && p.medium >= 0)
            return nearResultMidpoint(p);
        p.fields[0] = number(0, 4);
        p.fields[1] = number(-1, 2);
        p.fields[2] = temperature();
        return p;
    }

private:
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }

    std::string digits(int n, bool leadingNonZero = true)
    {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += static_cast<char>('0' + uniform(i == 0 && leadingNonZero ? 1 : 0, 9));
        return out;
    }

    // Writes sign * digits * 10^exponent in one of the many spellings the
    // grammar allows: spaces around, "+", a point inside, before or after the
    // digits, zeros padded on either side, exponents with a sign, leading
    // zeros or no digits at all.
    FieldText write(bool negative, const Decimal& value)
    {
        std::string mantissa = value.digits;
        const int trailing = uniform(0, 2);
        mantissa.append(static_cast<std::size_t>(trailing), '0');
        const int fraction = uniform(0, static_cast<int>(mantissa.size()) + 2);
        if (static_cast<std::size_t>(fraction) > mantissa.size())
            mantissa.insert(0, static_cast<std::size_t>(fraction) - mantissa.size(), '0');
        long exponent = value.exponent - trailing + fraction;
        std::string integerPart = mantissa.substr(0, mantissa.size() - static_cast<std::size_t>(fraction));
        std::string fractionPart = mantissa.substr(integerPart.size());
        if (std::labs(exponent) > 4999) {
            integerPart = value.digits;
            fractionPart.clear();
            exponent = value.exponent;
        }

        std::string text(static_cast<std::size_t>(chance(0.2) ? uniform(1, 3) : 0), ' ');
        text += negative ? "-" : (chance(0.15) ? "+" : "");
        if (integerPart.empty() && chance(0.5))
            integerPart = "0";
        text += integerPart;
        if (!fractionPart.empty() || chance(0.15))
            text += std::string(m_symbol) + fractionPart;
        if (exponent != 0 || chance(0.3)) {
            text += chance(0.5) ? 'e' : 'E';
            if (exponent < 0)
                text += '-';
            else if (chance(0.3))
                text += '+';
            const std::string leadingZeros(static_cast<std::size_t>(chance(0.1) ? uniform(1, 3) : 0), '0');
            if (exponent != 0 || chance(0.5))
                text += leadingZeros + std::to_string(std::labs(exponent));
        }
        text.append(static_cast<std::size_t>(chance(0.2) ? uniform(1, 3) : 0), ' ');

        return { text, true, (negative ? "-" : "") + value.digits + "e" + std::to_string(value.exponent) };
    }

    // n significant digits whose value is about 10^magnitude.
    FieldText ofMagnitude(bool negative, long magnitude)
    {
        const int n = chance(0.7) ? uniform(1, 7) : uniform(8, 40);
        return write(negative, { digits(n), magnitude - n });
    }

    FieldText zero()
    {
        const bool negative = chance(0.3);
        if (chance(0.3)) {
            std::string text = (negative ? "-" : "") + std::string(m_symbol) + (chance(0.3) ? "e5" : "");
            return { text, true, negative ? "-0" : "0" };
        }
        return write(negative, { std::string(static_cast<std::size_t>(uniform(1, 3)), '0'), uniform(-5, 5) });
    }

    // A text the grammar refuses, whatever the value would be.
    FieldText malformed()
    {
        const std::string number = write(chance(0.5), { digits(uniform(1, 5)), uniform(-3, 3) }).text;
        const std::string other(m_symbol == "." ? "," : ".");
        std::string sym(m_symbol);
        switch (uniform(0, 9)) {
        case 0:
            return { number + "x", false, {} };
        case 1:
            return { "\t" + number, false, {} };
        case 2:
            return { "12" + other + "5", false, {} };
        case 3:
            return { "1" + sym + "2" + sym + "3", false, {} };
        case 4:
            return { chance(0.5) ? "-" : " + ", false, {} };
        case 5:
            // 1e-5000 would be a plain 0 if the digit were taken.
            return { std::string(chance(0.5) ? "1e-" : "1e") + std::string(static_cast<std::size_t>(uniform(0, 3)), '0')
                    + "5000",
                false, {} };
        case 6:
            return { "1 000", false, {} };
        case 7:
            return { "e5", false, {} };
        case 8:
            return { "   ", false, {} };
        default:
            return { "5e+-1", false, {} };
        }
    }

    FieldText nearAnchor(bool negative, const Decimal& anchor)
    {
        Decimal value = anchor;
        if (value.digits.size() > 17 && chance(0.5)) {
            const std::size_t keep = static_cast<std::size_t>(uniform(17, static_cast<int>(value.digits.size())));
            value.exponent += static_cast<long>(value.digits.size() - keep);
            value.digits.resize(keep);
        }
        const int mode = uniform(0, 2);
        if (mode == 0)
            return write(negative, value);
        const int zeros = uniform(0, 25);
        const int tail = uniform(1, 3);
        value.digits = (mode == 1 ? value.digits : decremented(value.digits))
            + std::string(static_cast<std::size_t>(zeros), mode == 1 ? '0' : '9') + digits(tail, false);
        value.exponent -= zeros + tail;
        return write(negative, value);
    }

    // The midpoint between a random double and its upper neighbour: a text
    // near it rounds to the midpoint at 64 bits and then to even, where a
    // single rounding might go the other way.
    Decimal randomMidpoint(long lowExponent, long highExponent)
    {
        Real value(200), next(53);
        mpfr_set_ui(value, static_cast<unsigned long>(m_random() >> 11) | 1, MPFR_RNDN);
        mpfr_mul_2si(
            value, value, uniform(static_cast<int>(lowExponent), static_cast<int>(highExponent)) - 53, MPFR_RNDN);
        mpfr_set(next, value, MPFR_RNDN);
        mpfr_nextabove(next);
        mpfr_add(value, value, next, MPFR_RNDN);
        mpfr_div_2ui(value, value, 1, MPFR_RNDN);
        return decimalOf(value, 45);
    }

    FieldText special(bool negative)
    {
        switch (uniform(0, 3)) {
        case 0:
            return nearAnchor(negative, m_doubleTop);
        case 1:
            return nearAnchor(negative, m_extendedTop);
        default:
            return nearAnchor(negative, randomMidpoint(-1000, 1000));
        }
    }

    // Exponents where the digit rule is about to stop: the last digit of
    // 4999 is still taken (499 is below 500), the next one never is.
    FieldText boundaryExponent(bool negative)
    {
        const int exponents[] = { 499, 500, 4990, 4999, 4932, 4933, 4950, 4951, 4965 };
        const int exponent = exponents[uniform(0, 8)] * (chance(0.5) ? -1 : 1);
        const std::string mantissa = digits(uniform(1, 3));
        const std::string text
            = (negative ? "-" : "") + mantissa + (chance(0.5) ? "e" : "E") + std::to_string(exponent);
        return { text, true, (negative ? "-" : "") + mantissa + "e" + std::to_string(exponent) };
    }

    FieldText number(int ordinaryLow, int ordinaryHigh)
    {
        const bool negative = chance(0.1);
        const double roll = std::uniform_real_distribution<double>(0, 1)(m_random);
        if (roll < 0.03)
            return {};
        if (roll < 0.06)
            return malformed();
        if (roll < 0.10)
            return zero();
        if (roll < 0.12)
            return boundaryExponent(negative);
        if (roll < 0.20)
            return special(negative);
        if (roll < 0.23)
            return ofMagnitude(negative, uniform(-4960, 4935));
        if (roll < 0.50)
            return ofMagnitude(negative, uniform(-330, 310));
        return ofMagnitude(negative, uniform(ordinaryLow, ordinaryHigh));
    }

    // -273 makes the pressure-drop divisor zero; -273.15 leaves the velocity
    // a tiny positive factor, since the constant is not a double.
    FieldText temperature()
    {
        const double roll = std::uniform_real_distribution<double>(0, 1)(m_random);
        if (roll < 0.06)
            return write(true, { chance(0.5) ? "273" : "2730", chance(0.5) ? 0 : -1 });
        if (roll < 0.12)
            return nearAnchor(true, { "273", 0 });
        if (roll < 0.20)
            return nearAnchor(true, { "27315", -2 });
        if (roll < 0.50)
            return ofMagnitude(chance(0.5), uniform(-2, 3));
        return number(-1, 3);
    }

    // A size, a medium, an ordinary flow and temperature, and the pressure
    // that puts one result at (or within a few ulps of) a rounding midpoint
    // of its text.
    Point nearResultMidpoint(Point p)
    {
        const long double flow = uniform(1, 5000);
        const long double temperature = uniform(-50, 150);
        const auto row = tervalo::lookUpSize(static_cast<tervalo::FilterKind>(p.filter), p.size);
        const long double density = tervalo::lookUpMedium(p.medium);

        const int digitsBefore = uniform(-2, 10);
        const int kept = std::min(digitsBefore + 3, 10);
        const long long half = 2 * static_cast<long long>(std::pow(10.0, kept - 1)) + 1
            + 2
                * std::uniform_int_distribution<long long>(0, 9 * static_cast<long long>(std::pow(10.0, kept - 1)) - 1)(
                    m_random);
        const long double target = half * 0.5L * std::pow(10.0L, digitsBefore - kept);

        long double pressure = 0;
        if (chance(0.5)) {
            pressure = target * (273 + temperature) / (flow * flow * row.lossCoefficient * density * 0.0027L * 1000);
        } else {
            pressure = 4 * flow * 1.01325L * (273.15L + temperature)
                / (static_cast<long double>(row.boreDiameter) * row.boreDiameter * 0.011309724L * target * 273.15L);
        }
        Real exact(64);
        mpfr_set_ld(exact, pressure, MPFR_RNDN);
        p.fields[0] = write(false, { std::to_string(static_cast<int>(flow)), 0 });
        p.fields[1] = write(false, decimalOf(exact, uniform(17, 22)));
        p.fields[2] = write(temperature < 0, { std::to_string(std::abs(static_cast<int>(temperature))), 0 });
        return p;
    }

    void makeAnchors()
    {
        Real top(80);
        // Between the largest double (2^53 - 1) * 2^971 and 2^1024.
        mpfr_set_ui(top, 1, MPFR_RNDN);
        mpfr_mul_2si(top, top, 54, MPFR_RNDN);
        mpfr_sub_ui(top, top, 1, MPFR_RNDN);
        mpfr_mul_2si(top, top, 970, MPFR_RNDN);
        m_doubleTop = decimalOf(top, 45);
        // Between the largest extended (2^64 - 1) * 2^16320 and 2^16384.
        mpfr_set_ui(top, 1, MPFR_RNDN);
        mpfr_mul_2si(top, top, 65, MPFR_RNDN);
        mpfr_sub_ui(top, top, 1, MPFR_RNDN);
        mpfr_mul_2si(top, top, 16319, MPFR_RNDN);
        m_extendedTop = decimalOf(top, 45);
    }

    std::mt19937_64 m_random;
    std::vector<int> m_filters; // the rows of the filter table that the model has
    // the media that both tables have
    int m_media = static_cast<int>(std::min(exact_model::mediumRows(), tervalo::MediumTable.size()));
    std::string_view m_symbol;
    Decimal m_doubleTop;
    Decimal m_extendedTop;
};

std::string coreOutcome(const Point& p, char32_t symbol)
{
    const tervalo::OperatingPoint point { static_cast<tervalo::FilterKind>(p.filter), p.size, p.medium,
        { p.fields[0].text, p.fields[1].text, p.fields[2].text } };
    const tervalo::PointAnswer answer = tervalo::answerPoint(point, symbol);
    switch (answer.verdict) {
    case tervalo::Verdict::Computed:
        return "computed " + answer.pressureDropText + " " + answer.velocityText;
    case tervalo::Verdict::Incomplete:
        return "incomplete";
    case tervalo::Verdict::Fault:
        break;
    }
    // The model's messages are the error's own, without the period the error
    // box adds (every fault message ends in a letter, so it always gets one).
    std::string message = answer.message;
    if (message.ends_with('.'))
        message.pop_back();
    return "fault: " + message;
}

std::string coreEntered(const std::string& text, char32_t symbol)
{
    try {
        char value[64];
        std::snprintf(value, sizeof value, "value %a", tervalo::enterNumber(text, symbol));
        return value;
    } catch (const tervalo::CalculationError& error) {
        return std::string("fault: ") + error.what();
    }
}

std::string describe(const Point& p, char32_t symbol)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(symbol));
    return "filter " + std::string(p.type) + ", size " + std::to_string(p.size) + ", medium " + std::to_string(p.medium)
        + ", flow " + printable(p.fields[0].text) + ", pressure " + printable(p.fields[1].text) + ", temperature "
        + printable(p.fields[2].text) + ", symbol " + code;
}

std::string category(const std::string& outcome)
{
    if (outcome.starts_with("fault: '"))
        return "conversion";
    if (outcome == "fault: Floating point overflow")
        return "overflow";
    if (outcome == "fault: Floating point division by zero")
        return "division-by-zero";
    if (outcome == "fault: Invalid floating point operation")
        return "invalid";
    return outcome.substr(0, outcome.find(' '));
}

constexpr int MismatchesShown = 10;

// Every row the random points may draw has the model's value: a row added to
// the core's tables shows here first, by name, not as a throw mid-run.
// A filter type that the model has no source for is left out of the points,
// and said so here; a type it has must have all of the core's sizes.
TEST(ExactModel, HasEveryRowOfTheCoresTables)
{
    int modelled = 0;
    for (const tervalo::FilterRow& filter : tervalo::FilterTable) {
        if (!exact_model::hasFilterType(filter.name)) {
            std::cout << "the exact model has no sizes of the filter type '" << filter.name
                      << "'; its points are not drawn\n";
            continue;
        }
        ++modelled;
        EXPECT_EQ(exact_model::sizeRows(filter.name), filter.sizes.size()) << filter.name;
    }
    EXPECT_GT(modelled, 0);
    EXPECT_LE(exact_model::mediumRows(), tervalo::MediumTable.size());
    for (std::size_t row = 0; row < tervalo::MediumTable.size(); ++row) {
        const std::string_view label = tervalo::MediumTable[row].label;
        if (row < exact_model::mediumRows())
            EXPECT_EQ(exact_model::mediumLabel(row), label) << "row " << row;
        else
            std::cout << "the exact model has no density of the medium '" << label << "'; its points are not drawn\n";
    }
}

TEST(ExactModel, KeepsTheWorkedExampleAndTheFormatTable)
{
    // The model is only worth comparing against when it keeps the rules'
    // own examples.
    Point example;
    example.filter = 0;
    example.size = 1;
    example.medium = 0;
    example.fields
        = { FieldText { "100", true, "100e0" }, FieldText { "2", true, "2e0" }, FieldText { "15", true, "15e0" } };
    for (const Symbol& symbol : Symbols) {
        example.symbol = symbol.utf8;
        const std::string s(symbol.utf8);
        EXPECT_EQ(exact_model::outcome(example), "computed 8" + s + "569 6" + s + "249");
    }

    const struct {
        double value;
        const char* text;
    } table[] = {
        { 0.0004999, "0.000" },
        { 0.0005, "0.001" },
        { -0.0004, "0.000" },
        { -0.0005, "-0.001" },
        { 1.0005, "1.000" },
        { 0.0195, "0.020" },
        { 123456789.12345, "123456789.100" },
        { 9999999999.5, "1E010" },
        { 12345678901.5, "1.23456789E010" },
        { -0.0, "0.000" },
        { 1e300, "1E300" },
        { -4.9e-324, "0.000" },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(exact_model::resultText(row.value, "."), row.text);
    }
}

TEST(ExactModel, OperatingPointsMatchTheCore)
{
    const std::uint64_t seed = seedFromEnvironment();
    const long points = pointsFromEnvironment(100000);
    Generator generator(seed);
    std::map<std::string, long> outcomes;
    long twoRoundings = 0;
    long eighteenDigitsDecide = 0;
    int mismatches = 0;

    for (long i = 0; i < points; ++i) {
        char32_t symbol = U'.';
        const Point p = generator.point(symbol);
        const std::string expected = exact_model::outcome(p);
        const std::string actual = coreOutcome(p, symbol);
        ++outcomes[category(expected)];
        // With 40 digits instead of 18 the texts would follow the exact value.
        eighteenDigitsDecide += expected.starts_with("computed") && exact_model::outcome(p, 40) != expected;
        // Each field alone as well: one ulp of an entered value seldom shows
        // in a three-decimal text.
        for (const FieldText& field : p.fields) {
            if (field.text.empty())
                continue;
            twoRoundings += field.wellFormed && exact_model::roundsTwiceDifferently(field.plain);
            const std::string expectedEntry = exact_model::entered(field);
            const std::string actualEntry = coreEntered(field.text, symbol);
            if (expectedEntry != actualEntry && mismatches++ < MismatchesShown) {
                ADD_FAILURE() << "seed " << seed << ", point " << i << ": entering " << printable(field.text)
                              << "\n  core:  " << actualEntry << "\n  model: " << expectedEntry;
            }
        }
        if (expected != actual && mismatches++ < MismatchesShown) {
            ADD_FAILURE() << "seed " << seed << ", point " << i << ": " << describe(p, symbol)
                          << "\n  core:  " << actual << "\n  model: " << expected;
        }
    }
    EXPECT_EQ(mismatches, 0) << "seed " << seed;

    // The generator must keep reaching every outcome and both roundings that
    // the rules single out, or the comparison proves little.
    std::cout << "[ model    ] seed " << seed << ", " << points << " points:";
    for (const auto& [name, count] : outcomes)
        std::cout << ' ' << name << ' ' << count;
    std::cout << "; texts whose two roundings differ from one " << twoRoundings
              << "; results decided by the 18-digit rounding " << eighteenDigitsDecide << '\n';
    for (const char* name : { "computed", "incomplete", "conversion", "overflow", "division-by-zero", "invalid" })
        EXPECT_GT(outcomes[name], 0) << name;
    EXPECT_GT(twoRoundings, 0);
    EXPECT_GT(eighteenDigitsDecide, 0);
}

// The double nearest to digits * 10^power / 2, and its two neighbours: the
// midpoints where a result's text rounds.
std::array<double, 3> aroundHalf(long long digits, int power)
{
    Real exact(256);
    mpfr_set_si(exact, static_cast<long>(digits), MPFR_RNDN);
    Real scale(256);
    mpfr_ui_pow_ui(scale, 10, static_cast<unsigned long>(std::abs(power)), MPFR_RNDN);
    if (power < 0)
        mpfr_div(exact, exact, scale, MPFR_RNDN);
    else
        mpfr_mul(exact, exact, scale, MPFR_RNDN);
    mpfr_div_2ui(exact, exact, 1, MPFR_RNDN);
    const double nearest = mpfr_get_d(exact, MPFR_RNDN);
    return { std::nextafter(nearest, -INFINITY), nearest, std::nextafter(nearest, INFINITY) };
}

TEST(ExactModel, ResultTextOfRandomDoublesMatchesTheCore)
{
    const std::uint64_t seed = seedFromEnvironment();
    const long count = pointsFromEnvironment(100000);
    std::mt19937_64 random(seed);
    int mismatches = 0;
    long eighteenDigitsDecide = 0;
    long index = 0;

    const auto check = [&](double value) {
        const Symbol& symbol = Symbols[static_cast<std::size_t>(index++ % 3)];
        const std::string expected = exact_model::resultText(value, symbol.utf8);
        const std::string actual = tervalo::formatResult(value, symbol.code);
        eighteenDigitsDecide += exact_model::resultText(value, symbol.utf8, 40) != expected;
        if (expected != actual && mismatches++ < MismatchesShown) {
            char bits[64];
            std::snprintf(bits, sizeof bits, "%a (%.17g)", value, value);
            ADD_FAILURE() << "seed " << seed << ", value " << bits << ", symbol " << printable(symbol.utf8)
                          << "\n  core:  " << actual << "\n  model: " << expected;
        }
    };

    // Every finite bit pattern alike: mostly exponent forms and zeros.
    for (long i = 0; i < 3 * count; ++i) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value))
            check(value);
    }
    // Where the digits show: 10^-5 to 10^12, both signs.
    std::uniform_real_distribution<double> magnitude(-5, 12);
    for (long i = 0; i < 3 * count; ++i) {
        const double value = std::pow(10.0, magnitude(random));
        check(random() & 1 ? -value : value);
    }
    // At the midpoints between two texts: k/2000 with three decimals, and the
    // halves of the tenth digit from eight digits before the point on.
    for (long i = 0; i < count; ++i) {
        const int digitsBefore = std::uniform_int_distribution<int>(-2, 11)(random);
        const int kept = std::min(digitsBefore + 3, 10);
        const long long low = 2 * static_cast<long long>(std::pow(10.0, kept - 1));
        const long long odd = std::uniform_int_distribution<long long>(low / 2, 5 * low - 1)(random) * 2 + 1;
        for (double value : aroundHalf(random() & 1 ? -odd : odd, digitsBefore - kept))
            check(value);
    }

    EXPECT_EQ(mismatches, 0) << "seed " << seed;
    std::cout << "[ model    ] seed " << seed << ", " << index << " doubles; texts decided by the 18-digit rounding "
              << eighteenDigitsDecide << '\n';
    EXPECT_GT(eighteenDigitsDecide, 0);
}

} // namespace
