#pragma once

// Gauge pressure: absolute = gauge + atmosphere, the sum taken in extended
// precision and stored as a double, so that a gauge text gives one absolute
// double wherever it is read. An operating point whose atmosphere is set
// (OperatingPoint::atmosphere) has its pressure field read this way by
// answerPoint; readPressure does the same for a text read on its own (the
// largest flow, the service check).

#include <optional>
#include <string>
#include <string_view>

namespace tervalo {

inline constexpr double StandardAtmosphere = 1.01325; // bar

// Throws OverflowError for a sum beyond the double range.
double absoluteFromGauge(double gauge, double atmosphere);

struct PressureReading {
    std::optional<double> absolute; // bar; set when read
    // The absolute pressure as shortestText shows it: the fewest digits
    // that read back as the stored double ("3.01325" for a gauge "2").
    std::string absoluteText;
    std::string message; // closing period included; empty when read
};

// A pressure field's value as read, and how the absolute pressure was
// reached from it: for a gauge pressure, the atmosphere added.
struct PressureValue {
    std::optional<double> typed; // bar as typed, gauge when atmosphere is set; unset when empty or refused
    std::optional<double> atmosphere; // bar; set for a gauge pressure
    // The pressure that enters the formulas; unset when typed is, or when
    // the gauge sum overflows.
    std::optional<double> absolute;
};

// The value of a field already read (unset for an empty or refused field),
// made absolute with the atmosphere when one is given.
PressureValue pressureValue(std::optional<double> typed, std::optional<double> atmosphere);

// A pressure field read by number entry, as absolute bar, or as gauge bar
// when an atmosphere is given. Either may be zero or negative here; the
// calculation's gate and the callers' own checks judge them.
PressureReading readPressure(std::string_view text, char32_t decimalSymbol, std::optional<double> atmosphere);

// An atmosphere read like a field; it must be above zero.
PressureReading readAtmosphere(std::string_view text, char32_t decimalSymbol);

} // namespace tervalo
