#include "core/answer.h"
#include "core/calculator.h"
#include "core/errors.h"
#include "core/pressure.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace {

using tervalo::answerPoint;
using tervalo::CalculatorState;
using tervalo::FieldCompleteness;
using tervalo::FilterKind;
using tervalo::OperatingPoint;
using tervalo::Verdict;

constexpr int DN50 = 1;
constexpr int Zrak = 0;

TEST(Tables, LookupsAndTheEmptyPosition)
{
    EXPECT_EQ(tervalo::sizeTable(FilterKind::Straight).size(), 5u);
    EXPECT_EQ(tervalo::sizeTable(FilterKind::Angled).size(), 4u);
    EXPECT_EQ(tervalo::lookUpSize(FilterKind::Straight, 4).boreDiameter, 159);
    EXPECT_EQ(tervalo::lookUpSize(FilterKind::Angled, 3).lossCoefficient, 0.00256);
    EXPECT_THROW(tervalo::lookUpSize(FilterKind::Angled, 4), std::out_of_range);
    EXPECT_EQ(tervalo::lookUpSize(FilterKind::Angled, -1).boreDiameter, 0);
    EXPECT_EQ(tervalo::lookUpSize(FilterKind::Straight, -1).lossCoefficient, 0.0);
    EXPECT_EQ(tervalo::lookUpMedium(-1), 0.0);
    EXPECT_EQ(tervalo::lookUpMedium(4), 2.091);
    EXPECT_EQ(tervalo::findSize(FilterKind::Angled, "DN150"), tervalo::NoPosition);
    EXPECT_EQ(tervalo::findSize(FilterKind::Straight, "DN150"), 4);
    EXPECT_EQ(tervalo::findMedium("Zemni plin"), 1);
    EXPECT_EQ(tervalo::findMedium("zrak"), tervalo::NoPosition);
}

TEST(Tables, EveryFilterTypeAtItsOwnIndex)
{
    for (std::size_t i = 0; i < tervalo::FilterTable.size(); ++i) {
        const auto kind = tervalo::filterKindAt(static_cast<int>(i));
        EXPECT_EQ(static_cast<std::size_t>(kind), i);
        EXPECT_EQ(tervalo::sizeTable(kind).data(), tervalo::FilterTable[i].sizes.data());
    }
    EXPECT_EQ(tervalo::FilterTable[0].name, "straight");
    EXPECT_EQ(tervalo::FilterTable[1].name, "angled");
    EXPECT_THROW(tervalo::filterKindAt(-1), std::out_of_range);
    EXPECT_THROW(tervalo::filterKindAt(static_cast<int>(tervalo::FilterTable.size())), std::out_of_range);
}

TEST(Answer, WorkedExampleWithEitherSymbol)
{
    const auto point = answerPoint({ FilterKind::Straight, DN50, Zrak, { "100", "2", "15" } }, U'.');
    EXPECT_EQ(point.verdict, Verdict::Computed);
    EXPECT_EQ(point.pressureDropText, "8.569");
    EXPECT_EQ(point.velocityText, "6.249");
    EXPECT_EQ(point.message, "");
    // The stored doubles behind the texts.
    CalculatorState state;
    state.selectSize(FilterKind::Straight, DN50);
    state.selectMedium(Zrak);
    state.takeInFields({ "100", "2", "15" }, U'.');
    ASSERT_EQ(state.calculate(FieldCompleteness::Complete), Verdict::Computed);
    EXPECT_EQ(point.pressureDrop, state.PressureDrop);
    EXPECT_EQ(point.velocity, state.Velocity);
    const auto comma = answerPoint({ FilterKind::Straight, DN50, Zrak, { "100,0", "2", "15" } }, U',');
    EXPECT_EQ(comma.pressureDropText, "8,569");
    EXPECT_EQ(comma.velocityText, "6,249");
}

struct GateCase {
    const char* name;
    OperatingPoint point;
    Verdict verdict;
};

TEST(Answer, GateNeedsSizeMediumFlowPressureAndThreeFilledFields)
{
    const GateCase table[] = {
        { "complete, temperature zero", { FilterKind::Straight, DN50, Zrak, { "100", "2", "0" } }, Verdict::Computed },
        { "no size", { FilterKind::Straight, -1, Zrak, { "100", "2", "15" } }, Verdict::Incomplete },
        { "no medium", { FilterKind::Straight, DN50, -1, { "100", "2", "15" } }, Verdict::Incomplete },
        { "zero flow", { FilterKind::Straight, DN50, Zrak, { "0", "2", "15" } }, Verdict::Incomplete },
        { "negative zero flow", { FilterKind::Straight, DN50, Zrak, { "-0", "2", "15" } }, Verdict::Incomplete },
        { "zero pressure", { FilterKind::Straight, DN50, Zrak, { "100", "0", "15" } }, Verdict::Incomplete },
        { "empty flow", { FilterKind::Straight, DN50, Zrak, { "", "2", "15" } }, Verdict::Incomplete },
        { "empty temperature", { FilterKind::Angled, DN50, Zrak, { "100", "2", "" } }, Verdict::Incomplete },
        { "negative pressure", { FilterKind::Angled, 0, 4, { "100", "-2", "15" } }, Verdict::Computed },
        { "underflowing flow", { FilterKind::Straight, DN50, Zrak, { "1e-400", "2", "15" } }, Verdict::Incomplete },
    };
    for (const GateCase& row : table) {
        SCOPED_TRACE(row.name);
        const auto answer = answerPoint(row.point, U'.');
        EXPECT_EQ(answer.verdict, row.verdict);
        if (row.verdict == Verdict::Incomplete) {
            EXPECT_EQ(answer.message, tervalo::IncompleteWarning);
        }
    }
    const auto negative = answerPoint({ FilterKind::Angled, 0, 4, { "100", "-2", "15" } }, U'.');
    EXPECT_EQ(negative.pressureDropText.front(), '-');
    EXPECT_EQ(negative.velocityText.front(), '-');
}

TEST(Gate, OnlyTheLengthOfTheFieldsCounts)
{
    EXPECT_EQ(tervalo::completeness({ "1", " ", "abc" }), FieldCompleteness::Complete);
    EXPECT_EQ(tervalo::completeness({ "1", "2", "" }), FieldCompleteness::Incomplete);
    CalculatorState state;
    state.selectSize(FilterKind::Straight, DN50);
    state.selectMedium(Zrak);
    state.Flow = 100;
    state.Pressure = 2;
    EXPECT_TRUE(state.passesGate(FieldCompleteness::Complete));
    EXPECT_FALSE(state.passesGate(FieldCompleteness::Incomplete));
}

struct FaultCase {
    const char* name;
    OperatingPoint point;
    const char* message;
    tervalo::FaultStage stage;
};

TEST(Answer, FaultsCarryTheirMessages)
{
    using enum tervalo::FaultStage;
    const FaultCase table[] = {
        { "temperature -273", { FilterKind::Straight, DN50, Zrak, { "100", "2", "-273" } },
            "Floating point division by zero.", Formulas },
        { "0/0 from an underflowed resistance term", { FilterKind::Straight, DN50, Zrak, { "1e-170", "2", "-273" } },
            "Invalid floating point operation.", Formulas },
        { "resistance term overflows", { FilterKind::Straight, DN50, Zrak, { "1e200", "2", "15" } },
            "Floating point overflow.", Formulas },
        // Leaving the field brings the term up to date before any gate.
        { "resistance term overflows while no medium is chosen",
            { FilterKind::Straight, DN50, -1, { "1e200", "2", "15" } }, "Floating point overflow.", Formulas },
        { "pressure drop overflows", { FilterKind::Straight, DN50, Zrak, { "1e150", "1e200", "15" } },
            "Floating point overflow.", Formulas },
        { "velocity overflows", { FilterKind::Straight, DN50, Zrak, { "1e150", "1e-300", "15" } },
            "Floating point overflow.", Formulas },
        { "pressure beyond the double range", { FilterKind::Straight, DN50, Zrak, { "100", "1e400", "15" } },
            "Floating point overflow.", Entry },
        { "unreadable temperature", { FilterKind::Straight, DN50, Zrak, { "100", "2", "15 C" } },
            "'15 C' is not a valid floating point value.", Entry },
        { "unreadable flow before an overflowing pressure", { FilterKind::Straight, -1, -1, { "1,5", "1e400", "" } },
            "'1,5' is not a valid floating point value.", Entry },
        { "overflowing flow before an unreadable pressure", { FilterKind::Straight, -1, -1, { "1e400", "x", "" } },
            "Floating point overflow.", Entry },
    };
    for (const FaultCase& row : table) {
        SCOPED_TRACE(row.name);
        const auto answer = answerPoint(row.point, U'.');
        EXPECT_EQ(answer.verdict, Verdict::Fault);
        EXPECT_EQ(answer.faultStage, row.stage);
        EXPECT_EQ(answer.message, row.message);
        EXPECT_EQ(answer.pressureDropText, "");
        EXPECT_EQ(answer.velocityText, "");
    }
}

// A relative density given for the point, and numbers already read, take
// the very path of the table's medium and the typed fields.
TEST(Answer, OwnGasAndReadNumbersGiveTheTablesTexts)
{
    for (std::size_t medium = 0; medium < tervalo::MediumTable.size(); ++medium) {
        SCOPED_TRACE(std::string(tervalo::MediumTable[medium].label));
        for (const tervalo::FieldTexts fields : { tervalo::FieldTexts { "100", "2", "15" },
                 tervalo::FieldTexts { "0.37", "1.01325", "-40" }, tervalo::FieldTexts { "4500", "7", "60" } }) {
            OperatingPoint listed { FilterKind::Angled, 2, static_cast<int>(medium), fields };
            const auto fromTable = answerPoint(listed, U'.');
            OperatingPoint own = listed;
            own.mediumPosition = tervalo::NoPosition;
            own.relativeDensity = tervalo::MediumTable[medium].relativeDensity;
            const auto fromDensity = answerPoint(own, U'.');
            const auto fromValues = tervalo::answerValues(
                { FilterKind::Angled, 2, tervalo::MediumTable[medium].relativeDensity,
                    std::stod(std::string(fields.flow)), std::stod(std::string(fields.pressure)),
                    std::stod(std::string(fields.temperature)) },
                U'.');
            ASSERT_EQ(fromTable.verdict, Verdict::Computed);
            for (const auto* other : { &fromDensity, &fromValues }) {
                EXPECT_EQ(other->pressureDropText, fromTable.pressureDropText);
                EXPECT_EQ(other->velocityText, fromTable.velocityText);
                EXPECT_EQ(other->pressureDrop, fromTable.pressureDrop);
            }
        }
    }
    EXPECT_EQ(
        tervalo::answerValues({ FilterKind::Straight, DN50, 0.0, 100, 2, 15 }, U'.').verdict, Verdict::Incomplete);
}

// What the answer was worked out from travels with it whatever the verdict:
// each field read on its own, so that a field after a faulty one is there
// too, and how a gauge pressure became absolute.
TEST(Answer, CarriesWhatItReadWhateverTheVerdict)
{
    using std::nullopt;
    struct Expected {
        std::optional<double> flow, typed, atmosphere, absolute, temperature;
    };
    const auto at = [](tervalo::FieldTexts fields, std::optional<double> atmosphere = nullopt, int medium = Zrak) {
        OperatingPoint point { FilterKind::Angled, 2, medium, fields };
        point.atmosphere = atmosphere;
        return point;
    };
    const double gaugeSum = tervalo::absoluteFromGauge(2, tervalo::StandardAtmosphere);
    const struct {
        const char* name;
        OperatingPoint point;
        Verdict verdict;
        Expected read;
        double relativeDensity;
    } table[] = {
        { "computed", at({ "100", "2", "15" }), Verdict::Computed, { 100, 2, nullopt, 2, 15 }, 1.0 },
        { "gauge", at({ "100", "2", "15" }, tervalo::StandardAtmosphere), Verdict::Computed,
            { 100, 2, tervalo::StandardAtmosphere, gaugeSum, 15 }, 1.0 },
        { "fields after an unreadable one", at({ "1,5", "0.5", "-300" }), Verdict::Fault,
            { nullopt, 0.5, nullopt, 0.5, -300 }, 1.0 },
        { "after one beyond range", at({ "1e400", "x", "20" }), Verdict::Fault,
            { nullopt, nullopt, nullopt, nullopt, 20 }, 1.0 },
        { "gauge sum beyond range", at({ "100", "1.7e308", "15" }, 1e308), Verdict::Fault,
            { 100, 1.7e308, 1e308, nullopt, 15 }, 1.0 },
        { "empty fields and no medium", at({ "", "", "15" }, tervalo::StandardAtmosphere, tervalo::NoPosition),
            Verdict::Incomplete, { nullopt, nullopt, tervalo::StandardAtmosphere, nullopt, 15 }, 0.0 },
        { "formulas fail", at({ "100", "2", "-273" }), Verdict::Fault, { 100, 2, nullopt, 2, -273 }, 1.0 },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const auto answer = answerPoint(row.point, U'.');
        EXPECT_EQ(answer.verdict, row.verdict);
        ASSERT_TRUE(answer.inputs);
        const tervalo::InputsRead& read = *answer.inputs;
        EXPECT_EQ(read.filter, FilterKind::Angled);
        EXPECT_EQ(read.sizePosition, 2);
        EXPECT_EQ(read.relativeDensity, row.relativeDensity);
        EXPECT_EQ(read.mediumPosition, row.point.mediumPosition);
        EXPECT_EQ(read.fields.flow, row.read.flow);
        EXPECT_EQ(read.fields.pressure.typed, row.read.typed);
        EXPECT_EQ(read.fields.pressure.atmosphere, row.read.atmosphere);
        EXPECT_EQ(read.fields.pressure.absolute, row.read.absolute);
        EXPECT_EQ(read.fields.temperature, row.read.temperature);
        // A front whose labels named no row reads the fields the same way.
        const tervalo::FieldsRead alone = tervalo::readFields(row.point.fields, U'.', row.point.atmosphere);
        EXPECT_EQ(alone.flow, read.fields.flow);
        EXPECT_EQ(alone.pressure.absolute, read.fields.pressure.absolute);
        EXPECT_EQ(alone.temperature, read.fields.temperature);
        // The window's own view of the fields stays: all three read, or none.
        EXPECT_EQ(answer.entered.has_value(), answer.faultStage != tervalo::FaultStage::Entry);
    }

    OperatingPoint own = at({ "100", "2", "15" });
    own.relativeDensity = 0.62;
    const auto answer = answerPoint(own, U'.');
    ASSERT_TRUE(answer.inputs);
    EXPECT_EQ(answer.inputs->relativeDensity, 0.62);
    EXPECT_EQ(answer.inputs->mediumPosition, tervalo::NoPosition);
    EXPECT_EQ(answer.values.relativeDensity, 0.62);
}

TEST(Answer, MessageHoldsTheWholeFieldNulBytesIncluded)
{
    const std::string flow("5\0x", 3);
    const auto answer = answerPoint({ FilterKind::Straight, DN50, Zrak, { flow, "2", "15" } }, U'.');
    EXPECT_EQ(answer.message, "'" + flow + "' is not a valid floating point value.");
}

TEST(Calculate, AbsoluteZeroOfTheVelocityIsNoFault)
{
    // 273.15 + T is about 2.3e-14 here, because the constant is extended and T a double.
    const auto point = answerPoint({ FilterKind::Straight, DN50, Zrak, { "100", "2", "-273.15" } }, U'.');
    EXPECT_EQ(point.verdict, Verdict::Computed);
    EXPECT_EQ(point.velocityText, "0.000");
    EXPECT_EQ(point.pressureDropText.front(), '-');
}

TEST(Calculate, FaultLeavesEarlierResultsAndStopsBeforeTheRest)
{
    CalculatorState state;
    state.selectSize(FilterKind::Straight, DN50);
    state.selectMedium(Zrak);
    state.takeInFields({ "100", "2", "15" }, U'.');
    ASSERT_EQ(state.calculate(FieldCompleteness::Complete), Verdict::Computed);
    const CalculatorState before = state;

    // The pressure drop is stored, then the velocity overflows.
    state.takeInFields({ "1e150", "1e-300", "" }, U'.');
    EXPECT_THROW(state.calculate(FieldCompleteness::Complete), tervalo::OverflowError);
    EXPECT_NE(state.PressureDrop, before.PressureDrop);
    EXPECT_EQ(state.Velocity, before.Velocity);
    EXPECT_EQ(state.Temperature, 15.0);

    // A field that cannot be read stops the update there.
    state = before;
    EXPECT_THROW(state.takeInFields({ "50", "x", "20" }, U'.'), tervalo::ConversionError);
    EXPECT_EQ(state.Flow, 50.0);
    EXPECT_EQ(state.Pressure, before.Pressure);
    EXPECT_EQ(state.Temperature, before.Temperature);
    EXPECT_THROW(state.takeInFields({ "60", "1e400", "20" }, U'.'), tervalo::OverflowError);
    EXPECT_EQ(state.Flow, 60.0);
    EXPECT_EQ(state.Pressure, before.Pressure);

    // An overflowing resistance term keeps the old one.
    state = before;
    state.Flow = 1e200;
    EXPECT_THROW(state.UpdateResistanceTerm(), tervalo::OverflowError);
    EXPECT_EQ(state.ResistanceTerm, before.ResistanceTerm);
}

TEST(Calculate, ResultsAlwaysBelongToTheCurrentFlow)
{
    // A new flow taken in, then a pressure that cannot be read: the field
    // update stops before the resistance term is refreshed. A calculation
    // that follows (Enter, a medium change) must still use the new flow for
    // both figures.
    CalculatorState state;
    state.selectSize(FilterKind::Straight, DN50);
    state.selectMedium(Zrak);
    state.takeInFields({ "100", "2", "15" }, U'.');
    state.UpdateResistanceTerm();
    ASSERT_EQ(state.calculate(FieldCompleteness::Complete), Verdict::Computed);
    EXPECT_THROW(state.takeInFields({ "250", "2x", "15" }, U'.'), tervalo::ConversionError);
    ASSERT_EQ(state.calculate(FieldCompleteness::Complete), Verdict::Computed);

    const auto texts = tervalo::resultTexts(state, U'.');
    const auto fresh = answerPoint({ FilterKind::Straight, DN50, Zrak, { "250", "2", "15" } }, U'.');
    EXPECT_EQ(texts.pressureDrop, fresh.pressureDropText);
    EXPECT_EQ(texts.velocity, fresh.velocityText);
}

} // namespace
