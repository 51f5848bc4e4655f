#pragma once

// The C library's reading of a number in C syntax ('.' as the point), to the
// nearest extended value, whatever locale the process has set: the one
// piece of number entry that each platform's C library does its own way.

#include <string>

namespace tervalo::platform {

// strtold of text in the "C" locale; errno is set as strtold sets it
// (ERANGE on overflow and underflow).
long double readCNumber(const std::string& text);

} // namespace tervalo::platform
