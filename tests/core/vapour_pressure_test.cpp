#include "core/vapour_pressure.h"

#include "core/calculator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using tervalo::CondensingGas;
using tervalo::CondensingShares;

// Known points, not the correlation's own: the saturation pressures at
// 20 degC that the tables give (propane about 8.36 bar, n-butane about
// 2.08 bar absolute) and the normal boiling points, where the vapour
// pressure is the standard atmosphere.
TEST(VapourPressure, KnownPoints)
{
    const struct {
        const char* name;
        CondensingGas gas;
        long double celsius;
        long double bar;
        long double tolerance; // relative
    } table[] = {
        { "propane at 20 degC", CondensingGas::Propane, 20.0L, 8.364L, 0.005L },
        { "n-butane at 20 degC", CondensingGas::Butane, 20.0L, 2.080L, 0.005L },
        { "propane at its normal boiling point", CondensingGas::Propane, -42.1L, 1.01325L, 0.01L },
        { "n-butane at its normal boiling point", CondensingGas::Butane, -0.5L, 1.01325L, 0.01L },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const auto bar = tervalo::vapourPressure(row.gas, row.celsius);
        ASSERT_TRUE(bar.has_value());
        EXPECT_NEAR(static_cast<double>(*bar / row.bar), 1.0, static_cast<double>(row.tolerance));
    }
}

// Over the range a gas train sees it rises with the temperature; beyond the
// critical point there is no vapour pressure, nor below the triple point.
TEST(VapourPressure, RisesOverTheWorkingRangeAndEndsAtTheCriticalPoint)
{
    for (const CondensingGas gas : { CondensingGas::Propane, CondensingGas::Butane }) {
        long double last = 0.0L;
        for (int celsius = -40; celsius <= 60; ++celsius) {
            const auto bar = tervalo::vapourPressure(gas, celsius);
            ASSERT_TRUE(bar.has_value()) << celsius;
            EXPECT_GT(*bar, last) << celsius;
            last = *bar;
        }
    }
    EXPECT_FALSE(tervalo::vapourPressure(CondensingGas::Propane, 97.0L).has_value());
    EXPECT_TRUE(tervalo::vapourPressure(CondensingGas::Butane, 97.0L).has_value());
    EXPECT_FALSE(tervalo::vapourPressure(CondensingGas::Butane, -140.0L).has_value());
}

// The dew point of a blend lies between its gases' vapour pressures, as
// Raoult's law for the vapour puts it: 1 / (y1 / p1 + y2 / p2).
TEST(VapourPressure, DewPointOfABlend)
{
    const long double propane = *tervalo::vapourPressure(CondensingGas::Propane, 15.0L);
    const long double butane = *tervalo::vapourPressure(CondensingGas::Butane, 15.0L);
    EXPECT_EQ(*tervalo::dewPointPressure({ 1.0L, 0.0L }, 15.0), static_cast<double>(propane));
    const double blend = *tervalo::dewPointPressure({ 0.4L, 0.6L }, 15.0);
    EXPECT_NEAR(blend, static_cast<double>(1.0L / (0.4L / propane + 0.6L / butane)), 1e-12);
    EXPECT_GT(blend, static_cast<double>(butane));
    EXPECT_LT(blend, static_cast<double>(propane));
    // Diluted by air, the gas condenses only at a higher pressure.
    EXPECT_NEAR(*tervalo::dewPointPressure({ 0.5L, 0.0L }, 15.0), static_cast<double>(2.0L * propane), 1e-12);
    // Propane above its critical point leaves the butane to condense.
    EXPECT_NEAR(*tervalo::dewPointPressure({ 0.5L, 0.5L }, 100.0),
        static_cast<double>(2.0L * *tervalo::vapourPressure(CondensingGas::Butane, 100.0L)), 1e-9);
    EXPECT_FALSE(tervalo::dewPointPressure({ 1.0L, 0.0L }, 100.0).has_value());
    EXPECT_FALSE(tervalo::dewPointPressure({}, 15.0).has_value());
}

// Below a gas's range (its triple point) the gas is taken at the vapour
// pressure of the range's lowest temperature, more than its own: the dew
// point is then the most it can be, and the other gas still counts.
TEST(VapourPressure, BelowAGasRangeTheDewPointIsBounded)
{
    const long double butaneLowest = *tervalo::vapourPressure(CondensingGas::Butane, -138.29L + 1e-9L);
    const long double propane = *tervalo::vapourPressure(CondensingGas::Propane, -150.0L);
    EXPECT_NEAR(*tervalo::dewPointPressure({ 0.5L, 0.5L }, -150.0),
        static_cast<double>(1.0L / (0.5L / propane + 0.5L / butaneLowest)), 1e-9 * static_cast<double>(propane));
    EXPECT_EQ(tervalo::belowRange({ 0.5L, 0.5L }, -150.0), CondensingGas::Butane);
    EXPECT_EQ(tervalo::belowRange({ 1.0L, 0.0L }, -150.0), std::nullopt);
    EXPECT_EQ(tervalo::belowRange({ 1.0L, 0.0L }, -190.0), CondensingGas::Propane);
    EXPECT_EQ(tervalo::belowRange({ 0.0L, 1.0L }, -138.0), std::nullopt);
    EXPECT_TRUE(tervalo::dewPointPressure({ 1.0L, 0.0L }, -190.0).has_value());
}

TEST(VapourPressure, SharesOfTheListedGasesAndOfAMixture)
{
    const int propane = tervalo::findMedium("Propan");
    const int butane = tervalo::findMedium("Butan");
    EXPECT_EQ(tervalo::mediumShares(propane).propane, 1.0L);
    EXPECT_EQ(tervalo::mediumShares(butane).butane, 1.0L);
    EXPECT_FALSE(tervalo::mediumShares(tervalo::findMedium("Zemni plin")).any());
    EXPECT_FALSE(tervalo::mediumShares(tervalo::NoPosition).any());
    const tervalo::GasReading perCent = tervalo::readMixture("Propan=40,Butan=50,Zrak=10", U'.');
    const CondensingShares shares = tervalo::mixtureShares(perCent.shares, perCent.unit);
    EXPECT_NEAR(static_cast<double>(shares.propane), 0.4, 1e-15);
    EXPECT_NEAR(static_cast<double>(shares.butane), 0.5, 1e-15);
    const tervalo::GasReading fractions = tervalo::readMixture("Butan=0.25;Metan=0.75", U'.');
    EXPECT_EQ(tervalo::mixtureShares(fractions.shares, fractions.unit).butane, 0.25L);
}

} // namespace
