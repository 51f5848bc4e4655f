#include "core/vapour_pressure.h"

#include "core/calculator.h"
#include "core/number_text.h"

#include <cmath>

namespace tervalo {

namespace {

// The DIPPR equation 101, ln P = C1 + C2 / T + C3 ln T + C4 T^C5, P in Pa
// and T in K, with the constants of Perry's Chemical Engineers' Handbook,
// 8th edition (2008), Table 2-8, "Vapor Pressure of Inorganic and Organic
// Liquids". Each holds from the triple point to the critical point:
// propane 85.47 to 369.83 K (-187.68 to 96.68 degC), n-butane 134.86 to
// 425.12 K (-138.29 to 151.97 degC). At 20 degC they give 8.375 bar and
// 2.080 bar; at the normal boiling points, -42.1 and -0.5 degC, 1.012 and
// 1.015 bar.
struct Correlation {
    long double c1, c2, c3, c4, c5;
    long double lowest; // K
    long double critical; // K
};

constexpr Correlation Propane { 59.078L, -3492.6L, -6.0669L, 1.0919e-5L, 2.0L, 85.47L, 369.83L };
constexpr Correlation Butane { 66.343L, -4363.2L, -7.046L, 9.4509e-6L, 2.0L, 134.86L, 425.12L };

constexpr long double ZeroCelsius = 273.15L; // K
constexpr long double PascalPerBar = 1e5L;

const Correlation& correlation(CondensingGas gas)
{
    return gas == CondensingGas::Propane ? Propane : Butane;
}

// The equation [bar] at a temperature [K] in its range.
long double saturated(const Correlation& c, long double kelvin)
{
    const long double logPascal = c.c1 + c.c2 / kelvin + c.c3 * std::log(kelvin) + c.c4 * std::pow(kelvin, c.c5);
    return std::exp(logPascal) / PascalPerBar;
}

} // namespace

CondensingShares mediumShares(int mediumPosition)
{
    // Looked up once: a batch asks for every row.
    static const int propane = findMedium("Propan");
    static const int butane = findMedium("Butan");
    CondensingShares shares;
    if (mediumPosition == propane)
        shares.propane = 1.0L;
    else if (mediumPosition == butane)
        shares.butane = 1.0L;
    return shares;
}

CondensingShares mixtureShares(const std::vector<MixtureShare>& shares, ShareUnit unit)
{
    const long double whole = unit == ShareUnit::PerCent ? 100.0L : 1.0L;
    CondensingShares result;
    for (const MixtureShare& share : shares) {
        const CondensingShares pure = mediumShares(share.mediumPosition);
        result.propane += pure.propane * share.share / whole;
        result.butane += pure.butane * share.share / whole;
    }
    return result;
}

std::optional<long double> vapourPressure(CondensingGas gas, long double celsius)
{
    const Correlation& c = correlation(gas);
    const long double kelvin = celsius + ZeroCelsius;
    if (!(kelvin >= c.lowest && kelvin <= c.critical))
        return std::nullopt;
    return saturated(c, kelvin);
}

std::optional<double> dewPointPressure(const CondensingShares& shares, double celsius)
{
    long double sum = 0.0L;
    const struct {
        CondensingGas gas;
        long double share;
    } parts[] = { { CondensingGas::Propane, shares.propane }, { CondensingGas::Butane, shares.butane } };
    for (const auto& part : parts) {
        if (!(part.share > 0.0L))
            continue;
        const Correlation& c = correlation(part.gas);
        const long double kelvin = celsius + ZeroCelsius;
        if (kelvin > c.critical)
            continue;
        sum += part.share / saturated(c, kelvin < c.lowest ? c.lowest : kelvin);
    }
    if (!(sum > 0.0L))
        return std::nullopt;
    return storeAsDouble(1.0L / sum);
}

std::optional<CondensingGas> belowRange(const CondensingShares& shares, double celsius)
{
    const long double kelvin = celsius + ZeroCelsius;
    if (shares.propane > 0.0L && kelvin < Propane.lowest)
        return CondensingGas::Propane;
    if (shares.butane > 0.0L && kelvin < Butane.lowest)
        return CondensingGas::Butane;
    return std::nullopt;
}

double lowestCelsius(CondensingGas gas)
{
    return static_cast<double>(correlation(gas).lowest - ZeroCelsius);
}

std::string_view condensingGasName(CondensingGas gas)
{
    return gas == CondensingGas::Propane ? "propane" : "n-butane";
}

} // namespace tervalo
