// tervalo-calc point: one operating point, as the window answers it.

#include "cli/commands.h"
#include "cli/point_text.h"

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

Output:
  Prints "Pad tlaka [mbar]: " and "Brzina strujanja na nazivnom promjeru [m/s]: "
  each with its result, as the window shows them. For incomplete inputs the
  window's warning, and for a fault its error message, go to standard error
  with exit status 1.

Example:
  tervalo-calc point --decimal-separator . straight DN50 Zrak 100 2 15
)";

struct PointOptions {
    std::vector<std::string> values;
    std::unique_ptr<SeparatorOption> separator;
};

int runPoint(const PointOptions& options)
{
    const auto& values = options.values;
    if (values.size() != 6) {
        throw UsageError("point takes FILTER SIZE MEDIUM FLOW PRESSURE TEMPERATURE, not "
            + std::to_string(values.size()) + (values.size() == 1 ? " value" : " values"));
    }
    const char32_t symbol = options.separator->resolve();
    PointAnswer answer;
    answerTexts({ values[0], values[1], values[2], { values[3], values[4], values[5] } }, symbol, answer);
    if (answer.verdict != Verdict::Computed) {
        printLine(answer.message, stderr);
        return ExitNotComputed;
    }
    printLine("Pad tlaka [mbar]: " + answer.pressureDropText);
    printLine("Brzina strujanja na nazivnom promjeru [m/s]: " + answer.velocityText);
    return ExitComputed;
}

} // namespace

Command addPointCommand(CLI::App& tool)
{
    auto options = std::make_shared<PointOptions>();
    CLI::App* app = tool.add_subcommand("point", "The pressure drop and velocity of one operating point");
    app->footer(std::string(Footer));
    options->separator = std::make_unique<SeparatorOption>(*app);
    app->add_option("values", options->values, "FILTER SIZE MEDIUM FLOW PRESSURE TEMPERATURE, see below")
        ->type_name("VALUE");
    return { app, [options] { return runPoint(*options); } };
}

} // namespace tervalo::cli
