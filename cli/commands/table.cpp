// tervalo-calc table: one point through every size of every filter type.

#include "cli/commands/commands.h"
#include "cli/io/point_json.h"
#include "cli/io/point_text.h"
#include "cli/io/sizing_table.h"
#include "cli/options/point_inputs.h"
#include "cli/options/unit_options.h"
#include "cli/texts.h"
#include "core/filter_catalogue.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/warnings.h"

#include <memory>

namespace tervalo::cli {

namespace {

struct TableOptions {
    std::unique_ptr<PointInputs> inputs;
};

// The JSON's rows, one a size, the results in the units shown.
void writeTableRows(RowOutput& output, const SizingTable& table, const OutputUnitOptions& shown)
{
    static constexpr Column Columns[]
        = { { "filter", textOf(&Texts::filterTitle) }, { "size", textOf(&Texts::sizeTitle) },
              { "verdict", textOf(&Texts::verdictTitle) }, { "pressure_drop", textOf(&Texts::pressureDropTitle) },
              { "velocity", textOf(&Texts::velocityTitle) }, { "message", textOf(&Texts::messageTitle) },
              { "within_limits", textOf(&Texts::withinLimitsTitle) }, { "smallest", textOf(&Texts::smallestTitle) } };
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

nlohmann::ordered_json tableJson(
    const SizingOutcome& outcome, const SizingRequest& request, const PointInputs& inputs, const PointInputs::Read& in)
{
    nlohmann::ordered_json inputsJson = inputs.inputsJson(in);
    inputsJson["limits"] = { { "max_velocity", request.limits.maxVelocity },
        { "max_pressure_drop", numberOrNull(request.limits.maxPressureDrop) } };
    addOwnVelocityLimits(inputsJson["limits"], request.limits);
    nlohmann::ordered_json document { { "subcommand", "table" }, { "inputs", std::move(inputsJson) },
        { "model", modelName(request.point.model) } };
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    nlohmann::ordered_json smallest = nlohmann::ordered_json::object();
    for (const FilterRow& filter : filterTypes())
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
        for (const FilterRow& filter : filterTypes()) {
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
    const PointInputs& inputs = *options.inputs;
    const PointInputs::Read in = inputs.read();
    const char32_t symbol = in.symbol;
    const SizingRequest request = inputs.sizingRequest(in);
    SizingOutcome outcome = sizeEveryFilter(request);
    // The rows in the units shown, for the outputs that show them alone.
    std::optional<SizingTable> shown = outcome.table;
    if (shown) {
        for (SizingRow& row : shown->rows)
            inputs.shown().show(row.answer, symbol);
        keepShownFaults(*outcome.table, *shown);
    }
    const std::optional<double> absolute = in.numbers.pressure.absolute;
    const int status = outcome.table && outcome.table->allComputed ? ExitComputed : ExitNotComputed;
    RowWarnings warnings;
    ModelComparer comparer;
    if (outcome.table && absolute) {
        for (const SizingRow& row : outcome.table->rows) {
            warnings.add(std::string(filterName(row.kind)) + " " + std::string(row.size),
                inputs.shown().shown(
                    pointWarningList(*absolute, row.answer, symbol, in.atmosphere.value_or(StandardAtmosphere)),
                    symbol));
            comparer.add(row.answer);
        }
    }
    warnings.addForPoint(inputs.warnings(in));
    if (const std::optional<ModelLine> line = comparer.line(absolute, in.numbers.temperature)) {
        const std::optional<OtherSmallest> other = otherModelSmallest(request, *outcome.table, line->other);
        warnings.addModelLine(
            *line, modelLineSentence(*line, symbol, other ? smallestSizesClause(other->sizes, other->same) : ""));
    }
    if (in.rows) {
        if (!outcome.table) {
            printLine(outcome.sharedMessage, stderr);
            warnings.print();
            return status;
        }
        const auto output = inputs.rows().open();
        output->basis(basisFacts(inputs.basis(in)));
        writeTableRows(*output, *shown, inputs.shown());
        warnings.print();
        return status;
    }
    if (inputs.format().json()) {
        nlohmann::ordered_json document = tableJson(outcome, request, inputs, in);
        document["warnings"] = warnings.json();
        inputs.addUnitsJson(document);
        if (!inputs.shown().defaults() && outcome.table) {
            for (std::size_t i = 0; i < outcome.table->rows.size(); ++i) {
                const PointAnswer& answer = outcome.table->rows[i].answer;
                document["rows"][i]["shown"] = answer.verdict == Verdict::Computed
                    ? inputs.shown().json(answer.pressureDrop, answer.velocity, symbol)
                    : nlohmann::ordered_json();
            }
        }
        document["basis"] = basisJson(inputs.basis(in));
        printJson(document);
        return status;
    }
    if (!outcome.table) {
        printLine(outcome.sharedMessage, stderr);
        warnings.print();
        return status;
    }
    // The summary shows the limits as read, in the results' own format.
    std::string text = renderSizingTable(
        *shown, limitsShown(request.limits, symbol), inputs.shown().dropUnit(), inputs.shown().velocityUnit());
    text += inputs.closingLines(in, &Texts::pressureUsed);
    printText(text);
    warnings.print();
    return status;
}

} // namespace

Command addTableCommand(CLI::App* app)
{
    auto options = std::make_shared<TableOptions>();
    PointInputs::Layout layout;
    layout.command = "table";
    layout.limits = PointInputs::Limits::Optional;
    layout.format = FormatOption::Choices::WithCsv;
    layout.rows = true;
    layout.valuesHelp = textOf(&Texts::tableValues);
    options->inputs = std::make_unique<PointInputs>(*app, std::move(layout));
    return { app, [options] { return runTableCommand(*options); } };
}

} // namespace tervalo::cli
