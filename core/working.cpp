#include "core/working.h"

#include "core/number_text.h"

#include <charconv>

namespace tervalo {

namespace {

class StepList final : public FormulaObserver {
public:
    explicit StepList(std::vector<FormulaStep>& steps) : m_steps(steps) { }
    void step(const FormulaStep& step) override { m_steps.push_back(step); }

private:
    std::vector<FormulaStep>& m_steps;
};

} // namespace

Working explainPoint(const OperatingPoint& point, char32_t decimalSymbol)
{
    Working working;
    StepList list(working.steps);
    answerPoint(point, decimalSymbol, working.answer, &list);
    return working;
}

Working explainValues(const PointValues& point, char32_t decimalSymbol)
{
    Working working;
    StepList list(working.steps);
    answerValues(point, decimalSymbol, working.answer, &list);
    return working;
}

std::string stepValueText(const FormulaStep& step, char32_t decimalSymbol)
{
    if (step.held == FormulaStep::Held::Double)
        return shortestText(static_cast<double>(step.value), decimalSymbol);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, step.value);
    std::string text(buffer, result.ptr);
    if (const auto point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, encodeDecimalSymbol(decimalSymbol));
    return text;
}

} // namespace tervalo
