#pragma once

// A case: what one run of a subcommand asked for (its options and values as
// typed, the decimal separator and language in force), saved as a small JSON
// document with --save-case and run again with --case, so that a sizing can
// be reopened later:
//
//     {
//       "version": 1,
//       "subcommand": "report",
//       "options": { "decimal-separator": ",", "gauge": true, "project": "Station North" },
//       "values": [ "Zrak", "100", "0,9", "15" ]
//     }
//
// Options given on the command line take precedence over the case's, and
// values given there replace the case's values.

#include <CLI/CLI.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tervalo::cli {

inline constexpr int CaseVersion = 1;

// A case file that cannot be read or does not describe a run: the message
// names the file and the key at fault. Exit status 2.
class CaseFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Adds --save-case and --case to a subcommand.
void addCaseOptions(CLI::App& app);

// The subcommand a case file names, for a command line that names none;
// throws CaseFileError. The file is read once: applyCase takes the document
// read here.
std::string caseSubcommand(const std::string& path);

// The text of an option saved in a case file (its key without the dashes),
// for what must be known before the arguments are parsed; none when the
// case saves none. Throws CaseFileError.
std::optional<std::string> caseOption(const std::string& path, const std::string& key);

// After parsing: the options the command line left out and, when it gave no
// values, the values, taken from the --case file. Nothing without --case.
// An option given on the command line also takes the place of the case's
// alternative to it (--altitude of its --atmosphere, --mixture of its
// --relative-density). True when the values are the case's.
bool applyCase(CLI::App& app);

// What is wrong with the values a case gave (their number, as the subcommand
// found it), as a fault of the case: its path and the key 'values'.
std::string caseValuesFault(const CLI::App& app, const std::string& what);

// When --save-case was given: writes what the parsed subcommand was asked,
// with the decimal separator and the language in force. Throws
// CaseFileError when the file cannot be written.
void saveCase(const CLI::App& app);

} // namespace tervalo::cli
