// tervalo-calc point: one operating point, as the window answers it.

#include "cli/commands/commands.h"
#include "cli/options/point_inputs.h"
#include "cli/io/point_json.h"
#include "cli/io/point_text.h"
#include "cli/io/text_table.h"
#include "cli/options/unit_options.h"
#include "cli/texts.h"
#include "core/errors.h"
#include "core/model_line.h"
#include "core/number_text.h"
#include "core/warnings.h"
#include "core/working.h"

#include <memory>

namespace tervalo::cli {

namespace {

struct PointOptions {
    std::unique_ptr<PointInputs> inputs;
    bool explain = false;
};

int runPoint(const PointOptions& options)
{
    const PointInputs& inputs = *options.inputs;
    PointInputs::Read in = inputs.start();
    inputs.settle(in);
    inputs.read(in);
    const char32_t symbol = in.symbol;
    Working working;
    PointAnswer& answer = working.answer;
    if (!in.labelFault.empty() || !in.conversionFault.empty()) {
        answer.verdict = Verdict::Fault;
        answer.message = in.labelFault.empty() ? in.conversionFault : in.labelFault;
    } else if (options.explain) {
        working = explainPoint(inputs.point(in), symbol);
    } else {
        answerPoint(inputs.point(in), symbol, answer);
    }
    // The fields as the core read them; read here only where it answered
    // nothing.
    if (answer.inputs)
        in.numbers = answer.inputs->fields;
    else
        inputs.readNumbers(in);

    // Results beyond the range of the units shown are a fault in every
    // format, as the text shows them.
    PointAnswer shown = answer;
    inputs.shown().show(shown, symbol);
    if (shown.verdict != answer.verdict) {
        answer.verdict = shown.verdict;
        answer.message = shown.message;
    }
    const int status = answer.verdict == Verdict::Computed ? ExitComputed : ExitNotComputed;
    const std::optional<double> pressure = in.numbers.pressure.absolute;
    // The model's warnings go with the working: the plain point prints what
    // the window shows. The point's own go with every answer, the window's
    // kept as it is for values beyond the model's range.
    std::vector<std::string> warnings;
    if (options.explain) {
        for (const PointWarning& warning : inputs.shown().shown(
                 pointWarningList(pressure.value_or(0.0), answer, symbol, in.atmosphere.value_or(StandardAtmosphere)),
                 symbol))
            warnings.push_back(warningSentence(warning));
    }
    std::vector<PointWarning> own = outOfRangeWarningList(pressure, in.numbers.temperature, symbol);
    for (PointWarning& warning : inputs.warnings(in))
        own.push_back(std::move(warning));
    for (const PointWarning& warning : own)
        warnings.push_back(warningSentence(warning));
    // The other model's drop, on standard error and in JSON: standard
    // output keeps the window's texts.
    ModelComparer comparer;
    comparer.add(answer);
    const std::optional<ModelLine> modelLine = comparer.line(pressure, in.numbers.temperature);
    std::string modelText;
    if (modelLine) {
        std::string unit = inputs.shown().dropUnit();
        std::string drop;
        try {
            drop = formatResult(inputs.shown().drop(modelLine->otherPressureDrop), symbol);
        } catch (const OverflowError&) {
            // Beyond the unit's range: in mbar, as computed.
            unit = "mbar";
            drop = formatResult(modelLine->otherPressureDrop, symbol);
        }
        modelText = modelLineSentence(*modelLine, symbol, otherDropClause(drop, unit));
    }
    if (inputs.format().json()) {
        nlohmann::ordered_json document { { "subcommand", "point" }, { "inputs", inputs.inputsJson(in) },
            { "model", inputs.model().name() } };
        if (!inputs.units().defaults())
            document["units"] = inputs.units().json();
        addAnswer(document, answer);
        // The results in the units asked for besides the model's.
        if (!inputs.shown().defaults())
            document["shown"] = answer.verdict == Verdict::Computed
                ? inputs.shown().json(answer.pressureDrop, answer.velocity, symbol)
                : nlohmann::ordered_json();
        if (options.explain) {
            nlohmann::ordered_json steps = nlohmann::ordered_json::array();
            for (const ConversionStep& step : conversionSteps(inputs.units().conversions())) {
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
        // The run's line on the other model, an object as a table's warnings.
        document["model_warning"] = modelLine ? modelLineJson(modelText) : nlohmann::ordered_json();
        document["basis"] = basisJson(inputs.basis(in));
        printJson(document);
        return status;
    }
    if (shown.verdict == Verdict::Computed) {
        printLine(textOf(&Texts::windowDropLine, { inputs.shown().dropUnit(), shown.pressureDropText }));
        printLine(textOf(&Texts::windowVelocityLine, { inputs.shown().velocityUnit(), shown.velocityText }));
        if (inputs.pressure().gauge())
            printLine(textOf(&Texts::pressureUsed, { describePressure(in.numbers.pressure, symbol) }));
        // The working shows each conversion as its rows.
        if (!options.explain) {
            for (const std::string& line : inputs.units().lines())
                printLine(line);
        }
        printText(inputs.model().describe());
    }
    if (options.explain && !working.steps.empty()) {
        TextTable table({ { textOf(&Texts::stepColumn) }, { textOf(&Texts::valueColumn), Align::Right },
            { textOf(&Texts::unitColumn) }, { textOf(&Texts::heldColumn) } });
        for (const ConversionStep& step : conversionSteps(inputs.units().conversions())) {
            table.addRow({ step.name, step.text, step.unit,
                std::string(textOf(step.held == "typed" ? &Texts::heldTyped : &Texts::heldDouble)) });
        }
        for (const FormulaStep& step : working.steps) {
            table.addRow({ std::string(step.name), stepValueText(step, symbol), std::string(step.unit),
                std::string(
                    textOf(step.held == FormulaStep::Held::Double ? &Texts::heldDouble : &Texts::heldExtended)) });
        }
        printText((shown.verdict == Verdict::Computed ? "\n" : "") + table.render());
    }
    if (shown.verdict != Verdict::Computed)
        printLine(shown.message, stderr);
    printWarnings(warnings, {});
    if (modelLine)
        printWarnings({ modelText }, {});
    return status;
}

} // namespace

Command addPointCommand(CLI::App* app)
{
    auto options = std::make_shared<PointOptions>();
    PointInputs::Layout layout;
    layout.command = "point";
    layout.filter = PointInputs::Filter::WithSize;
    layout.format = FormatOption::Choices::TextAndJson;
    layout.labelFaultStops = true;
    layout.valuesHelp = textOf(&Texts::pointValues);
    layout.afterModel = [&explain = options->explain](CLI::App& command) {
        command.add_flag("--explain", explain, std::string(textOf(&Texts::explainOption)));
    };
    options->inputs = std::make_unique<PointInputs>(*app, std::move(layout));
    return { app, [options] { return runPoint(*options); } };
}

} // namespace tervalo::cli
