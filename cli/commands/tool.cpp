#include "cli/commands/commands.h"
#include "core/version.h"

#include "cli/io/case_file.h"
#include "cli/help/help_footers.h"
#include "cli/help/table_lists.h"
#include "cli/options/filter_file.h"
#include "cli/platform/locale_symbol.h"
#include "cli/texts.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace tervalo::cli {

namespace {

// Asked for by the build, alone, and answered before the arguments are parsed:
// not CLI11 options, since even a hidden one changes the layout of --help.
constexpr std::string_view ManPageOption = "--generate-man-page";
constexpr std::string_view CompletionOption = "--generate-bash-completion";

// Every subcommand: its name, its line in the help's list, what adds its
// options, and its help's footer.
struct Subcommand {
    std::string_view name;
    std::string_view Texts::*description;
    Command (*add)(CLI::App* app);
    std::string (*footer)();
    bool cases = true; // --save-case and --case
};

const Subcommand Subcommands[] = {
    { "point", &Texts::pointDescription, addPointCommand, pointFooter },
    { "batch", &Texts::batchDescription, addBatchCommand, batchFooter, false },
    { "table", &Texts::tableDescription, addTableCommand, tableFooter },
    { "max-flow", &Texts::maxFlowDescription, addMaxFlowCommand, maxFlowFooter },
    { "service", &Texts::serviceDescription, addServiceCommand, serviceFooter },
    { "sizes", &Texts::sizesDescription, addSizesCommand, sizesFooter },
#ifdef TERVALO_WITH_REPORT
    { "chart", &Texts::chartDescription, addChartCommand, chartFooter },
    { "report", &Texts::reportDescription, addReportCommand, reportFooter },
#endif
};

// A flag stands alone, or says yes or no outright (--gauge=false, as CLI11
// reads true, false, yes, no, on, off, 1 and 0); any other value, which
// CLI11 would take as yes (--gauge=3) or as a count, is a usage error.
void refuseFlagValues(CLI::App& app)
{
    for (CLI::Option* option : app.get_options()) {
        if (option->get_expected_max() != 0 || option->check_name("--help") || option->check_name("--help-all"))
            continue;
        option->check(CLI::Validator(
            [](std::string& value) {
                std::string word = value;
                std::transform(word.begin(), word.end(), word.begin(),
                    [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
                for (const char* yesOrNo : { "true", "false", "yes", "no", "on", "off", "1", "0" }) {
                    if (word == yesOrNo)
                        return std::string();
                }
                return textOf(&Texts::flagValue, { value });
            },
            ""));
    }
}

bool isSubcommand(std::string_view argument)
{
    return std::any_of(std::begin(Subcommands), std::end(Subcommands),
        [argument](const Subcommand& subcommand) { return subcommand.name == argument; });
}

// The top-level app and either every subcommand whole or only one of them.
void build(Tool& tool, std::optional<std::string_view> only)
{
    // Before the subcommands, which copy it.
    tool.app.set_help_flag("-h,--help", std::string(textOf(&Texts::helpOption)));
    // Listed in the help; main() answers it before the arguments are parsed.
    tool.app.set_version_flag("--version", versionText("tervalo-calc"), std::string(textOf(&Texts::versionOption)));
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
        CLI::App* app = tool.app.add_subcommand(
            std::string(subcommand.name), textOf(subcommand.description, { everyFilterType() }));
        if (whole) {
            tool.commands.push_back(subcommand.add(app));
            tool.footers.push_back({ app, subcommand.footer });
            addFilterFileOption(*app);
            if (subcommand.cases)
                addCaseOptions(*app);
            refuseFlagValues(*app);
        } else
            tool.commands.push_back({ app, [] { return ExitComputed; } });
    }
}

} // namespace

Tool::Tool() : app(std::string(textOf(&Texts::toolDescription)), "tervalo-calc")
{
    build(*this, std::nullopt);
    addFooters();
}

void Tool::addFooters()
{
    app.footer(textOf(&Texts::toolFooter, { separatorDefaultHelp(), closedPipeHelp() }));
    for (const auto& [subcommand, footer] : footers)
        subcommand->footer(footer());
    footers.clear();
}

Tool::Tool(std::string_view onlySubcommand) : app(std::string(textOf(&Texts::toolDescription)), "tervalo-calc")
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
        throw UsageError(std::string(textOf(&Texts::batchAndTable)));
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
