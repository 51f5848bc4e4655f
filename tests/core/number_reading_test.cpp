// Number texts that are hard to read to the nearest extended value
// (hard_numbers.py: midpoints between neighbouring extended values, a unit
// in the 40th digit either side, digits cut off short of a midpoint, the
// range's edges), each against the value that exact rounding gives, with
// every decimal symbol and whatever point the C library's locale has.

#include "core/errors.h"
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct HardNumber {
    std::string text;
    std::string expected; // the 80-bit value in hex, or "overflow"
};

std::vector<HardNumber> hardNumbers()
{
    std::vector<HardNumber> rows;
    std::ifstream in(TERVALO_HARD_NUMBERS, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        const auto comma = line.find(',');
        rows.push_back({ line.substr(0, comma), line.substr(comma + 1) });
    }
    return rows;
}

// Sign and exponent, then the significand, as hard_numbers.py writes them.
std::string bitsOf(long double value)
{
    unsigned char bytes[sizeof value] = {};
    std::memcpy(bytes, &value, sizeof value);
    std::string hex;
    for (int i = 9; i >= 0; --i) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        hex += digits;
    }
    return hex;
}

std::string readAs(const std::string& text, char32_t symbol)
{
    std::string typed = text;
    if (const auto point = typed.find('.'); point != std::string::npos)
        typed.replace(point, 1, tervalo::encodeDecimalSymbol(symbol));
    try {
        return bitsOf(tervalo::readNumber(typed, symbol));
    } catch (const tervalo::ConversionError&) {
        return "overflow";
    }
}

// Every mismatch, named by the text's start, up to a few.
void expectAllRead(const std::vector<HardNumber>& rows, char32_t symbol)
{
    int mismatches = 0;
    for (const HardNumber& row : rows) {
        const std::string read = readAs(row.text, symbol);
        if (read != row.expected && ++mismatches <= 5)
            ADD_FAILURE() << row.text.substr(0, 60) << "... read as " << read << ", not " << row.expected;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(HardNumbers, ReadAsTheExactRoundingGives)
{
    const auto rows = hardNumbers();
    ASSERT_GT(rows.size(), 5000u);
    for (const char32_t symbol : { U'.', U',', U'\u066B' }) {
        SCOPED_TRACE(static_cast<unsigned>(symbol));
        expectAllRead(rows, symbol);
    }
}

// The C library's own reading follows its locale's point on some platforms;
// number entry must not, since the window and the tool set that locale.
TEST(HardNumbers, ReadAlikeUnderACommaLocale)
{
    const char* names[] = { "hr_HR.UTF-8", "de_DE.UTF-8", "Croatian_Croatia.1250", "German_Germany.1252" };
    const char* chosen = nullptr;
    for (const char* name : names) {
        if (std::setlocale(LC_ALL, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
            chosen = name;
            break;
        }
    }
    if (!chosen) {
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << "no locale with a decimal comma here";
    }
    SCOPED_TRACE(chosen);
    auto rows = hardNumbers();
    rows.resize(1000);
    expectAllRead(rows, U'.');
    expectAllRead(rows, U',');
    std::setlocale(LC_ALL, "C");
}

} // namespace
