#pragma once

// What the manual page and the shell completion read from the CLI11
// definitions of tervalo-calc: every visible subcommand, option and
// positional with its texts, so that both follow --help without edits.

#include "cli/commands/commands.h"

#include <string>
#include <vector>

namespace tervalo::cli {

struct OptionOutline {
    std::vector<std::string> names; // "-h", "--help": short names first
    std::string typeName; // "C", "MBAR", "FORMAT:{text,json}"; empty for a flag
    // The only values the option takes, where its check lists them ("text",
    // "json"); empty when any value may be typed.
    std::vector<std::string> choices;
    std::string description;
    bool takesValue = false;
    bool isHelp = false;
};

struct PositionalOutline {
    std::string typeName; // "VALUE", "FILE"
    std::string description;
    // The values it stands for, in order: the capitalised words that begin
    // its description ("FILTER SIZE MEDIUM ..., see below"), else its type name.
    std::vector<std::string> valueNames;
    // More values of the last name may follow (a list given by its type name).
    bool repeats = false;
};

struct CommandOutline {
    std::string name;
    std::string description;
    std::string footer;
    std::vector<OptionOutline> options;
    std::vector<PositionalOutline> positionals;
};

struct ToolOutline {
    std::string name;
    std::string description;
    std::string footer;
    std::vector<OptionOutline> options;
    std::vector<CommandOutline> commands;
};

// Options in the hidden group "" are left out.
ToolOutline outlineOf(const Tool& tool);

// The value names of every positional and the type names of every option,
// "SUBCOMMAND" included: the words that stand for something to be typed.
std::vector<std::string> placeholderNames(const ToolOutline& outline);

} // namespace tervalo::cli
