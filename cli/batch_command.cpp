// tervalo-calc batch: every row of a CSV file answered.

#include "cli/batch.h"
#include "cli/commands.h"
#include "cli/csv_options.h"
#include "cli/csv_reader.h"
#include "cli/csv_writer.h"
#include "cli/engineering_options.h"
#include "cli/platform/system.h"
#include "cli/unit_options.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace tervalo::cli {

namespace {

constexpr std::string_view Footer = R"(Input and output:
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
  likely a gauge pressure read as absolute), and a row whose gas (Propan,
  Butan) condenses at its pressure and temperature.

Example:
  tervalo-calc batch --decimal-separator , points.csv > answers.csv
)";

struct BatchOptions {
    std::vector<std::string> files;
    std::unique_ptr<SeparatorOption> separator;
    CLI::Option* delimiter = nullptr;
    std::string delimiterText;
    std::unique_ptr<RowsOutputOptions> output;
    std::unique_ptr<PressureOptions> pressure;
    std::unique_ptr<UnitOptions> units;
    std::unique_ptr<OutputUnitOptions> shown;
    std::unique_ptr<LimitOptions> limits;
    unsigned jobs = 0; // 0: the processors this process may run on
    std::unique_ptr<ModelOption> model;
};

int runBatchCommand(const BatchOptions& options)
{
    if (options.files.size() > 1)
        throw UsageError("batch takes at most one FILE, not " + std::to_string(options.files.size()) + " values");
    BatchSettings settings;
    settings.decimalSymbol = options.separator->resolve();
    const char32_t symbol = settings.decimalSymbol;
    if (options.delimiter->count() > 0)
        settings.delimiter = readDelimiter("--delimiter", options.delimiterText);
    options.output->check();
    settings.atmosphere = options.units->atmosphere(*options.pressure, symbol);
    settings.units = options.units->units(symbol);
    if (options.limits->given())
        settings.limits = options.limits->read(symbol);
    settings.dropUnit = options.shown->dropUnitChosen();
    settings.velocityUnit = options.shown->velocityUnitChosen();
    settings.model = options.model->model();
    const bool fromStdin = options.files.empty() || options.files[0] == "-";
    const std::string name = fromStdin ? "standard input" : options.files[0];
    std::FILE* input = fromStdin ? stdin : platform::openFile(options.files[0], "rb");
    if (!input) {
        printLine("tervalo-calc: cannot open '" + name + "': " + std::strerror(errno), stderr);
        return ExitUnreadable;
    }
    int status = ExitComputed;
    try {
        // The CSV keeps its columns; a model other than the window's is named
        // where the output is read by a person.
        if (const std::string named = options.model->describe(); !named.empty())
            printText("tervalo-calc: " + named, stderr);
        const BatchSummary summary = runBatch(
            input, [&options](const CsvDialect& read) { return options.output->open(read); }, settings,
            options.jobs > 0 ? options.jobs : platform::processorsAvailable());
        status = summary.notComputed > 0 ? ExitNotComputed : ExitComputed;
        // Once a kind for the run, at its first row, after the answers.
        std::fflush(stdout);
        for (const BatchWarning& warning : summary.warnings) {
            std::string subject = "line " + std::to_string(warning.line);
            if (warning.rows > 1)
                subject
                    += " and " + std::to_string(warning.rows - 1) + (warning.rows == 2 ? " more row" : " more rows");
            printWarnings({ warningSentence(warning.first) }, subject);
        }
    } catch (const CsvFormatError& error) {
        std::fflush(stdout);
        printLine("tervalo-calc: " + name + ": " + error.what(), stderr);
        status = ExitUnreadable;
    } catch (const InputError& error) {
        std::fflush(stdout);
        printLine("tervalo-calc: " + name + ": " + error.what(), stderr);
        status = ExitUnreadable;
    }
    if (!fromStdin)
        std::fclose(input);
    return status;
}

} // namespace

Command addBatchCommand(CLI::App* app)
{
    auto options = std::make_shared<BatchOptions>();
    app->footer(std::string(Footer));
    options->separator = std::make_unique<SeparatorOption>(*app);
    options->delimiter
        = app->add_option("--delimiter", options->delimiterText,
                 "Delimiter of the input: ',', ';' or tab (default: the first of them in the header line)")
              ->type_name("C");
    options->output = std::make_unique<RowsOutputOptions>(*app);
    options->pressure = std::make_unique<PressureOptions>(*app);
    options->units = std::make_unique<UnitOptions>(*app);
    options->shown = std::make_unique<OutputUnitOptions>(*app);
    options->limits = std::make_unique<LimitOptions>(*app);
    options->model = std::make_unique<ModelOption>(*app);
    app->add_option("file", options->files, "The CSV file; standard input when missing or -")->type_name("FILE");
    app->add_option("--jobs", options->jobs,
           "Threads that answer the rows of a file (not a pipe) at once, the output the same (default: the processors "
           "available)")
        ->type_name("N")
        ->check(CLI::Range(1u, 1024u));
    return { app, [options] { return runBatchCommand(*options); } };
}

} // namespace tervalo::cli
