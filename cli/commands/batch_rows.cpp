#include "cli/commands/batch_rows.h"

#include "cli/io/csv_reader.h"
#include "cli/io/csv_writer.h"
#include "cli/io/point_text.h"
#include "cli/io/utf8.h"
#include "cli/platform/system.h"
#include "cli/texts.h"
#include "core/calculator.h"
#include "core/gas.h"
#include "core/number_text.h"

#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tervalo::cli {

namespace {

constexpr auto& InputColumns = BatchInputColumns;
constexpr std::size_t RequiredColumns = 6;

// The flow, pressure and temperature fields as number entry stores them.
using TypedNumbers = std::array<std::optional<double>, 3>;

// What a row read, so that no column reads a field a second time: the
// fields as in the input (maybe fewer or more than the header's), the
// relative_density field as read, the flow, pressure and temperature as
// typed where they were typed in other units (null in the model's), and what
// the answer was worked out from (core/answer.h): the size, the gas that
// entered, the medium's or the row's own, and each field as read, the
// pressure made absolute. inputs is null for a row that no point answered:
// one with the wrong number of fields, bytes that are not UTF-8, a relative
// density or a label that cannot be read.
struct RowValues {
    std::span<const std::string_view> fields;
    const std::optional<double>& relativeDensity;
    const TypedNumbers* typed;
    const InputsRead* inputs;
};

// The row's answer in the model's units, and with its results in the units
// shown.
struct RowAnswer {
    const PointAnswer& answer;
    const PointAnswer& shown;
};

// Which settings make a column appear.
enum class ColumnUse { Always, WithGauge, WithLimits };

// A column's own storage for its cell, kept until the row is written (and
// holding what the last row left there): a text it writes, and a number it
// gives, which a workbook stores as a number.
struct CellBuffer {
    std::string text;
    double value = 0.0;
    Cell number(double number, std::string shown)
    {
        value = number;
        text = std::move(shown);
        return { text, &value };
    }
};

// A column of the output, with how its cell is taken from what the row read,
// its answer and the run's settings; a new column is one entry here. A
// cell's text is either a view of the row or written into the column's
// buffer; its number, where it is one, a double of the row or the buffer's.
struct OutputColumn {
    Column column;
    ColumnUse use;
    Cell (*take)(const RowValues& row, const RowAnswer& answer, const BatchSettings& settings, CellBuffer& buffer);
};

std::string_view fieldAt(const RowValues& row, std::size_t index)
{
    return index < row.fields.size() ? row.fields[index] : std::string_view();
}

Cell result(const std::string& text, const double& value, const PointAnswer& answer)
{
    if (answer.verdict != Verdict::Computed)
        return { text };
    return { text, &value };
}

// The input's columns as a workbook names them.
constexpr std::array<std::string_view, InputColumns.size()> InputTitles { textOf(&Texts::filterTitle),
    textOf(&Texts::sizeTitle), textOf(&Texts::mediumTitle), textOf(&Texts::flowTitle), textOf(&Texts::pressureTitle),
    textOf(&Texts::temperatureTitle), textOf(&Texts::relativeDensityTitle) };

// The number read from an input field, if any.
const double* inputNumber(const RowValues& row, const PointAnswer& answer, std::size_t index)
{
    const auto& entered = answer.entered;
    if (fieldAt(row, index).empty())
        return nullptr;
    if (row.typed && index >= 3 && index <= 5) {
        const std::optional<double>& typed = (*row.typed)[index - 3];
        return typed ? &*typed : nullptr;
    }
    switch (index) {
    case 3:
        return entered ? &entered->flow : nullptr;
    case 4:
        return entered ? &entered->pressure : nullptr;
    case 5:
        return entered ? &entered->temperature : nullptr;
    case 6:
        return row.relativeDensity ? &*row.relativeDensity : nullptr;
    default:
        return nullptr;
    }
}

// A test build may name a header with more columns of its own
// (TERVALO_EXTRA_BATCH_COLUMNS, defining TERVALO_EXTRA_BATCH_COLUMN_ROWS),
// to show that a column is one entry of the table below.
#ifdef TERVALO_EXTRA_BATCH_COLUMNS
#include TERVALO_EXTRA_BATCH_COLUMNS
#endif

constexpr auto ResultColumns = std::to_array<OutputColumn>({
    { { "pressure_drop", textOf(&Texts::pressureDropTitle) }, ColumnUse::Always,
        [](const RowValues&, const RowAnswer& answer, const BatchSettings&, CellBuffer&) {
            return result(answer.shown.pressureDropText, answer.shown.pressureDrop, answer.shown);
        } },
    { { "velocity", textOf(&Texts::velocityTitle) }, ColumnUse::Always,
        [](const RowValues&, const RowAnswer& answer, const BatchSettings&, CellBuffer&) {
            return result(answer.shown.velocityText, answer.shown.velocity, answer.shown);
        } },
    { { "message", textOf(&Texts::messageTitle) }, ColumnUse::Always,
        [](const RowValues&, const RowAnswer& answer, const BatchSettings&, CellBuffer&) -> Cell {
            return { answer.shown.message };
        } },
    // The pressure that entered the window's fields: none where a field
    // could not be read.
    { { "absolute_pressure", textOf(&Texts::absolutePressureTitle) }, ColumnUse::WithGauge,
        [](const RowValues& row, const RowAnswer& answer, const BatchSettings& settings, CellBuffer& buffer) -> Cell {
            if (!answer.answer.entered || !row.inputs || !row.inputs->fields.pressure.absolute)
                return {};
            const double absolute = *row.inputs->fields.pressure.absolute;
            return buffer.number(absolute, shortestText(absolute, settings.decimalSymbol));
        } },
    { { "within_limits", textOf(&Texts::withinLimitsTitle) }, ColumnUse::WithLimits,
        [](const RowValues&, const RowAnswer& answer, const BatchSettings& settings, CellBuffer&) -> Cell {
            if (answer.shown.verdict != Verdict::Computed)
                return {};
            return { withinLimits(answer.answer, *settings.limits) ? "true" : "false" };
        } },
    { { "binding_limit", textOf(&Texts::bindingLimitTitle) }, ColumnUse::WithLimits,
        [](const RowValues&, const RowAnswer& answer, const BatchSettings& settings, CellBuffer&) -> Cell {
            if (answer.shown.verdict != Verdict::Computed)
                return {};
            return { bindingLimitName(bindingLimit(answer.answer, *settings.limits)) };
        } },
#ifdef TERVALO_EXTRA_BATCH_COLUMNS
    TERVALO_EXTRA_BATCH_COLUMN_ROWS,
#endif
});

// A header with two columns of one name would make a column ambiguous to
// whoever reads the output by name.
constexpr bool namesAreDistinct()
{
    std::array<std::string_view, InputColumns.size() + ResultColumns.size()> all {};
    std::size_t count = 0;
    for (const std::string_view name : InputColumns)
        all[count++] = name;
    for (const OutputColumn& column : ResultColumns)
        all[count++] = column.column.name;
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            if (all[i] == all[j])
                return false;
    return true;
}
static_assert(namesAreDistinct(), "every batch column, input or result, needs a name of its own");

bool applies(ColumnUse use, const BatchSettings& settings)
{
    switch (use) {
    case ColumnUse::Always:
        return true;
    case ColumnUse::WithGauge:
        return settings.atmosphere.has_value();
    case ColumnUse::WithLimits:
        return settings.limits.has_value();
    }
    return false;
}

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The number of input columns the header names.
std::size_t checkHeader(CsvReader& reader)
{
    // The message of earlier versions, which scripts may hold, then the
    // optional column.
    std::string problem = "the header must be ";
    for (std::size_t i = 0; i < RequiredColumns; ++i)
        problem.append(i == 0 ? "" : ",").append(InputColumns[i]);
    for (std::size_t i = RequiredColumns; i < InputColumns.size(); ++i)
        problem.append(", optionally followed by ").append(InputColumns[i]);
    if (!reader.next())
        throw CsvFormatError(1, "the input is empty; " + problem);
    const auto fields = reader.fields();
    bool matches = fields.size() == RequiredColumns || fields.size() == InputColumns.size();
    for (std::size_t i = 0; matches && i < fields.size(); ++i) {
        std::string_view name = fields[i];
        // Spreadsheets saving "CSV UTF-8" put a byte order mark first.
        if (i == 0 && name.starts_with(ByteOrderMark))
            name.remove_prefix(ByteOrderMark.size());
        matches = name == InputColumns[i];
    }
    if (!matches)
        throw CsvFormatError(reader.line(), problem);
    return fields.size();
}

// The units of the input columns as their headers name them.
std::string_view flowMark(FlowUnit unit)
{
    switch (unit) {
    case FlowUnit::Normal:
        return "m³/h";
    case FlowUnit::Operating:
        return "m3/h operating";
    default:
        return unitRow<FlowUnit>(FlowUnits, unit).name;
    }
}

std::string_view temperatureMark(TemperatureUnit unit)
{
    switch (unit) {
    case TemperatureUnit::Celsius:
        return "°C";
    case TemperatureUnit::Fahrenheit:
        return "°F";
    default:
        return unitRow<TemperatureUnit>(TemperatureUnits, unit).name;
    }
}

class RowWriter {
public:
    RowWriter(std::unique_ptr<RowOutput> output, std::size_t inputColumns, const BatchSettings& settings)
        : m_output(std::move(output)), m_settings(settings), m_inputColumns(inputColumns),
          m_numbers(m_output->storesNumbers())
    {
        for (const OutputColumn& column : ResultColumns)
            if (applies(column.use, settings))
                m_columns.push_back(column);
        m_buffers.resize(m_columns.size());
        m_cells.resize(m_inputColumns + m_columns.size());
    }

    // The columns that hold a value in a unit name it where it is not the
    // model's.
    void header()
    {
        std::vector<Column> columns;
        for (std::size_t i = 0; i < m_inputColumns; ++i)
            columns.push_back({ InputColumns[i], InputTitles[i] });
        for (const OutputColumn& column : m_columns)
            columns.push_back(column.column);
        const InputUnits& units = m_settings.units;
        const ColumnUnit named[] = { { "flow", "m³/h", flowMark(units.flow) },
            { "pressure", "bar", unitRow<PressureUnit>(PressureUnits, units.pressure).name },
            { "temperature", "°C", temperatureMark(units.temperature) },
            { "pressure_drop", "mbar", unitRow<DropUnit>(DropUnits, m_settings.dropUnit).name },
            { "velocity", "m/s", unitRow<VelocityUnit>(VelocityUnits, m_settings.velocityUnit).name },
            // The pressure used stays in bar: named so beside a pressure typed in another unit.
            { "absolute_pressure", units.pressure == PressureUnit::Bar ? "bar" : "", "bar" } };
        const ShownColumns shown(columns, named);
        if (!m_numbers) {
            m_output->header(shown.columns());
            return;
        }
        // A workbook's titles say what a number is on: a flow at normal
        // conditions, a pressure gauge (the CSV names stay as they were).
        std::vector<Column> titled(shown.columns().begin(), shown.columns().end());
        for (Column& column : titled) {
            std::string title(column.title);
            constexpr std::string_view normal = "[m³/h]";
            if (column.name == "flow" && units.flow == FlowUnit::Normal && title.find(normal) != std::string::npos)
                title.replace(title.find(normal), normal.size(), "[m³/h at normal conditions]");
            else if (column.name.starts_with("pressure") && column.name != "pressure_drop" && m_settings.atmosphere
                && title.ends_with("]"))
                title.insert(title.size() - 1, " gauge");
            else
                continue;
            column.title = m_titles.emplace_back(std::move(title));
        }
        m_output->header(titled);
    }

    // The input fields, padded with empty ones or cut to the header's, and
    // the answer. A record read without quotes that has the header's fields
    // goes to the output as its text, where the output takes it so.
    void row(const CsvReader& record, const PointAnswer& answer, const std::optional<double>& relativeDensity,
        const PointAnswer& shown, const TypedNumbers* typed)
    {
        const auto fields = record.fields();
        if (!record.anyQuoted() && fields.size() == m_inputColumns && !m_numbers) {
            takeResults(values(fields, answer, relativeDensity, typed), { answer, shown });
            if (m_output->rowFromText(record.text(), record.delimiter(), std::span(m_cells).subspan(m_inputColumns)))
                return;
        }
        row(fields, answer, relativeDensity, shown, typed);
    }

    void row(std::span<const std::string_view> fields, const PointAnswer& answer,
        const std::optional<double>& relativeDensity, const PointAnswer& shown, const TypedNumbers* typed)
    {
        const RowValues read = values(fields, answer, relativeDensity, typed);
        for (std::size_t i = 0; i < m_inputColumns; ++i)
            m_cells[i] = { fieldAt(read, i), m_numbers ? inputNumber(read, answer, i) : nullptr };
        takeResults(read, { answer, shown });
        m_output->row(m_cells);
    }

    // A row that no point answers: only its message.
    void row(std::span<const std::string_view> fields, std::string message)
    {
        m_unanswered.message = std::move(message);
        row(fields, m_unanswered, std::nullopt, m_unanswered, nullptr);
    }

    RowOutput& output() { return *m_output; }

private:
    static RowValues values(std::span<const std::string_view> fields, const PointAnswer& answer,
        const std::optional<double>& relativeDensity, const TypedNumbers* typed)
    {
        return { fields, relativeDensity, typed, answer.inputs ? &*answer.inputs : nullptr };
    }

    void takeResults(const RowValues& read, const RowAnswer& answer)
    {
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            m_cells[m_inputColumns + i] = m_columns[i].take(read, answer, m_settings, m_buffers[i]);
    }

    std::deque<std::string> m_titles; // the workbook titles made in header()
    std::unique_ptr<RowOutput> m_output;
    const BatchSettings& m_settings;
    std::size_t m_inputColumns;
    bool m_numbers;
    // The result columns that the settings ask for.
    std::vector<OutputColumn> m_columns;
    // One per column, kept from row to row so that its storage is reused.
    std::vector<CellBuffer> m_buffers;
    std::vector<Cell> m_cells;
    PointAnswer m_unanswered = [] {
        PointAnswer answer;
        answer.verdict = Verdict::Fault;
        return answer;
    }();
};

std::string blankLineMessage(long line, std::size_t columns)
{
    return "Line " + std::to_string(line) + " is blank; a row has " + std::to_string(columns) + " fields.";
}

// The header's names joined by the input's delimiter, as its header line is.
std::string fieldCountMessage(long line, std::size_t count, std::size_t columns, char delimiter)
{
    std::string names;
    for (std::size_t i = 0; i < columns; ++i) {
        if (i > 0)
            names += delimiter;
        names.append(InputColumns[i]);
    }
    return "Line " + std::to_string(line) + " has " + std::to_string(count) + (count == 1 ? " field" : " fields")
        + "; a row has " + std::to_string(columns) + ": " + names + ".";
}

std::string encodingMessage(long line, std::string_view column)
{
    return "Line " + std::to_string(line) + ": the " + std::string(column) + " field is not valid UTF-8.";
}

// Blank lines are held back: at the end of the input they are no rows.
// Whatever comes after them makes them rows, a fault that stops the batch
// too.
struct BlankLines {
    long first = 0;
    long count = 0;

    void add(long line, long lines = 1)
    {
        if (count == 0)
            first = line;
        count += lines;
    }

    void answer(RowWriter& writer, std::size_t columns, BatchSummary& summary)
    {
        for (; count > 0; --count, ++first) {
            writer.row({}, blankLineMessage(first, columns));
            ++summary.rows;
            ++summary.notComputed;
        }
    }
};

// Answers the reader's records up to the end of its input; blank lines at
// the end are left in blanks. Before a row or fault is answered, answered is
// set. A CsvFormatError or InputError of the reader is passed on once the
// blank lines before it are answered and the output flushed.
void answerRecords(CsvReader& reader, RowWriter& writer, std::size_t columns, const BatchSettings& settings,
    BlankLines& blanks, BatchSummary& summary, bool& answered)
{
    const char32_t decimalSymbol = settings.decimalSymbol;
    PointAnswer answer;
    PointAnswer shown;
    TypedNumbers typedNumbers;
    std::string convertedFlow, convertedPressure, convertedTemperature; // in the model's units
    for (;;) {
        try {
            if (!reader.next())
                break;
        } catch (const CsvFormatError&) {
            answered = true;
            blanks.answer(writer, columns, summary);
            writer.output().flush();
            throw;
        } catch (const InputError&) {
            answered = true;
            blanks.answer(writer, columns, summary);
            writer.output().flush();
            throw;
        }
        const auto fields = reader.fields();
        if (reader.isBlank()) {
            blanks.add(reader.line());
            continue;
        }
        answered = true;
        blanks.answer(writer, columns, summary);
        ++summary.rows;
        if (fields.size() != columns) {
            writer.row(fields, fieldCountMessage(reader.line(), fields.size(), columns, reader.delimiter()));
            ++summary.notComputed;
            continue;
        }
        // An unquoted record's fields are valid UTF-8 when its text is: they
        // are split at ASCII bytes.
        std::size_t malformed = !reader.anyQuoted() && isValidUtf8(reader.text()) ? fields.size() : 0;
        while (malformed < fields.size() && isValidUtf8(fields[malformed]))
            ++malformed;
        if (malformed < fields.size()) {
            writer.row(fields, encodingMessage(reader.line(), InputColumns[malformed]));
            ++summary.notComputed;
            continue;
        }
        const PointTexts texts { fields[0], fields[1], fields[2], { fields[3], fields[4], fields[5] } };
        // An empty relative density is a row as any without the column.
        std::optional<double> relativeDensity;
        if (columns > RequiredColumns && !fields[RequiredColumns].empty()) {
            const GasReading gas = readRelativeDensity(fields[RequiredColumns], decimalSymbol);
            if (!gas.relativeDensity) {
                writer.row(fields, gas.message);
                ++summary.notComputed;
                continue;
            }
            relativeDensity = gas.relativeDensity;
        }
        const TypedNumbers* typed = nullptr;
        // The fields in the model's units, as answered.
        FieldTexts modelFields = texts.fields;
        bool converted = true;
        if (settings.units.defaults()) {
            answerTexts(texts, relativeDensity, settings.atmosphere, decimalSymbol, answer, settings.model);
        } else {
            for (std::size_t i = 0; i < typedNumbers.size(); ++i)
                typedNumbers[i] = storedNumber(fields[3 + i], decimalSymbol);
            typed = &typedNumbers;
            convertedFlow.assign(fields[3]);
            convertedPressure.assign(fields[4]);
            convertedTemperature.assign(fields[5]);
            modelFields = { convertedFlow, convertedPressure, convertedTemperature };
            try {
                convertInputs(settings.units, convertedFlow, convertedPressure, convertedTemperature,
                    relativeDensity ? *relativeDensity : mediumDensity(fields[2]), settings.atmosphere, decimalSymbol,
                    nullptr);
                modelFields = { convertedFlow, convertedPressure, convertedTemperature };
                answerTexts({ texts.filter, texts.size, texts.medium, modelFields }, relativeDensity,
                    settings.atmosphere, decimalSymbol, answer, settings.model);
            } catch (const UnitOverflowError& error) {
                answer = PointAnswer {};
                answer.verdict = Verdict::Fault;
                answer.message = error.what();
                converted = false;
            }
        }
        const PointAnswer* result = &answer;
        if (!settings.shownInModelUnits()) {
            shown = answer;
            showInUnits(shown, settings.dropUnit, settings.velocityUnit, decimalSymbol);
            result = &shown;
        }
        if (result->verdict != Verdict::Computed)
            ++summary.notComputed;
        else if (summary.model.add(answer) && summary.modelLine == 0)
            summary.modelLine = reader.line();
        // The point's own warnings whatever else the row holds, as for one
        // point: each field read on its own (a flow that cannot be read
        // leaves the pressure read), a label that names no row read here.
        std::optional<FieldsRead> readHere;
        if (!answer.inputs && converted)
            readHere = readFields(modelFields, decimalSymbol, settings.atmosphere);
        if (const FieldsRead* read = answer.inputs ? &answer.inputs->fields : readHere ? &*readHere : nullptr) {
            // The pressure column as typed, in the unit of the run.
            OperatingPointCheck check;
            check.absolutePressure = read->pressure.absolute;
            check.gauge = settings.atmosphere.has_value();
            check.typedPressure = fields[4];
            check.pressureUnit = unitRow<PressureUnit>(PressureUnits, settings.units.pressure).name;
            check.temperature = read->temperature;
            if (!relativeDensity && answer.inputs)
                check.shares = mediumShares(answer.inputs->mediumPosition);
            // The warnings' texts are written only for a kind no row has
            // given yet: the summary shows the first of each kind alone.
            const unsigned kinds = operatingPointWarningKinds(check);
            if (kinds != 0 && !summary.countKnown(kinds)) {
                for (PointWarning& warning : operatingPointWarningList(check, decimalSymbol))
                    summary.warn(std::move(warning), reader.line());
            }
        }
        writer.row(reader, answer, relativeDensity, *result, typed);
    }
}

void setDelimiter(CsvReader& reader, const BatchSettings& settings)
{
    if (settings.delimiter)
        reader.setDelimiter(*settings.delimiter);
    else
        reader.detectDelimiter();
}

CsvDialect dialectRead(const CsvReader& reader)
{
    return { reader.delimiter(), reader.endedWithCrLf() ? LineEnd::CrLf : LineEnd::Lf, reader.hadByteOrderMark() };
}

// made: an output already made for this input's header, or null.
BatchSummary runInOrder(std::FILE* input, const BatchOutputMaker& makeOutput, const BatchSettings& settings,
    std::unique_ptr<RowOutput> made)
{
    CsvReader reader(fileno(input));
    setDelimiter(reader, settings);
    const std::size_t columns = checkHeader(reader);
    RowWriter writer(made ? std::move(made) : makeOutput(dialectRead(reader)), columns, settings);
    writer.header();
    // The answers go out whenever the reader would wait for more input.
    reader.onWait([&writer] { writer.output().flush(); });
    BatchSummary summary;
    BlankLines blanks;
    bool answered = false;
    answerRecords(reader, writer, columns, settings, blanks, summary, answered);
    writer.output().finish();
    return summary;
}

// The file in parts of whole records, each answered by a worker of its own,
// the answers written in the parts' order: the same bytes as runInOrder.
constexpr std::size_t PartBytes = 1 << 18;

// Strings handed back once used, their storage kept for the next part, so
// that the memory stays what the parts in flight need.
class Buffers {
public:
    std::string take()
    {
        const std::lock_guard lock(m_mutex);
        if (m_free.empty())
            return {};
        std::string buffer = std::move(m_free.back());
        m_free.pop_back();
        return buffer;
    }

    void give(std::string&& buffer)
    {
        buffer.clear();
        const std::lock_guard lock(m_mutex);
        m_free.push_back(std::move(buffer));
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_free;
};

// The line ends in bytes, sixteen bytes at a time where the processor can.
long countLineEnds(std::string_view bytes)
{
    long count = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i lineEnd = _mm_set1_epi8('\n');
    for (; i + 16 <= bytes.size(); i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
        count += std::popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lineEnd))));
    }
#endif
    return count + std::count(bytes.begin() + static_cast<long>(i), bytes.end(), '\n');
}

// Whole records of the input, from a line on. The line the part begins on
// is the previous part's to give: each worker counts its own part's lines,
// so that the main thread, which cuts the parts, counts none.
struct Part {
    std::string bytes;
    std::shared_future<long> firstLine;
    // Given once the part's lines are counted: the line after the part.
    std::promise<long> nextLine;
    // False when the part stops inside a record that its reader must refuse.
    bool whole = true;
};

// Cuts the input after a line end outside quotes, which ends a record
// wherever the input is well-formed; where it is not, the part holds the
// fault, which its reader finds as the reader of the whole input would.
class PartSplitter {
public:
    PartSplitter(int input, Buffers& buffers) : m_input(input), m_buffers(buffers) { }

    // The next part; false when nothing is left. Throws InputError.
    bool next(Part& part)
    {
        if (m_done)
            return false;
        m_part = &part;
        for (;;) {
            scan();
            if (m_eof) {
                m_done = true;
                return take(m_pending.size(), true);
            }
            if (m_lastEnd >= PartBytes || (m_lastEnd > 0 && m_pending.size() >= 2 * PartBytes))
                return take(m_lastEnd, true);
            // No line end for longer than any record may be: the record is
            // refused, or a fault before it, in this part.
            if (m_lastEnd == 0 && m_pending.size() > 2 * CsvReader::DefaultMaxRecordSize) {
                m_done = true;
                return take(m_pending.size(), false);
            }
            readMore();
        }
    }

private:
    bool take(std::size_t size, bool whole)
    {
        m_part->whole = whole;
        m_part->bytes = m_buffers.take();
        m_part->bytes.assign(m_pending, 0, size);
        m_pending.erase(0, size);
        m_scanned -= size;
        m_lastEnd = 0;
        return !m_part->bytes.empty();
    }

    void readMore()
    {
        const std::size_t size = m_pending.size();
        m_pending.resize(size + PartBytes);
        for (;;) {
            const ssize_t count = ::read(m_input, m_pending.data() + size, PartBytes);
            if (count >= 0) {
                m_pending.resize(size + static_cast<std::size_t>(count));
                m_eof = count == 0;
                return;
            }
            if (errno != EINTR) {
                m_pending.resize(size);
                throw InputError(std::string("cannot read the input: ") + std::strerror(errno));
            }
        }
    }

    // Quotes, and the last line end outside them, in the bytes not yet
    // scanned.
    void scan()
    {
        const char* const data = m_pending.data();
        const char* p = data + m_scanned;
        const char* const end = data + m_pending.size();
        while (p < end) {
            const auto* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
            const char* stop = quote ? quote : end;
            if (!m_inQuotes) {
                if (const auto* last = platform::findLast(p, '\n', static_cast<std::size_t>(stop - p)))
                    m_lastEnd = static_cast<std::size_t>(last + 1 - data);
            }
            if (!quote)
                break;
            m_inQuotes = !m_inQuotes;
            p = quote + 1;
        }
        m_scanned = m_pending.size();
    }

    int m_input;
    Buffers& m_buffers;
    Part* m_part = nullptr;
    std::string m_pending;
    std::size_t m_scanned = 0;
    bool m_inQuotes = false;
    std::size_t m_lastEnd = 0; // after the last line end outside quotes
    bool m_eof = false;
    bool m_done = false;
};

struct PartAnswer {
    std::string rows;
    BatchSummary summary;
    BlankLines blanks; // at the part's end, not yet answered
    bool answered = false;
    std::exception_ptr fault;
};

// Workers that answer parts, each with a reader of its own.
class PartWorkers {
public:
    PartWorkers(unsigned count, std::size_t columns, const BatchSettings& settings, char delimiter,
        const RowOutput& output, Buffers& buffers)
        : m_columns(columns), m_settings(settings), m_delimiter(delimiter), m_output(output), m_buffers(buffers)
    {
        for (unsigned i = 0; i < count; ++i)
            m_threads.emplace_back([this] { work(); });
    }

    ~PartWorkers()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_queue.clear();
        }
        m_ready.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    std::future<PartAnswer> answer(Part part)
    {
        std::packaged_task<PartAnswer(CsvReader&)> task([this, part = std::move(part)](CsvReader& reader) mutable {
            const long lines = countLineEnds(part.bytes);
            long firstLine = 0;
            try {
                firstLine = part.firstLine.get();
            } catch (...) {
                // The part before was dropped unanswered (the run is ending).
                part.nextLine.set_exception(std::current_exception());
                throw;
            }
            part.nextLine.set_value(firstLine + lines);
            PartAnswer answer = answerPart(reader, part, firstLine);
            m_buffers.give(std::move(part.bytes));
            return answer;
        });
        std::future<PartAnswer> answer = task.get_future();
        {
            const std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(task));
        }
        m_ready.notify_one();
        return answer;
    }

private:
    PartAnswer answerPart(CsvReader& reader, const Part& part, long firstLine) const
    {
        PartAnswer answer;
        answer.rows = m_buffers.take();
        answer.rows.reserve(part.bytes.size() * 2);
        RowWriter writer(m_output.partOutput(answer.rows), m_columns, m_settings);
        reader.restart(part.bytes, firstLine, false);
        reader.setDelimiter(m_delimiter);
        try {
            answerRecords(reader, writer, m_columns, m_settings, answer.blanks, answer.summary, answer.answered);
        } catch (...) {
            answer.fault = std::current_exception();
        }
        if (!part.whole && !answer.fault)
            answer.fault = std::make_exception_ptr(std::logic_error("the batch's parts were cut inside a record"));
        writer.output().finish();
        return answer;
    }

    void work()
    {
        CsvReader reader(std::string_view(), 1, false);
        for (;;) {
            std::packaged_task<PartAnswer(CsvReader&)> task;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                if (m_stopping)
                    return;
                task = std::move(m_queue.front());
                m_queue.pop_front();
            }
            task(reader);
        }
    }

    std::size_t m_columns;
    const BatchSettings& m_settings;
    char m_delimiter;
    // Only its partOutput(), which the workers call at once.
    const RowOutput& m_output;
    Buffers& m_buffers;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::packaged_task<PartAnswer(CsvReader&)>> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

// Nothing, with nothing read, for anything but a regular file, one too small
// to be worth parts, or an output that cannot be written in parts, which is
// then left in made.
std::optional<BatchSummary> runInParts(int input, const BatchOutputMaker& makeOutput, const BatchSettings& settings,
    unsigned jobs, std::unique_ptr<RowOutput>& made)
{
    struct stat status { };
    if (fstat(input, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const off_t start = lseek(input, 0, SEEK_CUR);
    if (start < 0 || status.st_size - start < static_cast<off_t>(2 * PartBytes))
        return std::nullopt;

    Buffers buffers;
    PartSplitter splitter(input, buffers);
    Part part;
    splitter.next(part);
    // The header, read as runInOrder reads it; the rest of the part follows.
    CsvReader headerReader(part.bytes, 1, true);
    setDelimiter(headerReader, settings);
    const std::size_t columns = checkHeader(headerReader);
    std::unique_ptr<RowOutput> output = makeOutput(dialectRead(headerReader));
    std::string probe;
    if (!output->partOutput(probe)) {
        if (lseek(input, start, SEEK_SET) != start)
            throw InputError(std::string("cannot read the input: ") + std::strerror(errno));
        made = std::move(output);
        return std::nullopt;
    }
    const std::size_t headerBytes = headerReader.consumed();
    std::promise<long> headerLines;
    headerLines.set_value(
        1 + std::count(part.bytes.begin(), part.bytes.begin() + static_cast<long>(headerBytes), '\n'));
    part.firstLine = headerLines.get_future().share();
    part.bytes.erase(0, headerBytes);

    RowWriter writer(std::move(output), columns, settings);
    writer.header();
    BatchSummary summary;
    BlankLines carried; // from the parts before, all blank so far
    std::deque<std::future<PartAnswer>> waiting;
    const auto writeNext = [&] {
        PartAnswer answer = waiting.front().get();
        waiting.pop_front();
        if (answer.answered)
            carried.answer(writer, columns, summary);
        writer.output().rows(answer.rows);
        buffers.give(std::move(answer.rows));
        summary.add(answer.summary);
        if (answer.fault) {
            writer.output().flush();
            std::rethrow_exception(answer.fault);
        }
        if (answer.blanks.count > 0)
            carried.add(answer.blanks.first, answer.blanks.count);
    };

    PartWorkers workers(jobs, columns, settings, headerReader.delimiter(), writer.output(), buffers);
    try {
        do {
            std::shared_future<long> next = part.nextLine.get_future().share();
            waiting.push_back(workers.answer(std::move(part)));
            part = Part {};
            part.firstLine = std::move(next);
            while (waiting.size() > jobs)
                writeNext();
        } while (splitter.next(part));
    } catch (const InputError&) {
        while (!waiting.empty())
            writeNext();
        carried.answer(writer, columns, summary);
        writer.output().flush();
        throw;
    }
    while (!waiting.empty())
        writeNext();
    writer.output().finish();
    return summary;
}

} // namespace

bool BatchSummary::countKnown(unsigned kinds)
{
    unsigned known = 0;
    for (const BatchWarning& warning : warnings)
        known |= warningBit(warning.first.kind);
    if ((kinds & known) != kinds)
        return false;
    for (BatchWarning& warning : warnings) {
        if (kinds & warningBit(warning.first.kind))
            ++warning.rows;
    }
    return true;
}

void BatchSummary::warn(PointWarning warning, long line)
{
    for (BatchWarning& known : warnings) {
        if (known.first.kind == warning.kind) {
            ++known.rows;
            return;
        }
    }
    warnings.push_back({ std::move(warning), line, 1 });
}

void BatchSummary::add(const BatchSummary& later)
{
    rows += later.rows;
    notComputed += later.notComputed;
    model.add(later.model);
    if (modelLine == 0)
        modelLine = later.modelLine;
    for (const BatchWarning& warning : later.warnings) {
        const auto known = std::find_if(warnings.begin(), warnings.end(),
            [&warning](const BatchWarning& seen) { return seen.first.kind == warning.first.kind; });
        if (known == warnings.end())
            warnings.push_back(warning);
        else
            known->rows += warning.rows;
    }
}

std::vector<Column> batchResultColumns(const BatchSettings& settings)
{
    std::vector<Column> columns;
    for (const OutputColumn& column : ResultColumns)
        if (applies(column.use, settings))
            columns.push_back(column.column);
    return columns;
}

BatchSummary runBatch(
    std::FILE* input, const BatchOutputMaker& makeOutput, const BatchSettings& settings, unsigned jobs)
{
    std::unique_ptr<RowOutput> made;
    if (jobs > 1) {
        if (auto summary = runInParts(fileno(input), makeOutput, settings, jobs, made))
            return *summary;
    }
    return runInOrder(input, makeOutput, settings, std::move(made));
}

} // namespace tervalo::cli
