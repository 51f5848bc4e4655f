#include "cli/options/drawing_inputs.h"

#include "cli/io/csv_writer.h"
#include "cli/platform/locale_symbol.h"
#include "cli/platform/system.h"
#include "cli/io/point_text.h"
#include "cli/texts.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/pressure.h"
#include "report/errors.h"
#include "core/filter_catalogue.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>

namespace tervalo::cli {

namespace {

// "MIN:MAX" with the decimal symbol; a UsageError otherwise.
report::FlowRange readFlowRange(const std::string& text, char32_t symbol)
{
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        throw UsageError(textOf(&Texts::flowRangeForm, { text }));
    std::string message;
    const auto low = readField(text.substr(0, colon), symbol, message);
    const auto high = low ? readField(text.substr(colon + 1), symbol, message) : std::nullopt;
    if (!low || !high)
        throw UsageError("--flow-range: " + message);
    if (!(*low > 0.0 && *low < *high && std::isfinite(*high)))
        throw UsageError(textOf(&Texts::flowRangeOrder, { text }));
    return { *low, *high };
}

// The picture's pixels, as the drawing takes them.
constexpr int MinWidth = 200;
constexpr int MinHeight = 150;
constexpr int MaxSide = 20000;

std::pair<int, int> readPictureSize(const std::string& text)
{
    const std::string form = textOf(&Texts::pictureSizeForm, { text });
    const char* const end = text.data() + text.size();
    const auto number = [&](const char* from, long long& value) {
        const auto [stop, fault] = std::from_chars(from, end, value);
        if (from == end || !std::isdigit(static_cast<unsigned char>(*from)))
            throw UsageError(form);
        // Too many digits for any number is out of the range all the same.
        if (fault == std::errc::result_out_of_range)
            value = std::numeric_limits<long long>::max();
        return stop;
    };
    long long width = 0;
    long long height = 0;
    const char* const cross = number(text.data(), width);
    if (cross == end || *cross != 'x' || number(cross + 1, height) != end)
        throw UsageError(form);
    if (width < MinWidth || height < MinHeight || width > MaxSide || height > MaxSide) {
        throw UsageError(textOf(&Texts::pictureSizeRange,
            { std::to_string(MinWidth), std::to_string(MinHeight), std::to_string(MaxSide), text }));
    }
    return { static_cast<int>(width), static_cast<int>(height) };
}

} // namespace

DrawingOptions::DrawingOptions(CLI::App& app, Flow flow) : m_flow(flow)
{
    PointInputs::Layout layout;
    layout.filter = PointInputs::Filter::Optional;
    layout.flow = flow == Flow::Value ? PointInputs::Flow::Value : PointInputs::Flow::Option;
    layout.limits = PointInputs::Limits::Required;
    layout.labelFaultStops = true;
    layout.valuesHelp = textOf(flow == Flow::Option ? &Texts::chartValues : &Texts::reportValues);
    layout.afterModel = [this, flow](CLI::App& command) {
        if (flow == Flow::Option) {
            m_flowOption = command.add_option("--flow", m_flowOptionText, std::string(textOf(&Texts::flowOption)))
                               ->type_name("Q");
        }
        m_flowRange = command.add_option("--flow-range", m_flowRangeText, std::string(textOf(&Texts::flowRangeOption)))
                          ->type_name("MIN:MAX");
        if (flow == Flow::Option) {
            m_size = command.add_option("--size", m_sizeText, std::string(textOf(&Texts::pictureSizeOption)))
                         ->type_name("WxH");
        }
        command.add_option("--language", m_languageText, std::string(textOf(&Texts::languageOption)))
            ->type_name("LANG")
            ->check(CLI::IsMember({ "en", "hr" }));
        command
            .add_option("-o,--output", m_output,
                std::string(textOf(flow == Flow::Option ? &Texts::chartOutputOption : &Texts::reportOutputOption)))
            ->type_name("FILE");
    };
    m_inputs = std::make_unique<PointInputs>(app, std::move(layout));
}

std::optional<DrawingOptions::Inputs> DrawingOptions::read(std::string& message) const
{
    PointInputs::Read in = m_inputs->start();
    Inputs inputs;
    inputs.symbol = in.symbol;
    const char32_t symbol = inputs.symbol;

    report::ChartRequest& chart = inputs.chart;
    chart.decimalSymbol = symbol;
    chart.language = m_languageText.empty()
        ? (localeIsCroatian() ? report::Language::Croatian : report::Language::English)
        : (m_languageText == "hr" ? report::Language::Croatian : report::Language::English);
    chart.limits = in.limits;
    chart.dropUnit = m_inputs->shown().dropUnitChosen();
    chart.velocityUnit = m_inputs->shown().velocityUnitChosen();
    chart.model = m_inputs->model().model();
    if (m_flowRange->count() > 0)
        chart.flowRange = readFlowRange(m_flowRangeText, symbol);
    if (m_size && m_size->count() > 0) {
        const auto [width, height] = readPictureSize(m_sizeText);
        chart.width = width;
        chart.height = height;
    }
    m_inputs->settle(in);
    inputs.atmosphere = in.atmosphere;
    m_inputs->units().units(symbol);
    m_inputs->read(in, m_flowOption && m_flowOption->count() > 0 ? std::optional(m_flowOptionText) : std::nullopt);
    m_inputs->readNumbers(in);

    inputs.filterText = in.filter;
    inputs.mediumText = in.medium;
    inputs.flowText = m_flow == Flow::Value ? in.flow : std::string();
    inputs.pressureText = in.pressure;
    inputs.temperatureText = in.temperature;
    inputs.gas = in.gas;
    if (!in.labelFault.empty()) {
        message = in.labelFault;
        return std::nullopt;
    }
    chart.filters.clear();
    if (inputs.filterText.empty()) {
        for (const FilterRow& filter : filterTypes())
            chart.filters.push_back(filter.kind);
    } else {
        chart.filters.push_back(in.kind);
    }
    if (inputs.gas.relativeDensity == 0.0) {
        message = std::string(IncompleteWarning);
        return std::nullopt;
    }
    chart.gasName = inputs.gas.name.empty() ? std::string(report::texts(chart.language).ownGas) : inputs.gas.name;
    chart.relativeDensity = inputs.gas.relativeDensity;
    if (!in.conversionFault.empty()) {
        message = in.conversionFault;
        return std::nullopt;
    }
    inputs.conversions = m_inputs->units().conversions();

    // The values in the window's order: flow, pressure, temperature; the
    // first that is not read gives the message.
    const std::optional<double> flow = in.numbers.flow;
    if (in.flowTaken && !flow) {
        if (m_flow == Flow::Value) {
            message = in.unread;
            return std::nullopt;
        }
        throw UsageError("--flow: " + in.unread);
    }
    if (flow && m_flow == Flow::Option)
        requirePositive("--flow", *flow, m_flowOptionText);
    chart.flow = flow;
    const PressureValue& pressure = in.numbers.pressure;
    if (!pressure.absolute) {
        message = in.unread;
        return std::nullopt;
    }
    chart.pressure = *pressure.absolute;
    if (pressure.atmosphere)
        chart.gaugePressure = pressure.typed;
    if (!in.numbers.temperature) {
        message = in.unread;
        return std::nullopt;
    }
    chart.temperature = *in.numbers.temperature;
    inputs.warnings = m_inputs->warnings(in);
    // A flow to mark where the formulas fail for every size (1e300 m³/h)
    // would mark nothing; where the chart can be drawn at all, say so instead.
    if (chart.flow && m_flow == Flow::Option && chart.pressure > 0.0 && chart.temperature > -273.0) {
        PointAnswer answer;
        bool anyComputed = false;
        for (const FilterKind kind : chart.filters) {
            for (std::size_t position = 0; position < sizeTable(kind).size() && !anyComputed; ++position) {
                answerValues({ kind, static_cast<int>(position), chart.relativeDensity, *chart.flow, chart.pressure,
                                 chart.temperature },
                    symbol, answer);
                anyComputed = answer.verdict == Verdict::Computed;
            }
        }
        if (!anyComputed) {
            message = "tervalo-calc: --flow: " + modelFaultMessage(m_flowOptionText, answer.message);
            return std::nullopt;
        }
    }
    return inputs;
}

int writeDocument(const std::string& output, const std::string& defaultExtension,
    const std::function<void(const std::string& path)>& write)
{
    try {
        if (output.empty() || output == "-") {
            const StandardOutputFile file(defaultExtension);
            write(file.path());
            file.copyOut();
        } else {
            write(output);
        }
    } catch (const report::UnsupportedFormatError& error) {
        // The help says which extensions name a format: the command was wrong.
        throw UsageError(error.what());
    } catch (const report::ChartInputError& error) {
        printLine(std::string("tervalo-calc: ") + error.what(), stderr);
        return ExitNotComputed;
    } catch (const report::OutputError& error) {
        printLine(std::string("tervalo-calc: ") + error.what(), stderr);
        return ExitUnreadable;
    }
    return ExitComputed;
}

StandardOutputFile::StandardOutputFile(const std::string& extension)
{
    std::error_code missing;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(missing);
    if (missing)
        throw OutputError(textOf(&Texts::temporaryFile, { textOf(&Texts::noTemporaryFolder, { missing.message() }) }));
    // No signal between making the file and being ready to remove it.
    const HeldSignals held;
    // In UTF-8 on every platform, as the program's paths are (string() is the
    // ANSI code page on Windows).
    const std::u8string name = folder.u8string();
    m_path = platform::createPrivateTemporaryFile(std::string(name.begin(), name.end()), "tervalo-calc-", extension);
    if (m_path.empty())
        throw OutputError(textOf(&Texts::temporaryFile,
            { errno == ENAMETOOLONG ? textOf(&Texts::temporaryFolderTooLong)
                                    : std::string_view(std::strerror(errno)) }));
    m_removedOnSignal.emplace(m_path);
}

StandardOutputFile::~StandardOutputFile()
{
    // A signal that arrives meanwhile waits, then ends the program as it
    // would have, the file removed.
    const HeldSignals held;
    platform::removeFile(m_path);
    m_removedOnSignal.reset();
}

void StandardOutputFile::copyOut() const
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(platform::openFile(m_path, "rb"), std::fclose);
    if (!in)
        throw OutputError(textOf(&Texts::temporaryFile, { std::strerror(errno) }));
    char buffer[1 << 16];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, in.get()))
        printText(std::string_view(buffer, count));
}

} // namespace tervalo::cli
