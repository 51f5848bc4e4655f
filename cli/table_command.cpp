// tervalo-calc table: one point through every size of every filter type.

#include "cli/commands.h"
#include "cli/point_text.h"
#include "cli/sizing_table.h"
#include "core/number_text.h"

#include <memory>

namespace tervalo::cli {

namespace {

constexpr std::string_view Footer = R"(Values:
  MEDIUM, FLOW, PRESSURE and TEMPERATURE as for the point subcommand.

Output:
  Computes the point for every size of both filter types, in aligned columns,
  and marks for each type the smallest size whose pressure drop and velocity
  are within the limits, or says that none is. The velocity limit is 20 m/s
  unless --max-velocity is given; there is no pressure-drop limit unless
  --max-pressure-drop is given. Limits are numbers, not negative, read like
  the fields and compared with the magnitude of the exact results (a
  velocity shown as 20.000 may still exceed 20); the summary shows them as
  they were read, written as results are. Incomplete inputs, an unknown
  medium or a field that cannot be read are reported once on standard error;
  a fault of the formulas for one size is shown in its row.

Example:
  tervalo-calc table --max-pressure-drop 5 Zrak 100 2 15
)";

struct TableOptions {
    std::vector<std::string> values;
    std::unique_ptr<SeparatorOption> separator;
    CLI::Option* maxPressureDrop = nullptr;
    std::string maxPressureDropText;
    std::string maxVelocityText = "20";
};

int runTableCommand(const TableOptions& options)
{
    const auto& values = options.values;
    if (values.size() != 4) {
        throw UsageError("table takes MEDIUM FLOW PRESSURE TEMPERATURE, not " + std::to_string(values.size())
            + (values.size() == 1 ? " value" : " values"));
    }
    const char32_t symbol = options.separator->resolve();
    SizingRequest request;
    request.medium = values[0];
    request.fields = { values[1], values[2], values[3] };
    request.decimalSymbol = symbol;
    // The summary shows the limits as read, in the results' own format.
    std::string maxPressureDropShown;
    if (options.maxPressureDrop->count() > 0) {
        request.maxPressureDrop = readLimit("--max-pressure-drop", options.maxPressureDropText, symbol);
        maxPressureDropShown = formatResult(*request.maxPressureDrop, symbol);
        request.maxPressureDropText = maxPressureDropShown;
    }
    request.maxVelocity = readLimit("--max-velocity", options.maxVelocityText, symbol);
    const std::string maxVelocityShown = formatResult(request.maxVelocity, symbol);
    request.maxVelocityText = maxVelocityShown;
    try {
        const SizingOutcome outcome = buildSizingTable(request);
        if (!outcome.table) {
            printLine(outcome.sharedMessage, stderr);
            return ExitNotComputed;
        }
        printText(renderSizingTable(*outcome.table, request));
        return outcome.table->allComputed ? ExitComputed : ExitNotComputed;
    } catch (const UnknownLabelError& error) {
        printLine(error.message(), stderr);
    }
    return ExitNotComputed;
}

} // namespace

Command addTableCommand(CLI::App& tool)
{
    auto options = std::make_shared<TableOptions>();
    CLI::App* app = tool.add_subcommand("table", "Compare every size of both filter types for one point");
    app->footer(std::string(Footer));
    options->separator = std::make_unique<SeparatorOption>(*app);
    options->maxPressureDrop
        = app->add_option("--max-pressure-drop", options->maxPressureDropText, "Pressure-drop limit [mbar]")
              ->type_name("MBAR");
    app->add_option("--max-velocity", options->maxVelocityText, "Velocity limit [m/s] (default: 20)")->type_name("MS");
    app->add_option("values", options->values, "MEDIUM FLOW PRESSURE TEMPERATURE")->type_name("VALUE");
    return { app, [options] { return runTableCommand(*options); } };
}

} // namespace tervalo::cli
