#include "cli/commands.h"
#include "core/version.h"

#include "cli/case_file.h"
#include "cli/table_lists.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace tervalo::cli {

namespace {

constexpr std::string_view Description = R"(Pressure drop and flow velocity of a gas filter: one operating point, a CSV
batch, a sizing table, the largest flow per size, a service check, a chart
and a sizing report. Every answer is the text the window shows for the
same point entered into a freshly opened window.)";

constexpr std::string_view Footer = R"(Run 'tervalo-calc SUBCOMMAND --help' for a subcommand's values and options.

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
  The default is the one of your locale (LC_ALL, LC_NUMERIC, LANG). A locale
  that is not installed on this system (see 'locale -a') gives '.', with a
  warning on standard error. --decimal-separator takes one character, other
  than a digit, a sign, e, E or a space; it applies to the values, the
  results and the limits alike.

Exit status:
  0  every point computed
  1  some point not computed (incomplete inputs, a fault, an unknown label,
     a batch row that could not be answered)
  2  batch input that cannot be read, or output that cannot be written
     (a full disk, for the help too)
  64 a usage error: unknown subcommand or option, wrong number of values,
     a bad --decimal-separator, limit or other option value (one out of
     its range too), an output file whose name ends in no format's
     extension
  When standard output is a pipe whose reader has gone (head, a closed
  co-process), tervalo-calc ends as other filters do, by SIGPIPE, silently.

Examples:
  tervalo-calc point --decimal-separator . straight DN50 Zrak 100 2 15
  tervalo-calc batch points.csv > answers.csv
  tervalo-calc table --max-pressure-drop 5 Zrak 100 2 15
  tervalo-calc max-flow --gauge --mixture "Propan=40,Butan=60" 1 15
  tervalo-calc service straight DN50 Zrak 100 2 15 10 50
)";

// Asked for by the build, alone, and answered before the arguments are parsed:
// not CLI11 options, since even a hidden one changes the layout of --help.
constexpr std::string_view ManPageOption = "--generate-man-page";
constexpr std::string_view CompletionOption = "--generate-bash-completion";

// Every subcommand: its name, its line in the help's list, and what adds its
// options and footer.
struct Subcommand {
    std::string_view name;
    std::string_view description;
    Command (*add)(CLI::App* app);
    bool cases = true; // --save-case and --case
};

const Subcommand Subcommands[] = {
    { "point", "The pressure drop and velocity of one operating point", addPointCommand },
    { "batch", "Answer every row of a CSV file (or standard input)", addBatchCommand, false },
    { "table", "Compare every size of {every filter type} for one point", addTableCommand },
    { "max-flow", "The largest flow of every size within the limits", addMaxFlowCommand },
    { "service", "Whether a filter element is spent, from a measured pressure drop", addServiceCommand },
    { "sizes", "Every filter size: its bore, the model's coefficient and K on the nominal bore", addSizesCommand },
#ifdef TERVALO_WITH_REPORT
    { "chart", "A chart of the pressure drop against the flow, a curve a size", addChartCommand },
    { "report", "A sizing report of one operating point, PDF or HTML", addReportCommand },
#endif
};

bool isSubcommand(std::string_view argument)
{
    return std::any_of(std::begin(Subcommands), std::end(Subcommands),
        [argument](const Subcommand& subcommand) { return subcommand.name == argument; });
}

// The top-level app and either every subcommand whole or only one of them.
void build(Tool& tool, std::optional<std::string_view> only)
{
    tool.app.footer(std::string(Footer));
    // Listed in the help; main() answers it before the arguments are parsed.
    tool.app.set_version_flag("--version", versionText("tervalo-calc"), "Print the version and exit");
    tool.app.require_subcommand(0, 1);
    tool.app.fallthrough(false);
    // Options are --name on every platform; CLI11 would also take /name on
    // Windows, and so read a path such as /data/points.csv as an option.
    tool.app.allow_windows_style_options(false);
    for (const Subcommand& subcommand : Subcommands) {
        // A subcommand's help names no other; the tool's help lists them all.
        const bool whole = !only || *only == subcommand.name;
        if (!whole && only && !only->empty())
            continue;
        CLI::App* app = tool.app.add_subcommand(std::string(subcommand.name), withFilterTypes(subcommand.description));
        if (whole) {
            tool.commands.push_back(subcommand.add(app));
            if (subcommand.cases)
                addCaseOptions(*app);
        } else
            tool.commands.push_back({ app, [] { return ExitComputed; } });
    }
}

} // namespace

Tool::Tool() : app(std::string(Description), "tervalo-calc")
{
    build(*this, std::nullopt);
}

Tool::Tool(std::string_view onlySubcommand) : app(std::string(Description), "tervalo-calc")
{
    build(*this, onlySubcommand);
}

std::string_view requestedSubcommand(const std::vector<std::string>& arguments)
{
    const auto end = std::find(arguments.begin(), arguments.end(), "--");
    const auto named = std::find_if(arguments.begin(), end, [](const std::string& a) { return isSubcommand(a); });
    return named == end ? std::string_view() : std::string_view(*named);
}

std::optional<std::string> generatedText(const Tool& tool, const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1)
        return std::nullopt;
    if (arguments[0] == ManPageOption)
        return manualPage(tool);
    if (arguments[0] == CompletionOption)
        return bashCompletion(tool);
    return std::nullopt;
}

std::vector<std::string> withSubcommand(std::vector<std::string> arguments)
{
    if (!requestedSubcommand(arguments).empty())
        return arguments;
    const auto end = std::find(arguments.begin(), arguments.end(), "--");
    if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h"))
        return arguments;
    const auto batch = std::find(arguments.begin(), end, "--batch");
    const auto table = std::find(arguments.begin(), end, "--table");
    if (batch != end && table != end)
        throw UsageError("--batch and --table exclude each other");
    std::string name = "point";
    if (batch != end) {
        arguments.erase(batch);
        name = "batch";
    } else if (table != end) {
        arguments.erase(table);
        name = "table";
    }
    arguments.insert(arguments.begin(), name);
    return arguments;
}

} // namespace tervalo::cli
