#include "cli/platform/windows_text.h"

#include "core/number_text.h"

#include <cstdint>

namespace tervalo::cli::platform {

namespace {

// The character at text[i] and its length in bytes; length 0 for bytes that
// are neither UTF-8 nor a surrogate's three-byte form.
std::pair<char32_t, std::size_t> decodeAt(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const auto continuation = [&](std::size_t k) { return i + k < text.size() && (byte(k) & 0xC0) == 0x80; };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return { lead, 1 };
    if (lead >= 0xC2 && lead < 0xE0 && continuation(1))
        return { static_cast<char32_t>(((lead & 0x1F) << 6) | (byte(1) & 0x3F)), 2 };
    if (lead >= 0xE0 && lead < 0xF0 && continuation(1) && continuation(2)) {
        const char32_t c = ((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        return { c, c >= 0x800 ? 3u : 0u };
    }
    if (lead >= 0xF0 && lead < 0xF5 && continuation(1) && continuation(2) && continuation(3)) {
        const char32_t c
            = ((lead & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
        return { c, c >= 0x10000 && c <= 0x10FFFF ? 4u : 0u };
    }
    return { 0, 0 };
}

} // namespace

std::string utf8FromWide(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = static_cast<char16_t>(text[i]);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size()) {
            const char32_t low = static_cast<char16_t>(text[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        appendUtf8(out, unit);
    }
    return out;
}

std::wstring wideFromUtf8(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto [c, size] = decodeAt(text, i);
        if (size == 0) {
            out += L'\uFFFD';
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<wchar_t>(c);
        }
        i += size;
    }
    return out;
}

bool survivesWide(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t size = decodeAt(text, i).second;
        if (size == 0)
            return false;
        i += size;
    }
    return true;
}

} // namespace tervalo::cli::platform
