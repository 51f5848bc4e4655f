#pragma once

// The units an engineer's numbers come in, and the one place where they are
// turned into the model's: flow in m3/h at normal conditions (0 degC and
// 1.01325 bar), pressure in bar, temperature in degrees Celsius; and the
// units the results can be shown in besides mbar and m/s. Every conversion
// runs in extended precision and is stored once as a double.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tervalo {

enum class FlowUnit { Normal, Standard, Operating, Mass, Power };
enum class PressureUnit { Bar, Millibar, Kilopascal, Pascal, Megapascal, Psi };
enum class TemperatureUnit { Celsius, Kelvin, Fahrenheit };
enum class DropUnit { Millibar, Pascal, Kilopascal, Psi, InchWater, MillimetreWater };
enum class VelocityUnit { MetrePerSecond, FootPerSecond };

// What a flow in another unit needs besides its value.
struct FlowBasis {
    double relativeDensity = 0.0; // kg/h
    double calorificValue = 0.0; // kW: kWh per m3 at normal conditions
    double absolutePressure = 0.0; // m3/h at the operating point: bar absolute
    double temperature = 0.0; // and degC
};

// One unit, everything about it: its name on the command line, the text that
// labels a value in it, what the option's help says of it, how its
// conversion into the model's unit is explained (%1, %2 the figures it
// takes: a factor; the operating point's pressure and temperature; the
// relative density; the calorific value), and the conversion itself: for a
// pressure or drop or velocity how many pascals or metres per second one of
// it is, otherwise a formula (0 and none where the unit is the model's).
template <typename Unit> struct UnitRow {
    Unit unit;
    std::string_view name;
    std::string_view label;
    long double siPerUnit;
    std::string_view help;
    std::string_view how = "x %1";
    long double (*formula)(long double value, const FlowBasis& basis) = nullptr;
};

// The constants, each exact by definition unless said otherwise:
// - 1 psi = 0.45359237 kg x 9.80665 m/s2 / (0.0254 m)2: the avoirdupois pound
//   and the inch of the international yard and pound agreement (1959), the
//   standard acceleration of gravity (3rd CGPM, 1901).
// - 1 mmH2O = 1 mm x 1000 kg/m3 x 9.80665 m/s2 = 9.80665 Pa and
//   1 inH2O = 25.4 mmH2O, the conventional water columns (NIST SP 811, B.8).
// - 1 ft = 0.3048 m (the same agreement).
// - 0 degC = 273.15 K; degF = 32 + 1.8 x degC.
// - Standard conditions 15 degC and normal conditions 0 degC, both at
//   1.01325 bar (ISO 13443).
// - Dry air at normal conditions 1.293 kg/m3: its molar mass 28.9647 g/mol
//   over the molar volume 22.414 l/mol gives 1.2923, rounded as the gas
//   trade's tables give it; a gas's density is that times its relative
//   density.
// - The atmosphere at an altitude of h metres,
//   1.01325 x (1 - 2.25577e-5 x h)^5.25588 bar: the troposphere of the ICAO
//   standard atmosphere (ISO 2533), 288.15 K at sea level falling by
//   0.0065 K/m (0.0065 / 288.15 = 2.25577e-5), the exponent g M / (R L).
inline constexpr long double PsiInPascal = 0.45359237L * 9.80665L / (0.0254L * 0.0254L);
inline constexpr long double MillimetreWaterInPascal = 9.80665L;
inline constexpr long double FootInMetre = 0.3048L;
inline constexpr long double ZeroCelsiusInKelvin = 273.15L;
inline constexpr long double StandardTemperature = 15.0L; // degC
inline constexpr long double ReferencePressure = 1.01325L; // bar
inline constexpr long double AirDensityAtNormal = 1.293L; // kg/m3

inline constexpr auto FlowUnits = std::to_array<UnitRow<FlowUnit>>({
    { FlowUnit::Normal, "Nm3/h", "m3/h at normal conditions", 0.0L, "Nm3/h (default: m3/h at 0 degC and 1.01325 bar)",
        "" },
    { FlowUnit::Standard, "Sm3/h", "m3/h at standard conditions (15 degC, 1.01325 bar)", 0.0L,
        "Sm3/h (at 15 degC and 1.01325 bar)", "x 273.15 / 288.15",
        [](long double flow, const FlowBasis&) {
            return flow * ZeroCelsiusInKelvin / (ZeroCelsiusInKelvin + StandardTemperature);
        } },
    { FlowUnit::Operating, "m3/h", "m3/h at the operating pressure and temperature", 0.0L,
        "m3/h (at the operating pressure and temperature)", "x %1 bar / 1.01325 bar x 273.15 / (273.15 + %2)",
        [](long double flow, const FlowBasis& basis) {
            return flow * static_cast<long double>(basis.absolutePressure) / ReferencePressure * ZeroCelsiusInKelvin
                / (ZeroCelsiusInKelvin + static_cast<long double>(basis.temperature));
        } },
    { FlowUnit::Mass, "kg/h", "kg/h", 0.0L,
        "kg/h (through the gas's density at normal conditions, 1.293 kg/m3 times its relative density)",
        "/ (1.293 kg/m3 x relative density %1)",
        [](long double flow, const FlowBasis& basis) {
            return flow / (AirDensityAtNormal * static_cast<long double>(basis.relativeDensity));
        } },
    { FlowUnit::Power, "kW", "kW", 0.0L, "kW (with --calorific-value)", "/ %1 kWh/m3",
        [](long double flow, const FlowBasis& basis) {
            return flow / static_cast<long double>(basis.calorificValue);
        } },
});

inline constexpr auto PressureUnits = std::to_array<UnitRow<PressureUnit>>({
    { PressureUnit::Bar, "bar", "bar", 1e5L, "bar (default)" },
    { PressureUnit::Millibar, "mbar", "mbar", 100.0L, "mbar" },
    { PressureUnit::Kilopascal, "kPa", "kPa", 1e3L, "kPa" },
    { PressureUnit::Pascal, "Pa", "Pa", 1.0L, "Pa" },
    { PressureUnit::Megapascal, "MPa", "MPa", 1e6L, "MPa" },
    { PressureUnit::Psi, "psi", "psi", PsiInPascal, "psi" },
});

inline constexpr auto TemperatureUnits = std::to_array<UnitRow<TemperatureUnit>>({
    { TemperatureUnit::Celsius, "C", "degC", 0.0L, "C (default, degrees Celsius)", "" },
    { TemperatureUnit::Kelvin, "K", "K", 0.0L, "K", "- 273.15",
        [](long double degrees, const FlowBasis&) { return degrees - ZeroCelsiusInKelvin; } },
    { TemperatureUnit::Fahrenheit, "F", "degF", 0.0L, "F (degrees Fahrenheit)", "(- 32) x 5/9",
        [](long double degrees, const FlowBasis&) { return (degrees - 32.0L) * 5.0L / 9.0L; } },
});

inline constexpr auto DropUnits = std::to_array<UnitRow<DropUnit>>({
    { DropUnit::Millibar, "mbar", "mbar", 100.0L, "mbar (default)" },
    { DropUnit::Pascal, "Pa", "Pa", 1.0L, "Pa" },
    { DropUnit::Kilopascal, "kPa", "kPa", 1e3L, "kPa" },
    { DropUnit::Psi, "psi", "psi", PsiInPascal, "psi" },
    { DropUnit::InchWater, "inH2O", "inH2O", 25.4L * MillimetreWaterInPascal, "inH2O" },
    { DropUnit::MillimetreWater, "mmH2O", "mmH2O", MillimetreWaterInPascal,
        "mmH2O (the conventional water columns, 9.80665 Pa per mm)" },
});

inline constexpr auto VelocityUnits = std::to_array<UnitRow<VelocityUnit>>({
    { VelocityUnit::MetrePerSecond, "m/s", "m/s", 1.0L, "m/s (default)" },
    { VelocityUnit::FootPerSecond, "ft/s", "ft/s", FootInMetre, "ft/s" },
});

template <typename Unit> const UnitRow<Unit>& unitRow(std::span<const UnitRow<Unit>> table, Unit unit)
{
    for (const UnitRow<Unit>& row : table) {
        if (row.unit == unit)
            return row;
    }
    return table.front();
}

template <typename Unit> std::string unitName(std::span<const UnitRow<Unit>> table, Unit unit)
{
    return std::string(unitRow<Unit>(table, unit).name);
}

// What the option's help says of every unit of a table: "bar (default),
// mbar, ... or psi".
template <typename Unit> std::string unitsHelp(std::span<const UnitRow<Unit>> table)
{
    std::string text;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i > 0)
            text += i + 1 == table.size() ? " or " : ", ";
        text += table[i].help;
    }
    return text;
}

// The row named exactly so, or nullopt.
template <typename Unit> std::optional<Unit> findUnit(std::span<const UnitRow<Unit>> table, std::string_view name)
{
    for (const UnitRow<Unit>& row : table) {
        if (row.name == name)
            return row.unit;
    }
    return std::nullopt;
}

// Each conversion to the model's unit, of a value as number entry reads a
// text to extended precision (readNumber), so that 288.15 K is 15 degC;
// the result stored as a double (OverflowError beyond its range).
double pressureToBar(long double value, PressureUnit unit);
double temperatureToCelsius(long double value, TemperatureUnit unit);

double flowToNormal(long double value, FlowUnit unit, const FlowBasis& basis);

// The atmosphere at an altitude in metres, in bar: the standard
// atmosphere's troposphere, which ends at TroposphereTop; above it the
// formula no longer holds (at 20 km it gives 0.0433 bar, not 0.0553).
inline constexpr double TroposphereTop = 11000.0; // m
double atmosphereAtAltitude(long double metres);

// A result in mbar or m/s shown in another unit.
double dropInUnit(double millibar, DropUnit unit);
double velocityInUnit(double metresPerSecond, VelocityUnit unit);
// The other way, for a drop measured in the unit shown: the value in mbar
// (OverflowError beyond the double range).
double dropToMillibar(long double value, DropUnit unit);

} // namespace tervalo
