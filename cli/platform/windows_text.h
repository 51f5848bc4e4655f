#pragma once

// UTF-8 and the UTF-16 of the Windows API, for the Windows corner of the
// command line. A lone surrogate, which a Windows command line or file name
// may hold, goes to UTF-8 as its three-byte form (ED A0 80 to ED BF BF) and
// back, so that it reaches the code as the malformed UTF-8 it is, to be
// refused, rather than as a replacement character that would pass.

#include <string>
#include <string_view>

namespace tervalo::cli::platform {

std::string utf8FromWide(std::wstring_view text);

// Bytes that are neither UTF-8 nor a lone surrogate's form become U+FFFD.
std::wstring wideFromUtf8(std::string_view text);

// Whether wideFromUtf8 keeps every byte: UTF-8 and lone surrogates only.
bool survivesWide(std::string_view text);

} // namespace tervalo::cli::platform
