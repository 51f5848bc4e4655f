// tervalo-calc point: one operating point, as the window answers it.

#include "cli/commands.h"
#include "cli/engineering_options.h"
#include "cli/point_json.h"
#include "cli/point_text.h"
#include "core/number_text.h"

#include <memory>

namespace tervalo::cli {

namespace {

constexpr std::string_view Footer = R"(Values:
  FILTER       straight or angled (0 and 1 also do).
  SIZE         a size as listed for the filter: DN25, DN50, DN80, DN100, and
               DN150 for the straight filter only; empty ("") for none chosen.
  MEDIUM       Zrak, Zemni plin, Metan, Propan or Butan, exactly so; empty for
               none chosen. A size or medium not in these lists is an error
               that names the valid ones.
  FLOW         m3/h at normal conditions, PRESSURE bar absolute, TEMPERATURE
               degrees Celsius: texts as typed into the window's fields, empty
               for an empty field. A number is digits with the decimal
               separator and an optional exponent (1e3); spaces around it are
               ignored; no thousands separators. Put -- before the values when
               one begins with '-' and then no digit, such as -.5.

  With --relative-density or --mixture, MEDIUM is left out: five values.

Output:
  Prints "Pad tlaka [mbar]: " and "Brzina strujanja na nazivnom promjeru [m/s]: "
  each with its result, as the window shows them. For incomplete inputs the
  window's warning, and for a fault its error message, go to standard error
  with exit status 1. With --gauge a third line says which absolute pressure
  was used. --format json prints one JSON document instead (see the README).

Example:
  tervalo-calc point --decimal-separator . straight DN50 Zrak 100 2 15
)";

struct PointOptions {
    std::vector<std::string> values;
    std::unique_ptr<SeparatorOption> separator;
    std::unique_ptr<GasOptions> gas;
    std::unique_ptr<PressureOptions> pressure;
    std::unique_ptr<FormatOption> format;
};

nlohmann::ordered_json nullOr(const std::string& text)
{
    return text.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(text);
}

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

    PointAnswer answer;
    Gas gas;
    PressureOptions::Field pressure { values[4], std::nullopt };
    OperatingPoint point;
    try {
        point = readOperatingPoint({ values[0], values[1], values[2], {} });
        gas = options.gas->resolve(values[2], symbol);
        pressure = options.pressure->absolute(values[4], symbol);
        point.relativeDensity = gas.ownRelativeDensity;
        point.fields = { values[3], pressure.text, values[5] };
        answerPoint(point, symbol, answer);
    } catch (const UnknownLabelError& error) {
        answer.verdict = Verdict::Fault;
        answer.message = error.message();
    }
    if (pressure.fault && answer.faultStage != FaultStage::Entry) {
        answer = PointAnswer {};
        answer.verdict = Verdict::Fault;
        answer.message = *pressure.fault;
    }

    const int status = answer.verdict == Verdict::Computed ? ExitComputed : ExitNotComputed;
    double absolute = 0.0;
    const bool pressureRead
        = !pressure.text.empty() && tryEnterNumber(pressure.text, symbol, absolute) == EntryFault::None;
    if (options.format->json()) {
        nlohmann::ordered_json inputs {
            { "filter", values[0] },
            { "size", nullOr(values[1]) },
            { "medium", nullOr(gas.name) },
            { "relative_density",
                gas.relativeDensity == 0.0 ? nlohmann::ordered_json() : nlohmann::ordered_json(gas.relativeDensity) },
            { "flow", values[3] },
            { "pressure",
                { { "text", values[4] }, { "gauge", options.pressure->gauge() },
                    { "absolute", pressureRead ? nlohmann::ordered_json(absolute) : nlohmann::ordered_json() } } },
            { "temperature", values[5] },
        };
        nlohmann::ordered_json document { { "subcommand", "point" }, { "inputs", std::move(inputs) } };
        addAnswer(document, answer);
        printJson(document);
        return status;
    }
    if (answer.verdict != Verdict::Computed) {
        printLine(answer.message, stderr);
        return status;
    }
    printLine("Pad tlaka [mbar]: " + answer.pressureDropText);
    printLine("Brzina strujanja na nazivnom promjeru [m/s]: " + answer.velocityText);
    if (options.pressure->gauge())
        printLine("Pressure used: " + options.pressure->describe(absolute, values[4], symbol));
    return status;
}

} // namespace

Command addPointCommand(CLI::App& tool)
{
    auto options = std::make_shared<PointOptions>();
    CLI::App* app = tool.add_subcommand("point", "The pressure drop and velocity of one operating point");
    app->footer(std::string(Footer));
    options->separator = std::make_unique<SeparatorOption>(*app);
    options->gas = std::make_unique<GasOptions>(*app);
    options->pressure = std::make_unique<PressureOptions>(*app);
    options->format = std::make_unique<FormatOption>(*app);
    app->add_option("values", options->values, "FILTER SIZE MEDIUM FLOW PRESSURE TEMPERATURE, see below")
        ->type_name("VALUE");
    return { app, [options] { return runPoint(*options); } };
}

} // namespace tervalo::cli
