// tervalo-calc service: is the filter element spent?

#include "cli/commands/commands.h"
#include "cli/options/point_inputs.h"
#include "cli/io/point_json.h"
#include "cli/io/point_text.h"
#include "cli/texts.h"
#include "cli/options/unit_options.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/service.h"
#include "core/warnings.h"

#include <memory>

namespace tervalo::cli {

namespace {

struct ServiceOptions {
    std::unique_ptr<PointInputs> inputs;
    CLI::Option* measuredPressure = nullptr;
    CLI::Option* measuredTemperature = nullptr;
    std::string measuredPressureText;
    std::string measuredTemperatureText;
    std::string factorText = "2";
    std::string limitText = "50";
};

int runService(const ServiceOptions& options)
{
    const PointInputs& inputs = *options.inputs;
    PointInputs::Read in = inputs.start();
    inputs.settle(in);
    const double factor = readPositiveLimit("--factor", options.factorText, in.symbol);
    const double limit = readPositiveLimit("--limit", options.limitText, in.symbol);
    inputs.read(in);
    const char32_t symbol = in.symbol;
    const std::optional<double> atmosphere = in.atmosphere;

    ServiceQuery query;
    query.factor = factor;
    query.limit = limit;
    query.model = inputs.model().model();
    query.filter = in.kind;
    query.sizePosition = in.sizePosition;
    query.relativeDensity = in.gas.relativeDensity;
    std::string message = in.labelFault;
    if (message.empty() && (query.sizePosition == NoPosition || in.gas.relativeDensity == 0.0))
        message = std::string(IncompleteWarning);
    // Every value in the model's units from here on; the measured flow at the
    // measurement's pressure and temperature.
    const bool measuredPressureGiven = options.measuredPressure->count() > 0;
    const bool measuredTemperatureGiven = options.measuredTemperature->count() > 0;
    std::string measuredPressureText = options.measuredPressureText;
    std::string measuredTemperatureText = options.measuredTemperatureText;
    std::string measuredDropText = in.more[0];
    std::string measuredFlowText = in.more[1];
    std::string overflow = in.conversionFault;
    if (overflow.empty()) {
        UnitOptions& units = inputs.units();
        try {
            units.convertDrop(measuredDropText, inputs.shown().dropUnitChosen(), symbol, "measured drop");
            if (measuredPressureGiven)
                units.convertPressure(measuredPressureText, atmosphere, symbol, "measured pressure");
            if (measuredTemperatureGiven)
                units.convertTemperature(measuredTemperatureText, symbol, "measured temperature");
            units.convertFlow(measuredFlowText, measuredPressureGiven ? measuredPressureText : in.pressure,
                measuredTemperatureGiven ? measuredTemperatureText : in.temperature, in.density, atmosphere, symbol,
                "measured flow");
        } catch (const UnitOverflowError& error) {
            overflow = error.what();
        }
    }
    if (message.empty())
        message = overflow;
    // The values in the order given; the first that cannot be read is the
    // fault. Each is read on its own all the same, for the JSON's inputs.
    ServiceTexts texts { in.flow, in.pressure, in.temperature, measuredDropText, measuredFlowText, std::nullopt,
        std::nullopt };
    if (measuredPressureGiven)
        texts.measuredPressure = measuredPressureText;
    if (measuredTemperatureGiven)
        texts.measuredTemperature = measuredTemperatureText;
    ServiceAnswer answer;
    if (message.empty()) {
        answer = checkService(query, texts, atmosphere, symbol);
    } else {
        // Inputs left out are incomplete, as point says, not a fault.
        answer.message = message;
        if (message == IncompleteWarning)
            answer.verdict = Verdict::Incomplete;
        answer.read = readServiceValues(texts, atmosphere, symbol);
    }
    // A pressure or temperature that a fault left in its unit is no number
    // in the model's.
    ServiceValuesRead& read = *answer.read;
    in.numbers = { read.designFlow, read.designPressure, read.designTemperature };
    inputs.keepInModelUnits(in);
    read.designPressure = in.numbers.pressure;
    read.designTemperature = in.numbers.temperature;
    if (measuredPressureGiven && !inputs.inModelUnit(PointInputs::Quantity::Pressure, "measured pressure", symbol))
        read.measuredPressure = {};
    if (measuredTemperatureGiven
        && !inputs.inModelUnit(PointInputs::Quantity::Temperature, "measured temperature", symbol))
        read.measuredTemperature.reset();
    const bool allRead = message.empty() && read.complete();
    // The two drops in the unit shown, for the outputs that show them alone.
    // Drops the unit cannot hold are the check's fault, in every format.
    ServiceAnswer shown = answer;
    if (shown.verdict == Verdict::Computed) {
        try {
            inputs.shown().showDrop(shown.design.pressureDrop, shown.design.pressureDropText, symbol);
            inputs.shown().showDrop(shown.scaledDrop, shown.scaledDropText, symbol);
            inputs.shown().showDrop(shown.changeAtDrop, shown.changeAtDropText, symbol);
        } catch (const OverflowError&) {
            // Not a drop the unit holds: the check shows no numbers.
            shown = answer;
            shown.design.pressureDropText.clear();
            shown.scaledDropText.clear();
            shown.ratioText.clear();
            shown.verdict = answer.verdict = Verdict::Fault;
            shown.message = answer.message = textOf(&Texts::dropsBeyondRange, { inputs.shown().dropUnit() });
        }
    }
    const int status = answer.verdict == Verdict::Computed ? ExitComputed : ExitNotComputed;
    // The design point is what the filter was chosen for; the warnings are
    // its, and the measured pressure's as given.
    std::vector<std::string> warnings;
    std::optional<ModelLine> modelLine;
    std::string modelText;
    if (answer.verdict == Verdict::Computed) {
        for (const PointWarning& warning :
            inputs.shown().shown(pointWarningList(*read.designPressure.absolute, answer.design, symbol,
                                     atmosphere.value_or(StandardAtmosphere)),
                symbol))
            warnings.push_back(warningSentence(warning));
        ModelComparer comparer;
        comparer.add(answer.design);
        modelLine = comparer.line(read.designPressure.absolute, read.designTemperature);
        if (modelLine) {
            // The other model's own check of the same values.
            ServiceQuery otherQuery = query;
            otherQuery.model = modelLine->other;
            const ServiceAnswer other = checkService(otherQuery, texts, atmosphere, symbol);
            std::optional<std::string_view> otherVerdict;
            if (other.verdict == Verdict::Computed && other.element != answer.element)
                otherVerdict = elementVerdictText(other.element);
            modelText = modelLineSentence(*modelLine, symbol, verdictClause(otherVerdict));
        }
    }
    if (allRead) {
        std::vector<PointWarning> own = inputs.warnings(in);
        if (measuredPressureGiven) {
            OperatingPointCheck check;
            check.absolutePressure = read.measuredPressure.absolute;
            check.gauge = inputs.pressure().gauge();
            check.typedPressure = options.measuredPressureText;
            check.pressureUnit = inputs.units().pressureUnit();
            for (PointWarning& warning : operatingPointWarningList(check, symbol))
                own.push_back(std::move(warning));
        }
        if (answer.verdict == Verdict::Computed) {
            if (auto below = scaledBelowClean(answer.scaledDrop, answer.scaledDropText, answer.design.pressureDrop,
                    answer.design.pressureDropText))
                own.push_back(std::move(*below));
        }
        for (std::string& text : warningSentences(inputs.shown().shown(std::move(own), symbol)))
            warnings.push_back(std::move(text));
    }
    // The model's line after every other warning.
    const auto printAll = [&] {
        printWarnings(warnings, {});
        if (modelLine)
            printWarnings({ modelText }, {});
    };

    if (in.rows) {
        // The JSON's check as one row.
        static constexpr Column Columns[] = { { "filter", textOf(&Texts::filterTitle) },
            { "size", textOf(&Texts::sizeTitle) }, { "verdict", textOf(&Texts::verdictTitle) },
            { "clean_pressure_drop", textOf(&Texts::cleanDropTitle) },
            { "scaled_pressure_drop", textOf(&Texts::scaledDropTitle) }, { "ratio", textOf(&Texts::ratioTitle) },
            { "factor_reached", textOf(&Texts::factorReachedTitle) },
            { "limit_exceeded", textOf(&Texts::limitExceededTitle) }, { "element", textOf(&Texts::elementTitle) },
            { "change_at_drop", textOf(&Texts::changeAtTitle) }, { "message", textOf(&Texts::messageTitle) } };
        const ColumnUnit units[] = { { "clean_pressure_drop", "mbar", inputs.shown().dropUnit() },
            { "scaled_pressure_drop", "mbar", inputs.shown().dropUnit() },
            { "change_at_drop", "mbar", inputs.shown().dropUnit() } };
        const bool computed = shown.verdict == Verdict::Computed;
        const std::string none;
        const auto flag = [computed](bool value) { return computed ? yesNo(value) : std::string_view(); };
        const Cell cells[] = { { in.filter }, { in.size }, { verdictName(shown.verdict) },
            resultCell(shown.design.pressureDropText, shown.design.pressureDrop, computed),
            resultCell(shown.scaledDropText, shown.scaledDrop, computed),
            resultCell(shown.ratioText, shown.ratio, computed), { flag(shown.factorReached) },
            { flag(shown.limitExceeded) }, { computed ? elementVerdictText(shown.element) : std::string_view() },
            resultCell(computed ? shown.changeAtDropText : none, shown.changeAtDrop, computed), { shown.message } };
        const auto output = inputs.rows().open();
        DesignBasis basis = inputs.basis(in);
        basis.serviceFactor = factor;
        basis.serviceLimit = limit;
        output->basis(basisFacts(basis));
        output->header(ShownColumns(Columns, units).columns());
        output->row(cells);
        output->finish();
        printAll();
        return status;
    }
    if (inputs.format().json()) {
        nlohmann::ordered_json inputsJson = inputs.inputsJson(in);
        // As typed, as the design point's are.
        inputsJson["measured"] = { { "pressure_drop", in.more[0] }, { "flow", in.more[1] },
            { "pressure",
                pressureJson(measuredPressureGiven ? options.measuredPressureText : in.typedPressure,
                    inputs.pressure().gauge(),
                    (measuredPressureGiven ? read.measuredPressure : read.designPressure).absolute) },
            { "temperature", measuredTemperatureGiven ? options.measuredTemperatureText : in.typedTemperature } };
        inputsJson["factor"] = factor;
        inputsJson["limit"] = limit;
        nlohmann::ordered_json document { { "subcommand", "service" }, { "inputs", std::move(inputsJson) },
            { "model", inputs.model().name() } };
        const bool computed = answer.verdict == Verdict::Computed;
        const auto result = [computed](const std::string& text, double value) {
            return computed ? resultJson(text, value) : nlohmann::ordered_json();
        };
        const auto flag = [computed](bool value) { return computed ? nlohmann::ordered_json(value) : nullptr; };
        document["verdict"] = verdictName(answer.verdict);
        document["clean_pressure_drop"] = result(answer.design.pressureDropText, answer.design.pressureDrop);
        document["scaled_pressure_drop"] = result(answer.scaledDropText, answer.scaledDrop);
        document["ratio"] = result(answer.ratioText, answer.ratio);
        document["factor_reached"] = flag(answer.factorReached);
        document["limit_exceeded"] = flag(answer.limitExceeded);
        document["element"]
            = computed ? nlohmann::ordered_json(elementVerdictText(answer.element)) : nlohmann::ordered_json();
        // The measured drop at which the element is spent, and how far the
        // clean drop already is from the limit.
        document["change_at_drop"] = result(answer.changeAtDropText, answer.changeAtDrop);
        document["clean_over_limit"] = result(answer.cleanOverLimitText, answer.cleanOverLimit);
        document["message"] = computed ? nlohmann::ordered_json() : nlohmann::ordered_json(answer.message);
        document["warnings"] = warnings;
        // The run's line on the other model, an object as a table's warnings.
        document["model_warning"] = modelLine ? modelLineJson(modelText) : nlohmann::ordered_json();
        // The drops in the unit asked for besides the model's.
        if (inputs.shown().dropUnit() != "mbar") {
            nlohmann::ordered_json inUnit;
            if (shown.verdict == Verdict::Computed) {
                const auto inDropUnit = [&inputs](const std::string& text, double value) {
                    return nlohmann::ordered_json { { "unit", inputs.shown().dropUnit() }, { "text", text },
                        { "value", value } };
                };
                inUnit
                    = { { "clean_pressure_drop", inDropUnit(shown.design.pressureDropText, shown.design.pressureDrop) },
                          { "scaled_pressure_drop", inDropUnit(shown.scaledDropText, shown.scaledDrop) },
                          { "change_at_drop", inDropUnit(shown.changeAtDropText, shown.changeAtDrop) } };
            }
            document["shown"] = std::move(inUnit);
        }
        inputs.addUnitsJson(document);
        DesignBasis basis = inputs.basis(in);
        basis.serviceFactor = factor;
        basis.serviceLimit = limit;
        document["basis"] = basisJson(basis);
        printJson(document);
        return status;
    }
    if (shown.verdict != Verdict::Computed) {
        printLine(shown.message, stderr);
        printAll();
        return ExitNotComputed;
    }
    const std::string unit = inputs.shown().dropUnit();
    std::string text;
    text += textOf(&Texts::cleanDropLine, { unit, shown.design.pressureDropText }) + "\n";
    text += textOf(&Texts::scaledDropLine, { unit, shown.scaledDropText }) + "\n";
    text += textOf(&Texts::ratioLine, { answer.ratioText }) + "\n";
    text += textOf(&Texts::verdictLine, { elementVerdictText(answer.element) });
    if (answer.element == ElementVerdict::Undersized)
        text += textOf(&Texts::byUndersized, { answer.cleanOverLimitText, shortestText(limit, symbol) });
    else if (answer.factorReached && answer.limitExceeded)
        text += textOf(&Texts::byFactorAndLimit, { shortestText(factor, symbol), shortestText(limit, symbol) });
    else if (answer.factorReached)
        text += textOf(&Texts::byFactor, { shortestText(factor, symbol) });
    else if (answer.limitExceeded)
        text += textOf(&Texts::byLimit, { shortestText(limit, symbol) });
    text += ".\n";
    // The gauge's reading across the element at which to change it, at the
    // measured flow and conditions.
    text += textOf(&Texts::changeAtLine, { unit, shown.changeAtDropText }) + "\n";
    text += inputs.closingLines(in, &Texts::designPressureUsed);
    printText(text);
    printAll();
    return status;
}

} // namespace

Command addServiceCommand(CLI::App* app)
{
    auto options = std::make_shared<ServiceOptions>();
    PointInputs::Layout layout;
    layout.command = "service";
    layout.filter = PointInputs::Filter::WithSize;
    layout.moreValues = { "DROP", "MEASURED_FLOW" };
    layout.format = FormatOption::Choices::WithCsv;
    layout.rows = true;
    layout.shows = OutputUnitOptions::Shows::Drop;
    layout.valuesHelp = textOf(&Texts::serviceValues);
    layout.afterUnits = [&options = *options](CLI::App& command) {
        options.measuredPressure = command
                                       .add_option("--measured-pressure", options.measuredPressureText,
                                           std::string(textOf(&Texts::measuredPressureOption)))
                                       ->type_name("P");
        options.measuredTemperature = command
                                          .add_option("--measured-temperature", options.measuredTemperatureText,
                                              std::string(textOf(&Texts::measuredTemperatureOption)))
                                          ->type_name("T");
        command.add_option("--factor", options.factorText, std::string(textOf(&Texts::factorOption)))->type_name("F");
        command.add_option("--limit", options.limitText, std::string(textOf(&Texts::limitOption)))->type_name("MBAR");
    };
    options->inputs = std::make_unique<PointInputs>(*app, std::move(layout));
    return { app, [options] { return runService(*options); } };
}

} // namespace tervalo::cli
