#pragma once

// The batch mode: CSV rows of operating points in, the same rows with their
// answers out, one row at a time.

#include "cli/input_units.h"
#include "cli/io/row_output.h"
#include "core/max_flow.h"
#include "core/model_line.h"
#include "core/warnings.h"

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tervalo::cli {

// The input's columns, in the header's order; the last, a gas of one's own,
// may be left out of the header, and the rows then have the first six.
inline constexpr std::array<std::string_view, 7> BatchInputColumns { "filter", "size", "medium", "flow", "pressure",
    "temperature", "relative_density" };

// What applies to every row.
struct BatchSettings {
    char32_t decimalSymbol = U'.';
    // The input's delimiter; unset, the first comma, semicolon or tab of the
    // header line.
    std::optional<char> delimiter;
    // Set: the pressure column is bar gauge, this atmosphere added, and the
    // output gains an absolute_pressure column.
    std::optional<double> atmosphere;
    // Set: the output gains within_limits and binding_limit columns.
    std::optional<FlowLimits> limits;
    // The units of the flow, pressure and temperature columns; each row's
    // values are converted into the model's before they are answered, the
    // input fields written back as they were.
    InputUnits units;
    // The model of the pressure drops (core/model.h).
    PressureDropModel model = PressureDropModel::Window;
    // The units the results are shown in; the limits are in the model's.
    DropUnit dropUnit = DropUnit::Millibar;
    VelocityUnit velocityUnit = VelocityUnit::MetrePerSecond;
    bool shownInModelUnits() const
    {
        return dropUnit == DropUnit::Millibar && velocityUnit == VelocityUnit::MetrePerSecond;
    }
};

// The columns written after the input's, in order, for these settings; none
// has an input column's name.
std::vector<Column> batchResultColumns(const BatchSettings& settings = {});

// A warning of the operating point (core/warnings.h) that rows gave: the
// first in the input's order, its line, and how many rows gave one of its
// kind, so that a batch warns once a kind rather than once a row.
struct BatchWarning {
    PointWarning first;
    long line = 0;
    long rows = 0;
};

struct BatchSummary {
    long rows = 0;
    long notComputed = 0;
    std::vector<BatchWarning> warnings; // in the order of their first rows
    // The rows whose other model's drop parts from their own, and the line
    // of the first.
    ModelComparer model;
    long modelLine = 0;
    // Adds a part's later rows: its counts, and its warnings after these.
    void add(const BatchSummary& later);
    void warn(PointWarning warning, long line);
    // Counts a row's warnings of these kinds (a set of warningBit) when a
    // row has given each kind before; false, and nothing counted, when one
    // is new.
    bool countKnown(unsigned kinds);
};

// Makes the output once the header has been read, from the input's dialect
// (its delimiter, line end and byte order mark).
using BatchOutputMaker = std::function<std::unique_ptr<RowOutput>(const CsvDialect& input)>;

// Reads the header and the rows from input, through its file descriptor
// (nothing may have been read through the stream), and writes each answered
// row to the output before reading the next; the output is flushed whenever
// no more input is ready, so that a row arriving on a pipe is answered at
// once, and finished at the end. A row that cannot be computed, or that has
// the wrong number of fields or bytes that are not UTF-8, is answered with a
// message and the rest go on. Throws CsvFormatError for a wrong header or
// broken quoting, InputError and OutputError for failed I/O; the rows before
// the fault, blank lines included, have been written by then, and the output
// is not finished.
//
// With jobs above 1, a regular file of more than half a megabyte, written to
// an output that can be written in parts (CSV), is read in parts of whole
// records that that many threads answer at once, the answers written in
// order: the same bytes, the same faults, the same summary as with one; a
// pipe or a terminal is read row by row.
BatchSummary runBatch(
    std::FILE* input, const BatchOutputMaker& makeOutput, const BatchSettings& settings, unsigned jobs = 1);

} // namespace tervalo::cli
