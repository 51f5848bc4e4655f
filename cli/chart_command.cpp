// tervalo-calc chart: the pressure drop against the flow, one curve a size.

#include "cli/commands.h"
#include "cli/drawing_inputs.h"
#include "cli/table_lists.h"
#include "report/report_loader.h"

#include <memory>

namespace tervalo::cli {

namespace {

// After the filter's entry, which lists the filter types.
constexpr std::string_view FooterRest = R"(  MEDIUM       as for the point subcommand; left out when --relative-density
               or --mixture gives the gas.
  PRESSURE     bar absolute (bar gauge with --gauge), TEMPERATURE degrees
               Celsius, read as the point subcommand reads them.

Output:
  One chart of the pressure drop [mbar] against the flow [m³/h at normal
  conditions] on log-log axes, one curve per nominal size, each labelled
  with its size. Every point of a curve is the answer of the point
  subcommand for that flow. The flow at the velocity limit (20 m/s unless
  --max-velocity is given), the largest flow of max-flow, is marked on each
  curve, and the curve beyond it is dashed: not allowed. --max-pressure-drop
  draws its limit across the chart; --flow marks the operating point on
  every curve and names the smallest size within the limits. The flow axis
  covers every curve from about 0.1 mbar to its velocity limit unless
  --flow-range sets it; a --flow too far from the curves to share the axis
  with them is left off it, as the title says, and one where the formulas
  fail for every size is refused. --drop-unit and --velocity-unit show the
  pressure drops and velocities in other units: the drop axis laid out in
  that unit, its ends and decades round numbers there, and the limits'
  figures converted, with three decimals (the limits are read in mbar and
  m/s all the same). The format follows the output file's extension: .svg,
  .pdf or .png; without -o, SVG goes to standard output. No display is
  needed. Warnings go to standard error, never changing the chart: a
  pressure below the atmosphere without --gauge, and a gas that condenses
  at the point.

Example:
  tervalo-calc chart --flow 100 straight Zrak 2 15 -o chart.svg
)";

struct ChartOptions {
    std::unique_ptr<DrawingOptions> drawing;
};

int runChart(const ChartOptions& options)
{
    std::string message;
    const auto inputs = options.drawing->read(message);
    if (!inputs) {
        printLine(message, stderr);
        return ExitNotComputed;
    }
    printWarnings(warningSentences(inputs->warnings), {});
    return writeDocument(options.drawing->output(), ".svg",
        [&inputs](const std::string& path) { report::writeChartInModule(inputs->chart, path); });
}

} // namespace

Command addChartCommand(CLI::App* app)
{
    auto options = std::make_shared<ChartOptions>();
    app->footer("Values:\n" + valueEntry("FILTER", filterNames() + ", or left out for " + everyFilterOf() + ".")
        + std::string(FooterRest));
    options->drawing = std::make_unique<DrawingOptions>(*app, DrawingOptions::Flow::Option);
    return { app, [options] { return runChart(*options); } };
}

} // namespace tervalo::cli
