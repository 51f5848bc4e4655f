#include "cli/io/utf8.h"

#include <cstdint>
#include <cstring>

namespace tervalo::cli {

namespace {

// Decodes the character at the start of text; 0 bytes when it is malformed.
struct Decoded {
    char32_t character;
    std::size_t size;
};

Decoded decodeFirst(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return { lead, 1 };
    std::size_t size = 0;
    char32_t character = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        size = 2;
        character = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        size = 3;
        character = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        size = 4;
        character = lead & 0x07;
        minimum = 0x10000;
    } else {
        return { 0, 0 };
    }
    if (text.size() < size)
        return { 0, 0 };
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return { 0, 0 };
        character = (character << 6) | (byte(i) & 0x3F);
    }
    if (character < minimum || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return { 0, 0 };
    return { character, size };
}

} // namespace

bool isValidUtf8(std::string_view text)
{
    // Eight ASCII bytes at a time: almost every field is ASCII.
    while (text.size() >= 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data(), 8);
        if (word & 0x8080808080808080u)
            break;
        text.remove_prefix(8);
    }
    while (!text.empty()) {
        if (static_cast<unsigned char>(text[0]) < 0x80) {
            text.remove_prefix(1);
            continue;
        }
        const Decoded d = decodeFirst(text);
        if (d.size == 0)
            return false;
        text.remove_prefix(d.size);
    }
    return true;
}

std::optional<char32_t> decodeSingleCharacter(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const Decoded d = decodeFirst(text);
    if (d.size == 0 || d.size != text.size())
        return std::nullopt;
    return d.character;
}

std::optional<char32_t> firstCharacter(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const Decoded d = decodeFirst(text);
    if (d.size == 0)
        return std::nullopt;
    return d.character;
}

std::string replaceInvalidUtf8(std::string_view text)
{
    std::string replaced;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (i + length <= text.size() && isValidUtf8(text.substr(i, length))) {
            replaced.append(text.substr(i, length));
            i += length;
        } else {
            replaced.append("\xEF\xBF\xBD");
            ++i;
        }
    }
    return replaced;
}

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

} // namespace tervalo::cli
