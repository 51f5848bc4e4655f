#pragma once

// Gauge pressure: absolute = gauge + atmosphere, the sum taken in extended
// precision and stored as a double, so that a gauge text gives one absolute
// double wherever it is read. An operating point whose atmosphere is set
// (OperatingPoint::atmosphere) has its pressure field read this way by
// answerPoint; readPressure and FieldReader do the same for a text read on
// its own (the largest flow, the service check, a chart).

#include "core/number_text.h"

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

// Values typed one after another, read as the fields are: each on its own
// whatever came before it, the first that is empty or cannot be read giving
// the message (the window's warning for missing inputs, or number entry's
// error text). For the tools whose values are not a point's three fields:
// the service check, the largest flow, a chart.
class FieldReader {
public:
    explicit FieldReader(char32_t decimalSymbol) : m_decimalSymbol(decimalSymbol) { }
    std::optional<double> value(std::string_view text);
    // Gauge with the atmosphere added when one is given; a sum beyond the
    // doubles is the field's overflow.
    PressureValue pressure(std::string_view text, std::optional<double> atmosphere);
    // Closing period included; empty while every value so far was read.
    const std::string& message() const { return m_message; }

private:
    void note(std::string_view text, EntryFault fault);
    char32_t m_decimalSymbol;
    std::string m_message;
};

// A pressure field read by number entry, as absolute bar, or as gauge bar
// when an atmosphere is given. Either may be zero or negative here; the
// calculation's gate and the callers' own checks judge them.
PressureReading readPressure(std::string_view text, char32_t decimalSymbol, std::optional<double> atmosphere);

// An atmosphere read like a field; it must be above zero.
PressureReading readAtmosphere(std::string_view text, char32_t decimalSymbol);

} // namespace tervalo
