// tervalo-calc sizes: every filter size with its bore and coefficients.

#include "cli/commands/commands.h"
#include "cli/options/engineering_options.h"
#include "cli/io/point_json.h"
#include "cli/io/text_table.h"
#include "cli/texts.h"
#include "core/calculator.h"
#include "core/model.h"
#include "core/number_text.h"
#include "core/filter_catalogue.h"

#include <memory>

namespace tervalo::cli {

namespace {

struct SizesOptions {
    std::unique_ptr<SeparatorOption> separator;
    std::unique_ptr<FormatOption> format;
};

int runSizes(const SizesOptions& options)
{
    const char32_t symbol = options.separator->resolve();
    if (options.format->json()) {
        nlohmann::ordered_json sizes = nlohmann::ordered_json::array();
        for (const FilterRow& filter : filterTypes()) {
            for (const SizeRow& size : filter.sizes) {
                const double k = storeAsDouble(nominalLossCoefficient(size));
                sizes.push_back({ { "filter", filter.name }, { "size", size.label }, { "bore", size.boreDiameter },
                    { "coefficient", size.lossCoefficient },
                    { "nominal_loss_coefficient", resultJson(formatResult(k, symbol), k) } });
            }
        }
        // The keys of every subcommand's document: it reads no inputs and
        // has no message to give.
        printJson({ { "subcommand", "sizes" }, { "inputs", nlohmann::ordered_json::object() },
            { "sizes", std::move(sizes) }, { "message", nullptr } });
        return ExitComputed;
    }
    TextTable table({ { textOf(&Texts::filterColumn) }, { textOf(&Texts::sizeColumn) },
        { textOf(&Texts::boreColumn), Align::Right }, { textOf(&Texts::coefficientColumn), Align::Right },
        { textOf(&Texts::nominalKColumn), Align::Right } });
    for (const FilterRow& filter : filterTypes()) {
        for (const SizeRow& size : filter.sizes) {
            table.addRow({ std::string(filter.name), std::string(size.label), std::to_string(size.boreDiameter),
                shortestText(size.lossCoefficient, symbol),
                formatResult(storeAsDouble(nominalLossCoefficient(size)), symbol) });
        }
    }
    printText(table.render());
    printText("\n");
    printText(textOf(&Texts::sizesLegend));
    return ExitComputed;
}

} // namespace

Command addSizesCommand(CLI::App* app)
{
    auto options = std::make_shared<SizesOptions>();
    options->separator = std::make_unique<SeparatorOption>(*app);
    options->format = std::make_unique<FormatOption>(*app);
    return { app, [options] { return runSizes(*options); } };
}

} // namespace tervalo::cli
