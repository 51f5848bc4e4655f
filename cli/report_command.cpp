// tervalo-calc report: the sizing of one operating point, as a document to
// file with a design.

#include "cli/commands.h"
#include "cli/drawing_inputs.h"
#include "cli/point_text.h"
#include "cli/sizing_table.h"
#include "core/number_text.h"
#include "core/warnings.h"
#include "report/report_loader.h"

#include <algorithm>
#include <memory>
#include <sstream>

namespace tervalo::cli {

namespace {

constexpr std::string_view Footer = R"(Values:
  FILTER       straight or angled, or left out for both.
  MEDIUM       as for the point subcommand; left out when --relative-density
               or --mixture gives the gas.
  FLOW, PRESSURE and TEMPERATURE as for the point subcommand (PRESSURE bar
  gauge with --gauge).

Output:
  One document, A4 portrait: the program's name and version, the date, the
  inputs as read (with the gas's relative density and the pressure the
  model was given), the answer of the smallest size within the limits as
  the point subcommand prints it, the sizing table as the table subcommand
  prints it with the chosen sizes marked and the limits, the largest flow
  per size as max-flow gives it, the chart with the operating point, the
  model's two formulas with their units, the caution about the pressure
  correction, and the warnings. It fits on one page for this content and
  takes more without cutting a table. The format follows the output file's
  extension: .pdf or .html; without -o, PDF goes to standard output.
  Inputs the table cannot answer (incomplete, a value that cannot be read,
  an unknown label) are reported on standard error with exit status 1.

Example:
  tervalo-calc report --flow-range 10:1000 Zrak 100 2 15 -o report.pdf
)";

struct ReportOptions {
    std::unique_ptr<DrawingOptions> drawing;
};

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

int runReport(const ReportOptions& options)
{
    std::string message;
    const auto inputs = options.drawing->read(message);
    if (!inputs) {
        printLine(message, stderr);
        return ExitNotComputed;
    }
    const char32_t symbol = inputs->symbol;
    const report::ChartRequest& chart = inputs->chart;

    SizingRequest sizing;
    sizing.medium = inputs->mediumText;
    sizing.relativeDensity = inputs->gas.ownRelativeDensity;
    sizing.atmosphere = inputs->atmosphere;
    sizing.fields = { inputs->flowText, inputs->pressureText, inputs->temperatureText };
    sizing.decimalSymbol = symbol;
    sizing.maxVelocity = chart.limits.maxVelocity;
    sizing.maxPressureDrop = chart.limits.maxPressureDrop;
    const std::string maxVelocityShown = formatResult(sizing.maxVelocity, symbol);
    sizing.maxVelocityText = maxVelocityShown;
    std::string maxPressureDropShown;
    if (sizing.maxPressureDrop) {
        maxPressureDropShown = formatResult(*sizing.maxPressureDrop, symbol);
        sizing.maxPressureDropText = maxPressureDropShown;
    }
    const SizingOutcome outcome = buildSizingTable(sizing);
    if (!outcome.table) {
        printLine(outcome.sharedMessage, stderr);
        return ExitNotComputed;
    }
    const SizingTable& table = *outcome.table;
    const auto drawn = [&chart](FilterKind kind) {
        return std::find(chart.filters.begin(), chart.filters.end(), kind) != chart.filters.end();
    };

    report::ReportRequest request;
    request.chart = chart;
    request.decimalSymbol = symbol;
    const std::string filters = inputs->filterText.empty() ? "straight and angled" : inputs->filterText;
    request.inputs = {
        { "Filter", filters },
        { "Medium", inputs->gas.describe(symbol) },
        { "Flow [m³/h at normal conditions]", inputs->flowText },
        { "Pressure", options.drawing->pressure().describe(chart.pressure, inputs->pressureText, symbol) },
        { "Temperature [°C]", inputs->temperatureText },
        { "Velocity limit [m/s]", maxVelocityShown },
        { "Pressure-drop limit [mbar]", maxPressureDropShown.empty() ? "none" : maxPressureDropShown },
    };

    // The table as the table subcommand prints it: its rows' cells and the
    // summary lines under it, for the filter types of the report.
    const std::vector<std::string> rendered = linesOf(renderSizingTable(table, sizing));
    request.sizing.header = { "filter", "size", "pressure drop [mbar]", "velocity [m/s]", "within limits" };
    RowWarnings warnings;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const SizingRow& row = table.rows[i];
        if (!drawn(row.kind))
            continue;
        const bool smallest = table.smallest[static_cast<std::size_t>(row.kind)] == i;
        if (smallest)
            request.sizing.markedRows.push_back(request.sizing.rows.size());
        if (row.answer.verdict == Verdict::Computed) {
            request.sizing.rows.push_back({ std::string(filterName(row.kind)), std::string(row.size),
                row.answer.pressureDropText, row.answer.velocityText,
                std::string(row.withinLimits ? "yes" : "no") + (smallest ? "  <- smallest" : "") });
        } else {
            request.sizing.rows.push_back(
                { std::string(filterName(row.kind)), std::string(row.size), row.answer.message });
        }
        warnings.add(std::string(filterName(row.kind)) + " " + std::string(row.size),
            pointWarnings(chart.pressure, row.answer, symbol));
    }
    for (const std::string& line : rendered) {
        const bool typeLine = std::any_of(FilterTable.begin(), FilterTable.end(), [&](const FilterRow& filter) {
            return line.starts_with(std::string(filter.name) + ": ") && drawn(filter.kind);
        });
        if (line.starts_with("Limits: ") || typeLine)
            request.sizing.notes.push_back(line);
    }
    for (const FilterRow& filter : FilterTable) {
        const auto index = table.smallest[static_cast<std::size_t>(filter.kind)];
        if (!drawn(filter.kind) || !index)
            continue;
        const SizingRow& row = table.rows[*index];
        // The point subcommand's two lines, side by side, after the size.
        request.answerLines.push_back(std::string(filter.name) + " " + std::string(row.size)
            + ", the smallest size within the limits: Pad tlaka [mbar]: " + row.answer.pressureDropText
            + "; Brzina strujanja na nazivnom promjeru [m/s]: " + row.answer.velocityText);
    }
    request.warnings = warnings.lines();

    const int written = writeDocument(options.drawing->output(), ".pdf",
        [&request](const std::string& path) { report::writeReportInModule(request, path); });
    if (written != ExitComputed)
        return written;
    return table.allComputed ? ExitComputed : ExitNotComputed;
}

} // namespace

Command addReportCommand(CLI::App* app)
{
    auto options = std::make_shared<ReportOptions>();
    app->footer(std::string(Footer));
    options->drawing = std::make_unique<DrawingOptions>(*app, DrawingOptions::Flow::Value);
    return { app, [options] { return runReport(*options); } };
}

} // namespace tervalo::cli
