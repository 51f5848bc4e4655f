#include "core/messages.h"

#include "core/calculator.h"
#include "core/gas.h"
#include "core/number_text.h"

#include <algorithm>

namespace tervalo {

std::string listed(const std::vector<std::string>& words, std::string_view conjunction)
{
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0 && i + 1 < words.size())
            out += ", ";
        else if (i > 0)
            out.append(" ").append(conjunction).append(" ");
        out += words[i];
    }
    return out;
}

std::string withArticle(std::string_view word)
{
    const bool vowel = !word.empty() && std::string_view("aeiouAEIOU").find(word.front()) != std::string_view::npos;
    return std::string(vowel ? "an " : "a ").append(word);
}

std::string filled(std::string_view text, std::size_t width)
{
    const auto columns = [](std::string_view part) {
        return static_cast<std::size_t>(std::count_if(
            part.begin(), part.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    };
    std::string out;
    std::size_t line = 0; // columns on the line so far
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t space = text.find_first_of(" \n", begin);
        const std::size_t end = space == std::string_view::npos ? text.size() : space;
        const std::string_view word = text.substr(begin, end - begin);
        begin = end + 1;
        if (word.empty())
            continue;
        if (line > 0 && line + 1 + columns(word) > width) {
            out += '\n';
            line = 0;
        }
        if (line > 0) {
            out += ' ';
            ++line;
        }
        out += word;
        line += columns(word);
    }
    return out + '\n';
}

std::string quoted(std::string_view text)
{
    std::string result = "'";
    result.append(text);
    result += '\'';
    return result;
}

namespace {

// The separator that never clashes with the decimal symbol.
char mixtureSeparator(char32_t decimalSymbol)
{
    return decimalSymbol == U',' ? ';' : ',';
}

std::string shareOf(std::string_view label, std::string_view share)
{
    return "The share of " + std::string(label) + ", " + quoted(share) + ",";
}

} // namespace

std::string mixtureEmptyMessage(char32_t decimalSymbol)
{
    const char separator = mixtureSeparator(decimalSymbol);
    return std::string("The mixture is empty; give it as gas=share entries, such as Propan=40") + separator
        + "Butan=60.";
}

std::string mixtureEmptyEntryMessage(std::size_t entryNumber)
{
    return "Entry " + std::to_string(entryNumber) + " of the mixture is empty.";
}

std::string mixtureNoShareMessage(std::string_view entry)
{
    return quoted(entry) + " has no share; give each gas as gas=share.";
}

std::string mixtureUnknownGasMessage(std::string_view label)
{
    std::string message = quoted(label) + " is not a listed gas; the gases are ";
    for (std::size_t i = 0; i < MediumTable.size(); ++i) {
        if (i > 0)
            message += ", ";
        message.append(MediumTable[i].label);
    }
    message += "; and in a mixture ";
    for (std::size_t i = 0; i < MixtureOnlyGases.size(); ++i) {
        if (i > 0)
            message += ", ";
        message += std::string(MixtureOnlyGases[i].formula) + " (" + std::string(MixtureOnlyGases[i].name) + ")";
    }
    return message + ".";
}

std::string mixtureGasTwiceMessage(std::string_view label)
{
    return std::string(label) + " is given twice in the mixture.";
}

std::string mixtureShareUnreadableMessage(std::string_view label, std::string_view share, char32_t decimalSymbol)
{
    std::string message = shareOf(label, share) + " is not a number.";
    if (share.find('=') != std::string_view::npos && (decimalSymbol == U',' || decimalSymbol == U';')) {
        const char symbol = static_cast<char>(decimalSymbol);
        message += std::string(" With '") + symbol + "' as the decimal symbol, separate the gases with '"
            + (symbol == ',' ? ';' : ',') + "'.";
    }
    return message;
}

std::string mixtureShareOverflowMessage(std::string_view label, std::string_view share)
{
    return shareOf(label, share) + " is beyond the range of a number.";
}

std::string mixtureShareNegativeMessage(std::string_view label, std::string_view share)
{
    return shareOf(label, share) + " is negative.";
}

std::string mixtureSumMessage(std::string_view sumText, char32_t decimalSymbol)
{
    const std::string symbol = encodeDecimalSymbol(decimalSymbol);
    return "The shares add up to " + std::string(sumText) + "; they must add up to 100 (per cent) within 0" + symbol
        + "01, or to 1 (fractions) within 0" + symbol + "0001.";
}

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

std::string serviceModelFaultMessage(std::string_view point, std::string_view message)
{
    std::string text = "At the ";
    text.append(point).append(" point the formulas fail: ").append(message);
    return text;
}

std::string serviceZeroDropMessage(std::string_view point)
{
    std::string text = "At the ";
    text.append(point).append(" point the model's pressure drop rounds to 0 mbar; nothing scales to or from it.");
    return text;
}

std::string compressibleWarning(std::string_view dropText, std::string_view pressureText, std::string_view dropUnit)
{
    return "The pressure drop of " + std::string(dropText) + " " + std::string(dropUnit)
        + " is over 10 % of the absolute pressure of " + std::string(pressureText)
        + " bar; the model treats the gas as incompressible across the filter.";
}

std::string filterClassWarning(std::string_view pressureText)
{
    return "The gauge pressure of " + std::string(pressureText)
        + " bar gauge is above 6 bar gauge, beyond the usual pressure class of such filters.";
}

std::string otherModelWarning(std::string_view dropText, std::string_view otherDropText, std::string_view unit,
    std::string_view factorText, PressureDropModel otherModel)
{
    constexpr std::string_view Window = "the window's formula";
    constexpr std::string_view Corrected = "the usual correction for a flow at normal conditions";
    const bool corrected = otherModel == PressureDropModel::Corrected;
    return "The pressure drop of " + std::string(dropText) + " " + std::string(unit) + " is by "
        + std::string(corrected ? Window : Corrected) + "; " + std::string(corrected ? Corrected : Window) + " gives "
        + std::string(otherDropText) + " " + std::string(unit) + ", " + std::string(factorText)
        + " times this (--model " + std::string(modelName(otherModel)) + ").";
}

std::string belowAtmosphereWarning(std::string_view pressureText, std::string_view unit)
{
    return "The absolute pressure of " + std::string(pressureText) + " " + std::string(unit)
        + " is below the atmosphere; if it is a gauge pressure, add --gauge.";
}

std::string condensationWarning(
    std::string_view temperatureText, std::string_view dewPressureText, std::string_view pressureText)
{
    return "The gas condenses at this point: at " + std::string(temperatureText) + " °C it condenses from "
        + std::string(dewPressureText)
        + " bar absolute (its dew point, propane and butane taken as an ideal mixture), and the pressure is "
        + std::string(pressureText) + " bar absolute.";
}

std::string condensationBelowRangeWarning(std::string_view temperatureText, std::string_view dewPressureText,
    std::string_view pressureText, std::string_view gas, std::string_view lowestText)
{
    return "The gas condenses at this point: at " + std::string(temperatureText) + " °C it condenses from "
        + std::string(dewPressureText) + " bar absolute or less (its dew point, propane and butane taken as an ideal "
        + "mixture, and " + std::string(gas) + ", below " + std::string(lowestText)
        + " °C, the lowest temperature at which its vapour pressure is known, taken at its vapour pressure there), "
        + "and the pressure is "
        + std::string(pressureText) + " bar absolute.";
}

std::string dewPointUnknownWarning(std::string_view temperatureText, std::string_view dewPressureText,
    std::string_view pressureText, std::string_view gas, std::string_view lowestText)
{
    return "The gas may condense at this point: at " + std::string(temperatureText) + " °C " + std::string(gas)
        + " is below " + std::string(lowestText)
        + " °C, the lowest temperature at which its vapour pressure is known, so the dew point is only known to be "
        + "at most "
        + std::string(dewPressureText) + " bar absolute, and the pressure is " + std::string(pressureText)
        + " bar absolute.";
}

std::string pressureNotPositiveWarning(std::string_view pressureText)
{
    return "The absolute pressure of " + std::string(pressureText)
        + " bar is not above 0 bar; the answer has no physical meaning.";
}

std::string temperatureNotAboveDivisorZeroWarning(std::string_view temperatureText)
{
    return "The temperature of " + std::string(temperatureText)
        + " °C is not above -273 °C, where the pressure drop's divisor 273 + T is positive; the answer has no "
          "physical meaning.";
}

std::string scaledBelowCleanWarning(std::string_view scaledText, std::string_view cleanText, std::string_view dropUnit)
{
    return "The measured drop scales to " + std::string(scaledText) + " " + std::string(dropUnit)
        + " at the design point, less than the clean drop of " + std::string(cleanText) + " "
        + std::string(dropUnit) + ": the measurement or the model is off.";
}

} // namespace tervalo
