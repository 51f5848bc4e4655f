#pragma once

// The subcommands of tervalo-calc, each in a file of its own.

#include "cli/commands/batch_rows.h"
#include "cli/commands/command.h"

#include <optional>
#include <string>
#include <utility>

namespace tervalo::cli {

Command addPointCommand(CLI::App* app);
Command addBatchCommand(CLI::App* app);
Command addTableCommand(CLI::App* app);
Command addMaxFlowCommand(CLI::App* app);
Command addServiceCommand(CLI::App* app);
Command addSizesCommand(CLI::App* app);
#ifdef TERVALO_WITH_REPORT
Command addChartCommand(CLI::App* app);
Command addReportCommand(CLI::App* app);
#endif

// The settings that batch's options (its arguments, without the subcommand's
// name and the file) give every row, for a caller that answers rows of its
// own (the Python module's arrays). Throws CLI::ParseError and UsageError as
// the command line reports them.
BatchSettings batchSettings(const std::vector<std::string>& arguments);

// The whole tool: every subcommand on one CLI11 app, for main(), the manual
// page and the shell completion, which are generated from it.
struct Tool {
    CLI::App app;
    std::vector<Command> commands;
    // Every subcommand with all its options, and the help's footers.
    Tool();
    // Only the named subcommand, with its options; for an empty name every
    // subcommand with its name and description alone, enough for the help's
    // list. Building every subcommand's options would cost a start of point
    // or batch a third more instructions.
    explicit Tool(std::string_view onlySubcommand);
    // The footers of the tool's help and of each subcommand built whole,
    // which only a help shows: written when one is asked for, not on every
    // run. Tool() has them already.
    void addFooters();
    std::vector<std::pair<CLI::App*, std::string (*)()>> footers; // not added yet
};

// The subcommand that arguments (rewritten by withSubcommand) ask for, or
// empty.
std::string_view requestedSubcommand(const std::vector<std::string>& arguments);

// The arguments of the short forms of earlier versions, rewritten as
// subcommands: the bare six values as "point", --batch as "batch", --table as
// "table". Arguments that already name a subcommand are left alone.
std::vector<std::string> withSubcommand(std::vector<std::string> arguments);

// The manual page or the completion script when the arguments are exactly
// one of the hidden options that ask for them (--generate-man-page,
// --generate-bash-completion, for the build); nothing otherwise, and the
// arguments are parsed as always.
std::optional<std::string> generatedText(const Tool& tool, const std::vector<std::string>& arguments);

// A troff manual page of every subcommand, from the help texts.
std::string manualPage(const Tool& tool);

// A bash completion script for the subcommands, their options and values.
std::string bashCompletion(const Tool& tool);

} // namespace tervalo::cli
