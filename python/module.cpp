// The compiled half of the Python module tervalo: the subcommands of
// tervalo-calc run in this process with their output kept (tervalo/__init__.py
// turns their JSON into Python objects), and a batch answered from arrays by
// the core, row by row, without the interpreter's lock.

#include "cli/commands/batch_rows.h"
#include "cli/commands/commands.h"
#include "cli/io/csv_writer.h"
#include "cli/input_units.h"
#include "cli/io/point_text.h"
#include "cli/io/utf8.h"
#include "cli/options/filter_file.h"
#include "cli/texts.h"
#include "core/answer.h"
#include "core/filter_catalogue.h"
#include "core/gas.h"
#include "core/max_flow.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/units.h"
#include "core/vapour_pressure.h"
#include "core/warnings.h"
#include "core/version.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstdint>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace py = pybind11;
using namespace tervalo;
using namespace tervalo::cli;

namespace {

// The filter types in force are the whole process's (core/filter_catalogue.h):
// a call puts its --filters file's in force, or none, while no batch reads
// them; a batch reads them under the shared lock, with the interpreter's
// lock released, so that batches run at once on their threads.
std::shared_mutex catalogueLock;
// Which catalogue is in force: its file, and a count of the changes.
std::optional<std::string> catalogueFile;
unsigned long catalogueChanges = 0;

// Puts the file's types in force, or only the built-in ones; under the
// exclusive lock. Throws FilterFileError.
void useCatalogue(const std::optional<std::string>& file)
{
    if (!file && !catalogueFile)
        return;
    ++catalogueChanges;
    catalogueFile.reset();
    useFilterCatalogue({});
    if (file) {
        useFilterCatalogue(readFilterCatalogue(pathFromUtf8(*file)));
        catalogueFile = file;
    }
}

// The --filters value of the arguments (the last, before "--").
std::optional<std::string> filtersFile(const std::vector<std::string>& arguments)
{
    std::optional<std::string> file;
    for (std::size_t i = 0; i + 1 < arguments.size() && arguments[i] != "--"; ++i) {
        if (arguments[i] == FiltersOption)
            file = arguments[++i];
    }
    return file;
}

// A usage error as the command line words it, without "tervalo-calc: ".
struct RunResult {
    int status = ExitComputed;
    std::string out;
    std::string err;
    std::optional<std::string> usage;
};

// One subcommand run as `tervalo-calc SUBCOMMAND ARGUMENTS...` runs it, its
// output kept rather than printed.
RunResult run(const std::string& subcommand, const std::vector<std::string>& arguments)
{
    RunResult result;
    std::unique_lock lock(catalogueLock);
    try {
        useCatalogue(filtersFile(arguments));
    } catch (const FilterFileError& error) {
        result.status = ExitUnreadable;
        result.err = error.what();
        return result;
    }
    CapturedOutput captured;
    Tool tool(subcommand);
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    reversed.push_back(subcommand);
    try {
        tool.app.parse(reversed);
        for (const Command& command : tool.commands) {
            if (command.app->parsed())
                result.status = command.run();
        }
    } catch (const CLI::ExtrasError&) {
        // Worded as the command line words them, in the order given.
        const std::vector<std::string> extras = tool.app.remaining(true);
        std::string message(textOf(extras.size() == 1 ? &Texts::unexpectedArgument : &Texts::unexpectedArguments));
        for (const std::string& extra : extras)
            message += " " + extra;
        result.usage = message;
    } catch (const CLI::ParseError& error) {
        result.usage = error.what();
    } catch (const UsageError& error) {
        result.usage = error.what();
    }
    if (result.usage)
        result.status = ExitUsage;
    result.out = std::move(captured.out);
    result.err = std::move(captured.err);
    return result;
}

// A subcommand's options as its help lists them: the long name, whether it
// takes a value, the value's name and the help text.
struct OptionInfo {
    std::string name;
    bool takesValue = true;
    std::string typeName;
    std::string description;
};

struct CommandInfo {
    std::string description;
    std::string values; // the positional values' help
    std::vector<OptionInfo> options;
};

CommandInfo commandInfo(const std::string& subcommand)
{
    Tool tool(subcommand);
    CLI::App* app = tool.app.get_subcommand(subcommand);
    CommandInfo info;
    info.description = app->get_description();
    for (const CLI::Option* option : app->get_options()) {
        if (option->get_lnames().empty()) {
            info.values = option->get_description();
            continue;
        }
        if (option->get_lnames()[0] == "help")
            continue;
        info.options.push_back({ option->get_lnames()[0], option->get_expected_min() != 0, option->get_type_name(),
            option->get_description() });
    }
    return info;
}

// A column of labels (filter, size, medium): each row's code into the
// distinct labels, or one label for every row.
struct LabelColumn {
    std::vector<std::string> labels;
    std::vector<std::uint32_t> codes; // empty: labels[0] for every row
    std::uint32_t code(std::size_t row) const { return codes.empty() ? 0 : codes[row]; }
};

std::string utf8Of(std::u32string_view text)
{
    std::string out;
    for (const char32_t c : text)
        appendUtf8(out, c);
    return out;
}

LabelColumn readLabels(const py::handle column, std::size_t rows, const char* name)
{
    LabelColumn result;
    if (column.is_none() || py::isinstance<py::str>(column)) {
        result.labels.push_back(column.is_none() ? std::string() : column.cast<std::string>());
        return result;
    }
    result.codes.resize(rows);
    // A NumPy array of fixed-width text: UCS-4, padded with NULs.
    if (py::isinstance<py::array>(column) && py::array(py::reinterpret_borrow<py::array>(column)).dtype().kind() == 'U') {
        const auto array = py::array::ensure(column, py::array::c_style);
        const std::size_t width = static_cast<std::size_t>(array.itemsize()) / 4;
        const auto* data = static_cast<const char32_t*>(array.data());
        std::unordered_map<std::u32string_view, std::uint32_t> seen;
        for (std::size_t row = 0; row < rows; ++row) {
            std::u32string_view text(data + row * width, width);
            text = text.substr(0, std::min(text.find(U'\0'), text.size()));
            auto [it, added] = seen.try_emplace(text, static_cast<std::uint32_t>(result.labels.size()));
            if (added)
                result.labels.push_back(utf8Of(text));
            result.codes[row] = it->second;
        }
        return result;
    }
    // Any other sequence of str (None or NaN for none chosen): the same
    // object seen again is looked up by its address.
    const py::sequence sequence = py::reinterpret_borrow<py::sequence>(column);
    std::unordered_map<PyObject*, std::uint32_t> objects;
    std::unordered_map<std::string, std::uint32_t> texts;
    PyObject* last = nullptr;
    std::uint32_t lastCode = 0;
    for (std::size_t row = 0; row < rows; ++row) {
        const py::object item = sequence[row];
        PyObject* pointer = item.ptr();
        if (pointer != last) {
            const auto known = objects.find(pointer);
            if (known != objects.end()) {
                lastCode = known->second;
            } else {
                std::string text;
                if (py::isinstance<py::str>(item))
                    text = item.cast<std::string>();
                else if (!item.is_none()
                    && !(PyFloat_Check(pointer) && std::isnan(PyFloat_AsDouble(pointer))))
                    throw py::type_error(std::string(name) + ": row " + std::to_string(row)
                        + " is not a text: " + py::repr(item).cast<std::string>());
                auto [it, added] = texts.try_emplace(text, static_cast<std::uint32_t>(result.labels.size()));
                if (added)
                    result.labels.push_back(text);
                lastCode = it->second;
                // The sequence keeps the object, and so its address, alive.
                objects.emplace(pointer, lastCode);
            }
            last = pointer;
        }
        result.codes[row] = lastCode;
    }
    return result;
}

// A column of numbers: float64 values (NaN for an empty field), or texts as
// typed (tervalo/__init__.py makes a text of every number among them).
struct NumberColumn {
    const double* values = nullptr;
    std::vector<std::string> texts;
    bool present = false;
};

NumberColumn readNumbers(const py::handle column, std::size_t rows)
{
    NumberColumn result;
    if (column.is_none())
        return result;
    result.present = true;
    if (py::isinstance<py::array_t<double>>(column)) {
        const auto array = py::reinterpret_borrow<py::array_t<double>>(column);
        result.values = array.data();
        return result;
    }
    result.texts.reserve(rows);
    for (const py::handle item : py::reinterpret_borrow<py::sequence>(column))
        result.texts.push_back(item.cast<std::string>());
    return result;
}

// A number as typed for the text route: its shortest text, or empty for NaN.
std::string fieldText(const NumberColumn& column, std::size_t row, char32_t symbol)
{
    if (!column.values)
        return column.texts[row];
    const double value = column.values[row];
    if (std::isnan(value))
        return {};
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    return shortestText(value, symbol);
}

enum class RowVerdict : std::uint8_t { Computed, Incomplete, Fault };

struct BatchOutput {
    std::vector<double> pressureDrop;
    std::vector<double> velocity;
    std::vector<double> absolutePressure;
    std::vector<RowVerdict> verdict;
    std::vector<std::int8_t> within; // -1 none, 0 false, 1 true
    std::vector<std::int8_t> binding; // -1 none, else BindingLimit
    // A row's message: an index into messages, or -1 for none.
    std::vector<std::int32_t> messageIndex;
    std::vector<std::string> messages;
    std::unordered_map<std::string, std::int32_t> messageCodes;
    long notComputed = 0;
    // The operating point's warnings, once a kind, at its first row (a
    // BatchWarning's line is the row's index here).
    BatchSummary summary;
};

// Where a filter, size and medium lead: the point's lists, or the message of
// the first that names no row.
struct Resolved {
    OperatingPoint point;
    std::string message;
};

class Rows {
public:
    Rows(const LabelColumn& filters, const LabelColumn& sizes, const LabelColumn& media)
        : m_filters(filters), m_sizes(sizes), m_media(media)
    {
    }

    // The labels as answerTexts reads them, each combination once.
    const Resolved& resolve(std::size_t row, bool ownGas)
    {
        const std::uint64_t key = (std::uint64_t(m_filters.code(row)) << 42) | (std::uint64_t(m_sizes.code(row)) << 21)
            | (std::uint64_t(ownGas ? 0x1FFFFF : m_media.code(row)));
        if (key == m_lastKey && m_last)
            return *m_last;
        auto [it, added] = m_resolved.try_emplace(key);
        if (added) {
            Resolved& resolved = it->second;
            try {
                resolved.point.filter = readFilterKind(m_filters.labels[m_filters.code(row)]);
                resolved.point.sizePosition = readSizePosition(resolved.point.filter, m_sizes.labels[m_sizes.code(row)]);
                if (!ownGas)
                    resolved.point.mediumPosition = readMediumPosition(m_media.labels[m_media.code(row)]);
            } catch (const UnknownLabelError& error) {
                resolved.message = error.message();
            }
        }
        m_lastKey = key;
        m_last = &it->second;
        return it->second;
    }

private:
    const LabelColumn& m_filters;
    const LabelColumn& m_sizes;
    const LabelColumn& m_media;
    std::unordered_map<std::uint64_t, Resolved> m_resolved;
    std::uint64_t m_lastKey = 0;
    const Resolved* m_last = nullptr;
};

void keep(BatchOutput& out, std::size_t row, const PointAnswer& answer, const PointAnswer& shown,
    const BatchSettings& settings)
{
    const bool computed = shown.verdict == Verdict::Computed;
    out.verdict[row] = computed ? RowVerdict::Computed
        : shown.verdict == Verdict::Incomplete ? RowVerdict::Incomplete
                                               : RowVerdict::Fault;
    out.pressureDrop[row] = computed ? shown.pressureDrop : NAN;
    out.velocity[row] = computed ? shown.velocity : NAN;
    if (!computed) {
        ++out.notComputed;
        auto [it, added] = out.messageCodes.try_emplace(shown.message, static_cast<std::int32_t>(out.messages.size()));
        if (added)
            out.messages.push_back(shown.message);
        out.messageIndex[row] = it->second;
    }
    if (settings.atmosphere) {
        const bool entered = answer.entered && answer.inputs && answer.inputs->fields.pressure.absolute;
        out.absolutePressure[row] = entered ? *answer.inputs->fields.pressure.absolute : NAN;
    }
    if (settings.limits && computed) {
        out.within[row] = withinLimits(answer, *settings.limits) ? 1 : 0;
        out.binding[row] = static_cast<std::int8_t>(bindingLimit(answer, *settings.limits));
    }
}

void keepFault(BatchOutput& out, std::size_t row, const std::string& message, const BatchSettings& settings)
{
    PointAnswer answer;
    answer.verdict = Verdict::Fault;
    answer.message = message;
    keep(out, row, answer, answer, settings);
}

// Every row as `tervalo-calc batch` answers it: the labels read as its rows
// read them, the numbers either given (answered from the numbers) or typed
// (answered from the texts, as the command line reads a CSV field), in
// other units through the command line's conversion of the texts.
void answerRows(const LabelColumn& filters, const LabelColumn& sizes, const LabelColumn& media,
    const NumberColumn& flow, const NumberColumn& pressure, const NumberColumn& temperature,
    const NumberColumn& relativeDensities, const BatchSettings& settings, std::size_t rows, BatchOutput& out)
{
    const char32_t symbol = settings.decimalSymbol;
    const bool fromNumbers = flow.values && pressure.values && temperature.values && settings.units.defaults();
    Rows resolver(filters, sizes, media);
    PointAnswer answer;
    PointAnswer shown;
    for (std::size_t row = 0; row < rows; ++row) {
        // A gas of one's own, as the relative_density column gives it.
        std::optional<double> relativeDensity;
        if (relativeDensities.present) {
            std::string text;
            if (!relativeDensities.values)
                text = relativeDensities.texts[row];
            else if (const double value = relativeDensities.values[row]; value > 0.0 && std::isfinite(value))
                relativeDensity = value;
            else
                text = fieldText(relativeDensities, row, symbol);
            if (!text.empty()) {
                const GasReading gas = readRelativeDensity(text, symbol);
                if (!gas.relativeDensity) {
                    keepFault(out, row, gas.message, settings);
                    continue;
                }
                relativeDensity = gas.relativeDensity;
            }
        }
        const bool finite = fromNumbers && !std::isinf(flow.values[row]) && !std::isinf(pressure.values[row])
            && !std::isinf(temperature.values[row]);
        // The fields as answered, in the model's units, for a row whose
        // answer read none (a label that names no row).
        std::optional<FieldTexts> answeredFields;
        std::string flowText, pressureText, temperatureText;
        bool converted = true;
        const Resolved* resolved = finite ? &resolver.resolve(row, relativeDensity.has_value()) : nullptr;
        if (resolved && !resolved->message.empty()) {
            answer = PointAnswer {};
            answer.verdict = Verdict::Fault;
            answer.message = resolved->message;
            flowText = fieldText(flow, row, symbol);
            pressureText = fieldText(pressure, row, symbol);
            temperatureText = fieldText(temperature, row, symbol);
            answeredFields = FieldTexts { flowText, pressureText, temperatureText };
        } else if (resolved) {
            OperatingPoint point = resolved->point;
            point.relativeDensity = relativeDensity;
            point.atmosphere = settings.atmosphere;
            point.model = settings.model;
            const auto number = [row](const NumberColumn& column) -> std::optional<double> {
                const double value = column.values[row];
                return std::isnan(value) ? std::nullopt : std::optional<double>(value);
            };
            answerNumbers(point, { number(flow), number(pressure), number(temperature) }, symbol, answer);
        } else {
            flowText = fieldText(flow, row, symbol);
            pressureText = fieldText(pressure, row, symbol);
            temperatureText = fieldText(temperature, row, symbol);
            const PointTexts texts { filters.labels[filters.code(row)], sizes.labels[sizes.code(row)],
                media.labels[media.code(row)], { flowText, pressureText, temperatureText } };
            if (settings.units.defaults()) {
                answerTexts(texts, relativeDensity, settings.atmosphere, symbol, answer, settings.model);
            } else {
                try {
                    convertInputs(settings.units, flowText, pressureText, temperatureText,
                        relativeDensity ? *relativeDensity : mediumDensity(texts.medium), settings.atmosphere, symbol,
                        nullptr);
                    answerTexts({ texts.filter, texts.size, texts.medium, { flowText, pressureText, temperatureText } },
                        relativeDensity, settings.atmosphere, symbol, answer, settings.model);
                } catch (const UnitOverflowError& error) {
                    answer = PointAnswer {};
                    answer.verdict = Verdict::Fault;
                    answer.message = error.what();
                    converted = false;
                }
            }
            if (converted)
                answeredFields = FieldTexts { flowText, pressureText, temperatureText };
        }
        // The other model's line, as tervalo-calc batch counts it (the
        // first row kept one above its index, 0 being none).
        if (out.summary.model.add(answer) && out.summary.modelLine == 0)
            out.summary.modelLine = static_cast<long>(row) + 1;
        // As tervalo-calc batch checks a row, whatever else it holds: each
        // field read on its own.
        std::optional<FieldsRead> readHere;
        if (!answer.inputs && answeredFields)
            readHere = readFields(*answeredFields, symbol, settings.atmosphere);
        if (const FieldsRead* read = answer.inputs ? &answer.inputs->fields : readHere ? &*readHere : nullptr) {
            // The pressure as typed, in the run's unit; the texts only for a
            // kind no row gave yet.
            OperatingPointCheck check;
            check.absolutePressure = read->pressure.absolute;
            check.gauge = settings.atmosphere.has_value();
            check.pressureUnit = unitRow<PressureUnit>(PressureUnits, settings.units.pressure).name;
            check.temperature = read->temperature;
            if (!relativeDensity && answer.inputs)
                check.shares = mediumShares(answer.inputs->mediumPosition);
            // The kinds ask only whether a pressure was typed; its text is
            // written for the warnings' texts alone.
            if (!pressure.values)
                check.typedPressure = pressure.texts[row];
            else if (!std::isnan(pressure.values[row]))
                check.typedPressure = "0";
            const unsigned kinds = operatingPointWarningKinds(check);
            if (kinds != 0 && !out.summary.countKnown(kinds)) {
                const std::string typed = fieldText(pressure, row, symbol);
                check.typedPressure = typed;
                for (PointWarning& warning : operatingPointWarningList(check, symbol))
                    out.summary.warn(std::move(warning), static_cast<long>(row));
            }
        }
        if (settings.shownInModelUnits()) {
            keep(out, row, answer, answer, settings);
        } else {
            shown = answer;
            showInUnits(shown, settings.dropUnit, settings.velocityUnit, symbol);
            keep(out, row, answer, shown, settings);
        }
    }
}

template <typename T> py::array_t<T> arrayOf(std::vector<T>&& values)
{
    auto* held = new std::vector<T>(std::move(values));
    py::capsule owner(held, [](void* pointer) { delete static_cast<std::vector<T>*>(pointer); });
    return py::array_t<T>(static_cast<py::ssize_t>(held->size()), held->data(), owner);
}

py::array objectArray(std::size_t rows)
{
    return py::array(py::dtype("O"), std::vector<py::ssize_t> { static_cast<py::ssize_t>(rows) });
}

py::dict batch(py::object filter, py::object size, py::object medium, py::object flow, py::object pressure,
    py::object temperature, py::object relativeDensity, std::vector<std::string> options, std::size_t rows)
{
    // --filters is the tool's, not batch's own: taken out here.
    const std::optional<std::string> filters = filtersFile(options);
    for (auto it = options.begin(); it != options.end();) {
        if (*it == FiltersOption && it + 1 != options.end())
            it = options.erase(it, it + 2);
        else
            ++it;
    }
    BatchSettings settings;
    try {
        settings = batchSettings(options);
    } catch (const CLI::ParseError& error) {
        throw py::value_error(error.what());
    } catch (const UsageError& error) {
        throw py::value_error(error.what());
    }
    const LabelColumn labelsOfFilter = readLabels(filter, rows, "filter");
    const LabelColumn sizes = readLabels(size, rows, "size");
    const LabelColumn media = readLabels(medium, rows, "medium");
    const NumberColumn flows = readNumbers(flow, rows);
    const NumberColumn pressures = readNumbers(pressure, rows);
    const NumberColumn temperatures = readNumbers(temperature, rows);
    const NumberColumn densities = readNumbers(relativeDensity, rows);

    BatchOutput out;
    out.pressureDrop.resize(rows);
    out.velocity.resize(rows);
    out.verdict.resize(rows);
    out.messageIndex.assign(rows, -1);
    if (settings.atmosphere)
        out.absolutePressure.resize(rows);
    if (settings.limits) {
        out.within.assign(rows, -1);
        out.binding.assign(rows, -1);
    }
    {
        py::gil_scoped_release released;
        // The catalogue put in force, then read under the shared lock unless
        // another call changed it in between.
        for (;;) {
            unsigned long changes = 0;
            {
                std::unique_lock lock(catalogueLock);
                try {
                    useCatalogue(filters);
                } catch (const FilterFileError& error) {
                    // A C++ exception, turned into ValueError once the lock
                    // of the interpreter is held again.
                    throw py::value_error(error.what());
                }
                changes = catalogueChanges;
            }
            std::shared_lock lock(catalogueLock);
            if (changes != catalogueChanges)
                continue;
            answerRows(labelsOfFilter, sizes, media, flows, pressures, temperatures, densities, settings, rows, out);
            break;
        }
    }

    py::dict result;
    result["pressure_drop"] = arrayOf(std::move(out.pressureDrop));
    result["velocity"] = arrayOf(std::move(out.velocity));
    // The few distinct texts made once, each row holding one of them.
    const py::str verdictTexts[] = { py::str("computed"), py::str("incomplete"), py::str("fault") };
    py::array verdicts = objectArray(rows);
    py::array messages = objectArray(rows);
    std::vector<py::str> messageTexts;
    for (const std::string& text : out.messages)
        messageTexts.push_back(
            py::reinterpret_steal<py::str>(PyUnicode_DecodeUTF8(text.data(), static_cast<py::ssize_t>(text.size()), "replace")));
    auto** verdictCells = static_cast<PyObject**>(verdicts.mutable_data());
    auto** messageCells = static_cast<PyObject**>(messages.mutable_data());
    for (std::size_t row = 0; row < rows; ++row) {
        PyObject* verdict = verdictTexts[static_cast<int>(out.verdict[row])].ptr();
        Py_INCREF(verdict);
        Py_XDECREF(verdictCells[row]);
        verdictCells[row] = verdict;
        PyObject* message = out.messageIndex[row] < 0 ? Py_None : messageTexts[out.messageIndex[row]].ptr();
        Py_INCREF(message);
        Py_XDECREF(messageCells[row]);
        messageCells[row] = message;
    }
    result["verdict"] = verdicts;
    result["message"] = messages;
    if (settings.atmosphere)
        result["absolute_pressure"] = arrayOf(std::move(out.absolutePressure));
    if (settings.limits) {
        py::array within = objectArray(rows);
        py::array binding = objectArray(rows);
        const py::str bindingTexts[] = { py::str(std::string(bindingLimitName(BindingLimit::Velocity))),
            py::str(std::string(bindingLimitName(BindingLimit::PressureDrop))),
            py::str(std::string(bindingLimitName(BindingLimit::Both))) };
        auto** withinCells = static_cast<PyObject**>(within.mutable_data());
        auto** bindingCells = static_cast<PyObject**>(binding.mutable_data());
        for (std::size_t row = 0; row < rows; ++row) {
            PyObject* w = out.within[row] < 0 ? Py_None : out.within[row] ? Py_True : Py_False;
            PyObject* b = out.binding[row] < 0 ? Py_None : bindingTexts[out.binding[row]].ptr();
            Py_INCREF(w);
            Py_XDECREF(withinCells[row]);
            withinCells[row] = w;
            Py_INCREF(b);
            Py_XDECREF(bindingCells[row]);
            bindingCells[row] = b;
        }
        result["within_limits"] = within;
        result["binding_limit"] = binding;
    }
    py::list warnings;
    for (const BatchWarning& warning : out.summary.warnings) {
        py::dict entry;
        entry["text"] = warningSentence(warning.first);
        entry["row"] = warning.line;
        entry["rows"] = warning.rows;
        warnings.append(entry);
    }
    if (const std::optional<ModelLine> line = out.summary.model.line()) {
        py::dict entry;
        entry["text"] = modelLineSentence(*line, settings.decimalSymbol);
        entry["row"] = out.summary.modelLine - 1;
        entry["rows"] = line->points;
        warnings.append(entry);
    }
    result["warnings"] = warnings;
    result["not_computed"] = out.notComputed;
    return result;
}

} // namespace

PYBIND11_MODULE(_tervalo, module)
{
    module.doc() = "The compiled half of tervalo; import tervalo instead.";
    module.attr("version") = std::string(programVersion());
    module.def(
        "run",
        [](const std::string& subcommand, const std::vector<std::string>& arguments) {
            const RunResult result = run(subcommand, arguments);
            return py::make_tuple(result.status, py::bytes(result.out), py::bytes(result.err),
                result.usage ? py::object(py::str(*result.usage)) : py::object(py::none()));
        },
        py::arg("subcommand"), py::arg("arguments"));
    module.def(
        "command_info",
        [](const std::string& subcommand) {
            const CommandInfo info = commandInfo(subcommand);
            py::list options;
            for (const OptionInfo& option : info.options)
                options.append(py::make_tuple(option.name, option.takesValue, option.typeName, option.description));
            return py::make_tuple(info.description, info.values, options);
        },
        py::arg("subcommand"));
    module.def(
        "shortest_text", [](double value, const std::string& separator) {
            const std::optional<char32_t> symbol = decodeSingleCharacter(separator);
            if (!symbol)
                throw py::value_error("a decimal separator is one character: '" + separator + "'");
            return shortestText(value, *symbol);
        },
        py::arg("value"), py::arg("separator") = ".");
    module.def("batch", &batch, py::arg("filter"), py::arg("size"), py::arg("medium"), py::arg("flow"),
        py::arg("pressure"), py::arg("temperature"), py::arg("relative_density"), py::arg("options"),
        py::arg("rows"));
}
