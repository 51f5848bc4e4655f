// tervalo-calc report: the sizing of one operating point, as a document to
// file with a design.

#include "cli/commands/commands.h"
#include "cli/io/point_text.h"
#include "cli/io/sizing_table.h"
#include "cli/options/drawing_inputs.h"
#include "cli/texts.h"
#include "core/filter_catalogue.h"
#include "core/service.h"
#include "core/number_text.h"
#include "core/warnings.h"
#include "report/report_loader.h"
#include "report/texts.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <memory>

namespace tervalo::cli {

namespace {

// The results and limits as the report shows them: in the model's mbar and
// m/s as the table has them, or each converted from the stored double into
// the units asked for and written with the results' three decimals.
class ShownFigures {
public:
    explicit ShownFigures(const report::ChartRequest& chart, char32_t symbol) : m_chart(chart), m_symbol(symbol) { }
    bool dropConverted() const { return m_chart.dropUnit != DropUnit::Millibar; }
    bool velocityConverted() const { return m_chart.velocityUnit != VelocityUnit::MetrePerSecond; }
    std::string dropUnit() const { return std::string(report::dropUnitLabel(m_chart)); }
    std::string velocityUnit() const { return std::string(report::velocityUnitLabel(m_chart)); }
    std::string drop(double millibar, const std::string& shown) const
    {
        return dropConverted() ? report::shownFigure(report::shownDrop(m_chart, millibar), m_symbol) : shown;
    }
    std::string velocity(double metresPerSecond, const std::string& shown) const
    {
        return velocityConverted() ? report::shownFigure(report::shownVelocity(m_chart, metresPerSecond), m_symbol)
                                   : shown;
    }

private:
    const report::ChartRequest& m_chart;
    char32_t m_symbol;
};

// The warnings that change what the answer means: the gas condensing, the
// pressure beyond the filters' class, a pressure below the atmosphere.
bool bearsOnDecision(WarningKind kind)
{
    switch (kind) {
    case WarningKind::Condensation:
    case WarningKind::DewPointUnknown:
    case WarningKind::FilterClass:
    case WarningKind::BelowAtmosphere:
        return true;
    default:
        return false;
    }
}

struct ReportOptions {
    std::unique_ptr<DrawingOptions> drawing;
    report::TitleBlock titleBlock;
    std::string date; // as given with --date
    // The service check, as service reads them: in mbar, m³/h at normal
    // conditions, bar (gauge with --gauge) and °C.
    CLI::Option* measuredDropOption = nullptr;
    CLI::Option* measuredFlowOption = nullptr;
    CLI::Option* measuredPressureOption = nullptr;
    CLI::Option* measuredTemperatureOption = nullptr;
    std::string measuredDrop, measuredFlow, measuredPressure, measuredTemperature;
    std::string factorText = "2";
    std::string limitText = "50";
};

struct IssueDate {
    std::string text; // YYYY-MM-DD
    long long seconds = 0; // since 1970-01-01 UTC
};

std::string dateText(std::chrono::year_month_day day)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
        static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

// --date's day at midnight UTC; none when it is not a day of the calendar
// written YYYY-MM-DD.
std::optional<IssueDate> givenDate(const std::string& text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9'))
            return std::nullopt;
    }
    const std::chrono::year_month_day day { std::chrono::year(std::stoi(text.substr(0, 4))),
        std::chrono::month(static_cast<unsigned>(std::stoi(text.substr(5, 2)))),
        std::chrono::day(static_cast<unsigned>(std::stoi(text.substr(8, 2)))) };
    if (!day.ok() || day.year() < std::chrono::year(1970))
        return std::nullopt;
    return IssueDate { text, std::chrono::sys_days(day).time_since_epoch() / std::chrono::seconds(1) };
}

// SOURCE_DATE_EPOCH: a whole number of seconds since 1970-01-01 UTC.
std::optional<IssueDate> sourceDate(const std::string& value)
{
    if (value.empty() || value.size() > 12 || value.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long long seconds = std::stoll(value);
    const auto day = std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds(std::chrono::seconds(seconds)));
    const std::chrono::year_month_day date(day);
    if (date.year() > std::chrono::year(9999))
        return std::nullopt;
    return IssueDate { dateText(date), seconds };
}

// The service check of each size chosen: the measurement scaled to the
// design point by the model in force, against the clean drop there.
template <typename Drawn>
void addServiceCheck(report::ReportRequest& request, const SizingTable& table, const DrawingOptions::Inputs& inputs,
    const ReportOptions& options, double factor, double limit, const ShownFigures& shown, const Drawn& drawn)
{
    const report::ChartRequest& chart = inputs.chart;
    const char32_t symbol = inputs.symbol;
    const report::Texts& t = report::texts(chart.language);
    report::TextTable& service = request.service;
    service.header = { std::string(t.filterColumn), std::string(t.sizeColumn),
        report::fill(t.cleanDropColumn, { shown.dropUnit() }), report::fill(t.scaledDropColumn, { shown.dropUnit() }),
        std::string(t.ratioColumn), std::string(t.verdictColumn) };
    // The design values as the model took them, written so that they read
    // back to the same doubles.
    const bool gauge = inputs.atmosphere && chart.gaugePressure;
    const std::string flow = shortestText(*chart.flow, symbol);
    const std::string pressure = shortestText(gauge ? *chart.gaugePressure : chart.pressure, symbol);
    const std::string temperature = shortestText(chart.temperature, symbol);
    std::optional<ServiceAnswer> last;
    for (const FilterRow& filter : filterTypes()) {
        const auto index = table.smallest[static_cast<std::size_t>(filter.kind)];
        if (!drawn(filter.kind) || !index)
            continue;
        const SizingRow& row = table.rows[*index];
        const auto sizes = sizeTable(filter.kind);
        ServiceQuery query;
        query.filter = filter.kind;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            if (sizes[i].label == row.size)
                query.sizePosition = static_cast<int>(i);
        }
        query.relativeDensity = chart.relativeDensity;
        query.factor = factor;
        query.limit = limit;
        query.model = chart.model;
        ServiceTexts texts { flow, pressure, temperature, options.measuredDrop, options.measuredFlow, std::nullopt,
            std::nullopt };
        if (options.measuredPressureOption->count() > 0)
            texts.measuredPressure = options.measuredPressure;
        if (options.measuredTemperatureOption->count() > 0)
            texts.measuredTemperature = options.measuredTemperature;
        const ServiceAnswer answer
            = checkService(query, texts, gauge ? inputs.atmosphere : std::optional<double>(), symbol);
        const std::string name(report::filterName(filter.kind, chart.language));
        if (answer.verdict != Verdict::Computed) {
            service.rows.push_back({ name, std::string(row.size), answer.message });
            continue;
        }
        service.rows.push_back({ name, std::string(row.size),
            shown.drop(answer.design.pressureDrop, answer.design.pressureDropText),
            shown.drop(answer.scaledDrop, answer.scaledDropText), answer.ratioText,
            std::string(answer.element == ElementVerdict::Change ? t.changeElement : t.keepElement) });
        if (answer.element == ElementVerdict::Change)
            service.markedRows.push_back(service.rows.size() - 1);
        last = answer;
    }
    if (last && last->read) {
        const ServiceValuesRead& read = *last->read;
        const double measuredPressure = read.measuredPressure.absolute ? *read.measuredPressure.absolute : chart.pressure;
        service.notes.push_back(report::fill(t.serviceMeasured,
            { shown.drop(*read.measuredDrop, shortestText(*read.measuredDrop, symbol)), shown.dropUnit(),
                shortestText(*read.measuredFlow, symbol), shortestText(measuredPressure, symbol),
                shortestText(read.measuredTemperature.value_or(chart.temperature), symbol) }));
    }
    service.notes.push_back(
        report::fill(t.serviceCriteria, { shortestText(factor, symbol), shortestText(limit, symbol) }));
}

int runReport(const ReportOptions& options)
{
    // The issue date, before anything is computed: --date, else
    // SOURCE_DATE_EPOCH's, else today's as the document takes it.
    std::optional<IssueDate> issued;
    if (!options.date.empty()) {
        issued = givenDate(options.date);
        if (!issued) {
            printLine(textOf(&Texts::dateRefused, { options.date }), stderr);
            return ExitUsage;
        }
    } else if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        issued = sourceDate(epoch);
        if (!issued) {
            printLine(textOf(&Texts::sourceDateRefused, { epoch }), stderr);
            return ExitUnreadable;
        }
    }
    const bool serviceGiven = options.measuredDropOption->count() > 0 || options.measuredFlowOption->count() > 0;
    if (serviceGiven != (options.measuredDropOption->count() > 0 && options.measuredFlowOption->count() > 0)
        || (!serviceGiven
            && (options.measuredPressureOption->count() > 0 || options.measuredTemperatureOption->count() > 0))) {
        printLine(textOf(&Texts::measuredTogether), stderr);
        return ExitUsage;
    }
    std::string message;
    const auto inputs = options.drawing->read(message);
    if (!inputs) {
        printLine(message, stderr);
        return ExitNotComputed;
    }
    const char32_t symbol = inputs->symbol;
    const report::ChartRequest& chart = inputs->chart;

    SizingRequest sizing;
    sizing.point.mediumPosition = inputs->gas.mediumPosition;
    sizing.point.relativeDensity = inputs->gas.ownRelativeDensity;
    sizing.point.atmosphere = inputs->atmosphere;
    sizing.point.model = chart.model;
    sizing.point.fields = { inputs->flowText, inputs->pressureText, inputs->temperatureText };
    sizing.decimalSymbol = symbol;
    sizing.limits = chart.limits;
    // The numbers as read, for the refusal of a point whose results no
    // longer grow with the flow: the same message as the table's (a pressure
    // of 0 is such a point, not missing inputs).
    sizing.absolutePressure = chart.pressure;
    sizing.temperature = chart.temperature;
    const LimitsShown limits = limitsShown(sizing.limits, symbol);
    const std::string& maxVelocityShown = limits.maxVelocity;
    const std::string maxPressureDropShown = limits.maxPressureDrop.value_or("");
    const SizingOutcome outcome = sizeEveryFilter(sizing);
    if (!outcome.table) {
        printLine(outcome.sharedMessage, stderr);
        return ExitNotComputed;
    }
    const SizingTable& table = *outcome.table;
    const auto drawn = [&chart](FilterKind kind) {
        return std::find(chart.filters.begin(), chart.filters.end(), kind) != chart.filters.end();
    };

    const ShownFigures shown(chart, symbol);
    report::ReportRequest request;
    request.chart = chart;
    request.decimalSymbol = symbol;
    request.titleBlock = options.titleBlock;
    if (issued) {
        request.date = issued->text;
        request.issuedAt = issued->seconds;
    }
    const report::Language language = chart.language;
    const report::Texts& t = report::texts(language);
    const auto name = [language](FilterKind kind) { return std::string(report::filterName(kind, language)); };
    std::string filters;
    for (std::size_t i = 0; i < chart.filters.size(); ++i) {
        if (i > 0)
            filters += i + 1 == chart.filters.size() ? std::string(t.listAnd) : std::string(", ");
        const FilterRow& row = filterRow(chart.filters[i]);
        filters += report::filterTitle(row, language);
    }
    const std::string density = shortestText(inputs->gas.relativeDensity, symbol);
    // A listed gas named in the report's language, in its chart too.
    const std::string gas(report::gasName(inputs->gas.mediumPosition, inputs->gas.name, language));
    if (!inputs->gas.name.empty())
        request.chart.gasName = gas;
    const std::string medium = inputs->gas.name.empty() ? report::fill(t.densityOnly, { density })
                                                        : report::fill(t.gasWithDensity, { gas, density });
    const std::string absolute = shortestText(chart.pressure, symbol);
    const std::string pressure = inputs->atmosphere && chart.gaugePressure
        ? report::fill(t.gaugePressure,
            { absolute, shortestText(*chart.gaugePressure, symbol), shortestText(*inputs->atmosphere, symbol) })
        : report::fill(t.absolutePressure, { absolute });
    // The limits in the units shown, as read beside them when converted.
    const std::string velocityLimit = shown.velocity(sizing.limits.maxVelocity, maxVelocityShown);
    const std::string dropLimit = sizing.limits.maxPressureDrop
        ? shown.drop(*sizing.limits.maxPressureDrop, maxPressureDropShown)
        : std::string();
    request.inputs = {
        { std::string(t.filterLabel), filters },
        { std::string(t.mediumLabel), medium },
        { std::string(t.flowLabel), inputs->flowText },
        { std::string(t.pressureLabel), pressure },
        { std::string(t.temperatureLabel), inputs->temperatureText },
        { report::fill(t.velocityLimitLabel, { shown.velocityUnit() }),
            velocityLimit + (shown.velocityConverted() ? " (" + maxVelocityShown + " m/s)" : "") },
        { report::fill(t.pressureDropLimitLabel, { shown.dropUnit() }),
            !sizing.limits.maxPressureDrop
                ? std::string(t.none)
                : dropLimit + (shown.dropConverted() ? " (" + maxPressureDropShown + " mbar)" : "") },
    };
    // A filter file's type with a velocity limit of its own: that one, under
    // the limit's label with the type's name.
    std::ptrdiff_t ownLimits = 0;
    for (const FilterKind kind : chart.filters) {
        if (const std::optional<double> own = ownVelocityLimit(kind, sizing.limits)) {
            const FilterRow& row = filterRow(kind);
            const std::string ownShown = formatResult(*own, symbol);
            request.inputs.insert(request.inputs.begin() + 6 + ownLimits++,
                { report::fill(t.velocityLimitLabel, { shown.velocityUnit() }) + ", "
                        + std::string(language == report::Language::Croatian ? row.title : row.name),
                    shown.velocity(*own, ownShown) + (shown.velocityConverted() ? " (" + ownShown + " m/s)" : "") });
        }
    }
    // Each value given in another unit, under its label: as typed and as converted.
    for (const Conversion& conversion : inputs->conversions) {
        const std::string_view label = conversion.quantity == "flow" ? t.flowLabel
            : conversion.quantity == "temperature"                   ? t.temperatureLabel
                                                                     : t.pressureLabel;
        request.inputs.emplace_back(std::string(label),
            conversion.typed + " " + conversion.typedUnit + " = " + conversion.converted + " "
                + conversion.convertedUnit + " (" + conversion.how + ")");
    }

    if (shown.dropConverted() || shown.velocityConverted())
        request.inputs.emplace_back(
            std::string(t.shownUnitsLabel), report::fill(t.shownUnits, { shown.dropUnit(), shown.velocityUnit() }));

    // The table's rows as the table subcommand has them, one point per size,
    // and its summary lines, for the filter types of the report.
    request.sizing.header = { std::string(t.filterColumn), std::string(t.sizeColumn),
        report::fill(t.pressureDropColumn, { shown.dropUnit() }),
        report::fill(t.velocityColumn, { shown.velocityUnit() }), std::string(t.withinColumn) };
    RowWarnings warnings;
    bool shownComputed = true; // the exit status answers for the rows shown alone
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const SizingRow& row = table.rows[i];
        if (!drawn(row.kind))
            continue;
        shownComputed = shownComputed && row.answer.verdict == Verdict::Computed;
        const bool smallest = table.smallest[static_cast<std::size_t>(row.kind)] == i;
        if (smallest)
            request.sizing.markedRows.push_back(request.sizing.rows.size());
        if (row.answer.verdict == Verdict::Computed) {
            request.sizing.rows.push_back({ name(row.kind), std::string(row.size),
                shown.drop(row.answer.pressureDrop, row.answer.pressureDropText),
                shown.velocity(row.answer.velocity, row.answer.velocityText),
                std::string(row.withinLimits ? t.yes : t.no) + (smallest ? std::string(t.smallestMark) : "") });
        } else {
            request.sizing.rows.push_back({ name(row.kind), std::string(row.size), row.answer.message });
        }
        warnings.add(name(row.kind) + " " + std::string(row.size),
            pointWarningList(chart.pressure, row.answer, symbol, inputs->atmosphere.value_or(StandardAtmosphere)),
            [&](const PointWarning& warning) {
                return report::warningText(report::shownWarning(warning, chart, symbol), language);
            });
    }
    request.sizing.notes.push_back(sizing.limits.maxPressureDrop
            ? report::fill(t.limitsWithDrop, { velocityLimit, shown.velocityUnit(), dropLimit, shown.dropUnit() })
            : report::fill(t.limitsVelocityOnly, { velocityLimit, shown.velocityUnit() }));
    // The warnings of the sizes chosen and of the point that bear on the
    // decision, each once, in the order they arise.
    const auto addDecisionLine = [&](const PointWarning& warning) {
        if (!bearsOnDecision(warning.kind))
            return;
        const std::string line = report::warningText(report::shownWarning(warning, chart, symbol), language);
        if (std::find(request.decisionLines.begin(), request.decisionLines.end(), line) == request.decisionLines.end())
            request.decisionLines.push_back(line);
    };
    for (const FilterRow& filter : filterTypes()) {
        if (!drawn(filter.kind))
            continue;
        const auto index = table.smallest[static_cast<std::size_t>(filter.kind)];
        request.sizing.notes.push_back(index
                ? report::fill(t.smallestSize, { name(filter.kind), table.rows[*index].size })
                : report::fill(t.noSmallestSize, { name(filter.kind) }));
        if (!index)
            continue;
        const SizingRow& row = table.rows[*index];
        for (const PointWarning& warning : pointWarningList(chart.pressure, row.answer, symbol))
            addDecisionLine(warning);
        request.answerLines.push_back(report::fill(t.answerLine,
            { name(filter.kind), row.size, shown.drop(row.answer.pressureDrop, row.answer.pressureDropText),
                shown.velocity(row.answer.velocity, row.answer.velocityText), shown.dropUnit(),
                shown.velocityUnit() }));
    }
    for (const PointWarning& warning : inputs->warnings)
        addDecisionLine(warning);
    if (serviceGiven && chart.flow) {
        const double factor = readPositiveLimit("--factor", options.factorText, symbol);
        const double limit = readPositiveLimit("--limit", options.limitText, symbol);
        addServiceCheck(request, table, *inputs, options, factor, limit, shown, drawn);
    }
    warnings.addForPoint(
        inputs->warnings, [language](const PointWarning& warning) { return report::warningText(warning, language); });
    std::string modelText; // on standard error, in English as the others there
    ModelComparer comparer;
    for (const SizingRow& row : table.rows) {
        if (drawn(row.kind))
            comparer.add(row.answer);
    }
    if (const std::optional<ModelLine> line = comparer.line(chart.pressure, chart.temperature)) {
        std::vector<std::pair<FilterKind, std::optional<std::string>>> sizes;
        bool same = true;
        if (const std::optional<OtherSmallest> other = otherModelSmallest(sizing, table, line->other)) {
            for (FilterKind kind : chart.filters) {
                const auto index = table.smallest[static_cast<std::size_t>(kind)];
                const std::optional<std::string>& size = other->byKind[static_cast<std::size_t>(kind)];
                sizes.emplace_back(kind, size);
                same = same && size == (index ? std::optional<std::string>(table.rows[*index].size) : std::nullopt);
            }
        }
        warnings.addModelLine(*line, report::modelLineText(*line, symbol, language, sizes, same));
        modelText = report::modelLineText(*line, symbol, report::Language::English, sizes, same);
    }
    request.warnings = warnings.lines();
    printWarnings(warningSentences(inputs->warnings), {});
    if (!modelText.empty())
        printWarnings({ modelText }, {});

    const int written = writeDocument(options.drawing->output(), ".pdf",
        [&request](const std::string& path) { report::writeReportInModule(request, path); });
    if (written != ExitComputed)
        return written;
    return shownComputed ? ExitComputed : ExitNotComputed;
}

} // namespace

Command addReportCommand(CLI::App* app)
{
    auto options = std::make_shared<ReportOptions>();
    options->drawing = std::make_unique<DrawingOptions>(*app, DrawingOptions::Flow::Value);
    report::TitleBlock& block = options->titleBlock;
    const struct {
        const char* name;
        std::string* value;
        std::string_view Texts::*help;
    } titleOptions[] = {
        { "--project", &block.project, &Texts::projectOption },
        { "--item", &block.item, &Texts::itemOption },
        { "--revision", &block.revision, &Texts::revisionOption },
        { "--prepared-by", &block.preparedBy, &Texts::preparedByOption },
        { "--checked-by", &block.checkedBy, &Texts::checkedByOption },
        { "--approved-by", &block.approvedBy, &Texts::approvedByOption },
        { "--note", &block.note, &Texts::noteOption },
    };
    for (const auto& option : titleOptions)
        app->add_option(option.name, *option.value, std::string(textOf(option.help)))->type_name("TEXT");
    app->add_option("--date", options->date, std::string(textOf(&Texts::dateOption)))->type_name("YYYY-MM-DD");
    options->measuredDropOption
        = app->add_option("--measured-drop", options->measuredDrop, std::string(textOf(&Texts::measuredDropOption)))
              ->type_name("MBAR");
    options->measuredFlowOption
        = app->add_option("--measured-flow", options->measuredFlow, std::string(textOf(&Texts::measuredFlowOption)))
              ->type_name("Q");
    options->measuredPressureOption = app->add_option("--measured-pressure", options->measuredPressure,
                                              std::string(textOf(&Texts::measuredPressureOption)))
                                          ->type_name("P");
    options->measuredTemperatureOption = app->add_option("--measured-temperature", options->measuredTemperature,
                                                 std::string(textOf(&Texts::measuredTemperatureOption)))
                                             ->type_name("T");
    app->add_option("--factor", options->factorText, std::string(textOf(&Texts::factorOption)))->type_name("F");
    app->add_option("--limit", options->limitText, std::string(textOf(&Texts::limitOption)))->type_name("MBAR");
    return { app, [options] { return runReport(*options); } };
}

} // namespace tervalo::cli
