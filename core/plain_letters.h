#pragma once

// The letters beyond ASCII that the tables' Croatian labels may hold, each
// with the plain letter that stands for it where a device draws only ASCII
// (a manual page in the C locale), so that "Dušik" reads "Dusik" there
// rather than "Duik".

#include <array>

namespace tervalo {

struct PlainLetter {
    char32_t letter;
    char plain;
};

inline constexpr std::array<PlainLetter, 10> PlainLetters { {
    { U'č', 'c' },
    { U'ć', 'c' },
    { U'đ', 'd' },
    { U'š', 's' },
    { U'ž', 'z' },
    { U'Č', 'C' },
    { U'Ć', 'C' },
    { U'Đ', 'D' },
    { U'Š', 'S' },
    { U'Ž', 'Z' },
} };

} // namespace tervalo
