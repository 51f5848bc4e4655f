#include "core/catalogue.h"

#include <gtest/gtest.h>

namespace tervalo {
namespace {

struct Texts {
    std::string_view greeting; // %1 a name
    std::string_view farewell;
    std::string_view order; // %1, %2
};

constexpr Texts Source { .greeting = "Hello, %1.", .farewell = "Goodbye.", .order = "%2 before %1" };
// A translation that leaves a text out: the source stands in for it.
constexpr Texts Partial { .greeting = "Bok, %1.", .farewell = "", .order = "" };

TEST(Catalogue, ATranslationFallsBackToTheSourceTextByText)
{
    constexpr Catalogue<Texts> words = Catalogue<Texts>(Source).with(Language::Croatian, Partial);
    static_assert(words.text(&Texts::farewell, Language::Croatian) == "Goodbye.");
    EXPECT_EQ(words.text(&Texts::greeting, { "Ana" }, Language::Croatian), "Bok, Ana.");
    EXPECT_EQ(words.text(&Texts::greeting, { "Ana" }, Language::English), "Hello, Ana.");
    EXPECT_EQ(words.text(&Texts::order, { "a", "b" }, Language::Croatian), "b before a");
    // Without a translation every language reads the source.
    EXPECT_EQ(Catalogue<Texts>(Source).text(&Texts::greeting, Language::Croatian), "Hello, %1.");
}

TEST(Catalogue, FillReplacesOnlyThePlaceholdersItHasArgumentsFor)
{
    const struct {
        std::string_view pattern;
        std::string_view expected;
    } cases[] = {
        { "%1 and %2", "x and %2" }, // no second argument
        { "10 % of %1", "10 % of x" }, // a percent sign before a space
        { "%%1", "%x" },
        { "%0 %1%", "%0 x%" },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(fill(c.pattern, { "x" }), c.expected);
    }
    // An argument that itself holds a placeholder is not filled again.
    EXPECT_EQ(fill("%1 %2", { "%2", "y" }), "%2 y");
}

} // namespace
} // namespace tervalo
