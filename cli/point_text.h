#pragma once

// An operating point as texts, the way a CSV row or the command line gives
// it, and the answer the window would give for it.

#include "core/calculator.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace tervalo::cli {

struct PointTexts {
    std::string_view filter; // straight, angled, 0 or 1
    std::string_view size; // a label of the filter's size list; empty = none chosen
    std::string_view medium; // a label of the medium list; empty = none chosen
    FieldTexts fields; // as typed
};

// A filter, size or medium text that names no row. what() ends with a period
// and lists the valid texts.
class UnknownLabelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

FilterKind readFilterKind(std::string_view text);
int readSizePosition(FilterKind kind, std::string_view label);
int readMediumPosition(std::string_view label);
OperatingPoint readOperatingPoint(const PointTexts& texts);

// "straight" or "angled".
std::string_view filterName(FilterKind kind);

inline constexpr std::string_view IncompleteWarning = "Niste definirali sve potrebne parametre za izračun.";

// The answer for one point. Kept by the caller from row to row so that its
// strings keep their capacity.
struct Answer {
    Verdict verdict = Verdict::Incomplete;
    std::string pressureDrop; // empty unless computed
    std::string velocity; // empty unless computed
    std::string message; // empty when computed; otherwise the text of the window's box
};

// Never throws for a faulty point: the fault becomes the message.
void answerPoint(const PointTexts& texts, char32_t decimalSymbol, Answer& answer);

} // namespace tervalo::cli
