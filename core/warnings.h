#pragma once

// Warnings a careful engineer wants beside a computed point; they never
// change a result, and the window shows none.
//
// - A pressure drop over 10 % of the absolute pressure (1 bar = 1000 mbar):
//   the model treats the gas as incompressible across the filter.
// - A gauge pressure (the absolute one less the atmosphere in force) above
//   6 bar, beyond the usual pressure class of such filters, which is rated
//   gauge.
// The other pressure-drop model's drop is said once for a run
// (core/model_line.h), not per point.
//
// Each compares the stored doubles, a drop by its magnitude; at 10 % or at
// 6 bar exactly there is no warning.
//
// The operating point's own, whatever the size:
// - An absolute pressure below the atmosphere (1.01325 bar) given without
//   --gauge: most likely a gauge pressure read as absolute.
// - A gas that condenses at the point: at or beyond its dew point
//   (core/vapour_pressure.h).
// - For a point that the window answers all the same: an absolute pressure
//   of 0 or below, a temperature at or below -273 degC (where the pressure
//   drop's divisor 273 + T is no longer positive). Either answer has no
//   physical meaning.
// And the service check's: a measured drop that scales to less than the
// clean drop, where the measurement or the model is off.

#include "core/answer.h"
#include "core/model.h"
#include "core/vapour_pressure.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tervalo {

inline constexpr int CompressiblePercent = 10; // of the absolute pressure
inline constexpr double FilterClassPressure = 6.0; // bar gauge
inline constexpr int OtherModelPercent = 10; // of the drop shown

// In the order a point's warnings are listed in: the model's, then the
// point's own.
enum class WarningKind {
    Compressible,
    FilterClass,
    OtherModel,
    BelowAtmosphere,
    Condensation,
    DewPointUnknown, // below a gas's range, short of the most its dew point can be
    PressureNotPositive,
    TemperatureNotAboveDivisorZero,
    ScaledBelowClean,
};

// A warning by its kind and the numbers its sentence shows, for a front that
// writes the sentence in its own language.
struct PointWarning {
    WarningKind kind = WarningKind::Compressible;
    std::string
        pressureDropText; // as the result shows it; Compressible, OtherModel, and ScaledBelowClean's scaled drop
    // The absolute pressure, shortest text; BelowAtmosphere: as the user
    // gave it, in pressureUnit.
    std::string pressureText;
    // OtherModel: the model the answer's drop is not by, its drop for the
    // same point, and that drop over the one shown to two significant
    // figures.
    PressureDropModel otherModel = PressureDropModel::Window;
    std::string otherPressureDropText;
    std::string factorText;
    // The drops as numbers [mbar] as well, so that a front that shows drops
    // in another unit shows these in it, and names it as dropUnit
    // (ScaledBelowClean: the scaled drop, and the clean drop as the other).
    double pressureDrop = 0.0;
    double otherPressureDrop = 0.0;
    std::string dropUnit = "mbar";
    std::string pressureUnit; // BelowAtmosphere only
    std::string temperatureText; // degrees Celsius, shortest text; Condensation, TemperatureNotAboveDivisorZero
    std::string dewPressureText; // Condensation, DewPointUnknown: bar absolute, as a result is shown
    // Condensation, DewPointUnknown: a gas below its vapour pressure's range,
    // whose dew point is then at most dewPressureText, and the range's lowest
    // temperature [degrees Celsius], shortest text.
    std::optional<CondensingGas> belowRange;
    std::string lowestTemperatureText;
    std::string cleanDropText; // ScaledBelowClean: as the result shows it, in dropUnit
};

// The warnings in that order (the compressible drop and the pressure class);
// none unless the answer is computed. pressure is the absolute pressure (bar)
// the answer was computed at, atmosphere the one in force (a gauge
// pressure's, or the standard one).
std::vector<PointWarning> pointWarningList(
    double pressure, const PointAnswer& answer, char32_t decimalSymbol, double atmosphere = 1.01325);

// The kind's name in JSON and in a batch row's warnings column:
// "drop-over-10-percent", "pressure-class", "model", "below-atmosphere",
// "condensation", "dew-margin"...
std::string_view warningKindName(WarningKind kind);

// A warning's sentence, in English.
std::string warningSentence(const PointWarning& warning);

// Their sentences.
std::vector<std::string> pointWarnings(
    double pressure, const PointAnswer& answer, char32_t decimalSymbol, double atmosphere = 1.01325);

// A positive number to two significant figures, written out in full with the
// decimal symbol: 0.29, 3.5, 22, 150.
std::string twoFigureText(double value, char32_t decimalSymbol);

// The warnings of the rows of a table, one size a row: each sentence once,
// with every subject (such as "straight DN25") it arose for, in the order
// they first arose, but the other model's drops after every other warning.
// A sentence every row gave concerns the point, not a size (a pressure above
// the filters' class).
class WarningGroups {
public:
    struct Group {
        WarningKind kind;
        std::string text;
        std::vector<std::string> subjects;
        bool point = false; // the operating point's own, for no size
    };
    using Sentence = std::function<std::string(const PointWarning&)>;

    // One row's warnings, each made a sentence by the front's own function.
    void add(std::string_view subject, const std::vector<PointWarning>& warnings,
        const Sentence& sentence = warningSentence);
    // The operating point's own warnings, whatever the size, after the rows'.
    void addForPoint(const std::vector<PointWarning>& warnings, const Sentence& sentence = warningSentence);
    const std::vector<Group>& groups() const { return m_groups; }
    bool everyRow(const Group& group) const;

private:
    std::vector<Group> m_groups;
    std::size_t m_rows = 0;
};

// The operating point's own warnings, in this order: a pressure below the
// atmosphere, when it was not given as gauge (absolute is the pressure read,
// typed and unit as the user gave it); a gas that condenses there. Nothing
// for a value not read.
struct OperatingPointCheck {
    std::optional<double> absolutePressure; // bar
    bool gauge = false;
    std::string_view typedPressure; // spaces around it are left out
    std::string_view pressureUnit = "bar";
    std::optional<double> temperature; // degrees Celsius
    CondensingShares shares;
};
std::vector<PointWarning> operatingPointWarningList(const OperatingPointCheck& check, char32_t decimalSymbol);

// A kind as a bit of a set of kinds.
constexpr unsigned warningBit(WarningKind kind)
{
    return 1u << static_cast<unsigned>(kind);
}

// The kinds of operatingPointWarningList, as a set of warningBit, without
// writing their texts: for a front that counts warnings by kind and shows
// only the first of each.
unsigned operatingPointWarningKinds(const OperatingPointCheck& check);

// A pressure of 0 or below and a temperature at or below -273 degC, for a
// point that is answered all the same; nothing for a value not read.
std::vector<PointWarning> outOfRangeWarningList(
    std::optional<double> absolutePressure, std::optional<double> temperature, char32_t decimalSymbol);

// A scaled drop under the clean one, both as the service check stored and
// showed them.
std::optional<PointWarning> scaledBelowClean(
    double scaledDrop, std::string_view scaledText, double cleanDrop, std::string_view cleanText);

// Their sentences, in English.
std::vector<std::string> warningSentences(const std::vector<PointWarning>& warnings);

} // namespace tervalo
