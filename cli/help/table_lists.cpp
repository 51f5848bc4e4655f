#include "cli/help/table_lists.h"

#include "cli/texts.h"

#include "core/calculator.h"
#include "core/messages.h"
#include "core/filter_catalogue.h"

#include <algorithm>
#include <vector>

namespace tervalo::cli {

namespace {

bool hasSize(const FilterRow& filter, std::string_view label)
{
    return std::any_of(
        filter.sizes.begin(), filter.sizes.end(), [label](const SizeRow& size) { return size.label == label; });
}

} // namespace

std::string filterNames()
{
    std::vector<std::string> names;
    for (const FilterRow& filter : filterTypes())
        names.emplace_back(filter.name);
    return listed(names, textOf(&Texts::listOr));
}

std::string filterIndices()
{
    std::vector<std::string> indices;
    for (std::size_t i = 0; i < filterTypes().size(); ++i)
        indices.push_back(std::to_string(i));
    return listed(indices, textOf(&Texts::listAnd));
}

std::string everyFilterOf()
{
    return std::string(textOf(filterTypes().size() == 2 ? &Texts::everyFilterOfTwo : &Texts::everyFilterOfMore));
}

std::string everyFilterType()
{
    return std::string(textOf(filterTypes().size() == 2 ? &Texts::everyFilterTypeOfTwo : &Texts::everyFilterTypeOfMore));
}

std::string sizeChoices()
{
    // Every label once, in the order the tables first list it.
    std::vector<std::string_view> labels;
    for (const FilterRow& filter : filterTypes()) {
        for (const SizeRow& size : filter.sizes) {
            if (std::find(labels.begin(), labels.end(), size.label) == labels.end())
                labels.push_back(size.label);
        }
    }
    std::vector<std::string> common;
    std::vector<std::string_view> restricted;
    for (const std::string_view label : labels) {
        if (std::all_of(filterTypes().begin(), filterTypes().end(),
                [label](const FilterRow& filter) { return hasSize(filter, label); }))
            common.emplace_back(label);
        else
            restricted.push_back(label);
    }
    if (restricted.empty())
        return listed(common, textOf(&Texts::listOr));

    // The sizes that only some types have, when all of them belong to the same
    // types: "DN25, DN50, and DN150 for the straight filter only".
    const auto owners = [](std::string_view label) {
        std::vector<std::string> names;
        for (const FilterRow& filter : filterTypes()) {
            if (hasSize(filter, label))
                names.emplace_back(filter.name);
        }
        return names;
    };
    const std::vector<std::string> first = owners(restricted.front());
    const bool oneGroup = std::all_of(
        restricted.begin(), restricted.end(), [&](std::string_view label) { return owners(label) == first; });
    if (oneGroup && !common.empty()) {
        std::string every;
        for (const std::string& label : common)
            every.append(label).append(", ");
        return textOf(first.size() == 1 ? &Texts::sizesOfOneFilter : &Texts::sizesOfSomeFilters,
            { every, listed(std::vector<std::string>(restricted.begin(), restricted.end()), textOf(&Texts::listAnd)),
                listed(first, textOf(&Texts::listAnd)) });
    }

    // Otherwise each type's own list: "DN25 or DN50 for straight; DN40 for y".
    std::string out;
    for (const FilterRow& filter : filterTypes()) {
        std::vector<std::string> own;
        for (const SizeRow& size : filter.sizes)
            own.emplace_back(size.label);
        if (!out.empty())
            out += "; ";
        out += textOf(&Texts::sizesOfFilter, { listed(own, textOf(&Texts::listOr)), filter.name });
    }
    return out;
}

std::string mediumNames()
{
    std::vector<std::string> labels;
    for (const MediumRow& medium : MediumTable)
        labels.emplace_back(medium.label);
    return listed(labels, textOf(&Texts::listOr));
}

std::string valueEntry(std::string_view name, std::string_view text)
{
    constexpr std::size_t Indent = 15;
    constexpr std::size_t Width = 78;
    std::string out = "  ";
    out.append(name);
    out.append(out.size() < Indent ? Indent - out.size() : 1, ' ');
    const std::string lines = filled(text, Width - Indent);
    for (std::size_t begin = 0, end; (end = lines.find('\n', begin)) != std::string::npos; begin = end + 1)
        out.append(begin == 0 ? 0 : Indent, ' ').append(lines, begin, end - begin + 1);
    return out;
}

} // namespace tervalo::cli
