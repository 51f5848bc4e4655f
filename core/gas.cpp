#include "core/gas.h"

#include "core/calculator.h"
#include "core/messages.h"
#include "core/number_text.h"

#include <array>
#include <cmath>

namespace tervalo {

namespace {

constexpr long double SumSlack = 1e-12L;

std::string_view trimSpaces(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool isSeparator(char c, char32_t decimalSymbol)
{
    return (c == ',' || c == ';') && static_cast<char32_t>(static_cast<unsigned char>(c)) != decimalSymbol;
}

GasReading refused(std::string message)
{
    GasReading reading;
    reading.message = std::move(message);
    return reading;
}

} // namespace

int findMixtureGas(std::string_view label)
{
    const int medium = findMedium(label);
    if (medium != NoPosition)
        return medium;
    for (std::size_t i = 0; i < MixtureOnlyGases.size(); ++i) {
        if (label == MixtureOnlyGases[i].formula || label == MixtureOnlyGases[i].name)
            return static_cast<int>(MediumTable.size() + i);
    }
    return NoPosition;
}

double mixtureGasDensity(int position)
{
    const auto row = static_cast<std::size_t>(position);
    return row < MediumTable.size() ? MediumTable[row].relativeDensity
                                    : MixtureOnlyGases[row - MediumTable.size()].relativeDensity();
}

GasReading readRelativeDensity(std::string_view text, char32_t decimalSymbol)
{
    double value = 0.0;
    switch (tryEnterNumber(text, decimalSymbol, value)) {
    case EntryFault::None:
        break;
    case EntryFault::Unreadable:
        return refused(withClosingPeriod(conversionMessage(text)));
    case EntryFault::Overflow:
        return refused(withClosingPeriod(OverflowMessage));
    }
    if (!(value > 0.0))
        return refused(std::string(RelativeDensityMessage));
    GasReading reading;
    reading.relativeDensity = value;
    return reading;
}

GasReading readMixture(std::string_view text, char32_t decimalSymbol)
{
    if (trimSpaces(text).empty())
        return refused(mixtureEmptyMessage(decimalSymbol));

    GasReading reading;
    constexpr std::size_t Gases = MediumTable.size() + MixtureOnlyGases.size();
    std::array<bool, Gases> given {};
    std::array<double, Gases> shareOf {};
    long double sum = 0.0L;
    std::size_t number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && !isSeparator(text[end], decimalSymbol))
            ++end;
        const std::string_view entry = text.substr(start, end - start);
        start = end + 1;
        ++number;

        if (trimSpaces(entry).empty())
            return refused(mixtureEmptyEntryMessage(number));
        const auto equals = entry.find('=');
        if (equals == std::string_view::npos)
            return refused(mixtureNoShareMessage(trimSpaces(entry)));
        const std::string_view label = trimSpaces(entry.substr(0, equals));
        const std::string_view shareText = entry.substr(equals + 1);
        if (trimSpaces(shareText).empty())
            return refused(mixtureNoShareMessage(trimSpaces(entry)));
        const int position = findMixtureGas(label);
        if (position == NoPosition)
            return refused(mixtureUnknownGasMessage(label));
        if (given[position])
            return refused(mixtureGasTwiceMessage(label));
        given[position] = true;

        double share = 0.0;
        switch (tryEnterNumber(shareText, decimalSymbol, share)) {
        case EntryFault::None:
            break;
        case EntryFault::Unreadable:
            return refused(mixtureShareUnreadableMessage(label, trimSpaces(shareText), decimalSymbol));
        case EntryFault::Overflow:
            return refused(mixtureShareOverflowMessage(label, trimSpaces(shareText)));
        }
        if (share < 0.0)
            return refused(mixtureShareNegativeMessage(label, trimSpaces(shareText)));
        shareOf[position] = share;
        sum += share;
        reading.shares.push_back({ position, share });
    }

    long double whole = 0.0L;
    if (std::fabs(sum - 100.0L) <= 0.01L + SumSlack) {
        reading.unit = ShareUnit::PerCent;
        whole = 100.0L;
    } else if (std::fabs(sum - 1.0L) <= 0.0001L + SumSlack) {
        reading.unit = ShareUnit::Fraction;
        whole = 1.0L;
    } else {
        return refused(mixtureSumMessage(shortestText(static_cast<double>(sum), decimalSymbol), decimalSymbol));
    }

    long double weighted = 0.0L;
    for (std::size_t i = 0; i < Gases; ++i) {
        if (given[i])
            weighted += shareOf[i] * static_cast<long double>(mixtureGasDensity(static_cast<int>(i)));
    }
    reading.relativeDensity = static_cast<double>(weighted / whole);
    return reading;
}

} // namespace tervalo
