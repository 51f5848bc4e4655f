#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tervalo::cli {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

// The one character a text holds, or nothing when it holds none, more than
// one, or bytes that are not UTF-8.
std::optional<char32_t> decodeSingleCharacter(std::string_view text);

// The first character of a text, or nothing when it is empty or begins with
// bytes that are not UTF-8.
std::optional<char32_t> firstCharacter(std::string_view text);

// The text with each byte that begins no well-formed character replaced by
// U+FFFD, as a reader of the text would show it.
std::string replaceInvalidUtf8(std::string_view text);

// Characters in valid UTF-8, for lining up columns.
std::size_t characterCount(std::string_view text);

} // namespace tervalo::cli
