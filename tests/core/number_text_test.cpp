#include "core/errors.h"
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

using tervalo::enterNumber;
using tervalo::formatResult;

// Writes a text for the given decimal symbol: every '.' becomes the symbol.
std::string withSymbol(std::string text, char32_t symbol)
{
    const std::string encoded = tervalo::encodeDecimalSymbol(symbol);
    std::string out;
    for (char c : text) {
        if (c == '.')
            out += encoded;
        else
            out += c;
    }
    return out;
}

const char32_t Symbols[] = { U'.', U',', U'\u066B' };

struct Accepted {
    const char* text;
    double value;
};

TEST(NumberEntry, AcceptsTheGrammarWithEverySymbol)
{
    const Accepted table[] = {
        { "7", 7 },
        { " 7 ", 7 },
        { "   -7", -7 },
        { "+2.5", 2.5 },
        { ".5", 0.5 },
        { "5.", 5 },
        { ".", 0 },
        { "-.", 0 },
        { "1e", 1 },
        { "1E+", 1 },
        { "1e-", 1 },
        { "-1.5e-2", -0.015 },
        { "2.5E3", 2500 },
        { "00012.3400", 12.34 },
        { "1e-400", 0 },
        { "1e-0499", 0 },
        { ".e5", 0 },
        { "123456789012345678901234567890", 1.2345678901234568e29 },
    };
    for (char32_t symbol : Symbols) {
        for (const Accepted& c : table) {
            const std::string text = withSymbol(c.text, symbol);
            SCOPED_TRACE(text);
            EXPECT_EQ(enterNumber(text, symbol), c.value);
            EXPECT_TRUE(tervalo::isNumberSyntax(text, symbol));
        }
    }
}

TEST(NumberEntry, ExponentDigitsStopAtFiveHundred)
{
    // Digits are taken while the exponent is still below 500.
    EXPECT_EQ(tervalo::readNumber("1e499", U'.'), 1e499L);
    EXPECT_EQ(tervalo::readNumber("1e-4999", U'.'), 0.0L);
    EXPECT_EQ(tervalo::readNumber("1e0000000000000000000012", U'.'), 1e12L);
    EXPECT_THROW(tervalo::readNumber("1e-5000", U'.'), tervalo::ConversionError);
    EXPECT_THROW(tervalo::readNumber("1e5000", U'.'), tervalo::ConversionError);
}

TEST(NumberEntry, RoundsOnceToExtendedAtTheEdgesOfTheShortPath)
{
    // Up to 19 digits and 10^27 the value is read with one extended multiply
    // or divide; past that by a full decimal conversion. Both must round the
    // exact decimal value once, as strtold does (the tests run in the C locale).
    const char* texts[] = {
        "9999999999999999999",
        "99999999999999999999",
        "1234567890123456789e27",
        "1234567890123456789e28",
        "1234567890123456789e-27",
        "1234567890123456789e-28",
        "0.1",
        "0.3e-27",
        "7e-28",
        "1000000000000000000000",
        "0.00000000000000000012345678901234567891",
        "18446744073709551615",
        "1.8446744073709551616e19",
        "123456789012345678.9e10",
        "4.9e-324",
        "2.2250738585072011e-308",
        "1.7976931348623157e308",
        "100e-29",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(tervalo::readNumber(text, U'.'), std::strtold(text, nullptr));
    }
}

// Plain decimals take a shortcut; they must read as the C library reads
// them, rounded once to extended precision, whatever their length, sign and
// symbol, and where the symbol is a character the grammar gives a meaning of
// its own.
TEST(NumberEntry, PlainDecimalsReadAsTheCLibraryReadsThem)
{
    std::mt19937_64 random(7);
    for (int i = 0; i < 100000; ++i) {
        const int digits = std::uniform_int_distribution<int>(1, 21)(random);
        const int point = std::uniform_int_distribution<int>(0, digits + 1)(random);
        std::string text = random() % 3 == 0 ? "-" : random() % 5 == 0 ? "+" : "";
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        const long double expected = std::strtold(text.c_str(), nullptr);
        for (const char32_t symbol : Symbols) {
            SCOPED_TRACE(text);
            const long double read = tervalo::readNumber(withSymbol(text, symbol), symbol);
            ASSERT_EQ(std::memcmp(&read, &expected, 10), 0) << withSymbol(text, symbol);
        }
    }
    const struct {
        const char* text;
        char32_t symbol;
        long double value;
    } oddSymbols[] = {
        { "5-", U'-', 5.0L },
        { "-5", U'-', -5.0L },
        { "-5-2", U'-', -5.2L },
        { "+5", U'+', 5.0L },
        { "1e5", U'e', 1.5L },
        { "1e5e2", U'e', 150.0L },
        { " 15", U' ', 15.0L },
        { "1 5", U' ', 1.5L },
        { "-0", U'.', -0.0L },
        { "-.", U'.', -0.0L },
    };
    for (const auto& row : oddSymbols) {
        SCOPED_TRACE(row.text);
        const long double read = tervalo::readNumber(row.text, row.symbol);
        EXPECT_EQ(read, row.value);
        EXPECT_EQ(std::signbit(read), std::signbit(row.value));
    }
}

TEST(NumberEntry, RejectsWithTheWholeText)
{
    const char* rejected[] = {
        "",
        " ",
        "+",
        "-",
        "+-1",
        "--1",
        "1 000",
        "1.2.3",
        "\t1",
        "1\t",
        "0x10",
        "nan",
        "inf",
        "e5",
        "+e5",
        "1e5x",
        "1e--2",
        "12x",
        "x",
        "1e4999",
        "1e4933",
        "0.0001e5000",
    };
    for (char32_t symbol : { U'.', U',' }) {
        for (const char* raw : rejected) {
            // A comma is no separator when the symbol is a point, and vice versa.
            const std::string text = symbol == U'.' ? std::string(raw) : withSymbol(raw, symbol);
            SCOPED_TRACE(text);
            try {
                enterNumber(text, symbol);
                ADD_FAILURE() << "accepted";
            } catch (const tervalo::ConversionError& error) {
                EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid floating point value");
            }
        }
    }
    EXPECT_THROW(enterNumber("2.5", U','), tervalo::ConversionError);
    EXPECT_THROW(enterNumber("2,5", U'.'), tervalo::ConversionError);
    EXPECT_EQ(enterNumber("2,5", U','), 2.5);
    try {
        enterNumber(" 12x ", U'.');
        ADD_FAILURE();
    } catch (const tervalo::ConversionError& error) {
        EXPECT_STREQ(error.what(), "' 12x ' is not a valid floating point value");
    }
}

TEST(NumberEntry, BeyondTheDoubleRangeOverflowsWhenStored)
{
    EXPECT_THROW(enterNumber("1e400", U'.'), tervalo::OverflowError);
    EXPECT_THROW(enterNumber("-1e309", U'.'), tervalo::OverflowError);
    EXPECT_EQ(enterNumber("1.7976931348623157e308", U'.'), DBL_MAX);
    // 2^1024 - 2^970 is the midpoint between the largest double and 2^1024.
    // A quarter of an extended ulp below it rounds up to it in extended
    // precision, and the double store then rounds it to even: 2^1024.
    const char* quarterUlpBelowMidpoint
        = "17976931348623158079129264290245341530984578711306902985845472226604621641104777433234578080489560057071388"
          "26502223853461402293187940882355847926962052051704702644051766302203213910354208285932742967783163975564434"
          "83167061253038320101439435455126573982637577540498269301135776858923438706272423030406195970048";
    EXPECT_THROW(enterNumber(quarterUlpBelowMidpoint, U'.'), tervalo::OverflowError);
    // Two extended ulps below, the extended value is exact and stays below the
    // midpoint: the largest double.
    const char* twoUlpsBelowMidpoint
        = "17976931348623158077423834338250341691922736793428745031442132526525495323902893803222312059605435489139905"
          "62849288673924959457153891230662637391489410996325887529274080830768372112994459047654720228964192899625588"
          "65767772664406157072489639085685542827581441213427579478687233953490952998879222997920346275840";
    EXPECT_EQ(enterNumber(twoUlpsBelowMidpoint, U'.'), DBL_MAX);
}

struct Formatted {
    double value;
    const char* text;
};

TEST(ResultText, FixedFormatTenDigitsThreeDecimals)
{
    const Formatted table[] = {
        { 0.0, "0.000" },
        { -0.0, "0.000" },
        { 0.0004999, "0.000" },
        { 0.0005, "0.001" },
        { -0.0004, "0.000" },
        { -0.0005, "-0.001" },
        { 1.0005, "1.000" },
        { 0.0195, "0.020" },
        { 123456789.12345, "123456789.100" },
        { 9999999999.5, "1E010" },
        { 12345678901.5, "1.23456789E010" },
        { 8.5694, "8.569" },
        { 999.9996, "1000.000" },
        { 1234567.8916, "1234567.892" },
        { -42.0, "-42.000" },
        { 1e-300, "0.000" },
        { 4.9e-324, "0.000" },
        { DBL_MAX, "1.797693135E308" },
        { -1e100, "-1E100" },
        { 1e10, "1E010" },
        { 9999999999.0, "9999999999.000" },
    };
    for (const Formatted& row : table) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(formatResult(row.value, U'.'), row.text);
        EXPECT_EQ(formatResult(row.value, U','), withSymbol(row.text, U','));
    }
    EXPECT_EQ(formatResult(2.5, U'\u066B'), "2\u066B500");
}

// formatResult takes a shortcut for most values below 10^7; its texts must be
// those of the digits, above all beside the ties the shortcut leaves alone.
TEST(ResultText, ShortcutGivesTheTextsOfTheDigits)
{
    std::mt19937_64 random(20261224);
    long checked = 0;
    const auto check = [&checked](double value) {
        for (const char32_t symbol : Symbols) {
            const std::string exact = tervalo::formatResultExactly(value, symbol);
            ASSERT_EQ(formatResult(value, symbol), exact) << std::hexfloat << value;
            ASSERT_EQ(formatResult(-value, symbol), tervalo::formatResultExactly(-value, symbol))
                << std::hexfloat << -value;
        }
        ++checked;
    };
    const auto withNeighbours = [&check](double value, int steps) {
        double below = value;
        double above = value;
        check(value);
        for (int i = 0; i < steps; ++i) {
            check(below = std::nextafter(below, 0.0));
            check(above = std::nextafter(above, INFINITY));
        }
    };
    // Every magnitude the shortcut takes and a little beyond: 10^-6 to 10^8.
    std::uniform_real_distribution<double> magnitude(-6, 8);
    for (int i = 0; i < 200000; ++i)
        check(std::pow(10.0, magnitude(random)));
    // The ties x.xxx5 and the doubles around them, at every size below 10^7
    // and across it; and the values whose last decimal carries into a new
    // digit.
    for (int digits = 1; digits <= 11; ++digits) {
        const long long top = static_cast<long long>(std::pow(10.0, digits));
        std::uniform_int_distribution<long long> thousandths(0, top - 1);
        for (int i = 0; i < 4000; ++i)
            withNeighbours((static_cast<double>(thousandths(random)) + 0.5) / 1000, 8);
        withNeighbours((static_cast<double>(top) - 0.5) / 1000, 8);
    }
    // Ties in the products the formulas make: a tenth of a thousandth either
    // side, and 10^-6 of one, where the shortcut hands over.
    for (int i = 0; i < 20000; ++i) {
        const double tie = (std::floor(std::pow(10.0, magnitude(random) - 1) * 1000) + 0.5) / 1000;
        for (const double offset : { 1e-4, 1e-6, 1.01e-6, 0.99e-6, 1e-9 }) {
            check(tie + offset / 1000 * (tie < 1 ? 1 : tie));
            check(tie - offset / 1000 * (tie < 1 ? 1 : tie));
        }
    }
    // Tiny and huge values, subnormals and the edges of the range.
    for (const double value : { 4.9e-324, 1e-310, 1e-300, 1e-5, 4.99999e-5, 5e-5, 4.999999e-4, 5e-4, 5.000001e-4,
             9999999.999499999, 9999999.9995, 9999999.9996, 1e7, 1.0000000000000002e7, 1e15, DBL_MAX })
        withNeighbours(value, 4);
    // Any bit pattern.
    for (int i = 0; i < 100000; ++i) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value))
            check(std::fabs(value));
    }
    EXPECT_GT(checked, 500000);
}

TEST(ShortestText, TheFewestDigitsThatNumberEntryReadsBack)
{
    const struct {
        double value;
        const char* text;
    } table[] = {
        { 0.6, "0.6" },
        { 2.01325, "2.01325" },
        { 1.01325 + 0.5, "1.51325" },
        { -40.0, "-40" },
        { 0.0, "0" },
        { -0.0, "-0" },
        { 1e20, "1e+20" },
        { 1.0 / 3.0, "0.3333333333333333" },
        { DBL_MAX, "1.7976931348623157e+308" },
        { DBL_TRUE_MIN, "5e-324" },
    };
    for (const auto& row : table) {
        for (const char32_t symbol : Symbols) {
            SCOPED_TRACE(row.text);
            EXPECT_EQ(tervalo::shortestText(row.value, symbol), withSymbol(row.text, symbol));
        }
    }
}

// Number entry rounds twice, to extended and then to double, so the shortest
// digits of the double can read back as its neighbour; one more digit then.
TEST(ShortestText, MoreDigitsWhereTheShortestReadBackAsANeighbour)
{
    const char* shortest = "-1.706777165336792e-07";
    const double value = std::strtod(shortest, nullptr);
    ASSERT_NE(enterNumber(shortest, U'.'), value);
    const std::string text = tervalo::shortestText(value, U'.');
    EXPECT_EQ(enterNumber(text, U'.'), value);
    EXPECT_EQ(text.size(), std::string(shortest).size() + 1) << text;
    // And the other way: digits typed that the two roundings made into a
    // double whose own shortest digits are many more.
    const double typed = enterNumber("61.173292", U'.');
    ASSERT_NE(typed, std::strtod("61.173292", nullptr));
    EXPECT_EQ(tervalo::shortestText(typed, U'.'), "61.173292");
    EXPECT_EQ(tervalo::shortestText(-typed, U','), "-61,173292");

    std::uint64_t state = 88172645463325252u;
    for (int i = 0; i < 200000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        double x;
        std::memcpy(&x, &state, sizeof x);
        if (!std::isfinite(x))
            continue;
        const std::string read = tervalo::shortestText(x, U',');
        const double back = enterNumber(read, U',');
        ASSERT_TRUE(back == x && std::signbit(back) == std::signbit(x)) << read;
    }
}

// Text for people: six significant figures at most, rounded to nearest,
// trailing zeros dropped, with the symbol given.
TEST(SixFigureText, AtMostSixSignificantFiguresWithoutTrailingZeros)
{
    const struct {
        double value;
        char32_t symbol;
        const char* text;
    } table[] = {
        { 379.1775117126497, U'.', "379.178" },
        { 1.7207000000000001, U'.', "1.7207" },
        { 2.0129898075094124, U',', "2,01299" },
        { 0.9997398075094124, U'.', "0.99974" },
        { 1.01325, U'.', "1.01325" },
        { 2.0, U'.', "2" },
        { 1234567.0, U'.', "1.23457e+06" },
        { 0.000012345678, U'.', "1.23457e-05" },
        { -40.0, U',', "-40" },
        { 999999.5, U'.', "1e+06" },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(tervalo::sixFigureText(row.value, row.symbol), row.text);
    }
}

// A gauge pressure and the atmosphere summed: to the decimals the parts show.
TEST(SixFigureText, ASumToTheDecimalsOfItsParts)
{
    const struct {
        double sum, first, second;
        char32_t symbol;
        const char* text;
    } table[] = {
        { 15.0 + 1.01325, 15.0, 1.01325, U'.', "16.01325" },
        { 1000.0 + 1.01325, 1000.0, 1.01325, U',', "1001,01325" },
        { 2.0129898075094124, 0.9997398075094124, 1.01325, U'.', "2.01299" },
        { 1.0 + 0.943216770, 1.0, 0.943216770, U'.', "1.943217" },
        { 2.0 + 1.0, 2.0, 1.0, U'.', "3" },
        { 1e20 + 1.01325, 1e20, 1.01325, U'.', "1e+20" },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(tervalo::sumText(row.sum, row.first, row.second, row.symbol), row.text);
    }
}

TEST(ErrorText, PeriodIsAppendedUnlessTheLastCodeIsAtMostAPoint)
{
    EXPECT_EQ(tervalo::withClosingPeriod("Floating point overflow"), "Floating point overflow.");
    EXPECT_EQ(tervalo::withClosingPeriod("'12x' is not a valid floating point value"),
        "'12x' is not a valid floating point value.");
    EXPECT_EQ(tervalo::withClosingPeriod(""), "");
    EXPECT_EQ(tervalo::withClosingPeriod("done."), "done.");
    EXPECT_EQ(tervalo::withClosingPeriod("a-"), "a-");
    EXPECT_EQ(tervalo::withClosingPeriod("a "), "a ");
    EXPECT_EQ(tervalo::withClosingPeriod("a/"), "a/.");
    EXPECT_EQ(tervalo::withClosingPeriod("a0"), "a0.");
    EXPECT_EQ(tervalo::withClosingPeriod("ač"), "ač.");
}

} // namespace
