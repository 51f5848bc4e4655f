#include "core/errors.h"

namespace tervalo {

std::string conversionMessage(std::string_view text)
{
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' is not a valid floating point value";
    return message;
}

ConversionError::ConversionError(std::string_view text) : CalculationError(conversionMessage(text))
{
}

DivisionByZeroError::DivisionByZeroError() : FloatingPointError(std::string(DivisionByZeroMessage))
{
}

InvalidOperationError::InvalidOperationError() : FloatingPointError(std::string(InvalidOperationMessage))
{
}

OverflowError::OverflowError() : FloatingPointError(std::string(OverflowMessage))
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
