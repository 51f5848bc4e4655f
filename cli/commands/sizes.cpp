// tervalo-calc sizes: every filter size with its bore and coefficients.

#include "cli/commands/commands.h"
#include "cli/io/point_json.h"
#include "cli/io/text_table.h"
#include "cli/options/engineering_options.h"
#include "cli/texts.h"
#include "core/calculator.h"
#include "core/filter_catalogue.h"
#include "core/model.h"
#include "core/number_text.h"

#include <charconv>
#include <memory>
#include <string>
#include <string_view>

namespace tervalo::cli {

namespace {

struct SizesOptions {
    std::unique_ptr<SeparatorOption> separator;
    std::unique_ptr<FormatOption> format;
};

// How a filter file's size gave its loss; none for a built-in size.
const CatalogueSize* fileSize(const FilterRow& filter, std::size_t position)
{
    const CatalogueType* type = catalogueType(filter.kind);
    return type ? &type->sizes[position] : nullptr;
}

std::string_view formName(LossForm form)
{
    switch (form) {
    case LossForm::Zeta:
        break;
    case LossForm::K:
        return "K";
    case LossForm::Reference:
        return "reference";
    }
    return "zeta";
}

// A coefficient as the file or the table gave it, in its own digits; one
// worked out from K or a measured point to six significant digits, which is
// what the point's figures can tell (JSON keeps the double).
std::string coefficientText(const CatalogueSize* given, double coefficient, char32_t symbol)
{
    if (!given || given->form == LossForm::Zeta)
        return shortestText(coefficient, symbol);
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, coefficient, std::chars_format::general, 6).ptr;
    std::string text(digits, end);
    if (const auto point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, encodeDecimalSymbol(symbol));
    return text;
}

int runSizes(const SizesOptions& options)
{
    const char32_t symbol = options.separator->resolve();
    if (options.format->json()) {
        nlohmann::ordered_json sizes = nlohmann::ordered_json::array();
        for (const FilterRow& filter : filterTypes()) {
            for (std::size_t i = 0; i < filter.sizes.size(); ++i) {
                const SizeRow& size = filter.sizes[i];
                const double k = storeAsDouble(nominalLossCoefficient(size));
                sizes.push_back({ { "filter", filter.name }, { "size", size.label }, { "bore", size.boreDiameter },
                    { "coefficient", size.lossCoefficient },
                    { "nominal_loss_coefficient", resultJson(formatResult(k, symbol), k) } });
                if (const CatalogueSize* given = fileSize(filter, i))
                    sizes.back()["loss_given_as"] = formName(given->form);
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
        for (std::size_t i = 0; i < filter.sizes.size(); ++i) {
            const SizeRow& size = filter.sizes[i];
            table.addRow({ std::string(filter.name), std::string(size.label), std::to_string(size.boreDiameter),
                coefficientText(fileSize(filter, i), size.lossCoefficient, symbol),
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
