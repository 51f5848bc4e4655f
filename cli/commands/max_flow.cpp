// tervalo-calc max-flow: the largest flow of every size within the limits.

#include "cli/commands/commands.h"
#include "cli/io/point_json.h"
#include "cli/io/point_text.h"
#include "cli/io/sizing_table.h"
#include "cli/io/text_table.h"
#include "cli/options/point_inputs.h"
#include "cli/options/unit_options.h"
#include "cli/texts.h"
#include "core/filter_catalogue.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/sizing.h"
#include "core/warnings.h"

#include <algorithm>
#include <memory>

namespace tervalo::cli {

namespace {

struct MaxFlowOptions {
    std::unique_ptr<PointInputs> inputs;
};

int runMaxFlow(const MaxFlowOptions& options)
{
    const PointInputs& inputs = *options.inputs;
    const PointInputs::Read in = inputs.read();
    const char32_t symbol = in.symbol;
    const FlowLimits& limits = in.limits;
    const Gas& gas = in.gas;

    const std::optional<double> pressure = in.numbers.pressure.absolute;
    const std::optional<double> temperature = in.numbers.temperature;
    const LargestFlows flows = largestFlowPerSize(inputs.largestFlowRequest(in));
    const std::string& shared = flows.sharedMessage;
    using Row = LargestFlowRow;
    const std::vector<Row>& rows = flows.rows;

    RowWarnings warnings;
    ModelComparer comparer;
    bool allComputed = shared.empty();
    for (const Row& row : rows) {
        if (row.answer.verdict == Verdict::Computed) {
            warnings.add(std::string(row.filter->name) + " " + std::string(row.size->label),
                inputs.shown().shown(
                    pointWarningList(*pressure, row.answer.atFlow, symbol, in.atmosphere.value_or(StandardAtmosphere)),
                    symbol));
            comparer.add(row.answer.atFlow);
        } else {
            allComputed = false;
        }
    }
    warnings.addForPoint(inputs.warnings(in));
    if (const std::optional<ModelLine> line = comparer.line(pressure, temperature)) {
        // The other model's largest flows over these, size by size.
        std::optional<double> lowest, highest;
        for (const Row& row : rows) {
            if (row.answer.verdict != Verdict::Computed || !(row.answer.flow > 0.0))
                continue;
            const MaxFlowQuery query { row.filter->kind, static_cast<int>(row.size - row.filter->sizes.data()),
                gas.relativeDensity, *pressure, *temperature, limits, line->other };
            const MaxFlowAnswer other = maxFlow(query, symbol);
            if (other.verdict != Verdict::Computed)
                continue;
            const double ratio = other.flow / row.answer.flow;
            lowest = std::min(lowest.value_or(ratio), ratio);
            highest = std::max(highest.value_or(ratio), ratio);
        }
        warnings.addModelLine(*line,
            modelLineSentence(*line, symbol, lowest ? largestFlowsClause(*lowest, *highest, symbol) : std::string()));
    }
    const int status = allComputed ? ExitComputed : ExitNotComputed;
    // The results at each largest flow in the units shown, for the outputs
    // that show them alone.
    std::vector<Row> shownRows = rows;
    for (Row& row : shownRows)
        inputs.shown().show(row.answer.atFlow, symbol);
    if (in.rows && !shared.empty()) {
        printLine(shared, stderr);
        warnings.print();
        return status;
    }
    if (in.rows) {
        // The JSON's sizes, one a row.
        static constexpr Column Columns[]
            = { { "filter", textOf(&Texts::filterTitle) }, { "size", textOf(&Texts::sizeTitle) },
                  { "verdict", textOf(&Texts::verdictTitle) }, { "max_flow", textOf(&Texts::maxFlowTitle) },
                  { "binding_limit", textOf(&Texts::bindingLimitTitle) }, { "velocity", textOf(&Texts::velocityTitle) },
                  { "pressure_drop", textOf(&Texts::pressureDropTitle) }, { "message", textOf(&Texts::messageTitle) } };
        const ColumnUnit units[] = { { "pressure_drop", "mbar", inputs.shown().dropUnit() },
            { "velocity", "m/s", inputs.shown().velocityUnit() } };
        const auto output = inputs.rows().open();
        output->basis(basisFacts(inputs.basis(in)));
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
    if (inputs.format().json()) {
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
            if (!inputs.shown().defaults())
                sizes.back()["shown"] = computed
                    ? inputs.shown().json(row.answer.atFlow.pressureDrop, row.answer.atFlow.velocity, symbol)
                    : nlohmann::ordered_json();
        }
        nlohmann::ordered_json inputsJson = inputs.inputsJson(in);
        inputsJson["limits"]
            = { { "max_velocity", limits.maxVelocity }, { "max_pressure_drop", numberOrNull(limits.maxPressureDrop) } };
        addOwnVelocityLimits(inputsJson["limits"], limits);
        nlohmann::ordered_json document { { "subcommand", "max-flow" }, { "inputs", std::move(inputsJson) },
            { "model", inputs.model().name() }, { "sizes", std::move(sizes) }, { "message", textOrNull(shared) },
            { "warnings", warnings.json() } };
        inputs.addUnitsJson(document);
        document["basis"] = basisJson(inputs.basis(in));
        printJson(document);
        return status;
    }
    if (!shared.empty()) {
        printLine(shared, stderr);
        warnings.print();
        return status;
    }

    const std::string velocityHeading = textOf(&Texts::velocityColumn, { inputs.shown().velocityUnit() });
    const std::string dropHeading = textOf(&Texts::pressureDropColumn, { inputs.shown().dropUnit() });
    TextTable table({ { textOf(&Texts::filterColumn) }, { textOf(&Texts::sizeColumn) },
        { textOf(&Texts::maxFlowColumn), Align::Right }, { textOf(&Texts::bindingColumn) },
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
    const std::string pressureShown = describePressure(in.numbers.pressure, symbol);
    std::string text = table.render();
    text += "\n"
        + textOf(
            &Texts::maxFlowConditions, { gas.describe(symbol), pressureShown, sixFigureText(*temperature, symbol) })
        + "\n";
    const std::string velocityLimit = formatResult(limits.maxVelocity, symbol);
    text += limits.maxPressureDrop
        ? textOf(&Texts::limitsWithDrop, { velocityLimit, formatResult(*limits.maxPressureDrop, symbol) })
        : textOf(&Texts::limitsVelocityOnly, { velocityLimit });
    text += "\n" + ownVelocityLines(limitsShown(limits, symbol));
    text += inputs.conversionLines();
    printText(text);
    warnings.print();
    return status;
}

} // namespace

Command addMaxFlowCommand(CLI::App* app)
{
    auto options = std::make_shared<MaxFlowOptions>();
    PointInputs::Layout layout;
    layout.command = "max-flow";
    layout.flow = PointInputs::Flow::None;
    layout.limits = PointInputs::Limits::Required;
    layout.format = FormatOption::Choices::WithCsv;
    layout.rows = true;
    layout.valuesHelp = textOf(&Texts::maxFlowValues);
    options->inputs = std::make_unique<PointInputs>(*app, std::move(layout));
    return { app, [options] { return runMaxFlow(*options); } };
}

} // namespace tervalo::cli
