#include "cli/help/tool_outline.h"

#include <algorithm>
#include <sstream>

namespace tervalo::cli {

namespace {

bool isCapitalisedName(std::string_view word)
{
    if (word.empty() || word[0] < 'A' || word[0] > 'Z')
        return false;
    return std::all_of(
        word.begin(), word.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

std::vector<std::string> leadingValueNames(const std::string& description)
{
    std::vector<std::string> names;
    std::istringstream words(description);
    std::string word;
    while (words >> word) {
        const bool last = word.back() == ',' || word.back() == ';' || word.back() == ':';
        if (last)
            word.pop_back();
        if (!isCapitalisedName(word))
            break;
        names.push_back(word);
        if (last)
            break;
    }
    return names;
}

// The values a type name lists after a check of fixed choices: CLI11
// writes an option's checks after its type name, a set as "{a,b}".
std::vector<std::string> choicesIn(const std::string& typeName)
{
    const std::size_t open = typeName.find(":{");
    if (open == std::string::npos || typeName.back() != '}')
        return {};
    std::vector<std::string> choices;
    std::istringstream list(typeName.substr(open + 2, typeName.size() - open - 3));
    for (std::string choice; std::getline(list, choice, ',');)
        choices.push_back(choice);
    return choices;
}

std::vector<OptionOutline> optionsOf(const CLI::App& app)
{
    std::vector<OptionOutline> options;
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_group().empty() || !option->nonpositional())
            continue;
        OptionOutline outline;
        for (const std::string& name : option->get_snames())
            outline.names.push_back("-" + name);
        for (const std::string& name : option->get_lnames())
            outline.names.push_back("--" + name);
        outline.takesValue = option->get_items_expected_max() > 0;
        if (outline.takesValue) {
            outline.typeName = option->get_type_name();
            outline.choices = choicesIn(outline.typeName);
        }
        outline.description = option->get_description();
        outline.isHelp = option == app.get_help_ptr();
        options.push_back(std::move(outline));
    }
    return options;
}

std::vector<PositionalOutline> positionalsOf(const CLI::App& app)
{
    std::vector<PositionalOutline> positionals;
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_group().empty() || option->nonpositional())
            continue;
        PositionalOutline outline;
        outline.typeName = option->get_type_name();
        outline.description = option->get_description();
        outline.valueNames = leadingValueNames(outline.description);
        if (outline.valueNames.empty()) {
            outline.valueNames.push_back(outline.typeName);
            outline.repeats = option->get_items_expected_max() > 1;
        }
        positionals.push_back(std::move(outline));
    }
    return positionals;
}

} // namespace

ToolOutline outlineOf(const Tool& tool)
{
    ToolOutline outline;
    outline.name = tool.app.get_name();
    outline.description = tool.app.get_description();
    outline.footer = tool.app.get_footer();
    outline.options = optionsOf(tool.app);
    for (const Command& command : tool.commands) {
        const CLI::App& app = *command.app;
        if (app.get_group().empty())
            continue;
        outline.commands.push_back(
            { app.get_name(), app.get_description(), app.get_footer(), optionsOf(app), positionalsOf(app) });
    }
    return outline;
}

std::vector<std::string> placeholderNames(const ToolOutline& outline)
{
    std::vector<std::string> names { "SUBCOMMAND" };
    const auto add = [&names](const std::string& name) {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    for (const CommandOutline& command : outline.commands) {
        for (const OptionOutline& option : command.options)
            add(option.typeName);
        for (const PositionalOutline& positional : command.positionals) {
            add(positional.typeName);
            for (const std::string& name : positional.valueNames)
                add(name);
        }
    }
    return names;
}

} // namespace tervalo::cli
