#pragma once

// The batch mode: CSV rows of operating points in, the same rows with their
// answers out, one row at a time.

#include <array>
#include <cstdio>
#include <span>
#include <string_view>

namespace tervalo::cli {

// The input's columns, in the header's order; the last, a gas of one's own,
// may be left out of the header, and the rows then have the first six.
inline constexpr std::array<std::string_view, 7> BatchInputColumns { "filter", "size", "medium", "flow", "pressure",
    "temperature", "relative_density" };

// The columns written after the input's, in order; none has an input
// column's name.
std::span<const std::string_view> batchResultColumns();

struct BatchSummary {
    long rows = 0;
    long notComputed = 0;
};

// Reads the header and the rows from input, through its file descriptor
// (nothing may have been read through the stream), and writes each answered
// row to output before reading the next; what is written is flushed whenever
// no more input is ready, so that a row arriving on a pipe is answered at
// once. A row that cannot be computed, or that has the wrong number of fields
// or bytes that are not UTF-8, is answered with a message and the rest go on.
// Throws CsvFormatError for a wrong header or broken quoting, InputError and
// OutputError for failed I/O; the rows before the fault, blank lines
// included, have been written by then.
BatchSummary runBatch(std::FILE* input, std::FILE* output, char32_t decimalSymbol);

} // namespace tervalo::cli
