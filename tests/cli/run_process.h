#pragma once

// Runs tervalo-calc as a child process, the way a user's shell would.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tervalo::test {

struct ProcessResult {
    int status = -1; // the exit status; -1 when the child did not exit normally
    std::string out;
    std::string err;
};

struct ProcessOptions {
    std::string input {}; // standard input
    std::vector<std::string> environment {}; // NAME=value, added to (or replacing in) this process's
    std::string outputPath {}; // standard output goes here instead, when given
};

// Standard output and error are given byte for byte as the program wrote
// them, on every platform.
ProcessResult runCalc(const std::vector<std::string>& arguments, const ProcessOptions& options = {});

std::string readFile(const std::string& path);

// Whether a command-line argument can hold these bytes: anything on POSIX;
// on Windows, whose command line is UTF-16, UTF-8 and lone surrogates only.
bool argumentCanHold(std::string_view bytes);

// tervalo-calc with a pipe on each of its standard input and output, for a
// test that writes some input and reads the answer before writing more.
// Standard error is inherited. Ignores SIGPIPE in this process, so that a
// child that has gone away fails a write instead of ending the test.
class CoProcess {
public:
    explicit CoProcess(const std::vector<std::string>& arguments);
    // Kills the child if it is still running, and reaps it.
    ~CoProcess();
    CoProcess(const CoProcess&) = delete;
    CoProcess& operator=(const CoProcess&) = delete;

    // All of text, or false when the pipe refused it.
    bool write(std::string_view text);
    // The next line of output with its LF; nothing when no whole line comes
    // within the timeout or the output ends first.
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    // Closes the child's input and waits for its exit status (-1 when it did
    // not exit normally); what else it writes is left unread.
    int finish();
    // Sends the POSIX signal, closes the child's input and waits: the signal
    // that ended the child, or -1 when it ended otherwise. POSIX only.
    int endWith(int signal);

private:
    // The first whole line read already, taken out of m_pending, if there is one.
    std::optional<std::string> takePendingLine();

    struct Child; // the platform's process and pipe handles
    std::unique_ptr<Child> m_child;
    std::string m_pending;
};

// The batch output's columns that a test checks, by the names in its header,
// in the order given: each record's fields exactly as written (quotes kept),
// joined by commas, ending in LF. A column the header lacks is an empty field
// named "<missing NAME>" in the header, so a comparison shows it. A test of
// today's columns thus keeps passing when a column is added, and the new
// column's test checks only it.
std::string keepColumns(std::string_view csv, const std::vector<std::string_view>& names);

// Standard error without the run's one line on the other pressure-drop
// model ("tervalo-calc: warning: [line N...: ]The pressure drop[s] is/are
// by ... (--model ...)..."), for a test of something else at a point away
// from 1.01325 bar and 0 °C; the line's own tests check it whole.
std::string withoutModelLine(const std::string& err);

// The columns of the batch output that the window's answer fills in, after
// the six input columns.
inline const std::vector<std::string_view> AnswerColumns { "filter", "size", "medium", "flow", "pressure",
    "temperature", "pressure_drop", "velocity", "message" };

// A file that is removed when this goes out of scope.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string_view contents);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace tervalo::test
