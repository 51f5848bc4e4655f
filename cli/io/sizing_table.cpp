#include "cli/io/sizing_table.h"

#include "cli/io/point_text.h"
#include "cli/io/utf8.h"
#include "cli/texts.h"
#include "core/filter_catalogue.h"
#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tervalo::cli {

namespace {

enum class Align { Left, Right };

void pad(std::string& line, std::size_t width, std::string_view text, Align align)
{
    const std::size_t count = characterCount(text);
    const std::size_t fill = width > count ? width - count : 0;
    if (align == Align::Right)
        line.append(fill, ' ');
    line.append(text);
    if (align == Align::Left)
        line.append(fill, ' ');
}

void trimEnd(std::string& line)
{
    line.erase(line.find_last_not_of(' ') + 1);
}

// For each filter type, its first size within the limits.
void nameSmallest(SizingTable& table)
{
    std::fill(table.smallest.begin(), table.smallest.end(), std::nullopt);
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const auto kind = static_cast<std::size_t>(table.rows[i].kind);
        if (table.rows[i].withinLimits && !table.smallest[kind])
            table.smallest[kind] = i;
    }
}

} // namespace

LimitsShown limitsShown(const FlowLimits& limits, char32_t decimalSymbol)
{
    LimitsShown shown { formatResult(limits.maxVelocity, decimalSymbol), std::nullopt };
    if (limits.maxPressureDrop)
        shown.maxPressureDrop = formatResult(*limits.maxPressureDrop, decimalSymbol);
    for (const FilterRow& filter : filterTypes()) {
        if (const std::optional<double> own = ownVelocityLimit(filter.kind, limits))
            shown.ownVelocity.emplace_back(filter.name, formatResult(*own, decimalSymbol));
    }
    return shown;
}

std::string ownVelocityLines(const LimitsShown& limits)
{
    std::string lines;
    for (const auto& [name, limit] : limits.ownVelocity)
        lines += textOf(&Texts::ownVelocityLimit, { name, limit }) + "\n";
    return lines;
}

void addOwnVelocityLimits(nlohmann::ordered_json& limitsJson, const FlowLimits& limits)
{
    nlohmann::ordered_json own = nlohmann::ordered_json::object();
    for (const FilterRow& filter : filterTypes()) {
        if (const std::optional<double> limit = ownVelocityLimit(filter.kind, limits))
            own[std::string(filter.name)] = *limit;
    }
    if (!own.empty())
        limitsJson["own_max_velocity"] = std::move(own);
}

void keepShownFaults(SizingTable& table, SizingTable& shown)
{
    bool changed = false;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        PointAnswer& answer = table.rows[i].answer;
        const PointAnswer& asShown = shown.rows[i].answer;
        if (answer.verdict == Verdict::Computed && asShown.verdict != Verdict::Computed) {
            answer.verdict = asShown.verdict;
            answer.message = asShown.message;
            table.rows[i].withinLimits = shown.rows[i].withinLimits = false;
            table.allComputed = shown.allComputed = false;
            changed = true;
        }
    }
    if (changed) {
        nameSmallest(table);
        shown.smallest = table.smallest;
    }
}

std::string renderSizingTable(
    const SizingTable& table, const LimitsShown& limits, std::string_view dropUnit, std::string_view velocityUnit)
{
    const std::string dropHeader = textOf(&Texts::pressureDropColumn, { dropUnit });
    const std::string velocityHeader = textOf(&Texts::velocityColumn, { velocityUnit });
    const std::array<std::string_view, 5> headers { textOf(&Texts::filterColumn), textOf(&Texts::sizeColumn),
        dropHeader, velocityHeader, textOf(&Texts::withinColumn) };
    std::array<std::size_t, 4> widths {};
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] = characterCount(headers[i]);
    for (const SizingRow& row : table.rows) {
        widths[0] = std::max(widths[0], filterName(row.kind).size());
        widths[1] = std::max(widths[1], row.size.size());
        widths[2] = std::max(widths[2], characterCount(row.answer.pressureDropText));
        widths[3] = std::max(widths[3], characterCount(row.answer.velocityText));
    }

    const std::string_view gap = "  ";
    std::string text;
    std::string line;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        if (i > 0)
            line.append(gap);
        pad(line, i < widths.size() ? widths[i] : 0, headers[i], i >= 2 && i < 4 ? Align::Right : Align::Left);
    }
    trimEnd(line);
    text.append(line).append("\n");

    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const SizingRow& row = table.rows[i];
        line.clear();
        pad(line, widths[0], filterName(row.kind), Align::Left);
        line.append(gap);
        pad(line, widths[1], row.size, Align::Left);
        line.append(gap);
        if (row.answer.verdict == Verdict::Computed) {
            pad(line, widths[2], row.answer.pressureDropText, Align::Right);
            line.append(gap);
            pad(line, widths[3], row.answer.velocityText, Align::Right);
            line.append(gap);
            line.append(textOf(row.withinLimits ? &Texts::yes : &Texts::no));
            if (table.smallest[static_cast<std::size_t>(row.kind)] == i)
                line.append(textOf(&Texts::smallestMark));
        } else {
            line.append(row.answer.message);
        }
        trimEnd(line);
        text.append(line).append("\n");
    }

    text.append("\n")
        .append(limits.maxPressureDrop ? textOf(&Texts::limitsWithDrop, { limits.maxVelocity, *limits.maxPressureDrop })
                                       : textOf(&Texts::limitsVelocityOnly, { limits.maxVelocity }))
        .append("\n")
        .append(ownVelocityLines(limits));
    for (const FilterRow& filter : filterTypes()) {
        const auto row = table.smallest[static_cast<std::size_t>(filter.kind)];
        text.append(row ? textOf(&Texts::smallestSize, { filter.name, table.rows[*row].size })
                        : textOf(&Texts::noSmallestSize, { filter.name }))
            .append("\n");
    }
    return text;
}

} // namespace tervalo::cli
