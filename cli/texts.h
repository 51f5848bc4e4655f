#pragma once

// Every text that tervalo-calc shows a reader, named by a key apart from its
// words: the help, the usage errors, the output's labels and column titles.
// The words are English; a translation adds an instance of Texts to the
// catalogue (core/catalogue.h). Patterns hold %1, %2... for what fills them;
// the lists of filter types, sizes and media come from the tables
// (cli/table_lists.h) as arguments.
//
// Not here: what a user types (subcommand, option and value names, the
// gases' labels, format and unit names), the JSON keys and values and the
// CSV headers that scripts read (a conversion's quantity, "flow", is one
// and is named so in its messages too), and the window's own texts that the
// core holds (core/messages.h).

#include "core/catalogue.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace tervalo::cli {

struct Texts {
    // The tool's help.
    std::string_view toolDescription;
    std::string_view toolFooter; // %1 separatorDefaultLocale or ...Regional, %2 closedPipeSignal or nothing
    std::string_view separatorDefaultLocale; // POSIX: from the locale's variables
    std::string_view separatorDefaultRegional; // Windows: from the regional settings
    std::string_view closedPipeSignal; // POSIX: how a closed pipe ends the tool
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
    std::string_view ownVelocityLimit; // %1 a filter file's type, %2 its velocity limit [m/s]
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
    std::string_view sizesOfOneFilter; // %1 the common sizes, each and ", "; %2 the rest, %3 their type
    std::string_view sizesOfSomeFilters; // the same, %3 their types
    std::string_view sizesOfFilter; // %1 its sizes, %2 the filter type

    // Saved cases.
    std::string_view saveCaseOption;
    std::string_view caseOption;
    std::string_view filtersOption;
    std::string_view caseKey; // %1 a key of the case, %2 what is wrong with it
    std::string_view caseUnreadable; // %1 the system's reason
    std::string_view caseNotJson; // %1 the JSON reader's reason
    std::string_view caseTooLarge; // %1 the largest size in bytes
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

    // A workbook's column titles of batch.
    std::string_view filterTitle;
    std::string_view sizeTitle;
    std::string_view mediumTitle;
    std::string_view flowTitle;
    std::string_view pressureTitle;
    std::string_view temperatureTitle;
    std::string_view relativeDensityTitle;
    std::string_view pressureDropTitle;
    std::string_view velocityTitle;
    std::string_view messageTitle;
    std::string_view absolutePressureTitle;
    std::string_view withinLimitsTitle;
    std::string_view bindingLimitTitle;

    // CSV input that cannot be read.
    std::string_view csvLine; // %1 the line, %2 what is wrong there
    std::string_view csvLongRecord; // %1 the most bytes
    std::string_view cannotReadInput; // %1 the system's reason
    std::string_view csvManyFields; // %1 the most fields
    std::string_view csvQuoteInside;
    std::string_view csvOpenQuote;
    std::string_view csvAfterQuote;
    std::string_view csvLoneReturn;

    // batch.
    std::string_view batchOneFile; // %1 how many were given
    std::string_view standardInput;
    std::string_view cannotOpen; // %1 the file, %2 the system's reason
    std::string_view warningAtLine; // %1 the line
    std::string_view andOneMoreRow;
    std::string_view andMoreRows; // %1 how many
    std::string_view delimiterOption;
    std::string_view fileValue;
    std::string_view jobsOption;

    // report's title block.
    std::string_view projectOption;
    std::string_view itemOption;
    std::string_view revisionOption;
    std::string_view preparedByOption;
    std::string_view checkedByOption;
    std::string_view approvedByOption;
    std::string_view dateOption;
    std::string_view dateRefused; // %1 the text given
    std::string_view sourceDateRefused; // %1 the variable's value
    std::string_view measuredDropOption, measuredFlowOption, measuredTogether;
    std::string_view noteOption;

    // The CSV and workbook output's options.
    std::string_view delimiterChoices; // %1 the option, %2 as typed
    std::string_view outputDelimiterOption;
    std::string_view crlfOption;
    std::string_view lfOption;
    std::string_view bomOption;
    std::string_view noBomOption;
    std::string_view crlfAndLf;
    std::string_view bomAndNoBom;
    std::string_view workbookOption;
    std::string_view notWorkbookName; // %1 the name given

    // sizes.
    std::string_view boreColumn;
    std::string_view coefficientColumn;
    std::string_view nominalKColumn;
    std::string_view sizesLegend;

    // The system's side.
    std::string_view localeNotInstalled; // %1 the locale's name
    std::string_view localePointNotUtf8;
    std::string_view noRegionalDecimal;
    std::string_view temporaryNameTooLong;
    std::string_view temporaryTooMany;

    // Values read in other units, results shown in them.
    std::string_view unitOverflow; // %1 the quantity, %2 as typed, %3 its unit, %4 the model's unit
    std::string_view resultsBeyondRange; // %1 the drop's unit, %2 the velocity's
    std::string_view gaugeUnit; // %1 a pressure unit

    // The unit options.
    std::string_view notUnitOf; // %1 as typed, %2 the quantity, %3 its units
    std::string_view pressureQuantity;
    std::string_view temperatureQuantity;
    std::string_view flowQuantity;
    std::string_view dropQuantity;
    std::string_view velocityQuantity;
    std::string_view pressureUnitOption; // %1 the units, as their rows describe them
    std::string_view temperatureUnitOption; // %1 the units, as their rows describe them
    std::string_view altitudeOption;
    std::string_view flowUnitOption; // %1 the units, as their rows describe them
    std::string_view calorificValueOption;
    std::string_view altitudeWithoutGauge;
    std::string_view altitudeAndAtmosphere;
    std::string_view altitudeNotNumber; // %1 as typed
    std::string_view altitudeTooHigh; // %1 as typed, %2 the highest altitude [m]
    std::string_view calorificWithoutKw;
    std::string_view kwWithoutCalorific;
    std::string_view conversionAsGiven; // %1 the quantity
    std::string_view dropUnitOption; // %1 the units, as their rows describe them
    std::string_view velocityUnitOption; // %1 the units, as their rows describe them

    // The options of the operating point, limits, model and format.
    std::string_view relativeDensityOf; // %1 the relative density
    std::string_view gasWithDensity; // %1 the gas, %2 its relative density
    std::string_view relativeDensityOption;
    std::string_view mixtureOption;
    std::string_view densityAndMixture;
    std::string_view gaugeOption;
    std::string_view atmosphereOption;
    std::string_view atmosphereWithoutGauge;
    std::string_view atmosphereNotPositive; // %1 the unit it is read in
    std::string_view flagValue; // %1 the value given to a flag
    std::string_view absolutePressure; // %1 bar absolute
    std::string_view gaugePressure; // %1 absolute, %2 gauge, %3 atmosphere [bar]
    std::string_view maxPressureDropOption;
    std::string_view maxVelocityOption;
    std::string_view notModel; // %1 as typed, quoted; %2 the models
    std::string_view modelOption;
    std::string_view correctedModel;
    std::string_view formatWithCsvOption;
    std::string_view formatOption;
    std::string_view workbookAndFormat;

    // The values of a point and what point prints.
    std::string_view takesOneValue; // %1 the values it takes
    std::string_view takesValues; // %1 the values it takes, %2 how many were given
    std::string_view pointValues;
    std::string_view windowDropLine; // the window's caption, in every language: %1 the unit, %2 the result
    std::string_view windowVelocityLine; // the window's caption, in every language: %1 the unit, %2 the result
    std::string_view pressureUsed; // %1 the pressure
    std::string_view stepColumn;
    std::string_view valueColumn;
    std::string_view unitColumn;
    std::string_view heldColumn;
    std::string_view heldTyped;
    std::string_view heldDouble;
    std::string_view heldExtended;
    std::string_view explainOption;

    // table, max-flow and service.
    std::string_view verdictTitle;
    std::string_view smallestTitle;
    std::string_view gasUsed; // %1 the gas
    std::string_view tableValues;
    std::string_view maxFlowTitle;
    std::string_view maxFlowColumn;
    std::string_view bindingColumn;
    std::string_view maxFlowConditions; // %1 the gas, %2 the pressure, %3 the temperature [°C]
    std::string_view maxFlowValues;
    std::string_view dropsBeyondRange; // %1 the drop's unit
    std::string_view cleanDropTitle;
    std::string_view scaledDropTitle;
    std::string_view ratioTitle;
    std::string_view factorReachedTitle;
    std::string_view limitExceededTitle;
    std::string_view elementTitle;
    std::string_view cleanDropLine; // %1 the unit, %2 the drop
    std::string_view scaledDropLine; // %1 the unit, %2 the drop
    std::string_view ratioLine; // %1 the ratio
    std::string_view verdictLine; // %1 the verdict
    std::string_view byFactorAndLimit; // %1 the factor, %2 the limit [mbar]
    std::string_view byFactor; // %1 the factor
    std::string_view byLimit; // %1 the limit [mbar]
    std::string_view byUndersized; // %1 the clean drop over the limit, %2 the limit [mbar]
    std::string_view changeAtLine; // %1 the unit, %2 the measured drop at which to change
    std::string_view changeAtTitle;
    std::string_view designPressureUsed; // %1 the pressure
    std::string_view serviceValues;
    std::string_view measuredPressureOption;
    std::string_view measuredTemperatureOption;
    std::string_view factorOption;
    std::string_view limitOption;

    // chart and report.
    std::string_view flowRangeForm; // %1 as typed
    std::string_view flowRangeOrder; // %1 as typed
    std::string_view pictureSizeForm; // %1 as typed
    std::string_view pictureSizeRange; // %1x%2 the least, %3x%3 the most, %4 as typed
    std::string_view chartValues;
    std::string_view reportValues;
    std::string_view flowOption;
    std::string_view flowRangeOption;
    std::string_view pictureSizeOption;
    std::string_view languageOption;
    std::string_view chartOutputOption;
    std::string_view reportOutputOption;
    std::string_view temporaryFile; // %1 why not
    std::string_view noTemporaryFolder; // %1 the system's reason
    std::string_view temporaryFolderTooLong;

    // The help option, which every subcommand takes from the tool.
    std::string_view helpOption;
};

inline constexpr Texts EnglishTexts {
    .toolDescription = R"(Pressure drop and flow velocity of a gas filter: one operating point, a CSV
batch, a sizing table, the largest flow per size, a service check, a chart
and a sizing report. Every answer is the text the window shows for the
same point entered into a freshly opened window.)",
    .toolFooter = R"(Run 'tervalo-calc SUBCOMMAND --help' for a subcommand's values and options.

Short forms:
  The forms of earlier versions still work, byte for byte:
    tervalo-calc [--decimal-separator C] FILTER SIZE MEDIUM FLOW PRESSURE TEMPERATURE
      is tervalo-calc point ...;
    tervalo-calc --batch [--decimal-separator C] [FILE]
      is tervalo-calc batch ...;
    tervalo-calc --table [--decimal-separator C] [--max-pressure-drop MBAR]
                 [--max-velocity MS] MEDIUM FLOW PRESSURE TEMPERATURE
      is tervalo-calc table ....

Decimal separator:
%1

Exit status:
  0  every point computed
  1  some point not computed (incomplete inputs, a fault, an unknown label,
     a batch row that could not be answered)
  2  batch input that cannot be read, or output that cannot be written
     (a full disk, for the help too)
  64 a usage error: unknown subcommand or option, wrong number of values,
     a bad --decimal-separator, limit or other option value (one out of
     its range too), an output file whose name ends in no format's
     extension%2

Examples:
  tervalo-calc point --decimal-separator . straight DN50 Zrak 100 2 15
  tervalo-calc batch points.csv > answers.csv
  tervalo-calc table --max-pressure-drop 5 Zrak 100 2 15
  tervalo-calc max-flow --gauge --mixture "Propan=40,Butan=60" 1 15
  tervalo-calc service straight DN50 Zrak 100 2 15 10 50
)",
    .separatorDefaultLocale = R"(  The default is the one of your locale (LC_ALL, LC_NUMERIC, LANG). A locale
  that is not installed on this system (see 'locale -a') gives '.', with a
  warning on standard error. --decimal-separator takes one character, other
  than a digit, a sign, e, E or a space; it applies to the values, the
  results and the limits alike.)",
    .separatorDefaultRegional = R"(  The default is the decimal symbol of your regional settings (Control
  Panel, Region, Additional settings). Settings that cannot be read give '.',
  with a warning on standard error. --decimal-separator takes one character,
  other than a digit, a sign, e, E or a space; it applies to the values, the
  results and the limits alike.)",
    .closedPipeSignal = R"(
  When standard output is a pipe whose reader has gone (head, a closed
  co-process), tervalo-calc ends as other filters do, by SIGPIPE, silently.)",
    .versionOption = "Print the version and exit",
    .pointDescription = "The pressure drop and velocity of one operating point",
    .batchDescription = "Answer every row of a CSV file (or standard input)",
    .tableDescription = "Compare every size of %1 for one point",
    .maxFlowDescription = "The largest flow of every size within the limits",
    .serviceDescription = "Whether a filter element is spent, from a measured pressure drop",
    .sizesDescription = "Every filter size: its bore, the model's coefficient and K on the nominal bore",
    .chartDescription = "A chart of the pressure drop against the flow, a curve a size",
    .reportDescription = "A sizing report of one operating point, PDF or HTML",
    .valuesHeading = "Values:",
    .pointFilterValue = "%1 (%2 also do).",
    .pointSizeValue = "a size as listed for the filter: %1; empty (\"\") for none chosen.",
    .pointMediumValue = "%1, exactly so; empty for none chosen. A size or medium not in these lists is an error that "
                        "names the valid ones.",
    .pointFooterRest = R"(  FLOW         m3/h at normal conditions, PRESSURE bar absolute, TEMPERATURE
               degrees Celsius: texts as typed into the window's fields, empty
               for an empty field. A number is digits with the decimal
               separator and an optional exponent (1e3); spaces around it are
               ignored; no thousands separators. Put -- before the values when
               one begins with '-' and then no digit, such as -.5.
               --flow-unit, --pressure-unit and --temperature-unit read them
               in other units, converted once into these.

  With --relative-density or --mixture, MEDIUM is left out: five values.

Output:
  Prints "Pad tlaka [mbar]: " and "Brzina strujanja na nazivnom promjeru [m/s]: "
  each with its result, as the window shows them. For incomplete inputs the
  window's warning, and for a fault its error message, go to standard error
  with exit status 1. With --gauge a third line says which absolute pressure
  was used. --format json prints one JSON document instead (see the README).
  Warnings go to standard error, never changing a result: an absolute
  pressure below the atmosphere (1.01325 bar) without --gauge, a gas that
  holds propane or butane at or beyond its dew point (saying from which
  pressure it condenses), and an absolute pressure of 0 or below or a
  temperature at or below -273 degrees Celsius, whose answer, the window's,
  has no physical meaning.

The working (--explain):
  After the results, each value typed in another unit as two rows (the
  value as given; the factor or formula and the value in the model's unit,
  as stored) in place of the conversion lines; then every step of the two
  formulas in the order computed: the flow squared and the resistance term,
  each factor of the pressure drop, its divisor 273 + T and the pressure
  drop; the velocity's numerator (4 x flow x 1.01325 x (273.15 + T)) and
  denominator (bore squared x 0.011309724 x pressure x 273.15), each partial
  product as held in extended precision, and the three values stored as
  doubles. Warnings go to
  standard error: a pressure drop over 10 % of the absolute pressure (the
  model treats the gas as incompressible across the filter) and a gauge
  pressure above 6 bar gauge. With or without the working, where the other
  model (--model) puts the drop more than 10 % apart, one line on standard
  error gives its factor and its drop (in the --drop-unit); standard output
  keeps the window's texts. Warnings never change a result.

Example:
  tervalo-calc point --decimal-separator . straight DN50 Zrak 100 2 15
)",
    .drawingFilterValue = "%1, or left out for %2.",
    .chartFooterRest = R"(  MEDIUM       as for the point subcommand; left out when --relative-density
               or --mixture gives the gas.
  PRESSURE     bar absolute (bar gauge with --gauge), TEMPERATURE degrees
               Celsius, read as the point subcommand reads them.

Output:
  One chart of the pressure drop [mbar] against the flow [m³/h at normal
  conditions] on log-log axes, one curve per nominal size, each labelled
  with its size. Every point of a curve is the answer of the point
  subcommand for that flow. The flow at the velocity limit (20 m/s unless
  --max-velocity is given), the largest flow of max-flow, is marked on each
  curve, and the curve beyond it is dashed: not allowed. --max-pressure-drop
  draws its limit across the chart; --flow marks the operating point on
  every curve and names the smallest size within the limits. The flow axis
  covers every curve from about 0.1 mbar to its velocity limit unless
  --flow-range sets it; a --flow too far from the curves to share the axis
  with them is left off it, as the title says, and one where the formulas
  fail for every size is refused. --drop-unit and --velocity-unit show the
  pressure drops and velocities in other units: the drop axis laid out in
  that unit, its ends and decades round numbers there, and the limits'
  figures converted, with three decimals (the limits are read in mbar and
  m/s all the same). The format follows the output file's extension: .svg,
  .pdf or .png; without -o, SVG goes to standard output. No display is
  needed. Warnings go to standard error, never changing the chart: a
  pressure below the atmosphere without --gauge, a gas that condenses at
  the point, and the other model's factor where it puts the drops more
  than 10 % apart.

Example:
  tervalo-calc chart --flow 100 straight Zrak 2 15 -o chart.svg
)",
    .reportFooterRest = R"(  MEDIUM       as for the point subcommand; left out when --relative-density
               or --mixture gives the gas.
  FLOW, PRESSURE and TEMPERATURE as for the point subcommand (PRESSURE bar
  gauge with --gauge).

Output:
  One document, A4 portrait: the program's name and version, the date, the
  inputs as read (with the gas's relative density and the pressure the
  model was given), the answer of the smallest size within the limits (in
  Croatian as the point subcommand prints it), the sizing table as the
  table subcommand has it with the chosen sizes marked and the limits, the
  largest flow per size as max-flow gives it with its warnings, the chart
  with the operating point, the
  model's two formulas with their units, the caution about the pressure
  correction, and the warnings. It fits on one page for this content and
  takes more without cutting a table. --drop-unit and --velocity-unit show
  every pressure drop and velocity of the tables, the answer, the warnings
  and the chart in other units, each converted from the stored result, and
  the inputs name them and show the limits in them beside the values as
  read (in mbar and m/s). The format follows the output file's extension:
  .pdf or .html; without -o, PDF goes to standard output.
  Inputs the table cannot answer (incomplete, a value that cannot be read,
  an unknown label) are reported on standard error with exit status 1.
  The point's own warnings (a pressure below the atmosphere without
  --gauge, a gas that condenses there) are among the report's warnings and
  go to standard error as well.

Title block and language:
  --project, --item, --revision and --note fill a title block on the
  first page, each when given, which ends in an approval table: role,
  name, signature and date lines for --prepared-by, --checked-by and
  --approved-by (empty lines for a name not given). Every page has a header
  with the project, item and revision and "page N of M". Every text is in
  one language (--language), every number with one decimal separator.

Date:
  --date YYYY-MM-DD fixes the issue date printed and the PDF's own dates;
  without it SOURCE_DATE_EPOCH's day when that is set, else today (UTC).
  The same inputs and date give the same bytes, PDF and HTML.

Example:
  tervalo-calc report --flow-range 10:1000 Zrak 100 2 15 -o report.pdf
)",
    .batchFooter = R"(Input and output:
  Reads CSV (RFC 4180, UTF-8) from FILE, or from standard input when FILE is
  missing or -, with the header filter,size,medium,flow,pressure,temperature
  (a UTF-8 byte order mark before it is skipped). The delimiter is the first
  comma, semicolon or tab of the header line, as spreadsheets write CSV by
  locale, unless --delimiter says; with ';' or a tab a decimal comma needs
  no quotes. Writes CSV to standard output with the columns filter,size,
  medium,flow,pressure,temperature,pressure_drop,velocity,message: the input
  fields unchanged, the two results (empty when not computed) and the
  message (empty when computed, otherwise the text of the window's box). The
  fields are read as the point subcommand reads its values. The output
  keeps the input's delimiter, line end (that of the header line) and byte
  order mark, so that a spreadsheet opens it as it wrote the input, unless
  --output-delimiter, --crlf or --lf, --bom or --no-bom say otherwise; the
  results are written with the decimal separator in force. Fields are quoted
  only when they hold the delimiter, a quote, CR or LF. Rows are read and written one at
  a time, in order, and the answers are written out whenever no more input
  is waiting: rows that arrive slowly on a pipe (from a co-process, from
  tail -f) are each answered as soon as their line end has come. A file of
  more than half a megabyte is answered on --jobs threads at once and written
  in order, the same bytes as with one. A bad row never stops the rest:
    - a row with another number of fields than the header's is answered
      with a message naming its line, its first fields echoed (missing ones
      empty);
    - a blank line is such a row, except at the end of the input, where blank
      lines are no rows (so it is answered once the next line has come);
    - a field that is not valid UTF-8 is echoed as it is, and the row is
      answered with a message naming the line and the field.
  The input cannot be read, and the batch stops with exit status 2 and a
  message naming the line, for: a missing or unreadable file, a wrong header,
  a quote inside an unquoted field, text after a closing quote, a quoted
  field still open at the end of the input, a CR outside quotes without LF,
  a record over 1 MiB or over 1000 fields. A record's size is its bytes as
  they stand in the input, quotes and line ends inside quoted fields
  included, the line end that ends it not counted, so that a record of
  exactly 1048576 bytes is read. The rows before it are written, blank lines
  included.

A gas of one's own:
  A seventh column relative_density, when the header has it, gives a gas
  of one's own row by row: a relative density (air = 1) read like a field,
  above 0, that enters the formulas where the medium's does; the medium
  field is then only a name for the user's own record (it may be empty).
  A row whose relative_density is empty is answered as one without the
  column. The column is echoed before the results, and rows then have 7
  fields, not 6.

Every row:
  --gauge reads the pressure column as bar gauge and adds the atmosphere
  (1.01325 bar unless --atmosphere P); the output gains a column
  absolute_pressure, the pressure used. With --max-velocity or
  --max-pressure-drop (the velocity limit is 20 m/s unless given, as for the
  table) the output gains within_limits (true or false) and binding_limit:
  the limit that the row's flow, grown, reaches first (velocity, pressure
  drop or both), as max-flow names it. Both are empty for a row not
  computed.

Units:
  --flow-unit, --pressure-unit and --temperature-unit read every row's
  flow, pressure and temperature in other units, the fields written back
  as typed. --drop-unit and --velocity-unit show the results in other
  units; the limits stay in mbar and m/s, as on every subcommand. A
  column in a unit other than the default's
  names it in the header, "pressure_drop [psi]", "flow [kg/h]", and so does
  absolute_pressure ("[bar]") beside a pressure in another unit; in a
  workbook each title names its unit ("Pressure drop [psi]") and the cells
  hold the numbers in the units named.

Warnings:
  On standard error once the rows are answered, once a kind for the whole
  run, naming the first row's line and how many more gave it, never
  changing a result: a pressure below the atmosphere without --gauge (most
  likely a gauge pressure read as absolute), a row whose gas (Propan,
  Butan) condenses at its pressure and temperature, and rows whose drop the
  other model (--model) puts more than 10 % apart, with the range of its
  factors over them.

Example:
  tervalo-calc batch --decimal-separator , points.csv > answers.csv
)",
    .serviceFooter = R"(Values:
  FILTER, SIZE and MEDIUM as for the point subcommand (MEDIUM left out when
  --relative-density or --mixture gives the gas); FLOW, PRESSURE and
  TEMPERATURE the design point; DROP the pressure drop measured across the
  element [mbar, or the unit of --drop-unit] at MEASURED_FLOW [m³/h at
  normal conditions, or the unit of --flow-unit]. The measured pressure and
  temperature are the design ones unless --measured-pressure and
  --measured-temperature say otherwise; --gauge applies to both pressures.

Output:
  The measured drop scaled to the design point by the model's own dependence
  on flow, pressure and temperature (as the flow squared, times the pressure,
  over 273 + T), the clean filter's drop at the design point from the model,
  their ratio, and the verdict: change the element when the scaled drop is at
  least --factor times the clean one (2 unless given) or above --limit mbar
  (50 unless given); otherwise keep it; undersized, whatever was measured,
  when the clean drop is already above the limit. "Change at" is the
  measured drop, at the measured flow and conditions, at which the element
  is spent by the same rule. --drop-unit shows the drops in
  another unit (Pa, kPa, psi, inH2O, mmH2O), in which DROP is then read, as
  a gauge across the element shows it; --limit stays in mbar, as every
  limit does. Exit status 0 for either verdict; inputs that give no verdict
  are reported on standard error, status 1.
  Warnings for the design point go to standard error, as for the table: a
  pressure below the atmosphere without --gauge (the measured one's too)
  and a gas that condenses; one for a measured drop that scales to less
  than the clean drop: the measurement or the model is off; and the other
  model's line, with its verdict where it differs.
  --format json prints one JSON document instead; --format csv the check as
  one CSV row with the JSON's values (in the dialect that --output-delimiter,
  --crlf and --bom choose), and -o FILE.xlsx writes it as a workbook.

Example:
  tervalo-calc service straight DN50 Zrak 100 2 15 10 50
)",
    .tableFooter = R"(Values:
  MEDIUM, FLOW, PRESSURE and TEMPERATURE as for the point subcommand; MEDIUM
  is left out when --relative-density or --mixture gives the gas.

Output:
  Computes the point for every size of %1, in aligned columns,
  and marks for each type the smallest size whose pressure drop and velocity
  are within the limits, or says that none is. The velocity limit is 20 m/s
  unless --max-velocity is given; there is no pressure-drop limit unless
  --max-pressure-drop is given. Limits are numbers, not negative, read like
  the fields and compared with the magnitude of the exact results (a
  velocity shown as 20.000 may still exceed 20); the summary shows them as
  they were read, written as results are. --drop-unit and --velocity-unit
  show the results in other units; the limits stay in mbar and m/s. Incomplete inputs, an unknown
  medium or a field that cannot be read are reported once on standard error;
  a fault of the formulas for one size is shown in its row. A gas of one's
  own and a gauge pressure are named on lines of their own after the
  summary. --format json prints one JSON document instead (see the README);
  --format csv prints the JSON's rows as CSV, one a size, the results as
  shown (in the dialect that --output-delimiter, --crlf and --bom choose),
  and -o FILE.xlsx writes them as a workbook, numbers as numbers.
  Warnings go to standard error, never changing a result: a pressure drop
  over 10 % of the absolute pressure, for the sizes where it is (the model
  treats the gas as incompressible across the filter), a gauge pressure
  above 6 bar gauge, beyond the usual pressure class of such filters, and,
  once for the point, a pressure below the atmosphere without --gauge and a
  gas that condenses there; last, where the other model (--model) puts the
  drops more than 10 % apart, one line with its factor and its smallest
  sizes. A temperature at or below -273 °C or an absolute
  pressure of 0 or below, where the results no longer grow with the flow,
  is an error reported once on standard error with exit status 1, as for
  max-flow.

Example:
  tervalo-calc table --max-pressure-drop 5 Zrak 100 2 15
)",
    .maxFlowFooter = R"(Values:
  MEDIUM       as for the point subcommand; left out when --relative-density
               or --mixture gives the gas.
  PRESSURE     bar absolute (bar gauge with --gauge), TEMPERATURE degrees
               Celsius, read as the point subcommand reads them.

Output:
  For every size of %1, the largest flow with three decimals
  [m³/h at normal conditions] whose velocity and pressure drop, as the
  point subcommand computes them for that flow, are within the limits (the
  magnitudes of the exact results compared, a value at the limit within it),
  and the limit that binds: 0.001 m³/h more exceeds it. The velocity limit
  is 20 m/s unless --max-velocity is given; a pressure-drop limit applies
  only when --max-pressure-drop is given. The results at that flow follow.
  A temperature at or below -273 °C or an absolute pressure of 0 or below,
  where the results no longer grow with the flow, is an error reported once
  on standard error with exit status 1; so is a value that cannot be read.
  Warnings at the largest flow go to standard error, as for the table, and
  the point's own: a pressure below the atmosphere without --gauge, a gas
  that condenses there; last, the other model's line with its largest flows
  over these. --drop-unit and
  --velocity-unit show the results in other units, each column naming its
  unit, and the JSON document keeps the model's results and adds the shown
  ones; the limits stay in mbar and m/s, as on every subcommand.
  --format json prints one JSON document instead; --format csv its sizes as
  CSV, one a row (in the dialect that --output-delimiter, --crlf and --bom
  choose), and -o FILE.xlsx writes them as a workbook, numbers as numbers.

Example:
  tervalo-calc max-flow --max-pressure-drop 50 Zrak 2 15
)",
    .sizesFooter = R"(Output:
  Every size of %1: its bore [mm], the coefficient zeta
  that the model holds for it (the pressure drop is zeta x Q^2 x d x p x
  2.7 / (273 + T) mbar), and the dimensionless loss coefficient K on the
  nominal bore that this amounts to at 1.01325 bar absolute and 0 °C:
  dp = K x rho x v^2 / 2, rho = 1.293 kg/m³ times the relative density, v
  the velocity at the nominal bore. K is the same for every gas and flow, so
  a size can be held against a maker's figure; under --model corrected the
  drop at any other point is K x rho x v^2 / 2 with the density and the
  velocity there. --format json prints one JSON document instead.

Example:
  tervalo-calc sizes --decimal-separator .
)",
    .seeHelp = "Run '%1' for more information.",
    .unexpectedArgument = "The following argument was not expected:",
    .unexpectedArguments = "The following arguments were not expected:",
    .notCaseSubcommand = "%1: key 'subcommand': '%2' is not a subcommand with cases",
    .batchAndTable = "--batch and --table exclude each other",
    .cannotWriteOutput = "cannot write the output: %1",
    .warning = "warning: %1",
    .separatorOption = "Decimal separator of the numbers read and written (default: the locale's)",
    .badSeparator = "--decimal-separator takes one character other than a digit, a sign, e, E or a space, not '%1'",
    .negativeValue = "%1 must not be negative: '%2'",
    .notAboveZero = "%1 must be above 0: '%2'",
    .filterColumn = "filter",
    .sizeColumn = "size",
    .pressureDropColumn = "pressure drop [%1]",
    .velocityColumn = "velocity [%1]",
    .withinColumn = "within limits",
    .yes = "yes",
    .no = "no",
    .smallestMark = "  <- smallest",
    .limitsWithDrop = "Limits: velocity at most %1 m/s, pressure drop at most %2 mbar.",
    .limitsVelocityOnly = "Limits: velocity at most %1 m/s; no pressure-drop limit.",
    .ownVelocityLimit = "%1: velocity at most %2 m/s, the filter file's limit for its sizes.",
    .smallestSize = "%1: %2 is the smallest size within the limits.",
    .noSmallestSize = "%1: no size is within the limits.",
    .notFilterType = "%1 is not a filter type; the filter types are %2.",
    .filterWithIndex = "%1 (or %2)",
    .lastAnd = " and ",
    .notSize = "%1 is not a size of the %2 filter; its sizes are %3.",
    .notMedium = "%1 is not a medium; the media are %2.",
    .cannotWriteFile = "cannot write '%1': %2",
    .cannotWriteFileNoReason = "cannot write '%1'",
    .sheetNotCompleted = "the sheet could not be completed",
    .sheetFull = "a sheet holds at most %1 rows, the header's included",
    .manWrittenBy = "Written by %1 --generate-man-page from the texts of its --help.",
    .manUserCommands = "User Commands",
    .manName = "NAME",
    .manSynopsis = "SYNOPSIS",
    .manDescription = "DESCRIPTION",
    .manOptions = "OPTIONS",
    .manSubcommands = "SUBCOMMANDS",
    .manPositionals = "Positionals",
    .manSubcommandOptions = "Options",
    .shortFormsTitle = "Short forms",
    .completionFor = "bash completion for %1",
    .completionWrittenBy = "Written by %1 --generate-bash-completion from its options and tables.",
    .listOr = "or",
    .listAnd = "and",
    .everyFilterOfTwo = "both",
    .everyFilterOfMore = "all",
    .everyFilterTypeOfTwo = "both filter types",
    .everyFilterTypeOfMore = "every filter type",
    .sizesOfOneFilter = "%1and %2 for the %3 filter only",
    .sizesOfSomeFilters = "%1and %2 for the %3 filters only",
    .sizesOfFilter = "%1 for %2",
    .saveCaseOption = "Save what this run was asked as a case (JSON) to run again with --case",
    .caseOption = "Run a saved case again; options and values given here take precedence",
    .filtersOption = "Add the filter types of a filter file (JSON) to the built-in ones",
    .caseKey = "key '%1': %2",
    .caseUnreadable = "cannot read the case: %1",
    .caseNotJson = "not a JSON document: %1",
    .caseTooLarge = "not a case: over 1 MiB (%1 bytes), where a saved case is a few lines",
    .caseNotObject = "a case is a JSON object with the keys version, subcommand, options and values",
    .caseUnknownKey = "not a key of a case (version, subcommand, options, values)",
    .caseMissing = "missing",
    .caseBadVersion = "%1 is not a version this program reads (%2)",
    .caseNotText = "a text, not %1",
    .caseOtherSubcommand = "the case is for %1, not %2",
    .caseNotOptions = "an object of option names and values, not %1",
    .caseNoOption = "%1 has no option --%2",
    .caseNotFlag = "true or false, not %1",
    .caseNotTyped = "a text as typed, not %1",
    .caseNotValues = "a list of texts, not %1",
    .caseNotUtf8 = "cannot save the case: an option or value is not UTF-8 text",
    .caseCannotWrite = "cannot write the case: %1",
    .filterTitle = "Filter",
    .sizeTitle = "Size",
    .mediumTitle = "Medium",
    .flowTitle = "Flow [m³/h]",
    .pressureTitle = "Pressure [bar]",
    .temperatureTitle = "Temperature [°C]",
    .relativeDensityTitle = "Relative density",
    .pressureDropTitle = "Pressure drop [mbar]",
    .velocityTitle = "Velocity [m/s]",
    .messageTitle = "Message",
    .absolutePressureTitle = "Absolute pressure [bar]",
    .withinLimitsTitle = "Within limits",
    .bindingLimitTitle = "Binding limit",
    .csvLine = "line %1: %2",
    .csvLongRecord = "the record is longer than %1 bytes, its line end not counted",
    .cannotReadInput = "cannot read the input: %1",
    .csvManyFields = "the record has more than %1 fields",
    .csvQuoteInside = "a quote inside an unquoted field (enclose the field in quotes and double the quote)",
    .csvOpenQuote = "a quoted field is still open at the end of the input",
    .csvAfterQuote = "text after the closing quote of a field",
    .csvLoneReturn = "a carriage return outside quotes that no line feed follows",
    .batchOneFile = "batch takes at most one FILE, not %1 values",
    .standardInput = "standard input",
    .cannotOpen = "cannot open '%1': %2",
    .warningAtLine = "line %1",
    .andOneMoreRow = " and 1 more row",
    .andMoreRows = " and %1 more rows",
    .delimiterOption = "Delimiter of the input: ',', ';' or tab (default: the first of them in the header line)",
    .fileValue = "The CSV file; standard input when missing or -",
    .jobsOption = "Threads that answer the rows of a file (not a pipe) at once, the output the same (default: the "
                  "processors available)",
    .projectOption = "The project, in the title block and every page's header",
    .itemOption = "The item: the filter's tag in the plant, in the title block and every page's header",
    .revisionOption = "The revision, in the title block and every page's header",
    .preparedByOption = "Who prepared the report, in the title block",
    .checkedByOption = "Who checked it, in the title block",
    .approvedByOption = "Who approved it, in the title block",
    .dateOption = "The issue date, YYYY-MM-DD, printed and in the PDF's own dates (default: SOURCE_DATE_EPOCH's "
                  "day when set, else today, in UTC)",
    .dateRefused = "--date: '%1' is not a date of the form YYYY-MM-DD",
    .sourceDateRefused = "SOURCE_DATE_EPOCH: '%1' is not a number of seconds since 1970-01-01",
    .measuredDropOption = "A service check of the sizes chosen: the pressure drop measured [mbar], with "
                          "--measured-flow",
    .measuredFlowOption = "The flow at the measurement [m³/h at normal conditions], with --measured-drop",
    .measuredTogether = "--measured-drop and --measured-flow go together, and --measured-pressure and "
                        "--measured-temperature with them",
    .noteOption = "A note, in the title block",
    .delimiterChoices = "%1 takes ',', ';' or tab, not '%2'",
    .outputDelimiterOption = "Delimiter of the CSV written: ',', ';' or tab (default: ',', for batch the input's)",
    .crlfOption = "End the CSV's lines in CR LF (default: LF, for batch the input's)",
    .lfOption = "End the CSV's lines in LF",
    .bomOption = "Begin the CSV with a UTF-8 byte order mark (default: none, for batch as the input does)",
    .noBomOption = "Begin the CSV without a byte order mark",
    .crlfAndLf = "--crlf and --lf exclude each other",
    .bomAndNoBom = "--bom and --no-bom exclude each other",
    .workbookOption = "Write a workbook (FILE.xlsx: one sheet, numbers as numbers) instead of CSV on standard output",
    .notWorkbookName = "-o writes a workbook, whose name ends in .xlsx, not '%1'",
    .boreColumn = "bore [mm]",
    .coefficientColumn = "coefficient ζ",
    .nominalKColumn = "K on the nominal bore",
    .sizesLegend
    = "ζ: the model's coefficient, Δp = ζ · Q² · d · p · 2.7 / (273 + T) mbar.\n"
      "K: Δp = K · ρ · v² / 2 at 1.01325 bar absolute and 0 °C, ρ = 1.293 kg/m³ × d, v the velocity at the "
      "nominal bore.\n",
    .localeNotInstalled = "the locale '%1' is not installed; the decimal separator is '.' (see --decimal-separator)",
    .localePointNotUtf8 = "the locale's decimal point is not UTF-8; the decimal separator is '.'",
    .noRegionalDecimal = "the regional settings give no decimal symbol; the decimal separator is '.'",
    .temporaryNameTooLong = "cannot make a temporary file: its name is too long",
    .temporaryTooMany = "cannot make a temporary file: too many at once",
    .unitOverflow = "The %1 of %2 %3 is beyond the range of numbers once converted into %4.",
    .resultsBeyondRange = "The results are beyond the range of numbers in %1 and %2.",
    .gaugeUnit = "%1 gauge",
    .notUnitOf = "'%1' is not a unit of %2; the units are %3",
    .pressureQuantity = "pressure",
    .temperatureQuantity = "temperature",
    .flowQuantity = "flow",
    .dropQuantity = "pressure drop",
    .velocityQuantity = "velocity",
    .pressureUnitOption = "The unit of PRESSURE (and of --atmosphere): %1; --gauge applies in any of them",
    .temperatureUnitOption = "The unit of TEMPERATURE: %1",
    .altitudeOption = "The site's altitude [m] in place of --atmosphere: the atmosphere added to a gauge "
                      "pressure is the standard atmosphere's there, 1.01325 x (1 - 2.25577e-5 x M)^5.25588 bar, up to "
                      "11000 m",
    .flowUnitOption = "The unit of FLOW: %1",
    .calorificValueOption = "The gas's calorific value [kWh per m3 at normal conditions], which a flow in kW "
                            "is divided by; required with --flow-unit kW",
    .altitudeWithoutGauge = "--altitude gives the atmosphere added to a gauge pressure: give --gauge with it",
    .altitudeAndAtmosphere = "--altitude and --atmosphere exclude each other",
    .altitudeNotNumber = "--altitude: '%1' is not a number of metres",
    .altitudeTooHigh = "--altitude: '%1' is above %2 m, where the standard atmosphere's troposphere ends, and its "
                       "formula with it",
    .calorificWithoutKw = "--calorific-value turns a flow in kW into m3/h: give --flow-unit kW with it",
    .kwWithoutCalorific = "--flow-unit kW needs the gas's --calorific-value [kWh per m3 at normal conditions]",
    .conversionAsGiven = "%1 as given",
    .dropUnitOption = "The unit the pressure drop is shown in: %1",
    .velocityUnitOption = "The unit the velocity is shown in: %1",
    .relativeDensityOf = "relative density %1",
    .gasWithDensity = "%1 (%2)",
    .relativeDensityOption = "A gas of one's own, by its relative density (air = 1), in place of MEDIUM",
    .mixtureOption = "A blend of the listed gases by volume, in place of MEDIUM: \"Propan=40,Butan=60\" "
                     "(per cent adding up to 100, or fractions adding up to 1; ';' also separates, and only "
                     "';' when ',' is the decimal separator)",
    .densityAndMixture = "--relative-density and --mixture exclude each other",
    .gaugeOption = "PRESSURE is bar gauge; the atmosphere is added to it",
    .atmosphereOption = "The atmosphere added to a gauge pressure [bar] (default: 1.01325)",
    .atmosphereWithoutGauge = "--atmosphere is added to a gauge pressure: give --gauge with it",
    .atmosphereNotPositive = "The atmosphere must be a number above 0 %1.",
    .flagValue = "'%1' is not for a flag: give it alone, or =true or =false",
    .absolutePressure = "%1 bar absolute",
    .gaugePressure = "%1 bar absolute (%2 bar gauge + %3 bar atmosphere)",
    .maxPressureDropOption = "Pressure-drop limit [mbar]",
    .maxVelocityOption = "Velocity limit [m/s] (default: 20)",
    .notModel = "%1 is not a model; the models are %2",
    .modelOption
    = "Pressure-drop model: window (the default), the window's formula, p/(273 + T), which errs high above 1 bar "
      "absolute; or corrected, the usual correction for a flow at normal conditions, (273.15 + T)/p from the "
      "drop at 1.01325 bar and 0 °C",
    .correctedModel
    = "Pressure drop by --model corrected: the drop at 1.01325 bar absolute and 0 °C scaled by (1.01325 / p) × "
      "((273.15 + T) / 273.15).\n",
    .formatWithCsvOption = "Output format: text (default), json or csv",
    .formatOption = "Output format: text (default) or json",
    .workbookAndFormat = "-o writes a workbook; --format is for standard output",
    .takesOneValue = "takes %1, not 1 value",
    .takesValues = "takes %1, not %2 values",
    .pointValues = "FILTER SIZE MEDIUM FLOW PRESSURE TEMPERATURE, see below",
    .windowDropLine = "Pad tlaka [%1]: %2",
    .windowVelocityLine = "Brzina strujanja na nazivnom promjeru [%1]: %2",
    .pressureUsed = "Pressure used: %1",
    .stepColumn = "step",
    .valueColumn = "value",
    .unitColumn = "unit",
    .heldColumn = "held as",
    .heldTyped = "as typed",
    .heldDouble = "double, stored",
    .heldExtended = "extended",
    .explainOption = "Show every step of the formulas, in the order computed, with warnings a careful engineer wants",
    .verdictTitle = "Verdict",
    .smallestTitle = "Smallest",
    .gasUsed = "Gas: %1",
    .tableValues = "MEDIUM FLOW PRESSURE TEMPERATURE",
    .maxFlowTitle = "Max flow [m³/h at normal conditions]",
    .maxFlowColumn = "max flow [m³/h]",
    .bindingColumn = "binding limit",
    .maxFlowConditions = "Gas: %1; pressure %2; temperature %3 °C.",
    .maxFlowValues = "MEDIUM PRESSURE TEMPERATURE, MEDIUM left out for a gas of one's own",
    .dropsBeyondRange = "The drops are beyond the range of numbers in %1.",
    .cleanDropTitle = "Clean pressure drop [mbar]",
    .scaledDropTitle = "Scaled pressure drop [mbar]",
    .ratioTitle = "Ratio",
    .factorReachedTitle = "Factor reached",
    .limitExceededTitle = "Limit exceeded",
    .elementTitle = "Element",
    .cleanDropLine = "Clean drop at the design point [%1]: %2",
    .scaledDropLine = "Measured drop scaled to the design point [%1]: %2",
    .ratioLine = "Ratio of the scaled to the clean drop: %1",
    .verdictLine = "Verdict: %1",
    .byFactorAndLimit = " (at least %1 times the clean drop, and above %2 mbar)",
    .byFactor = " (at least %1 times the clean drop)",
    .byLimit = " (above %1 mbar)",
    .byUndersized = " (the clean drop at the design point is already %1 times the limit of %2 mbar; a larger size "
                    "is needed)",
    .changeAtLine = "Change at [%1]: %2",
    .changeAtTitle = "Change at [mbar]",
    .designPressureUsed = "Design pressure used: %1",
    .serviceValues = "FILTER SIZE MEDIUM FLOW PRESSURE TEMPERATURE DROP MEASURED_FLOW, see below",
    .measuredPressureOption = "The pressure at the measurement [bar] (default: the design pressure)",
    .measuredTemperatureOption = "The temperature at the measurement [°C] (default: the design temperature)",
    .factorOption = "Change at this many times the clean drop (default: 2)",
    .limitOption = "Change above this scaled drop [mbar] (default: 50)",
    .flowRangeForm = "--flow-range takes MIN:MAX, not '%1'",
    .flowRangeOrder = "--flow-range must run from a positive flow to a larger one: '%1'",
    .pictureSizeForm = "--size takes WIDTHxHEIGHT in pixels, such as 1000x700, not '%1'",
    .pictureSizeRange = "--size must be from %1x%2 to %3x%3 pixels: '%4'",
    .chartValues = "FILTER MEDIUM PRESSURE TEMPERATURE, see below",
    .reportValues = "FILTER MEDIUM FLOW PRESSURE TEMPERATURE, see below",
    .flowOption = "The operating point's flow [m³/h at normal conditions], marked on every curve",
    .flowRangeOption = "The flow axis [m³/h] (default: every curve from about 0.1 mbar to its velocity limit)",
    .pictureSizeOption = "The picture's size in pixels (default: 1000x700)",
    .languageOption = "The language of every text, en (English) or hr (Croatian, the window's captions and terms) "
                      "(default: hr in a Croatian locale, otherwise en)",
    .chartOutputOption = "The file to write, .svg, .pdf or .png (default: SVG on standard output)",
    .reportOutputOption = "The file to write, .pdf or .html",
    .temporaryFile = "cannot make a temporary file: %1",
    .noTemporaryFolder = "no temporary folder (TMPDIR, or /tmp): %1",
    .temporaryFolderTooLong = "the temporary folder's name is too long",
    .helpOption = "Print this help message and exit",
};

// The command line's words; a translation is added with Catalogue::with.
inline constexpr Catalogue<Texts> Words(EnglishTexts);

// The command line's text of key: its pattern, or the pattern filled with
// the arguments.
constexpr std::string_view textOf(std::string_view Texts::*key)
{
    return Words.text(key);
}

inline std::string textOf(std::string_view Texts::*key, std::initializer_list<std::string_view> arguments)
{
    return Words.text(key, arguments);
}

} // namespace tervalo::cli
