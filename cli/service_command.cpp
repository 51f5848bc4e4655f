// tervalo-calc service: is the filter element spent?

#include "cli/commands.h"
#include "cli/engineering_options.h"
#include "cli/help_footers.h"
#include "cli/point_json.h"
#include "cli/point_text.h"
#include "cli/unit_options.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/pressure.h"
#include "core/service.h"
#include "core/warnings.h"

#include <memory>

namespace tervalo::cli {

namespace {

struct ServiceOptions {
    std::vector<std::string> values;
    std::unique_ptr<SeparatorOption> separator;
    std::unique_ptr<GasOptions> gas;
    std::unique_ptr<PressureOptions> pressure;
    std::unique_ptr<UnitOptions> units;
    std::unique_ptr<OutputUnitOptions> shown;
    std::unique_ptr<FormatOption> format;
    std::unique_ptr<ModelOption> model;
    CLI::Option* measuredPressure = nullptr;
    CLI::Option* measuredTemperature = nullptr;
    std::string measuredPressureText;
    std::string measuredTemperatureText;
    std::unique_ptr<RowsOutputOptions> rows;
    std::string factorText = "2";
    std::string limitText = "50";
};

int runService(const ServiceOptions& options)
{
    const bool ownGas = options.gas->standsForMedium();
    std::vector<std::string> values = options.values;
    if (values.size() != (ownGas ? 7u : 8u)) {
        throw UsageError(std::string("service takes FILTER SIZE ") + (ownGas ? "" : "MEDIUM ")
            + "FLOW PRESSURE TEMPERATURE DROP MEASURED_FLOW, not " + std::to_string(values.size())
            + (values.size() == 1 ? " value" : " values"));
    }
    if (ownGas)
        values.insert(values.begin() + 2, std::string());
    const char32_t symbol = options.separator->resolve();
    const bool writeRows = writesRows(*options.format, *options.rows);
    const std::optional<double> atmosphere = options.units->atmosphere(*options.pressure, symbol);
    const double factor = readPositiveLimit("--factor", options.factorText, symbol);
    const double limit = readPositiveLimit("--limit", options.limitText, symbol);

    ServiceQuery query;
    query.factor = factor;
    query.limit = limit;
    query.model = options.model->model();
    Gas gas;
    std::string message;
    try {
        const FilterKind kind = readFilterKind(values[0]);
        query.filter = kind;
        query.sizePosition = readSizePosition(kind, values[1]);
        gas = options.gas->resolve(values[2], symbol);
        if (query.sizePosition == NoPosition || gas.relativeDensity == 0.0)
            message = std::string(IncompleteWarning);
        query.relativeDensity = gas.relativeDensity;
    } catch (const UnknownLabelError& error) {
        message = error.message();
    }
    // Every value in the model's units from here on; the measured flow at the
    // measurement's pressure and temperature.
    const bool measuredPressureGiven = options.measuredPressure->count() > 0;
    const bool measuredTemperatureGiven = options.measuredTemperature->count() > 0;
    std::string measuredPressureText = options.measuredPressureText;
    std::string measuredTemperatureText = options.measuredTemperatureText;
    const std::string typedPressure = values[4];
    const double density = ownGas ? gas.relativeDensity : mediumDensity(values[2]);
    try {
        options.units->convert(values[3], values[4], values[5], density, atmosphere, symbol);
        options.units->convertDrop(values[6], options.shown->dropUnitChosen(), symbol, "measured drop");
        if (measuredPressureGiven)
            options.units->convertPressure(measuredPressureText, atmosphere, symbol, "measured pressure");
        if (measuredTemperatureGiven)
            options.units->convertTemperature(measuredTemperatureText, symbol, "measured temperature");
        options.units->convertFlow(values[7], measuredPressureGiven ? measuredPressureText : values[4],
            measuredTemperatureGiven ? measuredTemperatureText : values[5], density, atmosphere, symbol,
            "measured flow");
    } catch (const UnitOverflowError& error) {
        if (message.empty())
            message = error.what();
    }
    // The values in the order given; the first that cannot be read is the
    // fault. Each is read on its own all the same, for the JSON's inputs.
    ServiceTexts texts { values[3], values[4], values[5], values[6], values[7], std::nullopt, std::nullopt };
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
    const ServiceValuesRead& read = *answer.read;
    const bool allRead = message.empty() && read.complete();
    const int status = answer.verdict == Verdict::Computed ? ExitComputed : ExitNotComputed;
    // The design point is what the filter was chosen for; the warnings are
    // its, and the measured pressure's as given.
    std::vector<std::string> warnings;
    if (answer.verdict == Verdict::Computed) {
        for (const PointWarning& warning :
            options.shown->shown(pointWarningList(*read.designPressure.absolute, answer.design, symbol), symbol))
            warnings.push_back(warningSentence(warning));
    }
    // The two drops in the unit shown, for the outputs that show them alone.
    ServiceAnswer shown = answer;
    if (shown.verdict == Verdict::Computed) {
        try {
            options.shown->showDrop(shown.design.pressureDrop, shown.design.pressureDropText, symbol);
            options.shown->showDrop(shown.scaledDrop, shown.scaledDropText, symbol);
        } catch (const OverflowError&) {
            // Not a drop the unit holds: the check shows no numbers.
            shown.verdict = Verdict::Fault;
            shown.message = "The drops are beyond the range of numbers in " + options.shown->dropUnit() + ".";
        }
    }
    if (allRead) {
        std::vector<PointWarning> own = operatingPointWarnings(gas, options.pressure->gauge(),
            read.designPressure.absolute, typedPressure, options.units->pressureUnit(), read.designTemperature, symbol);
        if (measuredPressureGiven) {
            OperatingPointCheck check;
            check.absolutePressure = read.measuredPressure.absolute;
            check.gauge = options.pressure->gauge();
            check.typedPressure = options.measuredPressureText;
            check.pressureUnit = options.units->pressureUnit();
            for (PointWarning& warning : operatingPointWarningList(check, symbol))
                own.push_back(std::move(warning));
        }
        if (answer.verdict == Verdict::Computed) {
            if (auto below = scaledBelowClean(answer.scaledDrop, answer.scaledDropText, answer.design.pressureDrop,
                    answer.design.pressureDropText))
                own.push_back(std::move(*below));
        }
        for (std::string& text : warningSentences(own))
            warnings.push_back(std::move(text));
    }

    if (writeRows) {
        // The JSON's check as one row.
        static constexpr Column Columns[] = { { "filter", "Filter" }, { "size", "Size" }, { "verdict", "Verdict" },
            { "clean_pressure_drop", "Clean pressure drop [mbar]" },
            { "scaled_pressure_drop", "Scaled pressure drop [mbar]" }, { "ratio", "Ratio" },
            { "factor_reached", "Factor reached" }, { "limit_exceeded", "Limit exceeded" }, { "element", "Element" },
            { "message", "Message" } };
        const ColumnUnit units[] = { { "clean_pressure_drop", "mbar", options.shown->dropUnit() },
            { "scaled_pressure_drop", "mbar", options.shown->dropUnit() } };
        const bool computed = shown.verdict == Verdict::Computed;
        const auto flag = [computed](bool value) { return computed ? yesNo(value) : std::string_view(); };
        const Cell cells[] = { { values[0] }, { values[1] }, { verdictName(shown.verdict) },
            resultCell(shown.design.pressureDropText, shown.design.pressureDrop, computed),
            resultCell(shown.scaledDropText, shown.scaledDrop, computed),
            resultCell(shown.ratioText, shown.ratio, computed), { flag(shown.factorReached) },
            { flag(shown.limitExceeded) }, { computed ? elementVerdictText(shown.element) : std::string_view() },
            { shown.message } };
        const auto output = options.rows->open();
        output->header(ShownColumns(Columns, units).columns());
        output->row(cells);
        output->finish();
        printWarnings(warnings, {});
        return status;
    }
    if (options.format->json()) {
        // The gas as read, whatever label before it was refused.
        if (!ownGas && gas.relativeDensity == 0.0) {
            try {
                gas = options.gas->resolve(values[2], symbol);
            } catch (const UnknownLabelError&) {
            }
        }
        const bool gauge = options.pressure->gauge();
        const std::string& measuredPressureShown = measuredPressureGiven ? measuredPressureText : values[4];
        const PressureValue& measuredPressure = measuredPressureGiven ? read.measuredPressure : read.designPressure;
        nlohmann::ordered_json inputs {
            { "filter", values[0] },
            { "size", textOrNull(values[1]) },
            { "medium", textOrNull(ownGas ? gas.name : values[2]) },
            { "relative_density", relativeDensityJson(gas.relativeDensity) },
            { "flow", values[3] },
            { "pressure", pressureJson(values[4], gauge, read.designPressure.absolute) },
            { "temperature", values[5] },
            { "measured",
                { { "pressure_drop", values[6] }, { "flow", values[7] },
                    { "pressure", pressureJson(measuredPressureShown, gauge, measuredPressure.absolute) },
                    { "temperature", measuredTemperatureGiven ? measuredTemperatureText : values[5] } } },
            { "factor", factor },
            { "limit", limit },
        };
        nlohmann::ordered_json document { { "subcommand", "service" }, { "inputs", std::move(inputs) },
            { "model", options.model->name() } };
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
        document["message"] = computed ? nlohmann::ordered_json() : nlohmann::ordered_json(answer.message);
        document["warnings"] = warnings;
        // The drops in the unit asked for besides the model's.
        if (options.shown->dropUnit() != "mbar") {
            nlohmann::ordered_json inUnit;
            if (shown.verdict == Verdict::Computed) {
                const auto inDropUnit = [&options](const std::string& text, double value) {
                    return nlohmann::ordered_json { { "unit", options.shown->dropUnit() }, { "text", text },
                        { "value", value } };
                };
                inUnit
                    = { { "clean_pressure_drop", inDropUnit(shown.design.pressureDropText, shown.design.pressureDrop) },
                          { "scaled_pressure_drop", inDropUnit(shown.scaledDropText, shown.scaledDrop) } };
            }
            document["shown"] = std::move(inUnit);
        }
        if (!options.units->defaults() || !options.units->conversions().empty())
            document["units"] = options.units->json();
        printJson(document);
        return status;
    }
    if (shown.verdict != Verdict::Computed) {
        printLine(shown.message, stderr);
        printWarnings(warnings, {});
        return ExitNotComputed;
    }
    const std::string unit = options.shown->dropUnit();
    std::string text;
    text += "Clean drop at the design point [" + unit + "]: " + shown.design.pressureDropText + "\n";
    text += "Measured drop scaled to the design point [" + unit + "]: " + shown.scaledDropText + "\n";
    text += "Ratio of the scaled to the clean drop: " + answer.ratioText + "\n";
    text += "Verdict: " + std::string(elementVerdictText(answer.element));
    if (answer.factorReached && answer.limitExceeded)
        text += " (at least " + shortestText(factor, symbol) + " times the clean drop, and above "
            + shortestText(limit, symbol) + " mbar)";
    else if (answer.factorReached)
        text += " (at least " + shortestText(factor, symbol) + " times the clean drop)";
    else if (answer.limitExceeded)
        text += " (above " + shortestText(limit, symbol) + " mbar)";
    text += ".\n";
    if (ownGas)
        text += "Gas: " + gas.describe(symbol) + ".\n";
    if (atmosphere)
        text += "Design pressure used: " + describePressure(read.designPressure, symbol) + ".\n";
    for (const std::string& line : options.units->lines())
        text += line + ".\n";
    text += options.model->describe();
    printText(text);
    printWarnings(warnings, {});
    return status;
}

} // namespace

Command addServiceCommand(CLI::App* app)
{
    auto options = std::make_shared<ServiceOptions>();
    app->footer(serviceFooter());
    options->separator = std::make_unique<SeparatorOption>(*app);
    options->gas = std::make_unique<GasOptions>(*app);
    options->pressure = std::make_unique<PressureOptions>(*app);
    options->units = std::make_unique<UnitOptions>(*app);
    options->measuredPressure = app->add_option("--measured-pressure", options->measuredPressureText,
                                       "The pressure at the measurement [bar] (default: the design pressure)")
                                    ->type_name("P");
    options->measuredTemperature = app->add_option("--measured-temperature", options->measuredTemperatureText,
                                          "The temperature at the measurement [°C] (default: the design temperature)")
                                       ->type_name("T");
    app->add_option("--factor", options->factorText, "Change at this many times the clean drop (default: 2)")
        ->type_name("F");
    app->add_option("--limit", options->limitText, "Change above this scaled drop [mbar] (default: 50)")
        ->type_name("MBAR");
    options->shown = std::make_unique<OutputUnitOptions>(*app, OutputUnitOptions::Shows::Drop);
    options->format = std::make_unique<FormatOption>(*app, FormatOption::Choices::WithCsv);
    options->rows = std::make_unique<RowsOutputOptions>(*app);
    options->model = std::make_unique<ModelOption>(*app);
    app->add_option(
           "values", options->values, "FILTER SIZE MEDIUM FLOW PRESSURE TEMPERATURE DROP MEASURED_FLOW, see below")
        ->type_name("VALUE");
    return { app, [options] { return runService(*options); } };
}

} // namespace tervalo::cli
