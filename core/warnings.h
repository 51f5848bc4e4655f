#pragma once

// Warnings a careful engineer wants beside a computed point; they never
// change a result, and the window shows none.
//
// - A pressure drop over 10 % of the absolute pressure (1 bar = 1000 mbar):
//   the model treats the gas as incompressible across the filter.
// - An absolute pressure above 6 bar, beyond the usual class of such filters.
// - The other pressure-drop model's drop for the same point differing from
//   the drop shown by more than 10 % of it: the window's formula and the
//   usual correction agree at 1.01325 bar absolute and 0 °C only.
//
// Each compares the stored doubles, a drop by its magnitude; at 10 % or at
// 6 bar exactly there is no warning.

#include "core/answer.h"
#include "core/model.h"

#include <functional>
#include <string>
#include <vector>

namespace tervalo {

inline constexpr int CompressiblePercent = 10; // of the absolute pressure
inline constexpr double FilterClassPressure = 6.0; // bar absolute
inline constexpr int OtherModelPercent = 10; // of the drop shown

// In the order a point's warnings are listed in.
enum class WarningKind { Compressible, FilterClass, OtherModel };

// A warning by its kind and the numbers its sentence shows, for a front that
// writes the sentence in its own language.
struct PointWarning {
    WarningKind kind = WarningKind::Compressible;
    std::string pressureDropText; // as the result shows it; Compressible and OtherModel
    std::string pressureText; // the absolute pressure, shortest text
    // OtherModel: the model the answer's drop is not by, its drop for the
    // same point, and that drop over the one shown to two significant
    // figures.
    PressureDropModel otherModel = PressureDropModel::Window;
    std::string otherPressureDropText;
    std::string factorText;
    // The drops as numbers [mbar] as well, so that a front that shows drops
    // in another unit shows these in it, and names it as dropUnit.
    double pressureDrop = 0.0;
    double otherPressureDrop = 0.0;
    std::string dropUnit = "mbar";
};

// The warnings in that order; none unless the answer is computed. pressure
// is the absolute pressure (bar) the answer was computed at.
std::vector<PointWarning> pointWarningList(double pressure, const PointAnswer& answer, char32_t decimalSymbol);

// A warning's sentence, in English.
std::string warningSentence(const PointWarning& warning);

// Their sentences.
std::vector<std::string> pointWarnings(double pressure, const PointAnswer& answer, char32_t decimalSymbol);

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
    };
    using Sentence = std::function<std::string(const PointWarning&)>;

    // One row's warnings, each made a sentence by the front's own function.
    void add(std::string_view subject, const std::vector<PointWarning>& warnings,
        const Sentence& sentence = warningSentence);
    const std::vector<Group>& groups() const { return m_groups; }
    bool everyRow(const Group& group) const;

private:
    std::vector<Group> m_groups;
    std::size_t m_rows = 0;
};

} // namespace tervalo
