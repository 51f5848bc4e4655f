#pragma once

// What every subcommand of tervalo-calc shares: the exit statuses, usage
// errors, the decimal-separator option, reading a limit, and writing output
// whose failure is reported.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tervalo::cli {

// Distinct from 1 (some point not computed) and 2 (input that cannot be
// read, output that cannot be written), so that a script tells a mistyped
// command from its data's faults; 64 is EX_USAGE of <sysexits.h>.
inline constexpr int ExitComputed = 0;
inline constexpr int ExitNotComputed = 1;
inline constexpr int ExitUnreadable = 2;
inline constexpr int ExitUsage = 64;

// A command line that asks for nothing this tool can do; the message is
// printed as "tervalo-calc: <message>" with a pointer to the subcommand's
// --help, and the exit status is 64.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Values that are not as many as the subcommand takes: a usage error on the
// command line, a fault of the case that gave them.
class ValueCountError : public UsageError {
public:
    using UsageError::UsageError;
};

// One subcommand: its CLI11 app, and what runs once it has been parsed.
struct Command {
    CLI::App* app = nullptr;
    std::function<int()> run;
};

// Adds --decimal-separator to a subcommand. resolve() gives the chosen
// symbol, or the locale's (a warning on standard error when that locale is
// not installed); a bad choice is a UsageError.
class SeparatorOption {
public:
    explicit SeparatorOption(CLI::App& app);
    char32_t resolve() const;

private:
    CLI::Option* m_option = nullptr;
    std::string m_text;
};

// A number read like a field with the decimal symbol, not negative; for the
// limits of the table and the other subcommands. A UsageError otherwise.
double readLimit(std::string_view option, const std::string& text, char32_t symbol);
// The same, above 0: for a limit or a factor that the answer divides by or
// searches up to.
double readPositiveLimit(std::string_view option, const std::string& text, char32_t symbol);
// A UsageError "OPTION must be above 0: 'TEXT'" unless the value is.
void requirePositive(std::string_view option, double value, const std::string& text);

// Writes to standard output or standard error; a failed write throws
// OutputError (cli/csv_writer.h), which ends the run with exit status 2.
void printLine(std::string_view text, std::FILE* stream = stdout);
void printText(std::string_view text, std::FILE* stream = stdout);

// What printText wrote while a CapturedOutput was in force, in place of the
// streams: for a caller that runs a subcommand inside its own process (the
// Python module), one run at a time.
struct CapturedOutput {
    std::string out;
    std::string err;
    CapturedOutput();
    ~CapturedOutput();
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;
};

} // namespace tervalo::cli
