// tervalo-calc: the filter calculator from the command line. Every answer is
// the text the window shows for the same point entered into a freshly
// opened window.

#include "cli/commands/commands.h"
#include "cli/io/case_file.h"
#include "cli/io/csv_writer.h"
#include "cli/options/design_basis.h"
#include "cli/options/filter_file.h"
#include "cli/platform/system.h"
#include "cli/texts.h"
#include "core/filter_catalogue.h"
#include "core/version.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace tervalo::cli;

// A message on standard error, in one write; a failure to write it has no
// one left to tell.
void printError(const std::string& text)
{
    tervalo::cli::platform::writeText(stderr, "tervalo-calc: " + text + "\n");
}

// The subcommand a usage error belongs to, for the pointer to its help.
std::string helpPointer(const Tool& tool)
{
    for (const Command& command : tool.commands) {
        if (command.app->parsed())
            return "tervalo-calc " + command.app->get_name() + " --help";
    }
    return "tervalo-calc --help";
}

int usageError(const Tool& tool, const std::string& message)
{
    std::fflush(stdout);
    printError(message + "\n" + textOf(&Texts::seeHelp, { helpPointer(tool) }));
    return ExitUsage;
}

// Whatever was printed must reach standard output; a full disk is reported
// here, once, for every subcommand and the help.
int finish(int status)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        if (status != ExitUnreadable)
            printError(textOf(&Texts::cannotWriteOutput, { std::strerror(errno) }));
        return ExitUnreadable;
    }
    return status;
}

// A command line that names no subcommand but a case runs the case's.
std::vector<std::string> withCaseSubcommand(std::vector<std::string> arguments)
{
    if (!requestedSubcommand(arguments).empty())
        return arguments;
    const auto end = std::find(arguments.begin(), arguments.end(), "--");
    for (auto it = arguments.begin(); it != end; ++it) {
        std::string path;
        if (*it == "--case" && it + 1 != end)
            path = *(it + 1);
        else if (it->starts_with("--case="))
            path = it->substr(7);
        else
            continue;
        const std::string subcommand = caseSubcommand(path);
        if (requestedSubcommand({ subcommand }).empty() || subcommand == "batch")
            throw CaseFileError(textOf(&Texts::notCaseSubcommand, { path, subcommand }));
        arguments.insert(arguments.begin(), subcommand);
        return arguments;
    }
    return arguments;
}

int run(std::vector<std::string> arguments)
{
    // As typed, for the basis that results record.
    setCommandLine(arguments);
    // The manual page and the completion need every subcommand whole.
    if (arguments.size() == 1 && arguments[0].starts_with("--generate-")) {
        if (const auto text = generatedText(Tool(), arguments)) {
            printText(*text);
            return ExitComputed;
        }
    }
    // --version answers wherever it stands, as in GNU programs, unless a
    // help option comes first (which CLI11 answers) or it follows "--".
    const auto end = std::find(arguments.begin(), arguments.end(), "--");
    const auto first = std::find_if(
        arguments.begin(), end, [](const std::string& a) { return a == "--version" || a == "--help" || a == "-h"; });
    if (first != end && *first == "--version") {
        printText(tervalo::versionText("tervalo-calc"));
        return ExitComputed;
    }
    try {
        arguments = withCaseSubcommand(std::move(arguments));
        arguments = withSubcommand(std::move(arguments));
        // Before the subcommand is built: its help and values list the types.
        useFilterFile(arguments);
    } catch (const UsageError& error) {
        return usageError(Tool(std::string_view()), error.what());
    } catch (const CaseFileError& error) {
        printError(error.what());
        return ExitUnreadable;
    } catch (const tervalo::FilterFileError& error) {
        printError(error.what());
        return ExitUnreadable;
    }
    // Only the subcommand asked for is built with its options.
    Tool tool(requestedSubcommand(arguments));
    try {
        // CLI11 takes the arguments last first.
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        tool.app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        tool.addFooters();
        printText(tool.app.help());
        return ExitComputed;
    } catch (const CLI::CallForAllHelp&) {
        tool.addFooters();
        printText(tool.app.help("", CLI::AppFormatMode::All));
        return ExitComputed;
    } catch (const CLI::ExtrasError&) {
        // CLI11 names them last first, as it takes them; say them as given.
        const std::vector<std::string> extras = tool.app.remaining(true);
        std::string message(textOf(extras.size() == 1 ? &Texts::unexpectedArgument : &Texts::unexpectedArguments));
        for (const std::string& extra : extras)
            message += " " + extra;
        return usageError(tool, message);
    } catch (const CLI::ParseError& error) {
        return usageError(tool, error.what());
    } catch (const UsageError& error) {
        return usageError(tool, error.what());
    }
    for (const Command& command : tool.commands) {
        if (command.app->parsed()) {
            bool caseValues = false;
            try {
                caseValues = applyCase(*command.app);
                const int status = command.run();
                saveCase(*command.app);
                return status;
            } catch (const ValueCountError& error) {
                if (!caseValues)
                    return usageError(tool, error.what());
                std::fflush(stdout);
                std::fprintf(stderr, "tervalo-calc: %s\n", caseValuesFault(*command.app, error.what()).c_str());
                return ExitUnreadable;
            } catch (const UsageError& error) {
                return usageError(tool, error.what());
            } catch (const CaseFileError& error) {
                std::fflush(stdout);
                printError(error.what());
                return ExitUnreadable;
            }
        }
    }
    tool.addFooters();
    printText(tool.app.help());
    return ExitComputed;
}

} // namespace

int main(int argc, char** argv)
{
    tervalo::cli::platform::prepareStandardStreams();
    try {
        return finish(run(tervalo::cli::platform::programArguments(argc, argv)));
    } catch (const OutputError& error) {
        printError(error.what());
        return ExitUnreadable;
    }
}
