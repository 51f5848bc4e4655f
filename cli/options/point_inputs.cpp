#include "cli/options/point_inputs.h"

#include "cli/input_units.h"
#include "cli/io/point_json.h"
#include "cli/io/point_text.h"
#include "cli/texts.h"
#include "core/messages.h"

#include <algorithm>

namespace tervalo::cli {

PointInputs::PointInputs(CLI::App& app, Layout layout) : m_layout(std::move(layout))
{
    m_separator = std::make_unique<SeparatorOption>(app);
    m_gas = std::make_unique<GasOptions>(app);
    m_pressure = std::make_unique<PressureOptions>(app);
    m_units = std::make_unique<UnitOptions>(
        app, m_layout.flow == Flow::None ? UnitOptions::Flow::Without : UnitOptions::Flow::With);
    if (m_layout.afterUnits)
        m_layout.afterUnits(app);
    m_shown = std::make_unique<OutputUnitOptions>(app, m_layout.shows);
    if (m_layout.limits == Limits::Required)
        m_limits = std::make_unique<LimitOptions>(app);
    if (m_layout.format)
        m_format = std::make_unique<FormatOption>(app, *m_layout.format);
    if (m_layout.limits == Limits::Optional)
        m_limits = std::make_unique<LimitOptions>(app);
    if (m_layout.rows)
        m_rows = std::make_unique<RowsOutputOptions>(app);
    m_model = std::make_unique<ModelOption>(app);
    if (m_layout.afterModel)
        m_layout.afterModel(app);
    app.add_option("values", m_values, std::string(m_layout.valuesHelp))->type_name("VALUE");
}

PointInputs::Read PointInputs::start() const
{
    const bool own = ownGas();
    const bool withFlow = m_layout.flow == Flow::Value;
    const std::size_t least = (m_layout.filter == Filter::WithSize ? 2 : 0) + (own ? 0 : 1) + (withFlow ? 1 : 0) + 2
        + m_layout.moreValues.size();
    const bool filterGiven = m_layout.filter == Filter::Optional && m_values.size() == least + 1;
    if (m_values.size() != least && !filterGiven) {
        std::string names = m_layout.filter == Filter::WithSize ? "FILTER SIZE "
            : m_layout.filter == Filter::Optional               ? "[FILTER] "
                                                                : "";
        names += std::string(own ? "" : "MEDIUM ") + (withFlow ? "FLOW " : "") + "PRESSURE TEMPERATURE";
        for (const std::string_view name : m_layout.moreValues)
            names.append(" ").append(name);
        throw ValueCountError((m_layout.command.empty() ? "" : std::string(m_layout.command) + " ")
            + (m_values.size() == 1 ? textOf(&Texts::takesOneValue, { names })
                                    : textOf(&Texts::takesValues, { names, std::to_string(m_values.size()) })));
    }
    Read read;
    auto value = m_values.begin();
    if (m_layout.filter == Filter::WithSize || filterGiven)
        read.filter = *value++;
    if (m_layout.filter == Filter::WithSize)
        read.size = *value++;
    if (!own)
        read.medium = *value++;
    if (withFlow)
        read.flow = *value++;
    read.pressure = *value++;
    read.temperature = *value++;
    read.more.assign(value, m_values.end());
    read.typedFlow = read.flow;
    read.typedPressure = read.pressure;
    read.typedTemperature = read.temperature;

    read.symbol = m_separator->resolve();
    if (m_layout.rows)
        read.rows = writesRows(*m_format, *m_rows);
    if (m_layout.limits == Limits::Required)
        read.limits = m_limits->read(read.symbol, LimitOptions::Positive::Required);
    return read;
}

void PointInputs::settle(Read& read) const
{
    read.atmosphere = m_units->atmosphere(*m_pressure, read.symbol);
}

void PointInputs::read(Read& read, const std::optional<std::string>& flowOption) const
{
    const char32_t symbol = read.symbol;
    read.flowTaken = m_layout.flow == Flow::Value || flowOption;
    if (flowOption)
        read.flow = read.typedFlow = *flowOption;
    // A gas of one's own is refused (a usage error) only once the labels
    // before it are known.
    try {
        if (!read.filter.empty() || m_layout.filter == Filter::WithSize)
            read.kind = readFilterKind(read.filter);
        if (m_layout.filter == Filter::WithSize)
            read.sizePosition = readSizePosition(read.kind, read.size);
        read.gas = m_gas->resolve(read.medium, symbol);
    } catch (const UnknownLabelError& error) {
        read.labelFault = error.message();
    }
    if (read.labelFault.empty() || !m_layout.labelFaultStops) {
        read.density = ownGas() ? read.gas.relativeDensity : mediumDensity(read.medium);
        try {
            m_units->convert(read.flow, read.pressure, read.temperature, read.density, read.atmosphere, symbol);
        } catch (const UnitOverflowError& error) {
            read.conversionFault = error.what();
        }
        if (m_layout.limits == Limits::Optional)
            read.limits = m_limits->read(symbol);
    }
}

void PointInputs::readNumbers(Read& read) const
{
    FieldReader reader(read.symbol);
    if (read.flowTaken)
        read.numbers.flow = reader.value(read.flow);
    read.numbers.pressure = reader.pressure(read.pressure, read.atmosphere);
    read.numbers.temperature = reader.value(read.temperature);
    read.unread = reader.message();
    keepInModelUnits(read);
}

void PointInputs::keepInModelUnits(Read& read) const
{
    if (!inModelUnit(Quantity::Pressure, "pressure", read.symbol))
        read.numbers.pressure = {};
    if (!inModelUnit(Quantity::Temperature, "temperature", read.symbol))
        read.numbers.temperature.reset();
}

bool PointInputs::inModelUnit(Quantity kind, std::string_view quantity, char32_t symbol) const
{
    const InputUnits& units = m_units->units(symbol);
    if (kind == Quantity::Pressure ? units.pressure == PressureUnit::Bar
                                   : units.temperature == TemperatureUnit::Celsius)
        return true;
    const std::vector<Conversion>& conversions = m_units->conversions();
    return std::any_of(conversions.begin(), conversions.end(),
        [quantity](const Conversion& conversion) { return conversion.quantity == quantity; });
}

PointInputs::Read PointInputs::read() const
{
    Read read = start();
    settle(read);
    this->read(read);
    readNumbers(read);
    return read;
}

OperatingPoint PointInputs::point(const Read& read) const
{
    OperatingPoint point { read.kind, read.sizePosition, read.gas.mediumPosition,
        { read.flow, read.pressure, read.temperature } };
    point.relativeDensity = read.gas.ownRelativeDensity;
    point.atmosphere = read.atmosphere;
    point.model = m_model->model();
    return point;
}

namespace {

// A value beyond a unit's range comes before a label not in the list.
std::string inputFault(const PointInputs::Read& read)
{
    return read.conversionFault.empty() ? read.labelFault : read.conversionFault;
}

} // namespace

SizingRequest PointInputs::sizingRequest(const Read& read) const
{
    SizingRequest request;
    request.point = point(read);
    request.decimalSymbol = read.symbol;
    request.limits = read.limits;
    request.inputFault = inputFault(read);
    request.absolutePressure = read.numbers.pressure.absolute;
    request.temperature = read.numbers.temperature;
    return request;
}

LargestFlowRequest PointInputs::largestFlowRequest(const Read& read) const
{
    LargestFlowRequest request;
    request.relativeDensity = read.gas.relativeDensity;
    request.absolutePressure = read.numbers.pressure.absolute;
    request.temperature = read.numbers.temperature;
    request.unread = read.unread;
    request.inputFault = inputFault(read);
    request.limits = read.limits;
    request.model = m_model->model();
    request.decimalSymbol = read.symbol;
    return request;
}

Gas PointInputs::gasAsRead(const Read& read) const
{
    if (ownGas() || read.gas.relativeDensity != 0.0)
        return read.gas;
    try {
        return m_gas->resolve(read.medium, read.symbol);
    } catch (const UnknownLabelError&) {
        return read.gas;
    }
}

std::vector<PointWarning> PointInputs::warnings(const Read& read) const
{
    return operatingPointWarnings(read.gas, m_pressure->gauge(), read.numbers.pressure.absolute, read.typedPressure,
        m_units->pressureUnit(), read.numbers.temperature, read.symbol);
}

nlohmann::ordered_json PointInputs::inputsJson(const Read& read) const
{
    const Gas gas = gasAsRead(read);
    nlohmann::ordered_json inputs = nlohmann::ordered_json::object();
    if (m_layout.filter == Filter::WithSize) {
        inputs["filter"] = read.filter;
        inputs["size"] = textOrNull(read.size);
    }
    inputs["medium"] = textOrNull(ownGas() ? gas.name : read.medium);
    inputs["relative_density"] = relativeDensityJson(gas.relativeDensity);
    // As typed, in the units they were typed in (the document's units say
    // which, and how each became the model's).
    if (m_layout.flow == Flow::Value)
        inputs["flow"] = read.typedFlow;
    inputs["pressure"] = pressureJson(read.typedPressure, m_pressure->gauge(), read.numbers.pressure.absolute);
    inputs["temperature"] = read.typedTemperature;
    return inputs;
}

DesignBasis PointInputs::basis(const Read& read) const
{
    DesignBasis basis;
    basis.subcommand = std::string(m_layout.command);
    basis.model = m_model->model();
    basis.atmosphere = read.atmosphere;
    if (read.atmosphere)
        basis.atmosphereSource = m_units->atmosphereSource(*m_pressure);
    if (m_layout.flow != Flow::None)
        basis.flowUnit = m_units->flowUnit();
    basis.pressureUnit = m_units->pressureUnit();
    basis.temperatureUnit = m_units->temperatureUnit();
    basis.dropUnit = m_shown->dropUnit();
    basis.velocityUnit = m_shown->velocityUnit();
    if (m_layout.limits != Limits::None) {
        basis.maxVelocity = read.limits.maxVelocity;
        basis.maxPressureDrop = read.limits.maxPressureDrop;
    }
    const Gas gas = gasAsRead(read);
    basis.medium = ownGas() ? gas.name : read.medium;
    basis.mixture = ownGas() && !gas.name.empty();
    if (gas.relativeDensity > 0.0)
        basis.relativeDensity = gas.relativeDensity;
    return basis;
}

void PointInputs::addUnitsJson(nlohmann::ordered_json& document) const
{
    if (!m_units->defaults() || !m_units->conversions().empty())
        document["units"] = m_units->json();
}

std::string PointInputs::closingLines(const Read& read, std::string_view Texts::*pressureUsed) const
{
    std::string text;
    if (ownGas())
        text += textOf(&Texts::gasUsed, { read.gas.describe(read.symbol) }) + ".\n";
    if (read.atmosphere && read.numbers.pressure.absolute)
        text += textOf(pressureUsed, { describePressure(read.numbers.pressure, read.symbol) }) + ".\n";
    return text + conversionLines();
}

std::string PointInputs::conversionLines() const
{
    std::string text;
    for (const std::string& line : m_units->lines())
        text += line + ".\n";
    return text + m_model->describe();
}

} // namespace tervalo::cli
