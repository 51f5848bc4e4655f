#pragma once

// A gas of one's own: a relative density given as a number, or a mixture of
// the listed gases by volume. Either enters the formulas where the medium
// table's value does (OperatingPoint::relativeDensity, PointValues).
//
// A mixture is entries gas=share, "Propan=40,Butan=60": each gas a label of
// MediumTable or of MixtureOnlyGases (by its formula or its Croatian name)
// exactly (spaces around it ignored), each share read by number
// entry with the decimal symbol. Entries are separated by ',' or ';', except
// that the decimal symbol itself never separates: with ',' as the decimal
// symbol only ';' does ("Propan=40,5;Butan=59,5"). The shares are per cent
// when they add up to 100 within 0.01, fractions when they add up to 1
// within 0.0001 (the same 0.01 %); the sum is taken in extended precision,
// and both bounds allow a further 1e-12 (absolute) for the rounding of the
// shares as read (at most five, none above the sum). The relative density
// is the share-weighted sum, sum(share * table value) / 100 (or / 1), summed
// in the table's order so that the order of the entries does not matter,
// and stored as a double. The per cent and the fraction form of one blend
// may differ in the last bit, as 40 / 100 and 0.4 do.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tervalo {

// The molar mass of dry air the relative densities below are taken against
// [g/mol].
inline constexpr long double AirMolarMass = 28.9647L;

// Gases a mixture may hold besides the medium list's, which the window does
// not list. Each relative density is M / 28.9647 g/mol, M from the
// conventional standard atomic weights of IUPAC's Commission on Isotopic
// Abundances and Atomic Weights (Meija et al., "Atomic weights of the
// elements 2013", Pure Appl. Chem. 88 (2016) 265-291, Table 3: H 1.008,
// C 12.011, N 14.007, O 15.999), the ideal-gas ratio of densities at the
// same pressure and temperature. None of them condenses at a gas train's
// temperatures.
struct MixtureGasRow {
    std::string_view formula;
    std::string_view name; // Croatian
    long double molarMass; // g/mol
    double relativeDensity() const { return static_cast<double>(molarMass / AirMolarMass); }
};

inline constexpr std::array<MixtureGasRow, 5> MixtureOnlyGases { {
    { "CO2", "Ugljikov dioksid", 12.011L + 2 * 15.999L },
    { "N2", "Dušik", 2 * 14.007L },
    { "O2", "Kisik", 2 * 15.999L },
    { "H2", "Vodik", 2 * 1.008L },
    { "C2H6", "Etan", 2 * 12.011L + 6 * 1.008L },
} };

// The position of a mixture's gas: a row of MediumTable, or MediumTable's
// size plus a row of MixtureOnlyGases; NoPosition for neither.
int findMixtureGas(std::string_view label);
// Its relative density.
double mixtureGasDensity(int position);

enum class ShareUnit { PerCent, Fraction };

struct MixtureShare {
    int mediumPosition; // the gas's position (findMixtureGas)
    double share; // as read, in ShareUnit
};

struct GasReading {
    // Set when the text was read; otherwise message says why.
    std::optional<double> relativeDensity;
    // A mixture's entries in the order given; empty for a relative density.
    std::vector<MixtureShare> shares;
    ShareUnit unit = ShareUnit::PerCent;
    std::string message; // closing period included; empty when read
};

// A relative density read like a field (number entry's grammar and range)
// that must be above zero.
GasReading readRelativeDensity(std::string_view text, char32_t decimalSymbol);

// A mixture as above.
GasReading readMixture(std::string_view text, char32_t decimalSymbol);

} // namespace tervalo
