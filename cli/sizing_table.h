#pragma once

// The sizing table: one operating point through every size of every filter
// type, with the smallest size of each type that keeps within the limits.

#include "core/answer.h"
#include "core/calculator.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tervalo::cli {

struct SizingRequest {
    std::string_view medium; // a label of the medium list
    std::optional<double> relativeDensity; // a gas of one's own, in place of the medium
    std::optional<double> atmosphere; // set when the pressure field is gauge
    PressureDropModel model = PressureDropModel::Window;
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
    PointAnswer answer; // what one point with this size gives
    bool withinLimits = false;
};

struct SizingTable {
    std::vector<SizingRow> rows; // every size of each filter type, in table order
    bool allComputed = true;
    // For each filter type, the index in rows of its smallest size within the
    // limits, if any.
    std::vector<std::optional<std::size_t>> smallest;
};

// The outcome that no size changes: the medium is unknown (UnknownLabelError),
// or every size gives the same answer because the fields cannot be read or the
// inputs are incomplete (that answer's message, returned as the error).
// Otherwise every row as one point gives it, a fault kept in its row.
struct SizingOutcome {
    std::optional<SizingTable> table;
    std::string sharedMessage; // when there is no table
};
SizingOutcome buildSizingTable(const SizingRequest& request);

// Aligned columns, a mark on the smallest size of each type within the
// limits, and a summary of the limits and the choice.
// The rows' texts are shown under the units named (the results' own by
// default; a caller that shows them in others puts those texts in the rows).
std::string renderSizingTable(const SizingTable& table, const SizingRequest& request,
    std::string_view dropUnit = "mbar", std::string_view velocityUnit = "m/s");

} // namespace tervalo::cli
