#include "core/working.h"

#include "core/answer.h"
#include "core/calculator.h"
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace {

using tervalo::FormulaStep;
using tervalo::Verdict;

constexpr std::array<std::string_view, 17> StepNames { "flow squared", "resistance term: × loss coefficient",
    "× relative density", "× pressure", "× 0.0027", "× 1000", "divisor 273 + T", "pressure drop: ÷ divisor", "4 × flow",
    "× 1.01325", "273.15 + T", "× (273.15 + T)", "bore squared", "× 0.011309724", "× pressure", "× 273.15",
    "velocity: numerator ÷ denominator" };
constexpr std::size_t ResistanceStep = 1;
constexpr std::size_t DropStep = 7;
constexpr std::size_t VelocityStep = 16;

// Over every size and medium and a table of fields: the working's answer is
// answerPoint's, its stored steps are the calculation state's own doubles,
// every step is named in order, and each value's text reads back as it.
TEST(Working, TheStepsEndInTheStoredResultsOfTheCalculation)
{
    const tervalo::FieldTexts points[] = { { "100", "2", "15" }, { "0.37", "1.01325", "-40" }, { "4500", "7", "60" },
        { "-12.5", "0.5", "-272.9" }, { "3e5", "16", "1e3" }, { "0.001", "1e-3", "0" } };
    for (const tervalo::FilterRow& filter : tervalo::FilterTable) {
        for (std::size_t size = 0; size < filter.sizes.size(); ++size) {
            for (std::size_t medium = 0; medium < tervalo::MediumTable.size(); ++medium) {
                for (const auto& fields : points) {
                    SCOPED_TRACE(std::string(filter.name) + " " + std::string(filter.sizes[size].label) + " "
                        + std::string(tervalo::MediumTable[medium].label) + " " + std::string(fields.flow) + " "
                        + std::string(fields.pressure) + " " + std::string(fields.temperature));
                    const tervalo::OperatingPoint point { filter.kind, static_cast<int>(size), static_cast<int>(medium),
                        fields };
                    const tervalo::Working working = tervalo::explainPoint(point, U'.');
                    const tervalo::PointAnswer answer = tervalo::answerPoint(point, U'.');
                    ASSERT_EQ(working.answer.verdict, Verdict::Computed);
                    EXPECT_EQ(working.answer.pressureDropText, answer.pressureDropText);
                    EXPECT_EQ(working.answer.velocityText, answer.velocityText);

                    tervalo::CalculatorState state;
                    state.selectSize(filter.kind, static_cast<int>(size));
                    state.selectMedium(static_cast<int>(medium));
                    state.takeInFields(fields, U'.');
                    ASSERT_EQ(state.calculate(tervalo::FieldCompleteness::Complete), Verdict::Computed);

                    ASSERT_EQ(working.steps.size(), StepNames.size());
                    for (std::size_t i = 0; i < StepNames.size(); ++i) {
                        const FormulaStep& step = working.steps[i];
                        EXPECT_EQ(step.name, StepNames[i]);
                        EXPECT_FALSE(step.unit.empty());
                        const bool stored = i == ResistanceStep || i == DropStep || i == VelocityStep;
                        EXPECT_EQ(step.held == FormulaStep::Held::Double, stored) << step.name;
                        const std::string text = tervalo::stepValueText(step, U',');
                        if (stored) {
                            EXPECT_EQ(tervalo::enterNumber(text, U','), step.value) << text;
                        } else {
                            EXPECT_EQ(tervalo::readNumber(text, U','), step.value) << text;
                        }
                    }
                    EXPECT_EQ(working.steps[ResistanceStep].value, state.ResistanceTerm);
                    EXPECT_EQ(working.steps[DropStep].value, state.PressureDrop);
                    EXPECT_EQ(working.steps[VelocityStep].value, state.Velocity);
                    EXPECT_EQ(working.steps[DropStep].value, answer.pressureDrop);
                    EXPECT_EQ(working.steps[VelocityStep].value, answer.velocity);
                }
            }
        }
    }
}

// The worked example, each value the hand product of the one before (914 *
// 0.0027 = 2.4678, 2467.8 / 288 = 8.56875, 405.3 * 288.15 = 116787.195...),
// with the tails of extended rounding where the decimal is no binary value.
TEST(Working, WorkedExampleTexts)
{
    const tervalo::Working working
        = tervalo::explainPoint({ tervalo::FilterKind::Straight, 1, 0, { "100", "2", "15" } }, U'.');
    const char* expected[] = { "10000", "457", "457", "914", "2.4678000000000000001", "2467.8", "288", "8.56875", "400",
        "405.3", "288.15", "116787.19499999999999", "3025", "34.2119151", "68.4238302", "18689.969219129999999",
        "6.248656358431195" };
    ASSERT_EQ(working.steps.size(), std::size(expected));
    for (std::size_t i = 0; i < working.steps.size(); ++i)
        EXPECT_EQ(tervalo::stepValueText(working.steps[i], U'.'), expected[i]) << working.steps[i].name;
    EXPECT_EQ(working.answer.pressureDropText, "8.569");
    EXPECT_EQ(working.answer.velocityText, "6.249");
}

TEST(Working, AFaultEndsTheStepsWhereItArisesAndARefusalHasNone)
{
    // -273: the divisor is zero and the pressure drop is never stored.
    const tervalo::Working atZero
        = tervalo::explainPoint({ tervalo::FilterKind::Straight, 1, 0, { "100", "2", "-273" } }, U'.');
    EXPECT_EQ(atZero.answer.verdict, Verdict::Fault);
    EXPECT_EQ(atZero.answer.message, "Floating point division by zero.");
    ASSERT_EQ(atZero.steps.size(), DropStep);
    EXPECT_EQ(atZero.steps.back().name, "divisor 273 + T");
    EXPECT_EQ(atZero.steps.back().value, 0.0L);

    const tervalo::Working refused
        = tervalo::explainPoint({ tervalo::FilterKind::Straight, 1, tervalo::NoPosition, { "100", "2", "15" } }, U'.');
    EXPECT_EQ(refused.answer.verdict, Verdict::Incomplete);
    EXPECT_TRUE(refused.steps.empty());

    const tervalo::Working unread
        = tervalo::explainPoint({ tervalo::FilterKind::Straight, 1, 0, { "100", "2 bar", "15" } }, U'.');
    EXPECT_EQ(unread.answer.verdict, Verdict::Fault);
    EXPECT_TRUE(unread.steps.empty());

    // Numbers already read take the same steps.
    const tervalo::Working values = tervalo::explainValues({ tervalo::FilterKind::Angled, 3, 0.6, 250, 3, 20 }, U'.');
    ASSERT_EQ(values.steps.size(), StepNames.size());
    EXPECT_EQ(values.steps[VelocityStep].value, values.answer.velocity);
}

} // namespace
