#pragma once

// Byte sequences at the edges of UTF-8, for the batch's fields and for
// --decimal-separator alike.

#include <string>
#include <vector>

namespace tervalo::test {

struct Utf8Case {
    const char* name;
    std::string bytes;
};

// Not UTF-8: each must be refused wherever text is read.
inline const std::vector<Utf8Case> MalformedUtf8 {
    { "OverlongTwoBytes", "\xC0\xAE" }, // '.'
    { "OverlongThreeBytes", "\xE0\x80\xAE" },
    { "OverlongFourBytes", "\xF0\x80\x80\xAE" },
    { "FirstSurrogate", "\xED\xA0\x80" },
    { "LastSurrogate", "\xED\xBF\xBF" },
    { "AboveTheLastCharacter", "\xF4\x90\x80\x80" },
    { "LoneContinuationByte", "\xAE" },
    { "TruncatedSequence", "\xE2\x82" }, // the first two bytes of U+20AC
    { "ByteFF", "\xFF" },
};

// The characters just inside those limits: UTF-8, to be taken as such.
inline const std::vector<Utf8Case> BoundaryUtf8 {
    { "FirstOfTwoBytes", "\xC2\x80" },
    { "FirstOfThreeBytes", "\xE0\xA0\x80" },
    { "LastBeforeSurrogates", "\xED\x9F\xBF" },
    { "FirstAfterSurrogates", "\xEE\x80\x80" },
    { "FirstOfFourBytes", "\xF0\x90\x80\x80" },
    { "LastCharacter", "\xF4\x8F\xBF\xBF" },
};

} // namespace tervalo::test
