#pragma once

// Sizing: one operating point through every size of every filter type, the
// smallest size of each type within the limits, and the largest flow of each
// size within them. The requests carry what the inputs read; the refusals
// (a fault no size changes, inputs where the results no longer grow with the
// flow) are taken here, once, for every front that sizes.

#include "core/answer.h"
#include "core/calculator.h"
#include "core/max_flow.h"
#include "core/model_line.h"

#include <optional>
#include <string>
#include <vector>

namespace tervalo {

struct SizingRequest {
    // The point without its size: the filter and size positions are not
    // read; the medium is a position of the list (or a gas of one's own).
    OperatingPoint point;
    char32_t decimalSymbol = U'.';
    // Compared with the magnitude of the stored results, not their rounded
    // text: a velocity of 20.0004 shows as 20.000 and still exceeds 20.
    FlowLimits limits;
    // A fault the inputs met before any size was asked (a value beyond a
    // unit's range, a label not in a list): the outcome for the run.
    std::string inputFault;
    // The absolute pressure and the temperature as read, where they were,
    // for the refusal of points whose results no longer grow with the flow.
    std::optional<double> absolutePressure;
    std::optional<double> temperature;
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

// The outcome that no size changes (the request's input fault; the fields
// cannot be read or the inputs are incomplete, the same for every size; a
// temperature at or below -273 degrees Celsius or an absolute pressure of 0
// or below, where no size is the smallest): sharedMessage, and no table.
// Otherwise every row as one point gives it, a fault kept in its row.
struct SizingOutcome {
    std::optional<SizingTable> table;
    std::string sharedMessage; // when there is no table
};
SizingOutcome sizeEveryFilter(const SizingRequest& request);

// The smallest size of every filter type by the other model (the request's
// table sized again under it), and whether they are the table's own; none
// when the other model gives no table.
struct OtherSmallest {
    std::vector<SmallestByFilter> sizes; // by the types' command-line names
    std::vector<std::optional<std::string>> byKind; // by FilterKind
    bool same = true;
};
std::optional<OtherSmallest> otherModelSmallest(
    const SizingRequest& request, const SizingTable& table, PressureDropModel other);

// The largest flow of every size, for a gas, a pressure and a temperature
// already read (no flow is taken).
struct LargestFlowRequest {
    double relativeDensity = 0.0; // 0: no medium chosen
    std::optional<double> absolutePressure;
    std::optional<double> temperature;
    // The first value that was empty or could not be read, as its message.
    std::string unread;
    std::string inputFault; // as in SizingRequest
    FlowLimits limits;
    PressureDropModel model = PressureDropModel::Window;
    char32_t decimalSymbol = U'.';
};

struct LargestFlowRow {
    const FilterRow* filter = nullptr;
    const SizeRow* size = nullptr;
    MaxFlowAnswer answer;
};

// sharedMessage is the outcome no size changes (the input fault, incomplete
// inputs, a value that cannot be read, or the same fault for every size),
// and then there are no rows; otherwise a row per size, in table order.
struct LargestFlows {
    std::vector<LargestFlowRow> rows;
    std::string sharedMessage;
};
LargestFlows largestFlowPerSize(const LargestFlowRequest& request);

} // namespace tervalo
