#pragma once

// The other pressure-drop model, said once for a whole run. The two models'
// drops for one point stand in a ratio that depends on the pressure and the
// temperature alone, so a table's nine sizes, a largest-flow search or a
// service check give one factor, and a batch a range of them over its rows.
// Where the other model's drop parts from the one shown by more than 10 %
// (OtherModelPercent), the run gets one line: the model shown, the factor at
// the point (or the range over the rows) and what the other model would
// decide, a clause each front makes with the functions below.
//
//     ModelComparer comparer;
//     for (const PointAnswer& answer : answers) comparer.add(answer);
//     if (const auto line = comparer.line(pressure, temperature))
//         say(modelLineSentence(*line, symbol, smallestSizesClause(sizes)));

#include "core/answer.h"
#include "core/model.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tervalo {

// The other model's drop [mbar] for a computed answer's point, when it parts
// from the answer's own by more than OtherModelPercent of it; none otherwise
// or when the other model has no finite drop there.
std::optional<double> otherModelDrop(const PointAnswer& answer);

// The other model's drop over the one shown by the model given, at a
// pressure [bar absolute] and temperature [degrees Celsius], in extended
// precision.
long double otherModelFactor(PressureDropModel shown, double pressure, double temperature);

// The facts of the run's line.
struct ModelLine {
    PressureDropModel shown = PressureDropModel::Window;
    PressureDropModel other = PressureDropModel::Corrected;
    // The other model's drop over the one shown, lowest and highest over the
    // points that parted.
    double lowestFactor = 0.0;
    double highestFactor = 0.0;
    std::size_t points = 0; // how many parted
    // A run of one answer (point, service), whose line speaks of "the
    // pressure drop" and "it".
    bool onePoint = false;
    // The run's one operating point [bar absolute, degrees Celsius]; none
    // for a batch, whose rows each have their own.
    std::optional<double> pressure;
    std::optional<double> temperature;
    // The first point's two drops [mbar], for a run of one point.
    double pressureDrop = 0.0;
    double otherPressureDrop = 0.0;
};

class ModelComparer {
public:
    // Counts a computed answer whose other model's drop parts from its own;
    // others are left out. Returns whether it parted.
    bool add(const PointAnswer& answer);
    // Adds the points of a later part of the run (a batch's).
    void add(const ModelComparer& later);
    // The line, when some point parted: at that one point, or at none.
    std::optional<ModelLine> line(
        std::optional<double> pressure = std::nullopt, std::optional<double> temperature = std::nullopt) const;

private:
    std::optional<ModelLine> m_line;
    std::size_t m_answers = 0;
};

// The line at one operating point whatever the size, gas and flow (a
// chart's, a report's), on which the models' ratio does not depend; none
// where they stay within 10 % or have no drop there.
std::optional<ModelLine> modelLineAt(PressureDropModel model, double pressure, double temperature);

// The sentence, in English: "The pressure drops are by the window's formula;
// at 2 bar absolute and 15 °C the usual correction for a flow at normal
// conditions gives 0.29 times them (--model corrected)", then ": " and the
// decision clause when one is given, and a period; for one point of "the
// pressure drop" and "it".
std::string modelLineSentence(const ModelLine& line, char32_t decimalSymbol, std::string_view decision = {});

// Decision clauses. The other model's drop for one point, in the unit shown:
// "by it 2.448 mbar".
std::string otherDropClause(std::string_view dropText, std::string_view unit);
// A sizing table's smallest sizes by the other model, per filter type
// ("straight DN50", "no angled size"), or that they are this run's.
struct SmallestByFilter {
    std::string filter;
    std::optional<std::string> size; // none: no size within the limits
};
std::string smallestSizesClause(const std::vector<SmallestByFilter>& other, bool same);
// The largest flows by the other model over this run's, lowest and highest
// ratio over the sizes, to two significant figures.
std::string largestFlowsClause(double lowest, double highest, char32_t decimalSymbol);
// The service verdict by the other model, when it differs from the run's;
// none: the same.
std::string verdictClause(std::optional<std::string_view> otherVerdict);

// Two figures, or "a to b" when they differ at two figures.
std::string factorRangeText(double lowest, double highest, char32_t decimalSymbol);

} // namespace tervalo
