#pragma once

// The one answer for an operating point: what a freshly opened window shows
// once the point is entered and the calculate button is clicked. The command
// line's point, its batch rows and its sizing table, the tests and the
// benchmarks all ask it, so that they cannot drift apart.

#include "core/calculator.h"
#include "core/pressure.h"

#include <optional>
#include <string>

namespace tervalo {

// Where a fault arose. A fault of number entry depends on the fields alone,
// never on the size or the medium; one of the formulas (the resistance term,
// the pressure drop, the velocity) may depend on both.
enum class FaultStage { None, Entry, Formulas };

// The fields as number entry read them, an empty one as 0.
struct EnteredFields {
    double flow = 0.0;
    double pressure = 0.0; // as typed: gauge when the point's pressure is
    double temperature = 0.0;
    double absolutePressure = 0.0; // what enters the formulas
};

// Each field read on its own by number entry, whatever the others held:
// unset for an empty field or one that entry refused.
struct FieldsRead {
    std::optional<double> flow;
    PressureValue pressure; // and how it was made absolute
    std::optional<double> temperature;
};

// The fields read as answerPoint reads them, for a front that shows them
// where no point was answered (a label that names no row).
FieldsRead readFields(const FieldTexts& fields, char32_t decimalSymbol, std::optional<double> atmosphere);

// What a point's answer was worked out from: the size and the gas that
// entered, and the fields as read.
struct InputsRead {
    FilterKind filter = FilterKind::Straight;
    int sizePosition = NoPosition;
    int mediumPosition = NoPosition; // NoPosition too for a gas of the user's own
    double relativeDensity = 0.0; // the medium's or the user's own; 0 = no medium chosen
    FieldsRead fields;
};

// A point whose numbers are already read (a chart's flows, a search for the
// largest flow): the same calculation as answerPoint from the moment the
// fields have been taken in. A relative density of 0 is no medium chosen.
struct PointValues {
    FilterKind filter = FilterKind::Straight;
    int sizePosition = NoPosition;
    double relativeDensity = 0.0;
    double flow = 0.0;
    double pressure = 0.0;
    double temperature = 0.0;
    PressureDropModel model = PressureDropModel::Window; // of the pressure drop (core/model.h)
};

struct PointAnswer {
    Verdict verdict = Verdict::Incomplete;
    FaultStage faultStage = FaultStage::None;
    std::string pressureDropText; // as the window shows it; empty unless computed
    std::string velocityText; // empty unless computed
    double pressureDrop = 0.0; // mbar, the stored double; 0 unless computed
    double velocity = 0.0; // m/s, the stored double; 0 unless computed
    // Empty when computed; otherwise the warning or the error box's text,
    // closing period included.
    std::string message;
    // Set once all three fields were read (and a gauge pressure made
    // absolute), so that a front shows them as numbers without reading them
    // again.
    std::optional<EnteredFields> entered;
    // Set whatever the verdict, a fault of entry included, so that a front
    // shows and checks what was read (a warning, a JSON input, the pressure
    // used and how a gauge one was made absolute) without reading a text
    // again.
    std::optional<InputsRead> inputs;
    // The numbers that entered the formulas (the pressure absolute) and the
    // model of pressureDrop; set when computed.
    PointValues values;
};

// Never throws for a point's numbers; a size or medium position outside its
// table is a caller's mistake and throws std::out_of_range.
PointAnswer answerPoint(const OperatingPoint& point, char32_t decimalSymbol);
// The same, into an answer kept from point to point so that its strings keep
// their capacity; an observer sees every step of the formulas (core/working.h).
void answerPoint(
    const OperatingPoint& point, char32_t decimalSymbol, PointAnswer& answer, FormulaObserver* observer = nullptr);

void answerValues(
    const PointValues& point, char32_t decimalSymbol, PointAnswer& answer, FormulaObserver* observer = nullptr);

// The three fields of a point held as numbers already (a script's arrays),
// unset for an empty field.
struct FieldNumbers {
    std::optional<double> flow;
    std::optional<double> pressure;
    std::optional<double> temperature;
};

// The answer of answerPoint for fields typed as texts that number entry
// reads back as these numbers (shortestText), without writing or reading a
// text: the point's field texts are not read. Each number must be finite.
void answerNumbers(const OperatingPoint& point, const FieldNumbers& numbers, char32_t decimalSymbol, PointAnswer& answer);
PointAnswer answerValues(const PointValues& point, char32_t decimalSymbol);

} // namespace tervalo
