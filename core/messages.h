#pragma once

// Every text the calculator shows, in one place: the window's warning, the
// error messages of number entry and of the formulas. A message is kept as
// shown before the error display adds its closing period (withClosingPeriod).

#include <string>
#include <string_view>

namespace tervalo {

// The warning for incomplete inputs; it ends in its own period.
inline constexpr std::string_view IncompleteWarning = "Niste definirali sve potrebne parametre za izračun.";

inline constexpr std::string_view DivisionByZeroMessage = "Floating point division by zero";
inline constexpr std::string_view InvalidOperationMessage = "Invalid floating point operation";
inline constexpr std::string_view OverflowMessage = "Floating point overflow";

// "'<text>' is not a valid floating point value", the text whole, NUL bytes
// included.
std::string conversionMessage(std::string_view text);

// The text of the error box: the message with a period appended, unless it is
// empty or already ends in a character whose code is at most that of '.'.
std::string withClosingPeriod(std::string_view message);

} // namespace tervalo
