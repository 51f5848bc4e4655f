#include "cli/commands.h"

#include <algorithm>

namespace tervalo::cli {

namespace {

constexpr std::string_view Description = R"(Pressure drop and flow velocity of a gas filter: one operating point, a CSV
batch, a sizing table, the largest flow per size and a service check. Every
answer is the text the window shows for the same point entered into a
freshly opened window.)";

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
     a bad --decimal-separator or limit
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

bool isSubcommand(const std::string& argument, const Tool& tool)
{
    return std::any_of(tool.commands.begin(), tool.commands.end(),
        [&argument](const Command& command) { return command.app->get_name() == argument; });
}

} // namespace

Tool::Tool() : app(std::string(Description), "tervalo-calc")
{
    app.footer(std::string(Footer));
    app.require_subcommand(0, 1);
    app.fallthrough(false);
    commands.push_back(addPointCommand(app));
    commands.push_back(addBatchCommand(app));
    commands.push_back(addTableCommand(app));
    commands.push_back(addMaxFlowCommand(app));
    commands.push_back(addServiceCommand(app));
#ifdef TERVALO_WITH_REPORT
    commands.push_back(addChartCommand(app));
    commands.push_back(addReportCommand(app));
#endif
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

std::vector<std::string> withSubcommand(std::vector<std::string> arguments, const Tool& tool)
{
    const auto end = std::find(arguments.begin(), arguments.end(), "--");
    if (std::any_of(arguments.begin(), end, [&tool](const std::string& a) { return isSubcommand(a, tool); }))
        return arguments;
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
