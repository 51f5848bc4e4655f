#include "core/errors.h"

namespace tervalo {

namespace {

std::string conversionMessage(std::string_view text)
{
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' is not a valid floating point value";
    return message;
}

} // namespace

ConversionError::ConversionError(std::string_view text) : CalculationError(conversionMessage(text))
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
