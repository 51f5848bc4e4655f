// tervalo-calc chart: the pressure drop against the flow, one curve a size.

#include "cli/commands/commands.h"
#include "cli/options/drawing_inputs.h"
#include "core/model_line.h"
#include "report/report_loader.h"

#include <memory>

namespace tervalo::cli {

namespace {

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
    const report::ChartRequest& chart = inputs->chart;
    if (const auto line = modelLineAt(chart.model, chart.pressure, chart.temperature))
        printWarnings({ modelLineSentence(*line, chart.decimalSymbol) }, {});
    return writeDocument(options.drawing->output(), ".svg",
        [&inputs](const std::string& path) { report::writeChartInModule(inputs->chart, path); });
}

} // namespace

Command addChartCommand(CLI::App* app)
{
    auto options = std::make_shared<ChartOptions>();
    options->drawing = std::make_unique<DrawingOptions>(*app, DrawingOptions::Flow::Option);
    return { app, [options] { return runChart(*options); } };
}

} // namespace tervalo::cli
