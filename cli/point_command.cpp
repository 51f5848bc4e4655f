// tervalo-calc point: one operating point, as the window answers it.

#include "cli/commands.h"
#include "cli/engineering_options.h"
#include "cli/help_footers.h"
#include "cli/point_json.h"
#include "cli/point_text.h"
#include "cli/text_table.h"
#include "cli/unit_options.h"
#include "core/number_text.h"
#include "core/pressure.h"
#include "core/warnings.h"
#include "core/working.h"

#include <memory>

namespace tervalo::cli {

namespace {

struct PointOptions {
    std::vector<std::string> values;
    std::unique_ptr<SeparatorOption> separator;
    std::unique_ptr<GasOptions> gas;
    std::unique_ptr<PressureOptions> pressure;
    std::unique_ptr<UnitOptions> units;
    std::unique_ptr<OutputUnitOptions> shown;
    std::unique_ptr<FormatOption> format;
    std::unique_ptr<ModelOption> model;
    bool explain = false;
};

int runPoint(const PointOptions& options)
{
    const bool ownGas = options.gas->standsForMedium();
    std::vector<std::string> values = options.values;
    if (values.size() != (ownGas ? 5u : 6u)) {
        throw UsageError(std::string("point takes FILTER SIZE ") + (ownGas ? "" : "MEDIUM ")
            + "FLOW PRESSURE TEMPERATURE, not " + std::to_string(values.size())
            + (values.size() == 1 ? " value" : " values"));
    }
    if (ownGas)
        values.insert(values.begin() + 2, std::string());
    const char32_t symbol = options.separator->resolve();

    const std::optional<double> atmosphere = options.units->atmosphere(*options.pressure, symbol);
    const std::string typedPressure = values[4];
    Working working;
    PointAnswer& answer = working.answer;
    Gas gas;
    try {
        OperatingPoint point = readOperatingPoint({ values[0], values[1], values[2], {} });
        gas = options.gas->resolve(values[2], symbol);
        options.units->convert(values[3], values[4], values[5], gas.relativeDensity, atmosphere, symbol);
        point.relativeDensity = gas.ownRelativeDensity;
        point.atmosphere = atmosphere;
        point.model = options.model->model();
        point.fields = { values[3], values[4], values[5] };
        if (options.explain)
            working = explainPoint(point, symbol);
        else
            answerPoint(point, symbol, answer);
    } catch (const UnknownLabelError& error) {
        answer.verdict = Verdict::Fault;
        answer.message = error.message();
    } catch (const UnitOverflowError& error) {
        answer.verdict = Verdict::Fault;
        answer.message = error.what();
    }

    const int status = answer.verdict == Verdict::Computed ? ExitComputed : ExitNotComputed;
    const PressureReading pressure = readPressure(values[4], symbol, atmosphere);
    const bool pressureRead = !values[4].empty() && pressure.absolute.has_value();
    const double absolute = pressure.absolute.value_or(0.0);
    // The model's warnings go with the working: the plain point prints what
    // the window shows. The point's own go with every answer, the window's
    // kept as it is for values beyond the model's range.
    std::vector<std::string> warnings;
    if (options.explain) {
        for (const PointWarning& warning : options.shown->shown(pointWarningList(absolute, answer, symbol), symbol))
            warnings.push_back(warningSentence(warning));
    }
    const std::optional<double> pressureValue = pressureRead ? std::optional<double>(absolute) : std::nullopt;
    const std::optional<double> temperatureValue = readValue(values[5], symbol);
    std::vector<PointWarning> own = outOfRangeWarningList(pressureValue, temperatureValue, symbol);
    for (PointWarning& warning : operatingPointWarnings(gas, options.pressure->gauge(), pressureValue, typedPressure,
             options.units->pressureUnit(), temperatureValue, symbol))
        own.push_back(std::move(warning));
    for (const PointWarning& warning : own)
        warnings.push_back(warningSentence(warning));
    if (options.format->json()) {
        // The gas as read, whatever label before it was refused.
        if (!ownGas && gas.relativeDensity == 0.0) {
            try {
                gas = options.gas->resolve(values[2], symbol);
            } catch (const UnknownLabelError&) {
            }
        }
        nlohmann::ordered_json inputs {
            { "filter", values[0] },
            { "size", textOrNull(values[1]) },
            { "medium", textOrNull(ownGas ? gas.name : values[2]) },
            { "relative_density", relativeDensityJson(gas.relativeDensity) },
            { "flow", values[3] },
            { "pressure",
                pressureJson(values[4], options.pressure->gauge(),
                    pressureRead ? std::optional<double>(absolute) : std::nullopt) },
            { "temperature", values[5] },
        };
        nlohmann::ordered_json document { { "subcommand", "point" }, { "inputs", std::move(inputs) },
            { "model", options.model->name() } };
        if (!options.units->defaults())
            document["units"] = options.units->json();
        addAnswer(document, answer);
        // The results in the units asked for besides the model's.
        if (!options.shown->defaults())
            document["shown"] = answer.verdict == Verdict::Computed
                ? options.shown->json(answer.pressureDrop, answer.velocity, symbol)
                : nlohmann::ordered_json();
        if (options.explain) {
            nlohmann::ordered_json steps = nlohmann::ordered_json::array();
            for (const ConversionStep& step : conversionSteps(options.units->conversions())) {
                steps.push_back({ { "step", step.name }, { "unit", step.unit }, { "held", step.held },
                    { "text", step.text }, { "value", step.value } });
            }
            for (const FormulaStep& step : working.steps) {
                steps.push_back({ { "step", step.name }, { "unit", step.unit },
                    { "held", step.held == FormulaStep::Held::Double ? "double" : "extended" },
                    { "text", stepValueText(step, symbol) }, { "value", static_cast<double>(step.value) } });
            }
            document["working"] = std::move(steps);
        }
        // Always with the working; otherwise only when there is one, so that
        // a point without any keeps its document.
        if (options.explain || !warnings.empty())
            document["warnings"] = warnings;
        printJson(document);
        return status;
    }
    PointAnswer shown = answer;
    options.shown->show(shown, symbol);
    if (shown.verdict == Verdict::Computed) {
        printLine("Pad tlaka [" + options.shown->dropUnit() + "]: " + shown.pressureDropText);
        printLine(
            "Brzina strujanja na nazivnom promjeru [" + options.shown->velocityUnit() + "]: " + shown.velocityText);
        if (options.pressure->gauge())
            printLine("Pressure used: " + options.pressure->describe(absolute, values[4], symbol));
        // The working shows each conversion as its rows.
        if (!options.explain) {
            for (const std::string& line : options.units->lines())
                printLine(line);
        }
        printText(options.model->describe());
    }
    if (options.explain && !working.steps.empty()) {
        TextTable table({ { "step" }, { "value", Align::Right }, { "unit" }, { "held as" } });
        for (const ConversionStep& step : conversionSteps(options.units->conversions()))
            table.addRow({ step.name, step.text, step.unit, step.held == "typed" ? "as typed" : "double, stored" });
        for (const FormulaStep& step : working.steps) {
            table.addRow({ std::string(step.name), stepValueText(step, symbol), std::string(step.unit),
                step.held == FormulaStep::Held::Double ? "double, stored" : "extended" });
        }
        printText((shown.verdict == Verdict::Computed ? "\n" : "") + table.render());
    }
    if (shown.verdict != Verdict::Computed)
        printLine(shown.message, stderr);
    printWarnings(warnings, {});
    return shown.verdict == Verdict::Computed ? status : ExitNotComputed;
}

} // namespace

Command addPointCommand(CLI::App* app)
{
    auto options = std::make_shared<PointOptions>();
    app->footer(pointFooter());
    options->separator = std::make_unique<SeparatorOption>(*app);
    options->gas = std::make_unique<GasOptions>(*app);
    options->pressure = std::make_unique<PressureOptions>(*app);
    options->units = std::make_unique<UnitOptions>(*app);
    options->shown = std::make_unique<OutputUnitOptions>(*app);
    options->format = std::make_unique<FormatOption>(*app);
    options->model = std::make_unique<ModelOption>(*app);
    app->add_flag("--explain", options->explain,
        "Show every step of the formulas, in the order computed, with warnings a careful engineer wants");
    app->add_option("values", options->values, "FILTER SIZE MEDIUM FLOW PRESSURE TEMPERATURE, see below")
        ->type_name("VALUE");
    return { app, [options] { return runPoint(*options); } };
}

} // namespace tervalo::cli
