#pragma once

// Every text that tervalo-calc shows a reader, named by a key apart from its
// words: the help, the usage errors, the output's labels and column titles.
// The words are English; a translation adds an instance of Texts to the
// catalogue (core/catalogue.h). Patterns hold %1, %2... for what fills them;
// the lists of filter types, sizes and media come from the tables
// (cli/table_lists.h) as arguments.
//
// Not here: what a user types (subcommand, option and value names, the
// gases' labels, format names), the JSON keys and CSV headers that scripts
// read, and the window's own texts that the core holds (core/messages.h).

#include "core/catalogue.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace tervalo::cli {

struct Texts {
    // The tool's help.
    std::string_view toolDescription;
    std::string_view toolFooter;
    std::string_view versionOption;
    // Each subcommand's line in the tool's help; %1 every filter type.
    std::string_view pointDescription, batchDescription, tableDescription, maxFlowDescription;
    std::string_view serviceDescription, sizesDescription, chartDescription, reportDescription;
    // The subcommands' help footers.
    std::string_view valuesHeading; // "Values:", above the values' entries
    std::string_view pointFilterValue; // %1 the filter names, %2 their indices
    std::string_view pointSizeValue; // %1 every size
    std::string_view pointMediumValue; // %1 every medium
    std::string_view pointFooterRest; // after the values that list the tables' rows
    std::string_view drawingFilterValue; // %1 the filter names, %2 "both" or "all"
    std::string_view chartFooterRest, reportFooterRest; // after the filter's entry
    std::string_view batchFooter, serviceFooter;
    std::string_view tableFooter, maxFlowFooter, sizesFooter; // %1 every filter type
};

// The command line's text of key: its pattern, or the pattern filled with
// the arguments.
std::string_view textOf(std::string_view Texts::*key);
std::string textOf(std::string_view Texts::*key, std::initializer_list<std::string_view> arguments);

} // namespace tervalo::cli
