#include "core/errors.h"

namespace tervalo {

ConversionError::ConversionError(std::string_view text)
    : CalculationError("'" + std::string(text) + "' is not a valid floating point value")
{
}

DivisionByZeroError::DivisionByZeroError() : FloatingPointError("Floating point division by zero")
{
}

InvalidOperationError::InvalidOperationError() : FloatingPointError("Invalid floating point operation")
{
}

OverflowError::OverflowError() : FloatingPointError("Floating point overflow")
{
}

std::string withClosingPeriod(std::string_view message)
{
    std::string text(message);
    // Compared as an unsigned byte: the last byte of a multi-byte UTF-8
    // character is above 0x7f, so such a message gets its period too.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

} // namespace tervalo
