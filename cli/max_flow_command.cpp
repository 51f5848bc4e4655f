// tervalo-calc max-flow: the largest flow of every size within the limits.

#include "cli/commands.h"
#include "cli/engineering_options.h"
#include "cli/help_footers.h"
#include "cli/point_json.h"
#include "cli/point_text.h"
#include "cli/text_table.h"
#include "cli/unit_options.h"
#include "core/max_flow.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/pressure.h"
#include "core/warnings.h"

#include <algorithm>
#include <memory>

namespace tervalo::cli {

namespace {

struct MaxFlowOptions {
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

int runMaxFlow(const MaxFlowOptions& options)
{
    const std::size_t expected = options.gas->standsForMedium() ? 2 : 3;
    if (options.values.size() != expected) {
        throw UsageError(std::string("max-flow takes ") + (expected == 3 ? "MEDIUM " : "")
            + "PRESSURE TEMPERATURE, not " + std::to_string(options.values.size())
            + (options.values.size() == 1 ? " value" : " values"));
    }
    const char32_t symbol = options.separator->resolve();
    const bool writeRows = writesRows(*options.format, *options.rows);
    const FlowLimits limits = options.limits->read(symbol, LimitOptions::Positive::Required);
    const std::optional<double> atmosphere = options.units->atmosphere(*options.pressure, symbol);

    const std::size_t first = expected - 2;
    const std::string medium = expected == 3 ? options.values[0] : std::string();
    // In the model's units from here on.
    std::string pressureTyped = options.values[first];
    std::string temperatureTyped = options.values[first + 1];
    const std::string typedPressure = pressureTyped;
    std::string noFlow;
    std::string shared;
    try {
        options.units->convert(noFlow, pressureTyped, temperatureTyped, 0.0, atmosphere, symbol);
    } catch (const UnitOverflowError& error) {
        shared = error.what();
    }

    // A fault that no size changes is reported once for the run.
    Gas gas;
    try {
        gas = options.gas->resolve(medium, symbol);
        if (gas.relativeDensity == 0.0 && shared.empty())
            shared = std::string(IncompleteWarning);
    } catch (const UnknownLabelError& error) {
        if (shared.empty())
            shared = error.message();
    }
    // The pressure as read, for the document's inputs whatever the fault.
    const PressureReading reading = readPressure(pressureTyped, symbol, atmosphere);
    std::optional<double> pressure = pressureTyped.empty() ? std::nullopt : reading.absolute;
    std::optional<double> temperature;
    if (shared.empty()) {
        shared = pressureTyped.empty() ? std::string(IncompleteWarning) : reading.message;
        if (pressure)
            temperature = readField(temperatureTyped, symbol, shared);
    }

    struct Row {
        const FilterRow* filter;
        const SizeRow* size;
        MaxFlowAnswer answer;
    };
    std::vector<Row> rows;
    if (pressure && temperature) {
        for (const FilterRow& filter : FilterTable) {
            for (std::size_t position = 0; position < filter.sizes.size(); ++position) {
                const MaxFlowQuery query { filter.kind, static_cast<int>(position), gas.relativeDensity, *pressure,
                    *temperature, limits, options.model->model() };
                rows.push_back({ &filter, &filter.sizes[position], maxFlow(query, symbol) });
            }
        }
        // Inputs no size changes are reported once, not in every row.
        if (rows.front().answer.verdict != Verdict::Computed && rows.front().answer.atFlow.message.empty()
            && std::all_of(rows.begin(), rows.end(),
                [&rows](const Row& row) { return row.answer.message == rows.front().answer.message; })) {
            shared = rows.front().answer.message;
            rows.clear();
        }
    }

    RowWarnings warnings;
    bool allComputed = shared.empty();
    for (const Row& row : rows) {
        if (row.answer.verdict == Verdict::Computed) {
            warnings.add(std::string(row.filter->name) + " " + std::string(row.size->label),
                options.shown->shown(pointWarningList(*pressure, row.answer.atFlow, symbol), symbol));
        } else {
            allComputed = false;
        }
    }
    warnings.addForPoint(operatingPointWarnings(gas, options.pressure->gauge(), pressure, typedPressure,
        options.units->pressureUnit(), readValue(temperatureTyped, symbol), symbol));
    const int status = allComputed ? ExitComputed : ExitNotComputed;
    // The results at each largest flow in the units shown, for the outputs
    // that show them alone.
    std::vector<Row> shownRows = rows;
    for (Row& row : shownRows)
        options.shown->show(row.answer.atFlow, symbol);
    if (writeRows && !shared.empty()) {
        printLine(shared, stderr);
        warnings.print();
        return status;
    }
    if (writeRows) {
        // The JSON's sizes, one a row.
        static constexpr Column Columns[] = { { "filter", "Filter" }, { "size", "Size" }, { "verdict", "Verdict" },
            { "max_flow", "Max flow [m³/h]" }, { "binding_limit", "Binding limit" }, { "velocity", "Velocity [m/s]" },
            { "pressure_drop", "Pressure drop [mbar]" }, { "message", "Message" } };
        const ColumnUnit units[] = { { "pressure_drop", "mbar", options.shown->dropUnit() },
            { "velocity", "m/s", options.shown->velocityUnit() } };
        const auto output = options.rows->open();
        output->header(ShownColumns(Columns, units).columns());
        for (const Row& row : shownRows) {
            const MaxFlowAnswer& answer = row.answer;
            const bool computed = answer.verdict == Verdict::Computed;
            const Cell cells[] = { { row.filter->name }, { row.size->label }, { computed ? "computed" : "fault" },
                resultCell(answer.flowText, answer.flow, computed),
                { computed ? bindingLimitName(answer.binding) : std::string_view() },
                resultCell(answer.atFlow.velocityText, answer.atFlow.velocity, computed),
                resultCell(answer.atFlow.pressureDropText, answer.atFlow.pressureDrop, computed),
                { computed ? std::string_view() : std::string_view(answer.message) } };
            output->row(cells);
        }
        output->finish();
        warnings.print();
        return status;
    }
    if (options.format->json()) {
        nlohmann::ordered_json sizes = nlohmann::ordered_json::array();
        for (const Row& row : rows) {
            const bool computed = row.answer.verdict == Verdict::Computed;
            const auto result = [computed](const std::string& text, double value) {
                return computed ? resultJson(text, value) : nlohmann::ordered_json();
            };
            sizes.push_back({ { "filter", row.filter->name }, { "size", row.size->label },
                { "verdict", computed ? "computed" : "fault" },
                { "max_flow", result(row.answer.flowText, row.answer.flow) },
                { "binding_limit", computed ? nlohmann::ordered_json(bindingLimitName(row.answer.binding)) : nullptr },
                { "velocity", result(row.answer.atFlow.velocityText, row.answer.atFlow.velocity) },
                { "pressure_drop", result(row.answer.atFlow.pressureDropText, row.answer.atFlow.pressureDrop) },
                { "message", computed ? nlohmann::ordered_json() : nlohmann::ordered_json(row.answer.message) } });
            // The results in the units asked for besides the model's.
            if (!options.shown->defaults())
                sizes.back()["shown"] = computed
                    ? options.shown->json(row.answer.atFlow.pressureDrop, row.answer.atFlow.velocity, symbol)
                    : nlohmann::ordered_json();
        }
        nlohmann::ordered_json inputs {
            { "medium", textOrNull(options.gas->standsForMedium() ? gas.name : medium) },
            { "relative_density", relativeDensityJson(gas.relativeDensity) },
            { "pressure", pressureJson(pressureTyped, options.pressure->gauge(), pressure) },
            { "temperature", temperatureTyped },
            { "limits",
                { { "max_velocity", limits.maxVelocity },
                    { "max_pressure_drop", numberOrNull(limits.maxPressureDrop) } } },
        };
        nlohmann::ordered_json document { { "subcommand", "max-flow" }, { "inputs", std::move(inputs) },
            { "model", options.model->name() }, { "sizes", std::move(sizes) }, { "message", textOrNull(shared) },
            { "warnings", warnings.json() } };
        if (!options.units->defaults() || !options.units->conversions().empty())
            document["units"] = options.units->json();
        printJson(document);
        return status;
    }
    if (!shared.empty()) {
        printLine(shared, stderr);
        warnings.print();
        return status;
    }

    const std::string velocityHeading = "velocity [" + options.shown->velocityUnit() + "]";
    const std::string dropHeading = "pressure drop [" + options.shown->dropUnit() + "]";
    TextTable table({ { "filter" }, { "size" }, { "max flow [m³/h]", Align::Right }, { "binding limit" },
        { velocityHeading, Align::Right }, { dropHeading, Align::Right } });
    for (const Row& row : shownRows) {
        if (row.answer.verdict == Verdict::Computed) {
            table.addRow({ std::string(row.filter->name), std::string(row.size->label), row.answer.flowText,
                std::string(bindingLimitName(row.answer.binding)), row.answer.atFlow.velocityText,
                row.answer.atFlow.pressureDropText });
        } else {
            table.addRow({ std::string(row.filter->name), std::string(row.size->label), "-", row.answer.message });
        }
    }
    const std::string pressureShown = options.pressure->describe(*pressure, pressureTyped, symbol);
    const std::string temperatureShown = shortestText(*temperature, symbol) + " °C";
    std::string text = table.render();
    text += "\nGas: " + gas.describe(symbol) + "; pressure " + pressureShown + "; temperature " + temperatureShown
        + ".\n";
    text += "Limits: velocity at most " + formatResult(limits.maxVelocity, symbol) + " m/s";
    text += limits.maxPressureDrop
        ? ", pressure drop at most " + formatResult(*limits.maxPressureDrop, symbol) + " mbar.\n"
        : std::string("; no pressure-drop limit.\n");
    for (const std::string& line : options.units->lines())
        text += line + ".\n";
    text += options.model->describe();
    printText(text);
    warnings.print();
    return status;
}

} // namespace

Command addMaxFlowCommand(CLI::App* app)
{
    auto options = std::make_shared<MaxFlowOptions>();
    app->footer(maxFlowFooter());
    options->separator = std::make_unique<SeparatorOption>(*app);
    options->gas = std::make_unique<GasOptions>(*app);
    options->pressure = std::make_unique<PressureOptions>(*app);
    options->units = std::make_unique<UnitOptions>(*app, UnitOptions::Flow::Without);
    options->shown = std::make_unique<OutputUnitOptions>(*app);
    options->limits = std::make_unique<LimitOptions>(*app);
    options->format = std::make_unique<FormatOption>(*app, FormatOption::Choices::WithCsv);
    options->rows = std::make_unique<RowsOutputOptions>(*app);
    options->model = std::make_unique<ModelOption>(*app);
    app->add_option("values", options->values, "MEDIUM PRESSURE TEMPERATURE, MEDIUM left out for a gas of one's own")
        ->type_name("VALUE");
    return { app, [options] { return runMaxFlow(*options); } };
}

} // namespace tervalo::cli
