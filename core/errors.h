#pragma once

#include "core/messages.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace tervalo {

// Base of every fault the calculator reports to the user. what() is the
// message exactly as it is shown, before the error display adds its period.
class CalculationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A typed text that number entry does not accept, or whose value lies beyond
// the extended range: "'<text>' is not a valid floating point value".
class ConversionError : public CalculationError {
public:
    explicit ConversionError(std::string_view text);
};

// An arithmetic fault of the formulas or of storing a value as a double.
class FloatingPointError : public CalculationError {
public:
    using CalculationError::CalculationError;
};

// A non-zero value divided by zero: "Floating point division by zero".
class DivisionByZeroError : public FloatingPointError {
public:
    DivisionByZeroError();
};

// Zero divided by zero: "Invalid floating point operation".
class InvalidOperationError : public FloatingPointError {
public:
    InvalidOperationError();
};

// A value beyond the double range when it is stored: "Floating point overflow".
class OverflowError : public FloatingPointError {
public:
    OverflowError();
};

} // namespace tervalo
