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

    // Usage errors and what every subcommand may say.
    std::string_view seeHelp; // %1 the help to run
    std::string_view unexpectedArgument;
    std::string_view unexpectedArguments;
    std::string_view notCaseSubcommand; // %1 the case's file, %2 its subcommand
    std::string_view batchAndTable;
    std::string_view cannotWriteOutput; // %1 the system's reason
    std::string_view warning; // %1 the warning
    std::string_view separatorOption;
    std::string_view badSeparator; // %1 as typed
    std::string_view negativeValue; // %1 the option, %2 as typed
    std::string_view notAboveZero; // %1 the option, %2 as typed

    // The sizing table of table (and of max-flow's and the report's words).
    std::string_view filterColumn;
    std::string_view sizeColumn;
    std::string_view pressureDropColumn; // %1 the unit
    std::string_view velocityColumn; // %1 the unit
    std::string_view withinColumn;
    std::string_view yes;
    std::string_view no;
    std::string_view smallestMark;
    std::string_view limitsWithDrop; // %1 velocity [m/s], %2 pressure drop [mbar]
    std::string_view limitsVelocityOnly; // %1 velocity [m/s]
    std::string_view smallestSize; // %1 the filter type, %2 the size
    std::string_view noSmallestSize; // %1 the filter type

    // The labels of a point that name no row of the tables.
    std::string_view notFilterType; // %1 as typed, quoted; %2 the filter types
    std::string_view filterWithIndex; // %1 a filter type's name, %2 its index
    std::string_view lastAnd; // before the last of a list
    std::string_view notSize; // %1 as typed, quoted; %2 the filter type; %3 its sizes
    std::string_view notMedium; // %1 as typed, quoted; %2 the media

    // A file that cannot be written.
    std::string_view cannotWriteFile; // %1 the file, %2 the reason
    std::string_view cannotWriteFileNoReason; // %1 the file
    std::string_view sheetNotCompleted;
    std::string_view sheetFull; // %1 the rows a sheet holds

    // The manual page and the completion script, written from the help.
    std::string_view manWrittenBy; // %1 the program
    std::string_view manUserCommands;
    std::string_view manName;
    std::string_view manSynopsis;
    std::string_view manDescription;
    std::string_view manOptions;
    std::string_view manSubcommands;
    std::string_view manPositionals;
    std::string_view manSubcommandOptions;
    std::string_view shortFormsTitle; // the tool footer's section of the short forms
    std::string_view completionFor; // %1 the program
    std::string_view completionWrittenBy; // %1 the program

    // The help's lists of the tables' rows (cli/table_lists.h).
    std::string_view listOr; // the conjunction of a list of choices
    std::string_view listAnd; // the conjunction of a list of all
    std::string_view everyFilterOfTwo;
    std::string_view everyFilterOfMore;
    std::string_view everyFilterTypeOfTwo;
    std::string_view everyFilterTypeOfMore;
    std::string_view sizesOfOneFilter; // %1 every size, %2 the last size, %3 the filter type
    std::string_view sizesOfSomeFilters; // %1 every size, %2 the last sizes, %3 the filter types
    std::string_view sizesOfFilter; // %1 its sizes, %2 the filter type

    // Saved cases.
    std::string_view saveCaseOption;
    std::string_view caseOption;
    std::string_view caseKey; // %1 a key of the case, %2 what is wrong with it
    std::string_view caseUnreadable; // %1 the system's reason
    std::string_view caseNotJson; // %1 the JSON reader's reason
    std::string_view caseNotObject;
    std::string_view caseUnknownKey;
    std::string_view caseMissing;
    std::string_view caseBadVersion; // %1 the case's, %2 this program's
    std::string_view caseNotText; // %1 the JSON value
    std::string_view caseOtherSubcommand; // %1 the case's subcommand, %2 this one
    std::string_view caseNotOptions; // %1 the JSON value
    std::string_view caseNoOption; // %1 the subcommand, %2 the key
    std::string_view caseNotFlag; // %1 the JSON value
    std::string_view caseNotTyped; // %1 the JSON value
    std::string_view caseNotValues; // %1 the JSON value
    std::string_view caseNotUtf8;
    std::string_view caseCannotWrite; // %1 the system's reason
};

// The command line's text of key: its pattern, or the pattern filled with
// the arguments.
std::string_view textOf(std::string_view Texts::*key);
std::string textOf(std::string_view Texts::*key, std::initializer_list<std::string_view> arguments);

} // namespace tervalo::cli
