// tervalo-calc table: one point through every size of every filter type.

#include "cli/commands.h"
#include "cli/engineering_options.h"
#include "cli/help_footers.h"
#include "cli/point_json.h"
#include "cli/point_text.h"
#include "cli/sizing_table.h"
#include "cli/unit_options.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/pressure.h"
#include "core/warnings.h"

#include <memory>

namespace tervalo::cli {

namespace {

struct TableOptions {
    std::vector<std::string> values;
    std::unique_ptr<SeparatorOption> separator;
    std::unique_ptr<GasOptions> gas;
    std::unique_ptr<PressureOptions> pressure;
    std::unique_ptr<UnitOptions> units;
    std::unique_ptr<OutputUnitOptions> shown;
    std::unique_ptr<FormatOption> format;
    std::unique_ptr<LimitOptions> limits;
    std::unique_ptr<RowsOutputOptions> rows;
    std::unique_ptr<ModelOption> model;
};

// The JSON's rows, one a size, the results in the units shown.
void writeTableRows(RowOutput& output, const SizingTable& table, const OutputUnitOptions& shown)
{
    static constexpr Column Columns[] = { { "filter", "Filter" }, { "size", "Size" }, { "verdict", "Verdict" },
        { "pressure_drop", "Pressure drop [mbar]" }, { "velocity", "Velocity [m/s]" }, { "message", "Message" },
        { "within_limits", "Within limits" }, { "smallest", "Smallest" } };
    const ColumnUnit units[]
        = { { "pressure_drop", "mbar", shown.dropUnit() }, { "velocity", "m/s", shown.velocityUnit() } };
    output.header(ShownColumns(Columns, units).columns());
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const SizingRow& row = table.rows[i];
        const bool computed = row.answer.verdict == Verdict::Computed;
        const Cell cells[] = { { filterName(row.kind) }, { row.size }, { verdictName(row.answer.verdict) },
            resultCell(row.answer.pressureDropText, row.answer.pressureDrop, computed),
            resultCell(row.answer.velocityText, row.answer.velocity, computed), { row.answer.message },
            { yesNo(row.withinLimits) }, { yesNo(table.smallest[static_cast<std::size_t>(row.kind)] == i) } };
        output.row(cells);
    }
    output.finish();
}

nlohmann::ordered_json tableJson(const SizingOutcome& outcome, const SizingRequest& request, const Gas& gas,
    const std::vector<std::string>& values, const PressureReading& pressure, bool gauge)
{
    nlohmann::ordered_json inputs {
        { "medium", textOrNull(request.relativeDensity ? gas.name : values[0]) },
        { "relative_density", relativeDensityJson(gas.relativeDensity) },
        { "flow", values[1] },
        { "pressure", pressureJson(values[2], gauge, pressure.absolute) },
        { "temperature", values[3] },
        { "limits",
            { { "max_velocity", request.maxVelocity },
                { "max_pressure_drop", numberOrNull(request.maxPressureDrop) } } },
    };
    nlohmann::ordered_json document { { "subcommand", "table" }, { "inputs", std::move(inputs) },
        { "model", modelName(request.model) } };
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    nlohmann::ordered_json smallest = nlohmann::ordered_json::object();
    for (const FilterRow& filter : FilterTable)
        smallest[std::string(filter.name)] = nullptr;
    if (outcome.table) {
        for (std::size_t i = 0; i < outcome.table->rows.size(); ++i) {
            const SizingRow& row = outcome.table->rows[i];
            nlohmann::ordered_json entry { { "filter", filterName(row.kind) }, { "size", row.size } };
            addAnswer(entry, row.answer);
            entry["within_limits"] = row.withinLimits;
            entry["smallest"] = outcome.table->smallest[static_cast<std::size_t>(row.kind)] == i;
            rows.push_back(std::move(entry));
        }
        for (const FilterRow& filter : FilterTable) {
            const auto index = outcome.table->smallest[static_cast<std::size_t>(filter.kind)];
            smallest[std::string(filter.name)]
                = index ? nlohmann::ordered_json(outcome.table->rows[*index].size) : nlohmann::ordered_json();
        }
    }
    document["rows"] = std::move(rows);
    document["smallest"] = std::move(smallest);
    document["message"] = outcome.table ? nlohmann::ordered_json() : nlohmann::ordered_json(outcome.sharedMessage);
    return document;
}

int runTableCommand(const TableOptions& options)
{
    const bool ownGas = options.gas->standsForMedium();
    std::vector<std::string> values = options.values;
    if (values.size() != (ownGas ? 3u : 4u)) {
        throw UsageError(std::string("table takes ") + (ownGas ? "" : "MEDIUM ") + "FLOW PRESSURE TEMPERATURE, not "
            + std::to_string(values.size()) + (values.size() == 1 ? " value" : " values"));
    }
    if (ownGas)
        values.insert(values.begin(), std::string());
    const char32_t symbol = options.separator->resolve();
    const bool rows = writesRows(*options.format, *options.rows);
    SizingRequest request;
    request.medium = values[0];
    request.decimalSymbol = symbol;
    request.atmosphere = options.units->atmosphere(*options.pressure, symbol);
    request.model = options.model->model();
    Gas gas;
    if (ownGas) {
        gas = options.gas->resolve({}, symbol);
        request.relativeDensity = gas.ownRelativeDensity;
    }
    const std::string typedPressure = values[2];
    std::string overflow;
    try {
        options.units->convert(values[1], values[2], values[3], ownGas ? gas.relativeDensity : mediumDensity(values[0]),
            request.atmosphere, symbol);
    } catch (const UnitOverflowError& error) {
        overflow = error.what();
    }
    request.fields = { values[1], values[2], values[3] };
    // The summary shows the limits as read, in the results' own format.
    const FlowLimits limits = options.limits->read(symbol);
    std::string maxPressureDropShown;
    request.maxPressureDrop = limits.maxPressureDrop;
    if (limits.maxPressureDrop) {
        maxPressureDropShown = formatResult(*limits.maxPressureDrop, symbol);
        request.maxPressureDropText = maxPressureDropShown;
    }
    request.maxVelocity = limits.maxVelocity;
    const std::string maxVelocityShown = formatResult(request.maxVelocity, symbol);
    request.maxVelocityText = maxVelocityShown;
    SizingOutcome outcome;
    try {
        if (overflow.empty())
            outcome = buildSizingTable(request);
        else
            outcome.sharedMessage = overflow;
        if (!ownGas)
            gas = options.gas->resolve(request.medium, symbol);
    } catch (const UnknownLabelError& error) {
        if (overflow.empty())
            outcome.sharedMessage = error.message();
    }
    // The rows in the units shown, for the outputs that show them alone.
    std::optional<SizingTable> shown = outcome.table;
    if (shown) {
        for (SizingRow& row : shown->rows)
            options.shown->show(row.answer, symbol);
    }
    const PressureReading pressure = readPressure(values[2], symbol, request.atmosphere);
    const std::optional<double> absolute = values[2].empty() ? std::nullopt : pressure.absolute;
    const std::optional<double> temperature = readValue(values[3], symbol);
    // Where the results no longer grow with the flow (a drop divided by
    // 273 + T of 0 or below, or by a pressure of 0 or below), no size is the
    // smallest: refused as the largest flow refuses it, unless a field that
    // cannot be read or an unknown label came first.
    if (outcome.table || outcome.sharedMessage == IncompleteWarning) {
        std::string_view refusal;
        if (temperature && !(*temperature > -273.0))
            refusal = MaxFlowTemperatureMessage;
        else if (absolute && !(*absolute > 0.0))
            refusal = MaxFlowPressureMessage;
        if (!refusal.empty()) {
            outcome.table.reset();
            outcome.sharedMessage = std::string(refusal);
        }
    }
    const int status = outcome.table && outcome.table->allComputed ? ExitComputed : ExitNotComputed;
    RowWarnings warnings;
    if (outcome.table && pressure.absolute) {
        for (const SizingRow& row : outcome.table->rows) {
            warnings.add(std::string(filterName(row.kind)) + " " + std::string(row.size),
                options.shown->shown(pointWarningList(*pressure.absolute, row.answer, symbol), symbol));
        }
    }
    warnings.addForPoint(operatingPointWarnings(
        gas, options.pressure->gauge(), absolute, typedPressure, options.units->pressureUnit(), temperature, symbol));
    if (rows) {
        if (!outcome.table) {
            printLine(outcome.sharedMessage, stderr);
            warnings.print();
            return status;
        }
        writeTableRows(*options.rows->open(), *shown, *options.shown);
        warnings.print();
        return status;
    }
    if (options.format->json()) {
        nlohmann::ordered_json document = tableJson(outcome, request, gas, values, pressure, options.pressure->gauge());
        document["warnings"] = warnings.json();
        if (!options.units->defaults() || !options.units->conversions().empty())
            document["units"] = options.units->json();
        if (!options.shown->defaults() && outcome.table) {
            for (std::size_t i = 0; i < outcome.table->rows.size(); ++i) {
                const PointAnswer& answer = outcome.table->rows[i].answer;
                document["rows"][i]["shown"] = answer.verdict == Verdict::Computed
                    ? options.shown->json(answer.pressureDrop, answer.velocity, symbol)
                    : nlohmann::ordered_json();
            }
        }
        printJson(document);
        return status;
    }
    if (!outcome.table) {
        printLine(outcome.sharedMessage, stderr);
        warnings.print();
        return status;
    }
    std::string text = renderSizingTable(*shown, request, options.shown->dropUnit(), options.shown->velocityUnit());
    if (ownGas)
        text += "Gas: " + gas.describe(symbol) + ".\n";
    if (request.atmosphere && pressure.absolute)
        text += "Pressure used: " + options.pressure->describe(*pressure.absolute, values[2], symbol) + ".\n";
    for (const std::string& line : options.units->lines())
        text += line + ".\n";
    text += options.model->describe();
    printText(text);
    warnings.print();
    return status;
}

} // namespace

Command addTableCommand(CLI::App* app)
{
    auto options = std::make_shared<TableOptions>();
    app->footer(tableFooter());
    options->separator = std::make_unique<SeparatorOption>(*app);
    options->gas = std::make_unique<GasOptions>(*app);
    options->pressure = std::make_unique<PressureOptions>(*app);
    options->units = std::make_unique<UnitOptions>(*app);
    options->shown = std::make_unique<OutputUnitOptions>(*app);
    options->format = std::make_unique<FormatOption>(*app, FormatOption::Choices::WithCsv);
    options->limits = std::make_unique<LimitOptions>(*app);
    options->rows = std::make_unique<RowsOutputOptions>(*app);
    options->model = std::make_unique<ModelOption>(*app);
    app->add_option("values", options->values, "MEDIUM FLOW PRESSURE TEMPERATURE")->type_name("VALUE");
    return { app, [options] { return runTableCommand(*options); } };
}

} // namespace tervalo::cli
