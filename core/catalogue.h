#pragma once

// The texts of a Qt-free front, named by keys apart from their words, in the
// way of Qt's tr(): a front declares a struct of std::string_view members
// (the member names are the keys), an instance with the English words (the
// source), and an instance per language it is translated into. A text the
// translation leaves empty is the source's. Patterns hold %1, %2... for the
// numbers and names that fill them, filled in one place (fill()).
//
//     struct Texts { std::string_view greeting; }; // %1 the name
//     constexpr Texts English { .greeting = "Hello, %1." };
//     constexpr Catalogue<Texts> Words(English);
//     Words.text(&Texts::greeting, { "Ana" }); // "Hello, Ana."

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tervalo {

enum class Language { English, Croatian };
inline constexpr std::size_t LanguageCount = 2;

// The pattern with %1, %2... replaced by the arguments in order; a % before
// anything else, or before a number with no argument, stays.
inline std::string fill(std::string_view pattern, std::initializer_list<std::string_view> arguments)
{
    std::string result;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < arguments.size()) {
                result += *(arguments.begin() + index);
                ++i;
                continue;
            }
        }
        result += pattern[i];
    }
    return result;
}

template <typename Texts> class Catalogue {
public:
    using Key = std::string_view Texts::*;

    constexpr explicit Catalogue(const Texts& source) : m_source(&source) { }

    // The catalogue with a translation into language added.
    constexpr Catalogue with(Language language, const Texts& translation) const
    {
        Catalogue out = *this;
        out.m_translations[static_cast<std::size_t>(language)] = &translation;
        return out;
    }

    // The text of key in language; the source's where no translation has it.
    constexpr std::string_view text(Key key, Language language = Language::English) const
    {
        const Texts* translation = m_translations[static_cast<std::size_t>(language)];
        if (translation && !(translation->*key).empty())
            return translation->*key;
        return m_source->*key;
    }

    // The pattern of key filled with the arguments.
    std::string text(
        Key key, std::initializer_list<std::string_view> arguments, Language language = Language::English) const
    {
        return fill(text(key, language), arguments);
    }

private:
    const Texts* m_source;
    std::array<const Texts*, LanguageCount> m_translations {};
};

} // namespace tervalo
