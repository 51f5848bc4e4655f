#include "cli/options/filter_file.h"

#include "cli/io/case_file.h"
#include "cli/texts.h"
#include "core/filter_catalogue.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace tervalo::cli {

namespace {

// The value of an option given as "NAME VALUE" or "NAME=VALUE" before "--";
// the last one counts, as CLI11 keeps it.
std::optional<std::string> optionValue(const std::vector<std::string>& arguments, std::string_view name)
{
    std::optional<std::string> value;
    const std::string joined = std::string(name) + "=";
    const auto end = std::find(arguments.begin(), arguments.end(), "--");
    for (auto it = arguments.begin(); it != end; ++it) {
        if (*it == name && it + 1 != end)
            value = *++it;
        else if (it->starts_with(joined))
            value = it->substr(joined.size());
    }
    return value;
}

} // namespace

void addFilterFileOption(CLI::App& app)
{
    const std::string description(textOf(&Texts::filtersOption));
    app.add_option(FiltersOption, description)->type_name("FILE");
}

void useFilterFile(const std::vector<std::string>& arguments)
{
    std::optional<std::string> path = optionValue(arguments, FiltersOption);
    if (!path) {
        if (const auto casePath = optionValue(arguments, "--case"))
            path = caseOption(*casePath, "filters");
    }
    if (!path)
        return;
    useFilterCatalogue(readFilterCatalogue(pathFromUtf8(*path)));
}

} // namespace tervalo::cli
