#include "core/warnings.h"

#include "core/errors.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/pressure.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tervalo {

namespace {

std::string_view trimSpaces(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

PointWarning ofKind(WarningKind kind)
{
    PointWarning warning;
    warning.kind = kind;
    return warning;
}

// The answer's drop, when the sentence shows it, and the pressure.
PointWarning made(WarningKind kind, const PointAnswer* drop, const std::string& pressureText)
{
    PointWarning warning;
    warning.kind = kind;
    if (drop) {
        warning.pressureDropText = drop->pressureDropText;
        warning.pressureDrop = drop->pressureDrop;
    }
    warning.pressureText = pressureText;
    return warning;
}

} // namespace

std::vector<PointWarning> pointWarningList(
    double pressure, const PointAnswer& answer, char32_t decimalSymbol, double atmosphere)
{
    std::vector<PointWarning> warnings;
    if (answer.verdict != Verdict::Computed)
        return warnings;
    // 10 % of p bar is 100 p mbar, exact in extended precision, so that the
    // boundary is exactly 10 % of the stored pressure.
    const long double share = static_cast<long double>(10 * CompressiblePercent) * pressure;
    if (std::fabs(static_cast<long double>(answer.pressureDrop)) > share)
        warnings.push_back(made(WarningKind::Compressible, &answer, sixFigureText(pressure, decimalSymbol)));
    const long double gauge = static_cast<long double>(pressure) - atmosphere;
    if (gauge > FilterClassPressure) {
        // Six figures unless they would read as the class itself.
        const double shown = static_cast<double>(gauge);
        std::string text = sixFigureText(shown, decimalSymbol);
        if (!(enterNumber(text, decimalSymbol) > FilterClassPressure))
            text = shortestText(shown, decimalSymbol);
        warnings.push_back(made(WarningKind::FilterClass, nullptr, text));
    }
    return warnings;
}

std::string warningSentence(const PointWarning& warning)
{
    switch (warning.kind) {
    case WarningKind::Compressible:
        return compressibleWarning(warning.pressureDropText, warning.pressureText, warning.dropUnit);
    case WarningKind::FilterClass:
        return filterClassWarning(warning.pressureText);
    case WarningKind::OtherModel:
        break;
    case WarningKind::BelowAtmosphere:
        return belowAtmosphereWarning(warning.pressureText, warning.pressureUnit);
    case WarningKind::Condensation:
        if (warning.belowRange)
            return condensationBelowRangeWarning(warning.temperatureText, warning.dewPressureText,
                warning.pressureText, condensingGasName(*warning.belowRange), warning.lowestTemperatureText);
        return condensationWarning(warning.temperatureText, warning.dewPressureText, warning.pressureText);
    case WarningKind::DewPointUnknown:
        return dewPointUnknownWarning(warning.temperatureText, warning.dewPressureText, warning.pressureText,
            condensingGasName(*warning.belowRange), warning.lowestTemperatureText);
    case WarningKind::PressureNotPositive:
        return pressureNotPositiveWarning(warning.pressureText);
    case WarningKind::TemperatureNotAboveDivisorZero:
        return temperatureNotAboveDivisorZeroWarning(warning.temperatureText);
    case WarningKind::ScaledBelowClean:
        return scaledBelowCleanWarning(warning.pressureDropText, warning.cleanDropText, warning.dropUnit);
    }
    return otherModelWarning(warning.pressureDropText, warning.otherPressureDropText, warning.dropUnit,
        warning.factorText, warning.otherModel);
}

std::string_view warningKindName(WarningKind kind)
{
    switch (kind) {
    case WarningKind::Compressible:
        return "drop-over-10-percent";
    case WarningKind::FilterClass:
        return "pressure-class";
    case WarningKind::OtherModel:
        return "model";
    case WarningKind::BelowAtmosphere:
        return "below-atmosphere";
    case WarningKind::Condensation:
        return "condensation";
    case WarningKind::DewPointUnknown:
        return "dew-point-unknown";
    case WarningKind::PressureNotPositive:
        return "pressure-not-positive";
    case WarningKind::TemperatureNotAboveDivisorZero:
        return "temperature-not-above-divisor-zero";
    case WarningKind::ScaledBelowClean:
        return "scaled-below-clean";
    }
    return "";
}

std::vector<std::string> pointWarnings(
    double pressure, const PointAnswer& answer, char32_t decimalSymbol, double atmosphere)
{
    std::vector<std::string> texts;
    for (const PointWarning& warning : pointWarningList(pressure, answer, decimalSymbol, atmosphere))
        texts.push_back(warningSentence(warning));
    return texts;
}

namespace {

// An empty field reads as 0 (the window's way) but gives no pressure.
bool belowAtmosphere(const OperatingPointCheck& check)
{
    return check.absolutePressure && !check.gauge && *check.absolutePressure < StandardAtmosphere
        && !trimSpaces(check.typedPressure).empty();
}

struct DewPointAt {
    double pressure = 0.0; // bar absolute; the most it can be when below is set
    std::optional<CondensingGas> below; // a gas below its vapour pressure's range
};

// The dew point when the point warns of it: the gas condenses there, or a
// gas below its range leaves the dew point bounded and the pressure short of
// the bound (it may condense).
std::optional<DewPointAt> dewPointWarned(const OperatingPointCheck& check)
{
    if (!check.absolutePressure || !check.temperature || !check.shares.any())
        return std::nullopt;
    const std::optional<double> dew = dewPointPressure(check.shares, *check.temperature);
    const std::optional<CondensingGas> below = belowRange(check.shares, *check.temperature);
    if (dew && (*check.absolutePressure >= *dew || below))
        return DewPointAt { *dew, below };
    return std::nullopt;
}

WarningKind condensationKind(const OperatingPointCheck& check, const DewPointAt& dew)
{
    return *check.absolutePressure >= dew.pressure ? WarningKind::Condensation : WarningKind::DewPointUnknown;
}

} // namespace

unsigned operatingPointWarningKinds(const OperatingPointCheck& check)
{
    unsigned kinds = 0;
    if (belowAtmosphere(check))
        kinds |= warningBit(WarningKind::BelowAtmosphere);
    if (const std::optional<DewPointAt> dew = dewPointWarned(check))
        kinds |= warningBit(condensationKind(check, *dew));
    return kinds;
}

std::vector<PointWarning> operatingPointWarningList(const OperatingPointCheck& check, char32_t decimalSymbol)
{
    std::vector<PointWarning> warnings;
    if (!check.absolutePressure)
        return warnings;
    const double pressure = *check.absolutePressure;
    if (belowAtmosphere(check)) {
        PointWarning warning = ofKind(WarningKind::BelowAtmosphere);
        warning.pressureText = std::string(trimSpaces(check.typedPressure));
        warning.pressureUnit = std::string(check.pressureUnit);
        warnings.push_back(std::move(warning));
    }
    if (const std::optional<DewPointAt> dew = dewPointWarned(check)) {
        PointWarning warning = ofKind(condensationKind(check, *dew));
        warning.pressureText = sixFigureText(pressure, decimalSymbol);
        warning.temperatureText = sixFigureText(*check.temperature, decimalSymbol);
        warning.dewPressureText = formatResult(dew->pressure, decimalSymbol);
        warning.belowRange = dew->below;
        if (dew->below)
            warning.lowestTemperatureText = shortestText(lowestCelsius(*dew->below), decimalSymbol);
        warnings.push_back(std::move(warning));
    }
    return warnings;
}

std::vector<PointWarning> outOfRangeWarningList(
    std::optional<double> absolutePressure, std::optional<double> temperature, char32_t decimalSymbol)
{
    std::vector<PointWarning> warnings;
    if (absolutePressure && !(*absolutePressure > 0.0)) {
        PointWarning warning = ofKind(WarningKind::PressureNotPositive);
        warning.pressureText = sixFigureText(*absolutePressure, decimalSymbol);
        warnings.push_back(std::move(warning));
    }
    if (temperature && !(*temperature > -273.0)) {
        PointWarning warning = ofKind(WarningKind::TemperatureNotAboveDivisorZero);
        warning.temperatureText = sixFigureText(*temperature, decimalSymbol);
        warnings.push_back(std::move(warning));
    }
    return warnings;
}

std::optional<PointWarning> scaledBelowClean(
    double scaledDrop, std::string_view scaledText, double cleanDrop, std::string_view cleanText)
{
    if (!(scaledDrop < cleanDrop))
        return std::nullopt;
    PointWarning warning = ofKind(WarningKind::ScaledBelowClean);
    warning.pressureDropText = std::string(scaledText);
    warning.cleanDropText = std::string(cleanText);
    warning.pressureDrop = scaledDrop;
    warning.otherPressureDrop = cleanDrop;
    return warning;
}

std::vector<std::string> warningSentences(const std::vector<PointWarning>& warnings)
{
    std::vector<std::string> texts;
    for (const PointWarning& warning : warnings)
        texts.push_back(warningSentence(warning));
    return texts;
}

std::string twoFigureText(double value, char32_t decimalSymbol)
{
    // The C++ library rounds the exact binary value correctly: "d.de±x".
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 1).ptr;
    const std::string scientific(buffer, end);
    const char first = scientific[0];
    const char second = scientific[2];
    const int exponent = std::stoi(scientific.substr(scientific.find('e') + 1));
    std::string text;
    if (exponent >= 1) {
        text = { first, second };
        text.append(static_cast<std::size_t>(exponent - 1), '0');
        return text;
    }
    const std::string symbol = encodeDecimalSymbol(decimalSymbol);
    if (exponent == 0)
        return std::string(1, first) + symbol + second;
    return "0" + symbol + std::string(static_cast<std::size_t>(-exponent - 1), '0') + first + second;
}

void WarningGroups::add(std::string_view subject, const std::vector<PointWarning>& warnings, const Sentence& sentence)
{
    ++m_rows;
    for (const PointWarning& warning : warnings) {
        const std::string text = sentence(warning);
        auto group
            = std::find_if(m_groups.begin(), m_groups.end(), [&text](const Group& seen) { return seen.text == text; });
        if (group == m_groups.end()) {
            const auto comparison = [](WarningKind kind) { return kind == WarningKind::OtherModel ? 1 : 0; };
            const auto later = std::find_if(m_groups.begin(), m_groups.end(),
                [&](const Group& seen) { return comparison(seen.kind) > comparison(warning.kind); });
            group = m_groups.insert(later, { warning.kind, text, {} });
        }
        group->subjects.emplace_back(subject);
    }
}

void WarningGroups::addForPoint(const std::vector<PointWarning>& warnings, const Sentence& sentence)
{
    for (const PointWarning& warning : warnings) {
        std::string text = sentence(warning);
        if (std::none_of(m_groups.begin(), m_groups.end(), [&text](const Group& seen) { return seen.text == text; }))
            m_groups.push_back({ warning.kind, std::move(text), {}, true });
    }
}

bool WarningGroups::everyRow(const Group& group) const
{
    return group.point || group.subjects.size() == m_rows;
}

} // namespace tervalo
