#pragma once

// --filters FILE, on every subcommand: the filter types of a catalogue file
// (core/filter_catalogue.h) join the built-in ones for the run. The file is
// read before the subcommand is built, since its help, its values and its
// completion list the types; the option itself only declares it to CLI11.

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace tervalo::cli {

inline constexpr const char* FiltersOption = "--filters";

// Declares --filters FILE on a subcommand.
void addFilterFileOption(CLI::App& app);

// Reads the file of the arguments' --filters (before "--"; the last one
// given) or, when they give none, of the --case file's saved option, and
// puts its types in force. Nothing without either. Throws
// tervalo::FilterFileError (exit status 2).
void useFilterFile(const std::vector<std::string>& arguments);

} // namespace tervalo::cli
