// tervalo-calc: the filter calculator from the command line, for one point,
// a CSV batch or a sizing table. Every answer is the text the window shows
// for the same point entered into a freshly opened window.

#include "cli/batch.h"
#include "cli/csv_reader.h"
#include "cli/csv_writer.h"
#include "cli/locale_symbol.h"
#include "cli/point_text.h"
#include "cli/sizing_table.h"
#include "cli/utf8.h"
#include "core/errors.h"
#include "core/number_text.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tervalo;
using namespace tervalo::cli;

// Distinct from 1 (some point not computed) and 2 (input that cannot be
// read), so that a script tells a mistyped command from its data's faults;
// 64 is EX_USAGE of <sysexits.h>.
constexpr int ExitUsage = 64;
constexpr int ExitNotComputed = 1;
constexpr int ExitUnreadable = 2;

constexpr std::string_view Description = R"(Pressure drop and flow velocity of a gas filter.

  tervalo-calc [--decimal-separator C] FILTER SIZE MEDIUM FLOW PRESSURE TEMPERATURE
  tervalo-calc --batch [--decimal-separator C] [FILE]
  tervalo-calc --table [--decimal-separator C] [--max-pressure-drop MBAR]
               [--max-velocity MS] MEDIUM FLOW PRESSURE TEMPERATURE
)";

constexpr std::string_view Footer = R"(Values:
  FILTER       straight or angled (0 and 1 also do).
  SIZE         a size as listed for the filter: DN25, DN50, DN80, DN100, and
               DN150 for the straight filter only; empty ("") for none chosen.
  MEDIUM       Zrak, Zemni plin, Metan, Propan or Butan, exactly so; empty for
               none chosen. A size or medium not in these lists is an error
               that names the valid ones.
  FLOW         m3/h at normal conditions, PRESSURE bar absolute, TEMPERATURE
               degrees Celsius: texts as typed into the window's fields, empty
               for an empty field. A number is digits with the decimal
               separator and an optional exponent (1e3); spaces around it are
               ignored; no thousands separators. Put -- before the values when
               one begins with '-' and then no digit, such as -.5.

Decimal separator:
  The default is the one of your locale (LC_ALL, LC_NUMERIC, LANG). A locale
  that is not installed on this system (see 'locale -a') gives '.', with a
  warning on standard error. --decimal-separator takes one character, other
  than a digit, a sign, e, E or a space; it applies to the fields, the results
  and the --max-* limits alike.

One point:
  Prints "Pad tlaka [mbar]: " and "Brzina strujanja na nazivnom promjeru [m/s]: "
  each with its result, as the window shows them. For incomplete inputs the
  window's warning, and for a fault its error message, go to standard error.

Batch (--batch):
  Reads CSV (RFC 4180, UTF-8) from FILE, or from standard input when FILE is
  missing or -, with the header filter,size,medium,flow,pressure,temperature
  (a UTF-8 byte order mark before it is skipped). Writes CSV to standard
  output with the columns filter,size,medium,flow,pressure,temperature,
  pressure_drop,velocity,message: the input fields unchanged, the two results
  (empty when not computed) and the message (empty when computed, otherwise
  the text of the window's box). Fields are quoted only when they hold a
  comma, a quote, CR or LF; lines end in LF. Rows are read and written one at
  a time, in order, and the answers are written out whenever no more input
  is waiting: rows that arrive slowly on a pipe (from a co-process, from
  tail -f) are each answered as soon as their line end has come. A bad row
  never stops the rest:
    - a row with other than 6 fields is answered with a message naming its
      line, its first 6 fields echoed (missing ones empty);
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

Sizing table (--table):
  Computes the point for every size of both filter types, in aligned columns,
  and marks for each type the smallest size whose pressure drop and velocity
  are within the limits, or says that none is. The velocity limit is 20 m/s
  unless --max-velocity is given; there is no pressure-drop limit unless
  --max-pressure-drop is given. Limits are numbers, not negative, read like
  the fields and compared with the magnitude of the exact results (a
  velocity shown as 20.000 may still exceed 20). Incomplete inputs, an
  unknown medium or a field that cannot be read are reported once on
  standard error; a fault of the formulas for one size is shown in its row.

Exit status:
  0  every point computed
  1  some point not computed (incomplete inputs, a fault, an unknown label,
     a batch row that could not be answered)
  2  batch input that cannot be read, or output that cannot be written
  64 a usage error: unknown option, wrong number of values, a bad
     --decimal-separator or limit
)";

int usageError(const std::string& message)
{
    std::fprintf(stderr, "tervalo-calc: %s\nRun with --help for more information.\n", message.c_str());
    return ExitUsage;
}

void printLine(std::string_view text, std::FILE* stream)
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
}

std::optional<char32_t> readSeparatorOption(const std::string& text)
{
    const auto symbol = decodeSingleCharacter(text);
    if (!symbol)
        return std::nullopt;
    const char32_t c = *symbol;
    if ((c >= U'0' && c <= U'9') || c == U'+' || c == U'-' || c == U'e' || c == U'E' || c <= U' ' || c == 0x7f)
        return std::nullopt;
    return symbol;
}

// A limit read with number entry; a message for the usage error otherwise.
std::optional<double> readLimit(
    const std::string& option, const std::string& text, char32_t symbol, std::string& problem)
{
    try {
        const double value = enterNumber(text, symbol);
        if (value < 0) {
            problem = option + " must not be negative: '" + text + "'";
            return std::nullopt;
        }
        return std::fabs(value);
    } catch (const CalculationError& error) {
        problem = option + ": " + withClosingPeriod(error.what());
        return std::nullopt;
    }
}

int runOnePoint(const std::vector<std::string>& values, char32_t symbol)
{
    Answer answer;
    answerPoint({ values[0], values[1], values[2], { values[3], values[4], values[5] } }, symbol, answer);
    if (answer.verdict != Verdict::Computed) {
        printLine(answer.message, stderr);
        return ExitNotComputed;
    }
    printLine("Pad tlaka [mbar]: " + answer.pressureDrop, stdout);
    printLine("Brzina strujanja na nazivnom promjeru [m/s]: " + answer.velocity, stdout);
    return 0;
}

int runBatchMode(const std::vector<std::string>& values, char32_t symbol)
{
    const bool fromStdin = values.empty() || values[0] == "-";
    const std::string name = fromStdin ? "standard input" : values[0];
    std::FILE* input = fromStdin ? stdin : std::fopen(values[0].c_str(), "rb");
    if (!input) {
        std::fprintf(stderr, "tervalo-calc: cannot open '%s': %s\n", name.c_str(), std::strerror(errno));
        return ExitUnreadable;
    }
    int status = 0;
    try {
        const BatchSummary summary = runBatch(input, stdout, symbol);
        status = summary.notComputed > 0 ? ExitNotComputed : 0;
    } catch (const CsvFormatError& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "tervalo-calc: %s: %s\n", name.c_str(), error.what());
        status = ExitUnreadable;
    } catch (const InputError& error) {
        std::fflush(stdout);
        std::fprintf(stderr, "tervalo-calc: %s: %s\n", name.c_str(), error.what());
        status = ExitUnreadable;
    } catch (const OutputError& error) {
        std::fprintf(stderr, "tervalo-calc: %s\n", error.what());
        status = ExitUnreadable;
    }
    if (!fromStdin)
        std::fclose(input);
    return status;
}

int runTable(const SizingRequest& request)
{
    try {
        const auto table = buildSizingTable(request);
        if (!table) {
            printLine(IncompleteWarning, stderr);
            return ExitNotComputed;
        }
        const std::string text = renderSizingTable(*table, request);
        std::fwrite(text.data(), 1, text.size(), stdout);
        return table->allComputed ? 0 : ExitNotComputed;
    } catch (const CalculationError& error) {
        printLine(withClosingPeriod(error.what()), stderr);
    } catch (const UnknownLabelError& error) {
        printLine(error.what(), stderr);
    }
    return ExitNotComputed;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app(std::string(Description), "tervalo-calc");
    app.footer(std::string(Footer));
    bool batch = false;
    bool table = false;
    std::string separatorText;
    std::string maxPressureDropText;
    std::string maxVelocityText = "20";
    std::vector<std::string> values;
    auto* batchFlag = app.add_flag("--batch", batch, "Answer every row of a CSV file (or standard input)");
    auto* tableFlag = app.add_flag("--table", table, "Compare every size of both filter types for one point");
    batchFlag->excludes(tableFlag);
    auto* separatorOption = app.add_option("--decimal-separator", separatorText,
                                   "Decimal separator of the numbers read and written (default: the locale's)")
                                ->type_name("C");
    auto* maxDropOption
        = app.add_option("--max-pressure-drop", maxPressureDropText, "Pressure-drop limit of the table [mbar]")
              ->type_name("MBAR")
              ->needs(tableFlag);
    app.add_option("--max-velocity", maxVelocityText, "Velocity limit of the table [m/s] (default: 20)")
        ->type_name("MS")
        ->needs(tableFlag);
    app.add_option("values", values, "The values of the mode, see below")->type_name("VALUE");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        app.exit(error);
        return ExitUsage;
    }

    const std::size_t expected = table ? 4 : 6;
    if (batch ? values.size() > 1 : values.size() != expected) {
        const std::string mode = batch ? "--batch takes at most one FILE"
            : table                    ? "--table takes MEDIUM FLOW PRESSURE TEMPERATURE"
                                       : "one point takes FILTER SIZE MEDIUM FLOW PRESSURE TEMPERATURE";
        return usageError(
            mode + ", not " + std::to_string(values.size()) + (values.size() == 1 ? " value" : " values"));
    }

    char32_t symbol = U'.';
    if (separatorOption->count() > 0) {
        const auto chosen = readSeparatorOption(separatorText);
        if (!chosen) {
            return usageError(
                "--decimal-separator takes one character other than a digit, a sign, e, E or a space, not '"
                + separatorText + "'");
        }
        symbol = *chosen;
    } else {
        const LocaleSymbol fromLocale = localeDecimalSymbol();
        if (!fromLocale.warning.empty())
            std::fprintf(stderr, "tervalo-calc: warning: %s\n", fromLocale.warning.c_str());
        symbol = fromLocale.symbol;
    }

    int status = 0;
    if (batch) {
        status = runBatchMode(values, symbol);
    } else if (table) {
        SizingRequest request;
        request.medium = values[0];
        request.fields = { values[1], values[2], values[3] };
        request.decimalSymbol = symbol;
        std::string problem;
        if (maxDropOption->count() > 0) {
            request.maxPressureDrop = readLimit("--max-pressure-drop", maxPressureDropText, symbol, problem);
            if (!request.maxPressureDrop)
                return usageError(problem);
            request.maxPressureDropText = maxPressureDropText;
        }
        const auto maxVelocity = readLimit("--max-velocity", maxVelocityText, symbol, problem);
        if (!maxVelocity)
            return usageError(problem);
        request.maxVelocity = *maxVelocity;
        request.maxVelocityText = maxVelocityText;
        status = runTable(request);
    } else {
        status = runOnePoint(values, symbol);
    }

    // A batch has already reported a failed write.
    if (status != ExitUnreadable && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
        std::fprintf(stderr, "tervalo-calc: cannot write the output: %s\n", std::strerror(errno));
        return ExitUnreadable;
    }
    return status;
}
