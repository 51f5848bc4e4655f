#include "core/messages.h"

#include "core/number_text.h"

namespace tervalo {

std::string noFlowWithinLimitsMessage(char32_t decimalSymbol)
{
    return "Not even 0" + encodeDecimalSymbol(decimalSymbol) + "001 m³/h keeps within the limits.";
}

std::string flowTooLargeMessage(char32_t decimalSymbol)
{
    return "The largest flow within the limits is 8796093022208" + encodeDecimalSymbol(decimalSymbol)
        + "000 m³/h (2^43) or more, beyond the flows whose three decimals a double holds apart.";
}

std::string modelFaultMessage(std::string_view flowText, std::string_view message)
{
    std::string text = "At ";
    text.append(flowText).append(" m³/h the formulas fail: ").append(message);
    return text;
}

} // namespace tervalo
