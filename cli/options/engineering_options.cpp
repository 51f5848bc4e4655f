#include "cli/options/engineering_options.h"

#include "cli/io/json_text.h"
#include "cli/io/point_text.h"
#include "cli/texts.h"
#include "core/calculator.h"
#include "core/gas.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/pressure.h"

#include <algorithm>

namespace tervalo::cli {

namespace {

[[noreturn]] void refuse(std::string_view option, const std::string& message)
{
    throw UsageError(std::string(option) + ": " + message);
}

} // namespace

std::string Gas::describe(char32_t decimalSymbol) const
{
    const std::string density = textOf(&Texts::relativeDensityOf, { sixFigureText(relativeDensity, decimalSymbol) });
    if (name.empty())
        return density;
    return textOf(&Texts::gasWithDensity, { name, density });
}

GasOptions::GasOptions(CLI::App& app)
{
    m_relativeDensity = app.add_option("--relative-density", m_relativeDensityText,
                               std::string(textOf(&Texts::relativeDensityOption)))
                            ->type_name("D");
    m_mixture
        = app.add_option("--mixture", m_mixtureText, std::string(textOf(&Texts::mixtureOption)))->type_name("SHARES");
}

bool GasOptions::standsForMedium() const
{
    return m_relativeDensity->count() > 0 || (m_mixture && m_mixture->count() > 0);
}

Gas GasOptions::resolve(std::string_view medium, char32_t decimalSymbol) const
{
    Gas gas;
    if (standsForMedium()) {
        const bool mixture = m_mixture->count() > 0;
        if (mixture && m_relativeDensity->count() > 0)
            throw UsageError(std::string(textOf(&Texts::densityAndMixture)));
        const GasReading reading = mixture ? readMixture(m_mixtureText, decimalSymbol)
                                           : readRelativeDensity(m_relativeDensityText, decimalSymbol);
        if (!reading.relativeDensity)
            refuse(mixture ? "--mixture" : "--relative-density", reading.message);
        gas.ownRelativeDensity = reading.relativeDensity;
        gas.relativeDensity = *reading.relativeDensity;
        if (mixture) {
            gas.name = m_mixtureText;
            gas.shares = mixtureShares(reading.shares, reading.unit);
        }
        return gas;
    }
    gas.mediumPosition = readMediumPosition(medium);
    gas.name = std::string(medium);
    gas.relativeDensity = lookUpMedium(gas.mediumPosition);
    gas.shares = mediumShares(gas.mediumPosition);
    return gas;
}

PressureOptions::PressureOptions(CLI::App& app)
{
    app.add_flag("--gauge", m_gauge, std::string(textOf(&Texts::gaugeOption)));
    m_atmosphere = app.add_option("--atmosphere", m_atmosphereText, std::string(textOf(&Texts::atmosphereOption)))
                       ->type_name("P");
}

std::optional<double> PressureOptions::atmosphere(char32_t decimalSymbol, std::string_view unit) const
{
    // Ignored, it would leave the user believing that the pressure was read
    // over the atmosphere given.
    if (!m_gauge && m_atmosphere->count() > 0)
        throw UsageError(std::string(textOf(&Texts::atmosphereWithoutGauge)));
    if (!m_gauge)
        return std::nullopt;
    if (m_settled)
        return m_settled;
    if (m_atmosphere->count() == 0)
        return StandardAtmosphere;
    const PressureReading reading = readAtmosphere(m_atmosphereText, decimalSymbol);
    if (!reading.absolute)
        refuse("--atmosphere",
            reading.message == AtmosphereMessage ? textOf(&Texts::atmosphereNotPositive, { unit }) : reading.message);
    return reading.absolute;
}

std::string describePressure(const PressureValue& pressure, char32_t decimalSymbol)
{
    if (!pressure.atmosphere)
        return textOf(&Texts::absolutePressure, { sixFigureText(*pressure.absolute, decimalSymbol) });
    return textOf(&Texts::gaugePressure,
        { sumText(*pressure.absolute, *pressure.typed, *pressure.atmosphere, decimalSymbol),
            sixFigureText(*pressure.typed, decimalSymbol), sixFigureText(*pressure.atmosphere, decimalSymbol) });
}

std::optional<double> readField(const std::string& text, char32_t symbol, std::string& message)
{
    double value = 0.0;
    if (text.empty()) {
        message = std::string(IncompleteWarning);
        return std::nullopt;
    }
    switch (tryEnterNumber(text, symbol, value)) {
    case EntryFault::None:
        return value;
    case EntryFault::Unreadable:
        message = withClosingPeriod(conversionMessage(text));
        break;
    case EntryFault::Overflow:
        message = withClosingPeriod(OverflowMessage);
        break;
    }
    return std::nullopt;
}

std::vector<PointWarning> operatingPointWarnings(const Gas& gas, bool gauge, std::optional<double> absolutePressure,
    std::string_view typedPressure, std::string_view pressureUnit, std::optional<double> temperature, char32_t symbol)
{
    OperatingPointCheck check;
    check.absolutePressure = absolutePressure;
    check.gauge = gauge;
    check.typedPressure = typedPressure;
    check.pressureUnit = pressureUnit;
    check.temperature = temperature;
    check.shares = gas.shares;
    return operatingPointWarningList(check, symbol);
}

LimitOptions::LimitOptions(CLI::App& app)
{
    m_maxPressureDrop = app.add_option("--max-pressure-drop", m_maxPressureDropText,
                               std::string(textOf(&Texts::maxPressureDropOption)))
                            ->type_name("MBAR");
    m_maxVelocity = app.add_option("--max-velocity", m_maxVelocityText, std::string(textOf(&Texts::maxVelocityOption)))
                        ->type_name("MS");
}

FlowLimits LimitOptions::read(char32_t decimalSymbol, Positive positive) const
{
    const auto reader = positive == Positive::Required ? readPositiveLimit : readLimit;
    FlowLimits limits;
    if (m_maxPressureDrop->count() > 0)
        limits.maxPressureDrop = reader("--max-pressure-drop", m_maxPressureDropText, decimalSymbol);
    limits.maxVelocity = reader("--max-velocity", m_maxVelocityText, decimalSymbol);
    limits.typesOwnVelocity = m_maxVelocity->count() == 0;
    return limits;
}

ModelOption::ModelOption(CLI::App& app)
{
    // Each name maps to itself, so that the names alone are accepted; the
    // help lists them from the same table.
    std::vector<std::pair<std::string, std::string>> names;
    std::string list;
    for (const ModelRow& row : ModelTable) {
        names.emplace_back(row.name, row.name);
        list += (list.empty() ? "" : ", ") + std::string(row.name);
    }
    const CLI::CheckedTransformer transformer(names);
    const CLI::Validator checked(
        [transformer, list](std::string& input) {
            std::string fault = transformer(input);
            if (!fault.empty())
                fault = textOf(&Texts::notModel, { tervalo::quoted(input), list });
            return fault;
        },
        CLI::detail::generate_map(names, true));
    app.add_option("--model", m_name, std::string(textOf(&Texts::modelOption)))->type_name("MODEL")->transform(checked);
}

PressureDropModel ModelOption::model() const
{
    return findModel(m_name).value_or(PressureDropModel::Window);
}

std::string ModelOption::describe() const
{
    if (model() == PressureDropModel::Window)
        return {};
    return std::string(textOf(&Texts::correctedModel));
}

FormatOption::FormatOption(CLI::App& app, Choices choices)
{
    if (choices == Choices::WithCsv) {
        m_option = app.add_option("--format", m_format, std::string(textOf(&Texts::formatWithCsvOption)))
                       ->type_name("FORMAT")
                       ->check(CLI::IsMember({ "text", "json", "csv" }));
    } else {
        m_option = app.add_option("--format", m_format, std::string(textOf(&Texts::formatOption)))
                       ->type_name("FORMAT")
                       ->check(CLI::IsMember({ "text", "json" }));
    }
}

bool writesRows(const FormatOption& format, const RowsOutputOptions& rows)
{
    rows.check();
    if (rows.workbook()) {
        if (format.given())
            throw UsageError(std::string(textOf(&Texts::workbookAndFormat)));
        return true;
    }
    return format.csv();
}

void printWarnings(const std::vector<std::string>& warnings, std::string_view subject)
{
    for (const std::string& warning : warnings) {
        const std::string line = subject.empty() ? warning : std::string(subject) + ": " + warning;
        printLine("tervalo-calc: " + textOf(&Texts::warning, { line }), stderr);
    }
}

void RowWarnings::add(
    std::string_view subject, const std::vector<PointWarning>& warnings, const WarningGroups::Sentence& sentence)
{
    m_groups.add(subject, warnings, sentence);
}

void RowWarnings::addForPoint(const std::vector<PointWarning>& warnings, const WarningGroups::Sentence& sentence)
{
    m_groups.addForPoint(warnings, sentence);
}

std::string RowWarnings::subjectsOf(const WarningGroups::Group& group) const
{
    std::string names;
    if (m_groups.everyRow(group))
        return names;
    for (const std::string& subject : group.subjects)
        names.append(names.empty() ? "" : ", ").append(subject);
    return names;
}

void RowWarnings::addModelLine(const ModelLine& line, std::string text)
{
    m_modelLine = line;
    m_modelText = std::move(text);
}

void RowWarnings::print() const
{
    for (const WarningGroups::Group& group : m_groups.groups())
        printWarnings({ group.text }, subjectsOf(group));
    if (m_modelLine)
        printWarnings({ m_modelText }, {});
}

std::vector<std::string> RowWarnings::lines() const
{
    std::vector<std::string> lines;
    for (const WarningGroups::Group& group : m_groups.groups()) {
        const std::string subjects = subjectsOf(group);
        lines.push_back(subjects.empty() ? group.text : subjects + ": " + group.text);
    }
    if (m_modelLine)
        lines.push_back(m_modelText);
    return lines;
}

nlohmann::ordered_json RowWarnings::json() const
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const WarningGroups::Group& group : m_groups.groups()) {
        list.push_back({ { "kind", warningKindName(group.kind) },
            { "sizes", m_groups.everyRow(group) ? nlohmann::ordered_json() : nlohmann::ordered_json(group.subjects) },
            { "text", group.text } });
    }
    if (m_modelLine)
        list.push_back(modelLineJson(m_modelText));
    return list;
}

nlohmann::ordered_json modelLineJson(const std::string& text)
{
    return { { "kind", warningKindName(WarningKind::OtherModel) }, { "sizes", nullptr }, { "text", text } };
}

void printJson(const nlohmann::ordered_json& document)
{
    // Invalid UTF-8 (a field's bytes) is replaced rather than refused.
    printLine(jsonText(document));
}

} // namespace tervalo::cli
