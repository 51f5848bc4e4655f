#include "core/model_line.h"

#include "core/errors.h"
#include "core/number_text.h"
#include "core/warnings.h"

#include <algorithm>
#include <cmath>

namespace tervalo {

namespace {

constexpr std::string_view WindowWords = "the window's formula";
constexpr std::string_view CorrectedWords = "the usual correction for a flow at normal conditions";

std::string_view words(PressureDropModel model)
{
    return model == PressureDropModel::Window ? WindowWords : CorrectedWords;
}

} // namespace

std::optional<double> otherModelDrop(const PointAnswer& answer)
{
    if (answer.verdict != Verdict::Computed)
        return std::nullopt;
    const PressureDropModel other
        = answer.values.model == PressureDropModel::Window ? PressureDropModel::Corrected : PressureDropModel::Window;
    double otherDrop = 0.0;
    try {
        otherDrop = pressureDropUnder(other, answer);
    } catch (const CalculationError&) {
        return std::nullopt; // no drop of its own to compare with
    }
    const long double shown = answer.pressureDrop;
    const long double apart = std::fabs(static_cast<long double>(otherDrop) - shown);
    if (shown == 0.0L || apart * 100.0L <= OtherModelPercent * std::fabs(shown))
        return std::nullopt;
    if (!std::isfinite(static_cast<double>(otherDrop / shown)))
        return std::nullopt;
    return otherDrop;
}

long double otherModelFactor(PressureDropModel shown, double pressure, double temperature)
{
    // Both drops are zeta Q^2 d times a factor of their own: the window's
    // p / (273 + T), the correction's (1.01325 / 273) (1.01325 / p)
    // ((273.15 + T) / 273.15); their ratio depends on p and T alone.
    const long double p = pressure;
    const long double t = temperature;
    const long double corrected = (static_cast<long double>(ReferencePointPressure) / 273.0L)
        * (static_cast<long double>(ReferencePointPressure) / p) * ((273.15L + t) / 273.15L);
    const long double window = p / (273.0L + t);
    return shown == PressureDropModel::Window ? corrected / window : window / corrected;
}

bool ModelComparer::add(const PointAnswer& answer)
{
    ++m_answers;
    if (answer.verdict != Verdict::Computed || answer.pressureDrop == 0.0)
        return false;
    // From the point's pressure and temperature, the same for every size,
    // gas and flow; a row of a batch costs a few operations, not a second
    // evaluation of the formulas.
    const long double ratio
        = otherModelFactor(answer.values.model, answer.values.pressure, answer.values.temperature);
    if (!(ratio > 0.0L) || !std::isfinite(ratio)
        || std::fabs(ratio - 1.0L) * 100.0L <= static_cast<long double>(OtherModelPercent))
        return false;
    const double factor = static_cast<double>(ratio);
    if (!std::isfinite(factor))
        return false; // beyond a double: no figure to give
    if (!m_line) {
        const std::optional<double> other = otherModelDrop(answer);
        if (!other)
            return false;
        m_line = ModelLine {};
        m_line->shown = answer.values.model;
        m_line->other = answer.values.model == PressureDropModel::Window ? PressureDropModel::Corrected
                                                                         : PressureDropModel::Window;
        m_line->lowestFactor = m_line->highestFactor = factor;
        m_line->pressureDrop = answer.pressureDrop;
        m_line->otherPressureDrop = *other;
    }
    m_line->lowestFactor = std::min(m_line->lowestFactor, factor);
    m_line->highestFactor = std::max(m_line->highestFactor, factor);
    ++m_line->points;
    return true;
}

void ModelComparer::add(const ModelComparer& later)
{
    if (!later.m_line) {
        m_answers += later.m_answers;
        return;
    }
    if (!m_line) {
        m_line = later.m_line;
        return;
    }
    m_line->lowestFactor = std::min(m_line->lowestFactor, later.m_line->lowestFactor);
    m_line->highestFactor = std::max(m_line->highestFactor, later.m_line->highestFactor);
    m_line->points += later.m_line->points;
    m_answers += later.m_answers;
}

std::optional<ModelLine> ModelComparer::line(std::optional<double> pressure, std::optional<double> temperature) const
{
    if (!m_line)
        return std::nullopt;
    ModelLine line = *m_line;
    line.onePoint = m_answers == 1 && pressure;
    line.pressure = pressure;
    line.temperature = temperature;
    return line;
}

std::optional<ModelLine> modelLineAt(PressureDropModel model, double pressure, double temperature)
{
    PointValues values;
    values.filter = FilterKind::Straight;
    values.sizePosition = 0;
    values.relativeDensity = 1.0;
    values.flow = 100.0;
    values.pressure = pressure;
    values.temperature = temperature;
    values.model = model;
    ModelComparer comparer;
    comparer.add(answerValues(values, U'.'));
    std::optional<ModelLine> line = comparer.line(pressure, temperature);
    if (line)
        line->onePoint = false; // every size and flow drawn
    return line;
}

std::string factorRangeText(double lowest, double highest, char32_t decimalSymbol)
{
    // A drop that underflows to 0 under the other model: a factor of 0.
    const auto figures = [decimalSymbol](double factor) {
        return factor == 0.0 ? std::string("0") : twoFigureText(factor, decimalSymbol);
    };
    const std::string low = figures(lowest);
    const std::string high = figures(highest);
    return low == high ? low : low + " to " + high;
}

std::string modelLineSentence(const ModelLine& line, char32_t decimalSymbol, std::string_view decision)
{
    const bool one = line.onePoint;
    std::string text = one ? "The pressure drop is by " : "The pressure drops are by ";
    text += words(line.shown);
    text += "; ";
    if (line.pressure && line.temperature) {
        text += "at " + sixFigureText(*line.pressure, decimalSymbol) + " bar absolute and "
            + sixFigureText(*line.temperature, decimalSymbol) + " °C ";
    } else {
        text += "at the rows' pressures and temperatures ";
    }
    text += std::string(words(line.other)) + " gives "
        + factorRangeText(line.lowestFactor, line.highestFactor, decimalSymbol) + (one ? " times it" : " times them")
        + " (--model " + std::string(modelName(line.other)) + ")";
    if (!decision.empty())
        text += ": " + std::string(decision);
    return text + ".";
}

std::string otherDropClause(std::string_view dropText, std::string_view unit)
{
    return "by it " + std::string(dropText) + " " + std::string(unit);
}

std::string smallestSizesClause(const std::vector<SmallestByFilter>& other, bool same)
{
    if (same)
        return "by it the smallest sizes within the limits are the same";
    std::string text = "by it the smallest sizes within the limits are ";
    for (std::size_t i = 0; i < other.size(); ++i) {
        if (i > 0)
            text += i + 1 == other.size() ? " and " : ", ";
        text += other[i].size ? other[i].filter + " " + *other[i].size : "no " + other[i].filter + " size";
    }
    return text;
}

std::string largestFlowsClause(double lowest, double highest, char32_t decimalSymbol)
{
    if (lowest == 1.0 && highest == 1.0)
        return "by it the largest flows are the same";
    return "by it the largest flows are " + factorRangeText(lowest, highest, decimalSymbol) + " times these";
}

std::string verdictClause(std::optional<std::string_view> otherVerdict)
{
    if (!otherVerdict)
        return "by it the verdict is the same";
    return "by it the verdict is \"" + std::string(*otherVerdict) + "\"";
}

} // namespace tervalo
