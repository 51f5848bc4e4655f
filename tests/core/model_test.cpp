#include "core/model.h"

#include "core/answer.h"
#include "core/calculator.h"
#include "core/working.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using tervalo::FilterKind;
using tervalo::PointValues;
using tervalo::PressureDropModel;
using tervalo::Verdict;

tervalo::PointAnswer answer(PointValues values)
{
    const tervalo::PointAnswer computed = tervalo::answerValues(values, U'.');
    EXPECT_EQ(computed.verdict, Verdict::Computed) << computed.message;
    return computed;
}

// At 1.01325 bar absolute and 0 °C the two models give the same double, for
// every size and gas; the velocity never depends on the model.
TEST(Model, TheTwoAgreeAtTheReferencePoint)
{
    for (const tervalo::FilterRow& filter : tervalo::FilterTable) {
        for (int size = 0; size < static_cast<int>(filter.sizes.size()); ++size) {
            for (const tervalo::MediumRow& medium : tervalo::MediumTable) {
                SCOPED_TRACE(std::string(filter.name) + " " + std::string(filter.sizes[size].label) + " "
                    + std::string(medium.label));
                PointValues values { filter.kind, size, medium.relativeDensity, 137.25, 1.01325, 0.0 };
                const auto window = answer(values);
                values.model = PressureDropModel::Corrected;
                const auto corrected = answer(values);
                EXPECT_EQ(corrected.pressureDrop, window.pressureDrop);
                EXPECT_EQ(corrected.pressureDropText, window.pressureDropText);
                EXPECT_EQ(corrected.velocity, window.velocity);
            }
        }
    }
}

// Away from it the window's drop is (p / 1.01325)^2 (273 / (273 + T))
// (273.15 / (273.15 + T)) times the corrected one: about 3.5 at 2 bar and
// 15 °C, 22 at 5 bar; a little under 1 for warm gas at the atmosphere.
TEST(Model, TheWindowsDropOverTheCorrectedOne)
{
    const struct {
        double pressure;
        double temperature;
        double roughly;
    } cases[] = { { 2.0, 15.0, 3.5 }, { 2.5, 20.0, 5.3 }, { 5.0, 15.0, 22.0 }, { 1.01325, 40.0, 0.76 },
        { 0.5, -20.0, 0.28 }, { 10.0, 60.0, 65.0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pressure) + " bar, " + std::to_string(c.temperature) + " °C");
        PointValues values { FilterKind::Angled, 2, 1.562, 480.0, c.pressure, c.temperature };
        const double window = answer(values).pressureDrop;
        values.model = PressureDropModel::Corrected;
        const double corrected = answer(values).pressureDrop;
        const double expected = (c.pressure / 1.01325) * (c.pressure / 1.01325) * (273.0 / (273.0 + c.temperature))
            * (273.15 / (273.15 + c.temperature));
        EXPECT_NEAR(window / corrected, expected, expected * 1e-13);
        EXPECT_NEAR(window / corrected, c.roughly, c.roughly * 0.05);
    }
}

// The answer's other model: the window's drop from a corrected answer and the
// corrected drop from a window's answer, each as that model computes it.
TEST(Model, TheOtherModelFromTheSameAnswer)
{
    PointValues values { FilterKind::Straight, 1, 1.0, 100.0, 2.0, 15.0 };
    const auto window = answer(values);
    values.model = PressureDropModel::Corrected;
    const auto corrected = answer(values);
    EXPECT_EQ(tervalo::pressureDropUnder(PressureDropModel::Corrected, window), corrected.pressureDrop);
    EXPECT_EQ(tervalo::pressureDropUnder(PressureDropModel::Window, corrected), window.pressureDrop);
    EXPECT_EQ(window.pressureDropText, "8.569");
    EXPECT_EQ(corrected.pressureDropText, "2.448");
}

// The working under the corrected model ends in its own steps, the last of
// them the stored drop; a result beyond a double is a fault, not infinity.
TEST(Model, WorkingAndOverflow)
{
    const tervalo::Working working = tervalo::explainValues(
        { FilterKind::Straight, 1, 1.0, 100.0, 2.0, 15.0, PressureDropModel::Corrected }, U'.');
    ASSERT_FALSE(working.steps.empty());
    EXPECT_EQ(working.steps.back().name, "pressure drop, corrected");
    EXPECT_EQ(static_cast<double>(working.steps.back().value), working.answer.pressureDrop);

    const auto overflow = tervalo::answerValues(
        { FilterKind::Straight, 0, 1.0, 1e150, 1e-300, 15.0, PressureDropModel::Corrected }, U'.');
    EXPECT_EQ(overflow.verdict, Verdict::Fault);
    EXPECT_EQ(overflow.message, "Floating point overflow.");
}

// K on the nominal bore gives, with the model's own velocity at the reference
// point, the window's drop there: dp [Pa] = K rho v^2 / 2.
TEST(Model, NominalLossCoefficientGivesTheDropAtTheReferencePoint)
{
    for (const tervalo::FilterRow& filter : tervalo::FilterTable) {
        for (int size = 0; size < static_cast<int>(filter.sizes.size()); ++size) {
            SCOPED_TRACE(std::string(filter.name) + " " + std::string(filter.sizes[size].label));
            const auto reference = answer({ filter.kind, size, 0.6, 250.0, 1.01325, 0.0 });
            const long double k = tervalo::nominalLossCoefficient(filter.sizes[size]);
            const long double density = 1.293L * 0.6L;
            const long double drop = k * density * reference.velocity * reference.velocity / 2.0L / 100.0L;
            EXPECT_NEAR(static_cast<double>(drop), reference.pressureDrop, reference.pressureDrop * 1e-14);
        }
    }
}

TEST(Model, Names)
{
    for (const tervalo::ModelRow& row : tervalo::ModelTable)
        EXPECT_EQ(tervalo::findModel(row.name), row.model);
    EXPECT_EQ(tervalo::findModel("Window"), std::nullopt);
}

} // namespace
