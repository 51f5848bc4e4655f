#include "cli/sizing_table.h"

#include "cli/point_text.h"
#include "cli/utf8.h"
#include "core/errors.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tervalo::cli {

namespace {

constexpr std::array<FilterKind, 2> Kinds { FilterKind::Straight, FilterKind::Angled };

bool withinLimits(const CalculatorState& state, const SizingRequest& request)
{
    if (request.maxPressureDrop && std::fabs(state.PressureDrop) > *request.maxPressureDrop)
        return false;
    return std::fabs(state.Velocity) <= request.maxVelocity;
}

SizingRow computeRow(FilterKind kind, int position, int medium, const SizingRequest& request)
{
    SizingRow row;
    row.kind = kind;
    row.size = sizeTable(kind)[position].label;
    try {
        // The same steps as a fresh window, kept here for the stored numbers
        // that the limits are compared with.
        CalculatorState state;
        state.selectSize(kind, position);
        state.selectMedium(medium);
        state.takeInFields(request.fields, request.decimalSymbol);
        state.UpdateResistanceTerm();
        row.verdict = state.calculate(completeness(request.fields));
        if (row.verdict == Verdict::Computed) {
            ResultTexts texts = resultTexts(state, request.decimalSymbol);
            row.pressureDrop = std::move(texts.pressureDrop);
            row.velocity = std::move(texts.velocity);
            row.withinLimits = withinLimits(state, request);
        } else {
            row.message = IncompleteWarning;
        }
    } catch (const CalculationError& error) {
        row.message = withClosingPeriod(error.what());
    }
    return row;
}

void pad(std::string& line, std::size_t width, std::string_view text, bool right)
{
    const std::size_t count = characterCount(text);
    const std::size_t fill = width > count ? width - count : 0;
    if (right)
        line.append(fill, ' ');
    line.append(text);
    if (!right)
        line.append(fill, ' ');
}

void trimEnd(std::string& line)
{
    line.erase(line.find_last_not_of(' ') + 1);
}

} // namespace

std::optional<SizingTable> buildSizingTable(const SizingRequest& request)
{
    const int medium = readMediumPosition(request.medium);

    // Reading the fields and the gate do not depend on the size: settle them
    // once, so that such a fault is reported once and not in every row.
    CalculatorState probe;
    probe.selectSize(FilterKind::Straight, 0);
    probe.selectMedium(medium);
    probe.takeInFields(request.fields, request.decimalSymbol);
    if (!probe.passesGate(completeness(request.fields)))
        return std::nullopt;

    SizingTable table;
    for (const FilterKind kind : Kinds) {
        for (std::size_t position = 0; position < sizeTable(kind).size(); ++position) {
            table.rows.push_back(computeRow(kind, static_cast<int>(position), medium, request));
            table.allComputed = table.allComputed && table.rows.back().verdict == Verdict::Computed;
        }
    }
    return table;
}

std::string renderSizingTable(const SizingTable& table, const SizingRequest& request)
{
    const std::array<std::string_view, 5> headers { "filter", "size", "pressure drop [mbar]", "velocity [m/s]",
        "within limits" };
    std::array<std::size_t, 4> widths {};
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] = characterCount(headers[i]);
    for (const SizingRow& row : table.rows) {
        widths[0] = std::max(widths[0], filterName(row.kind).size());
        widths[1] = std::max(widths[1], row.size.size());
        widths[2] = std::max(widths[2], characterCount(row.pressureDrop));
        widths[3] = std::max(widths[3], characterCount(row.velocity));
    }

    std::array<const SizingRow*, 2> smallest {};
    for (const SizingRow& row : table.rows) {
        const auto kind = static_cast<std::size_t>(row.kind);
        if (row.withinLimits && !smallest[kind])
            smallest[kind] = &row;
    }

    const std::string_view gap = "  ";
    std::string text;
    std::string line;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        if (i > 0)
            line.append(gap);
        pad(line, i < widths.size() ? widths[i] : 0, headers[i], i >= 2 && i < 4);
    }
    trimEnd(line);
    text.append(line).append("\n");

    for (const SizingRow& row : table.rows) {
        line.clear();
        pad(line, widths[0], filterName(row.kind), false);
        line.append(gap);
        pad(line, widths[1], row.size, false);
        line.append(gap);
        if (row.verdict == Verdict::Computed) {
            pad(line, widths[2], row.pressureDrop, true);
            line.append(gap);
            pad(line, widths[3], row.velocity, true);
            line.append(gap);
            line.append(row.withinLimits ? "yes" : "no");
            if (&row == smallest[static_cast<std::size_t>(row.kind)])
                line.append("  <- smallest");
        } else {
            line.append(row.message);
        }
        trimEnd(line);
        text.append(line).append("\n");
    }

    text.append("\nLimits: velocity at most ").append(request.maxVelocityText).append(" m/s");
    if (request.maxPressureDrop)
        text.append(", pressure drop at most ").append(request.maxPressureDropText).append(" mbar");
    else
        text.append("; no pressure-drop limit");
    text.append(".\n");
    for (const FilterKind kind : Kinds) {
        text.append(filterName(kind)).append(": ");
        if (const SizingRow* row = smallest[static_cast<std::size_t>(kind)])
            text.append(row->size).append(" is the smallest size within the limits.\n");
        else
            text.append("no size is within the limits.\n");
    }
    return text;
}

} // namespace tervalo::cli
