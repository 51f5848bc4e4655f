#pragma once

// The sizing table: one operating point through every size of both filter
// types, with the smallest size of each type that keeps within the limits.

#include "core/calculator.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tervalo::cli {

struct SizingRequest {
    std::string_view medium; // a label of the medium list
    FieldTexts fields;
    char32_t decimalSymbol = U'.';
    // Compared with the magnitude of the stored results, not their rounded
    // text: a velocity of 20.0004 shows as 20.000 and still exceeds 20.
    std::optional<double> maxPressureDrop;
    double maxVelocity = 20.0;
    // The limits as the user typed them, for the summary line.
    std::string_view maxPressureDropText;
    std::string_view maxVelocityText = "20";
};

struct SizingRow {
    FilterKind kind = FilterKind::Straight;
    std::string_view size;
    Verdict verdict = Verdict::Incomplete;
    std::string pressureDrop; // empty unless computed
    std::string velocity; // empty unless computed
    std::string message; // the fault, when not computed
    bool withinLimits = false;
};

struct SizingTable {
    std::vector<SizingRow> rows; // every straight size, then every angled size, in table order
    bool allComputed = true;
};

// The outcome that no size changes: the medium is unknown (UnknownLabelError),
// a field cannot be read (CalculationError), or the inputs are incomplete
// (nullopt). Otherwise every row, a fault of the formulas kept in its row.
std::optional<SizingTable> buildSizingTable(const SizingRequest& request);

// Aligned columns, a mark on the smallest size of each type within the
// limits, and a summary of the limits and the choice.
std::string renderSizingTable(const SizingTable& table, const SizingRequest& request);

} // namespace tervalo::cli
