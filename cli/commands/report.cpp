// tervalo-calc report: the sizing of one operating point, as a document to
// file with a design.

#include "cli/commands/commands.h"
#include "cli/io/point_text.h"
#include "cli/io/sizing_table.h"
#include "cli/options/drawing_inputs.h"
#include "cli/texts.h"
#include "core/filter_catalogue.h"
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
        warnings.add(name(row.kind) + " " + std::string(row.size), pointWarningList(chart.pressure, row.answer, symbol),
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
    warnings.addForPoint(
        inputs->warnings, [language](const PointWarning& warning) { return report::warningText(warning, language); });
    request.warnings = warnings.lines();
    printWarnings(warningSentences(inputs->warnings), {});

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
    return { app, [options] { return runReport(*options); } };
}

} // namespace tervalo::cli
