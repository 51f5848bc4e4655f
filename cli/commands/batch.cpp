// tervalo-calc batch: every row of a CSV file answered.

#include "cli/commands/batch_rows.h"
#include "cli/commands/commands.h"
#include "cli/options/csv_options.h"
#include "cli/io/csv_reader.h"
#include "cli/io/csv_writer.h"
#include "cli/options/design_basis.h"
#include "cli/options/engineering_options.h"
#include "cli/platform/system.h"
#include "cli/texts.h"
#include "cli/options/unit_options.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace tervalo::cli {

namespace {

struct BatchOptions {
    std::vector<std::string> files;
    std::unique_ptr<SeparatorOption> separator;
    CLI::Option* delimiter = nullptr;
    std::string delimiterText;
    std::unique_ptr<RowsOutputOptions> output;
    std::unique_ptr<PressureOptions> pressure;
    std::unique_ptr<UnitOptions> units;
    std::unique_ptr<OutputUnitOptions> shown;
    std::unique_ptr<LimitOptions> limits;
    unsigned jobs = 0; // 0: the processors this process may run on
    std::unique_ptr<ModelOption> model;
};

// What applies to every row, as the options say; a UsageError for a value
// they refuse.
BatchSettings readSettings(const BatchOptions& options)
{
    BatchSettings settings;
    settings.decimalSymbol = options.separator->resolve();
    const char32_t symbol = settings.decimalSymbol;
    if (options.delimiter->count() > 0)
        settings.delimiter = readDelimiter("--delimiter", options.delimiterText);
    options.output->check();
    settings.atmosphere = options.units->atmosphere(*options.pressure, symbol);
    settings.units = options.units->units(symbol);
    if (options.limits->given())
        settings.limits = options.limits->read(symbol);
    settings.dropUnit = options.shown->dropUnitChosen();
    settings.velocityUnit = options.shown->velocityUnitChosen();
    settings.model = options.model->model();
    return settings;
}

// The basis every row is worked out on; the gas is each row's own.
DesignBasis batchBasis(const BatchOptions& options, const BatchSettings& settings)
{
    DesignBasis basis;
    basis.subcommand = "batch";
    basis.model = settings.model;
    basis.atmosphere = settings.atmosphere;
    if (settings.atmosphere)
        basis.atmosphereSource = options.units->atmosphereSource(*options.pressure);
    basis.flowUnit = options.units->flowUnit();
    basis.pressureUnit = options.units->pressureUnit();
    basis.temperatureUnit = options.units->temperatureUnit();
    basis.dropUnit = options.shown->dropUnit();
    basis.velocityUnit = options.shown->velocityUnit();
    if (settings.limits) {
        basis.maxVelocity = settings.limits->maxVelocity;
        basis.maxPressureDrop = settings.limits->maxPressureDrop;
    }
    return basis;
}

int runBatchCommand(const BatchOptions& options)
{
    if (options.files.size() > 1)
        throw UsageError(textOf(&Texts::batchOneFile, { std::to_string(options.files.size()) }));
    const BatchSettings settings = readSettings(options);
    const bool fromStdin = options.files.empty() || options.files[0] == "-";
    const std::string name = fromStdin ? std::string(textOf(&Texts::standardInput)) : options.files[0];
    std::FILE* input = fromStdin ? stdin : platform::openFile(options.files[0], "rb");
    if (!input) {
        printLine("tervalo-calc: " + textOf(&Texts::cannotOpen, { name, std::strerror(errno) }), stderr);
        return ExitUnreadable;
    }
    int status = ExitComputed;
    try {
        // The CSV keeps its columns; a model other than the window's is named
        // where the output is read by a person.
        if (const std::string named = options.model->describe(); !named.empty())
            printText("tervalo-calc: " + named, stderr);
        const BatchSummary summary = runBatch(
            input,
            [&options, &settings](const CsvDialect& read) {
                std::unique_ptr<RowOutput> output = options.output->open(read);
                // Only a workbook keeps the basis; CSV is not made to pay for it.
                if (output->storesNumbers())
                    output->basis(basisFacts(batchBasis(options, settings)));
                return output;
            },
            settings, options.jobs > 0 ? options.jobs : platform::processorsAvailable());
        status = summary.notComputed > 0 ? ExitNotComputed : ExitComputed;
        // Once a kind for the run, at its first row, after the answers.
        std::fflush(stdout);
        for (const BatchWarning& warning : summary.warnings) {
            std::string subject = textOf(&Texts::warningAtLine, { std::to_string(warning.line) });
            if (warning.rows == 2)
                subject += textOf(&Texts::andOneMoreRow);
            else if (warning.rows > 2)
                subject += textOf(&Texts::andMoreRows, { std::to_string(warning.rows - 1) });
            printWarnings({ warningSentence(warning.first) }, subject);
        }
        if (const std::optional<ModelLine> line = summary.model.line()) {
            std::string subject = textOf(&Texts::warningAtLine, { std::to_string(summary.modelLine) });
            if (line->points == 2)
                subject += textOf(&Texts::andOneMoreRow);
            else if (line->points > 2)
                subject += textOf(&Texts::andMoreRows, { std::to_string(line->points - 1) });
            printWarnings({ modelLineSentence(*line, settings.decimalSymbol) }, subject);
        }
    } catch (const CsvFormatError& error) {
        std::fflush(stdout);
        printLine("tervalo-calc: " + name + ": " + error.what(), stderr);
        status = ExitUnreadable;
    } catch (const InputError& error) {
        std::fflush(stdout);
        printLine("tervalo-calc: " + name + ": " + error.what(), stderr);
        status = ExitUnreadable;
    }
    if (!fromStdin)
        std::fclose(input);
    return status;
}

std::shared_ptr<BatchOptions> addBatchOptions(CLI::App* app)
{
    auto options = std::make_shared<BatchOptions>();
    options->separator = std::make_unique<SeparatorOption>(*app);
    options->delimiter
        = app->add_option("--delimiter", options->delimiterText, std::string(textOf(&Texts::delimiterOption)))
              ->type_name("C");
    options->output = std::make_unique<RowsOutputOptions>(*app);
    options->pressure = std::make_unique<PressureOptions>(*app);
    options->units = std::make_unique<UnitOptions>(*app);
    options->shown = std::make_unique<OutputUnitOptions>(*app);
    options->limits = std::make_unique<LimitOptions>(*app);
    options->model = std::make_unique<ModelOption>(*app);
    app->add_option("file", options->files, std::string(textOf(&Texts::fileValue)))->type_name("FILE");
    app->add_option("--jobs", options->jobs, std::string(textOf(&Texts::jobsOption)))
        ->type_name("N")
        ->check(CLI::Range(1u, 1024u));
    return options;
}

} // namespace

Command addBatchCommand(CLI::App* app)
{
    auto options = addBatchOptions(app);
    return { app, [options] { return runBatchCommand(*options); } };
}

BatchSettings batchSettings(const std::vector<std::string>& arguments)
{
    CLI::App app;
    app.allow_windows_style_options(false);
    const auto options = addBatchOptions(&app);
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app.parse(reversed);
    return readSettings(*options);
}

} // namespace tervalo::cli
