#pragma once

// The batch mode: CSV rows of operating points in, the same rows with their
// answers out, one row at a time.

#include <cstdio>

namespace tervalo::cli {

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
