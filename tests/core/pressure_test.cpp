/*
 * Checks how a typed pressure becomes an absolute one: the text is read with the given decimal
 * symbol, the atmosphere is added if there is one, and the sum comes back both as a double and as
 * text. The first test checks that conversion by itself, the second sends gauge and absolute
 * points through the full answer and compares them, and the third covers input that must fail. The
 * tests share no state and can run in any order.
 */
#include "core/pressure.h"

#include "core/answer.h"
#include "core/calculator.h"
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <optional>
#include <string>

namespace {

using tervalo::FilterKind;
using tervalo::OperatingPoint;
using tervalo::PressureReading;
using tervalo::StandardAtmosphere;

TEST(GaugePressure, TheAtmosphereIsAddedAndShownInTheFewestDigitsThatReadBack)
{
    const struct {
        const char* text;
        char32_t symbol;
        // Empty means the text is already absolute: nothing is added, though the text is still
        // rewritten, so "1e-3" comes back as "0.001".
        std::optional<double> atmosphere;
        const char* absolute;
    } table[] = {
        { "0", U'.', StandardAtmosphere, "1.01325" },
        { "2", U'.', StandardAtmosphere, "3.01325" },
        { " 0,5 ", U',', StandardAtmosphere, "1,51325" },
        { "16", U'.', StandardAtmosphere, "17.01325" },
        { "0.02", U'.', StandardAtmosphere, "1.03325" },
        { "2", U'.', 0.98, "2.98" },
        { "-1.01325", U'.', StandardAtmosphere, "0" },
        // The stored sum, not the decimal one: 1.01325 is no double.
        { "-1", U'.', StandardAtmosphere, "0.013249999999999984" },
        { "2.5", U'.', std::nullopt, "2.5" },
        { "1e-3", U'.', std::nullopt, "0.001" },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        const PressureReading reading = tervalo::readPressure(row.text, row.symbol, row.atmosphere);
        // The value is dereferenced below, so an empty reading has to end the test here.
        ASSERT_TRUE(reading.absolute) << reading.message;
        EXPECT_EQ(reading.absoluteText, row.absolute);
        // The text must read back as the very same double, not a close one. The comparison of
        // gauge and absolute points in the next test rests on this.
        EXPECT_EQ(*reading.absolute, tervalo::enterNumber(reading.absoluteText, row.symbol));
        EXPECT_EQ(reading.message, "");
    }
}

// A point whose pressure field is gauge answers exactly as the point whose
// field holds the absolute pressure's text, faults and the gate included.
TEST(GaugePressure, AGaugePointAnswersAsItsAbsolutePoint)
{
    const char* gauges[] = { "0", "1", "0.35", "5", "15.5", "-0.5", "-1.01325" };
    // Flow, pressure, temperature. The pressure stays empty because the loop supplies its own, and
    // the extreme rows are there to take both points down the same failing paths.
    const tervalo::FieldTexts others[]
        = { { "100", "", "15" }, { "0.37", "", "-40" }, { "1e200", "", "15" }, { "50", "", "-273" } };
    for (const tervalo::FilterRow& filter : tervalo::FilterTable) {
        for (std::size_t size = 0; size < filter.sizes.size(); ++size) {
            for (const char* gauge : gauges) {
                for (const auto& fields : others) {
                    SCOPED_TRACE(std::string(filter.name) + " " + std::string(filter.sizes[size].label) + " " + gauge
                        + " " + std::string(fields.flow) + " " + std::string(fields.temperature));
                    const PressureReading absolute = tervalo::readPressure(gauge, U'.', StandardAtmosphere);
                    ASSERT_TRUE(absolute.absolute);
                    // The cast is needed because brace initialisation refuses to narrow
                    // std::size_t to int.
                    OperatingPoint gaugePoint { filter.kind, static_cast<int>(size), 1,
                        { fields.flow, gauge, fields.temperature } };
                    // Set on this point alone; the other already holds the sum as text, and an
                    // atmosphere there would be added twice.
                    gaugePoint.atmosphere = StandardAtmosphere;
                    const OperatingPoint absolutePoint { filter.kind, static_cast<int>(size), 1,
                        { fields.flow, absolute.absoluteText, fields.temperature } };
                    const auto fromGauge = tervalo::answerPoint(gaugePoint, U'.');
                    const auto fromAbsolute = tervalo::answerPoint(absolutePoint, U'.');
                    EXPECT_EQ(fromGauge.verdict, fromAbsolute.verdict);
                    EXPECT_EQ(fromGauge.pressureDropText, fromAbsolute.pressureDropText);
                    EXPECT_EQ(fromGauge.velocityText, fromAbsolute.velocityText);
                    // Compared without tolerance, since both points should compute from the same
                    // double. NaN would fail here even if both had it, so faulted answers must
                    // carry comparable numbers too.
                    EXPECT_EQ(fromGauge.pressureDrop, fromAbsolute.pressureDrop);
                    EXPECT_EQ(fromGauge.message, fromAbsolute.message);
                }
            }
        }
    }
    // An absolute pressure of zero is refused by the gate, as a typed 0 is.
    OperatingPoint vacuum { FilterKind::Straight, 1, 0, { "100", "-1.01325", "15" } };
    vacuum.atmosphere = StandardAtmosphere;
    EXPECT_EQ(tervalo::answerPoint(vacuum, U'.').verdict, tervalo::Verdict::Incomplete);
    // A missing field stays missing rather than becoming one atmosphere.
    OperatingPoint missing { FilterKind::Straight, 1, 0, { "100", "", "15" } };
    missing.atmosphere = StandardAtmosphere;
    // Read as 0, the empty field would give 0 + 1.01325 = 1.01325 bar, a usable pressure, and the
    // gap would go unnoticed.
    EXPECT_EQ(tervalo::answerPoint(missing, U'.').verdict, tervalo::Verdict::Incomplete);
}

TEST(GaugePressure, FaultsOfTheFieldAndOfTheSum)
{
    // The readings are made while the table is built, before any trace is set, so an exception
    // escaping one of them would end the test without naming its row.
    const struct {
        const char* name;
        PressureReading reading;
        const char* message;
    } table[] = {
        { "unreadable", tervalo::readPressure("2 bar", U'.', StandardAtmosphere),
            "'2 bar' is not a valid floating point value." },
        { "beyond range", tervalo::readPressure("1e999", U'.', StandardAtmosphere), "Floating point overflow." },
        { "sum beyond range", tervalo::readPressure("1.7e308", U'.', 1e308), "Floating point overflow." },
        { "atmosphere 0", tervalo::readAtmosphere("0", U'.'), "The atmosphere must be a number above 0 bar." },
        { "atmosphere -1", tervalo::readAtmosphere("-1", U'.'), "The atmosphere must be a number above 0 bar." },
        { "atmosphere unreadable", tervalo::readAtmosphere("0,98", U'.'),
            "'0,98' is not a valid floating point value." },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.reading.absolute);
        // A failed reading leaves both value and text empty and sets only the message, the reverse
        // of a successful one.
        EXPECT_EQ(row.reading.absoluteText, "");
        EXPECT_EQ(row.reading.message, row.message);
    }
    const PressureReading atmosphere = tervalo::readAtmosphere("0,98", U',');
    ASSERT_TRUE(atmosphere.absolute);
    EXPECT_EQ(*atmosphere.absolute, 0.98);
    EXPECT_EQ(atmosphere.absoluteText, "0,98");

    OperatingPoint huge { FilterKind::Straight, 1, 0, { "100", "1.7e308", "15" } };
    // Each number fits a double, but their sum, 2.7e308, is above the largest, about 1.797e308.
    // The fault therefore comes from the addition, and it must still count as one of entry.
    huge.atmosphere = 1e308;
    const auto answer = tervalo::answerPoint(huge, U'.');
    EXPECT_EQ(answer.verdict, tervalo::Verdict::Fault);
    EXPECT_EQ(answer.faultStage, tervalo::FaultStage::Entry);
    EXPECT_EQ(answer.message, "Floating point overflow.");
    // The largest double itself is still accepted; only a sum beyond it overflows.
    EXPECT_EQ(tervalo::absoluteFromGauge(DBL_MAX, 0.0), DBL_MAX);
}

} // namespace
