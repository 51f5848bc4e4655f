#pragma once

// The errors of drawing a chart or a report. Each carries the whole message a
// user is shown, without the program's name in front.

#include <stdexcept>
#include <string>

namespace tervalo::report {

// The output cannot be written: its extension names no format that the
// document is drawn in, or the file cannot be created or filled.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file name's extension is none of the formats offered; the message lists them.
class UnsupportedFormatError : public OutputError {
public:
    using OutputError::OutputError;
};

// The file could not be written (a missing folder, no permission, a full
// disk); nothing was left behind at the path, but for what a FIFO or a
// device took before it failed.
class UnwritableOutputError : public OutputError {
public:
    using OutputError::OutputError;
};

// The inputs admit no chart: a flow range that is not a range of positive
// flows, or inputs for which the model gives no velocity limit (the core's
// own message, after the size it concerns).
class ChartInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tervalo::report
