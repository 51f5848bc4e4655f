// The JSON documents' text: nlohmann-json's layout, with each double the
// shortest text that reads back as it.

#include "cli/io/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

using nlohmann::ordered_json;
using tervalo::cli::jsonNumberText;
using tervalo::cli::jsonText;

// The significant digits of a number's text.
std::string digitsOf(const std::string& text)
{
    std::string digits;
    for (const char c : text.substr(0, text.find('e'))) {
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0'))
            digits += c;
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    return digits;
}

// The text with each digit as #.
std::string shapeOf(std::string text)
{
    for (char& c : text) {
        if (c >= '0' && c <= '9')
            c = '#';
    }
    return text;
}

// Doubles of every magnitude, from their bits, and results as the tool
// writes them (three decimals, a few digits).
TEST(JsonText, EveryDoubleIsTheShortestTextThatReadsBack)
{
    std::mt19937_64 random(17);
    int shorterThanNlohmann = 0;
    for (int i = 0; i < 400000; ++i) {
        double value = 0.0;
        if (i % 2 == 0) {
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value))
                continue;
        } else {
            value = static_cast<double>(random() % 100000000) / std::pow(10.0, static_cast<int>(random() % 12));
        }
        const std::string text = jsonNumberText(value);
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
        // One significant digit fewer reads back as another double.
        const std::size_t digits = digitsOf(text).size();
        if (digits > 1) {
            char fewer[64];
            std::snprintf(fewer, sizeof fewer, "%.*e", static_cast<int>(digits) - 2, value);
            ASSERT_NE(std::strtod(fewer, nullptr), value) << text << " and " << fewer;
        }
        // nlohmann-json's layout wherever its digits are as short (the last
        // may differ: of the shortest, this is the nearest).
        const std::string theirs = ordered_json(value).dump();
        if (digitsOf(theirs).size() == digits)
            ASSERT_EQ(shapeOf(text), shapeOf(theirs)) << text << " and " << theirs;
        else
            ++shorterThanNlohmann;
    }
    EXPECT_GT(shorterThanNlohmann, 0);
}

TEST(JsonText, NumbersLaidOutAsNlohmannDoes)
{
    const std::pair<double, const char*> cases[] = {
        { 8.56875, "8.56875" },
        { 100.0, "100.0" },
        { -0.0, "-0.0" },
        { 0.0, "0.0" },
        { 0.001, "0.001" },
        { 0.0001, "0.0001" },
        { 1e-5, "1e-05" },
        { 1e15, "1e+15" },
        { 123456789012345.0, "123456789012345.0" },
        { 1e300, "1e+300" },
        { -2.5e-300, "-2.5e-300" },
        // Grisu2 writes 4.1752050594835004e+78.
        { 4.1752050594835e+78, "4.1752050594835e+78" },
        { HUGE_VAL, "null" },
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(jsonNumberText(value), text);
}

// Everything but the doubles as nlohmann-json writes it: nesting, empty
// containers, escapes, invalid UTF-8 replaced, integers, the keys' order.
TEST(JsonText, TheLayoutIsNlohmanns)
{
    ordered_json document { { "subcommand", "point" }, { "zeta", nullptr }, { "alpha", true },
        { "text", "quote \" backslash \\ tab \t é \x01" }, { "bad", "\xff\xfe" }, { "empty", ordered_json::array() },
        { "none", ordered_json::object() }, { "count", -42 }, { "big", 18446744073709551615u },
        { "rows",
            { { { "a", 1 }, { "b", { 1, 2, { { "c", "d" } } } } }, ordered_json::array({ ordered_json::array() }) } } };
    EXPECT_EQ(jsonText(document), document.dump(2, ' ', false, ordered_json::error_handler_t::replace));
    EXPECT_EQ(jsonText(document, 4), document.dump(4, ' ', false, ordered_json::error_handler_t::replace));
    ordered_json numbers { { "value", 4.1752050594835e+78 }, { "list", { 0.5, 100.0 } } };
    EXPECT_EQ(jsonText(numbers), "{\n  \"value\": 4.1752050594835e+78,\n  \"list\": [\n    0.5,\n    100.0\n  ]\n}");
}

} // namespace
