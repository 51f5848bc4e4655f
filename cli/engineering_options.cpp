#include "cli/engineering_options.h"

#include "cli/point_text.h"
#include "core/calculator.h"
#include "core/messages.h"
#include "core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tervalo::cli {

namespace {

// A value read like a field: the decimal symbol, the same grammar and range.
double readValue(std::string_view option, const std::string& text, char32_t symbol)
{
    double value = 0.0;
    switch (tryEnterNumber(text, symbol, value)) {
    case EntryFault::None:
        return value;
    case EntryFault::Unreadable:
        throw UsageError(std::string(option) + ": " + withClosingPeriod(conversionMessage(text)));
    case EntryFault::Overflow:
        break;
    }
    throw UsageError(std::string(option) + ": " + withClosingPeriod(OverflowMessage));
}

double readPositive(std::string_view option, const std::string& text, char32_t symbol)
{
    const double value = readValue(option, text, symbol);
    if (!(value > 0.0))
        throw UsageError(std::string(option) + " must be above 0: '" + text + "'");
    return value;
}

} // namespace

// The digits that round-trip through a single rounding may not survive
// number entry's two (to extended, then to double) when they lie next to a
// midpoint; more digits then close in on the double itself.
std::string exactText(double value, char32_t symbol)
{
    char buffer[800];
    for (int precision = 1; precision <= 767; ++precision) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
        std::string text(buffer, result.ptr);
        if (const auto point = text.find('.'); point != std::string::npos)
            text.replace(point, 1, encodeDecimalSymbol(symbol));
        double back = 0.0;
        if (tryEnterNumber(text, symbol, back) == EntryFault::None && back == value)
            return text;
    }
    return {};
}

std::string Gas::describe(char32_t decimalSymbol) const
{
    const std::string density = "relative density " + exactText(relativeDensity, decimalSymbol);
    if (name.empty())
        return density;
    return name + " (" + density + ")";
}

GasOptions::GasOptions(CLI::App& app)
{
    m_relativeDensity = app.add_option("--relative-density", m_relativeDensityText,
                               "A gas of one's own, by its relative density (air = 1), in place of MEDIUM")
                            ->type_name("D");
}

bool GasOptions::standsForMedium() const
{
    return m_relativeDensity->count() > 0 || (m_mixture && m_mixture->count() > 0);
}

Gas GasOptions::resolve(std::string_view medium, char32_t decimalSymbol) const
{
    Gas gas;
    if (m_relativeDensity->count() > 0) {
        gas.ownRelativeDensity = readPositive("--relative-density", m_relativeDensityText, decimalSymbol);
        gas.relativeDensity = *gas.ownRelativeDensity;
        return gas;
    }
    gas.mediumPosition = readMediumPosition(medium);
    gas.name = std::string(medium);
    gas.relativeDensity = lookUpMedium(gas.mediumPosition);
    return gas;
}

PressureOptions::PressureOptions(CLI::App& app)
{
    app.add_flag("--gauge", m_gauge, "PRESSURE is bar gauge; the atmosphere is added to it");
    m_atmosphere = app.add_option("--atmosphere", m_atmosphereText,
                          "The atmosphere added to a gauge pressure [bar] (default: 1.01325)")
                       ->type_name("P");
}

double PressureOptions::atmosphere(char32_t decimalSymbol) const
{
    if (m_atmosphere->count() == 0)
        return 1.01325;
    return readPositive("--atmosphere", m_atmosphereText, decimalSymbol);
}

PressureOptions::Field PressureOptions::absolute(const std::string& typed, char32_t decimalSymbol) const
{
    if (!m_gauge || typed.empty())
        return { typed, std::nullopt };
    double gauge = 0.0;
    // A text that number entry refuses stays as typed: the point reports it
    // as the window reports a field, in the fields' order.
    if (tryEnterNumber(typed, decimalSymbol, gauge) != EntryFault::None)
        return { typed, std::nullopt };
    const long double sum = static_cast<long double>(gauge) + static_cast<long double>(atmosphere(decimalSymbol));
    const double absolute = static_cast<double>(sum);
    if (std::isinf(absolute))
        return { typed, withClosingPeriod(OverflowMessage) };
    return { exactText(absolute, decimalSymbol), std::nullopt };
}

std::string PressureOptions::describe(double absolutePressure, const std::string& typed, char32_t decimalSymbol) const
{
    std::string text = exactText(absolutePressure, decimalSymbol) + " bar absolute";
    if (m_gauge) {
        double gauge = 0.0;
        tryEnterNumber(typed, decimalSymbol, gauge);
        text += " (" + exactText(gauge, decimalSymbol) + " bar gauge + "
            + exactText(atmosphere(decimalSymbol), decimalSymbol) + " bar atmosphere)";
    }
    return text;
}

FormatOption::FormatOption(CLI::App& app)
{
    app.add_option("--format", m_format, "Output format: text (default) or json")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({ "text", "json" }));
}

void printJson(const nlohmann::ordered_json& document)
{
    // Invalid UTF-8 (a field's bytes) is replaced rather than refused.
    printLine(document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

} // namespace tervalo::cli
