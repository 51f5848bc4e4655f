#pragma once

// Where a gas of the list starts to condense: the vapour pressure of the two
// listed gases that do at a gas train's temperatures, propane and butane
// (taken as n-butane), and the dew point of a gas that holds them, taken as
// for an ideal mixture (Raoult): the gas condenses once
// p * sum(y_i / p_sat,i(T)) >= 1, p the absolute pressure and y_i the volume
// shares of propane and butane. Air, natural gas and methane do not condense
// at any temperature a filter sees, so they count for nothing here.

#include "core/gas.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tervalo {

enum class CondensingGas { Propane, Butane };

// The volume shares (fractions of 1) of the gases that condense.
struct CondensingShares {
    long double propane = 0.0L;
    long double butane = 0.0L;
    bool any() const { return propane > 0.0L || butane > 0.0L; }
};

// A medium of the list by its row: Propan and Butan whole, the others none.
CondensingShares mediumShares(int mediumPosition);
// A mixture as read (GasReading::shares in its unit).
CondensingShares mixtureShares(const std::vector<MixtureShare>& shares, ShareUnit unit);

// The vapour pressure [bar] at a temperature [degrees Celsius]; nullopt
// outside the correlation's range: below its lowest temperature, or above
// the critical temperature, where the gas no longer condenses.
std::optional<long double> vapourPressure(CondensingGas gas, long double celsius);

// The pressure [bar absolute] from which the gas condenses at the
// temperature, 1 / sum(y_i / p_sat,i(T)), stored as a double. A gas above
// its critical temperature adds nothing to the sum. A gas below its
// correlation's range (its triple point) is taken at its vapour pressure at
// the range's lowest temperature, which is more than its own: the pressure
// is then the most the dew point can be (belowRange names that gas), and no
// share cancels what the others say. Nullopt when nothing can condense
// there: no share of either gas, or both above their critical temperatures.
std::optional<double> dewPointPressure(const CondensingShares& shares, double celsius);

// The first gas with a share that is below its correlation's range at the
// temperature, if any.
std::optional<CondensingGas> belowRange(const CondensingShares& shares, double celsius);

// The lowest temperature of the gas's correlation [degrees Celsius].
double lowestCelsius(CondensingGas gas);

// The gas's name in a sentence: "propane", "n-butane".
std::string_view condensingGasName(CondensingGas gas);

} // namespace tervalo
