#pragma once

// An operating point as texts, the way a CSV row or the command line gives
// it, and the answer the window would give for it.

#include "core/answer.h"
#include "core/calculator.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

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
    explicit UnknownLabelError(std::string message) : std::runtime_error(message), m_message(std::move(message)) { }
    // The whole message; what() stops at a NUL byte that a label may hold.
    const std::string& message() const { return m_message; }

private:
    std::string m_message;
};

FilterKind readFilterKind(std::string_view text);
int readSizePosition(FilterKind kind, std::string_view label);
int readMediumPosition(std::string_view label);
OperatingPoint readOperatingPoint(const PointTexts& texts);

// "straight" or "angled".
std::string_view filterName(FilterKind kind);

// The window's answer for a point given as texts. A filter, size or medium
// that names no row is answered as a fault with the UnknownLabelError's
// message; nothing is thrown.
void answerTexts(const PointTexts& texts, char32_t decimalSymbol, PointAnswer& answer);
// The same for a gas of one's own: the medium text is then only its name and
// is not looked up.
void answerTexts(const PointTexts& texts, double relativeDensity, char32_t decimalSymbol, PointAnswer& answer);
// Either, as relativeDensity is set or not; with an atmosphere the pressure
// field is bar gauge; the pressure drop is the model's.
void answerTexts(const PointTexts& texts, std::optional<double> relativeDensity, std::optional<double> atmosphere,
    char32_t decimalSymbol, PointAnswer& answer, PressureDropModel model = PressureDropModel::Window);

} // namespace tervalo::cli
