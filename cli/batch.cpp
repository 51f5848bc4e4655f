#include "cli/batch.h"

#include "cli/csv_reader.h"
#include "cli/csv_writer.h"
#include "cli/point_text.h"
#include "cli/utf8.h"
#include "core/gas.h"
#include "core/number_text.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tervalo::cli {

namespace {

constexpr auto& InputColumns = BatchInputColumns;
constexpr std::size_t RequiredColumns = 6;

// A row as read and answered: what every column's function sees, so that no
// column reads a field a second time.
struct BatchRow {
    std::span<const std::string_view> fields; // as in the input, maybe fewer or more than the header's
    const PointAnswer& answer;
    const std::optional<double>& relativeDensity; // the relative_density field as read
    const BatchSettings& settings;
};

// Which settings make a column appear.
enum class ColumnUse { Always, WithGauge, WithLimits };

// A column of the output, with how its cell is taken from the row; a new
// column is one entry here. A cell's text is either a view of the row or
// written into the column's buffer (which holds what the last row left
// there), kept until the row is written.
struct OutputColumn {
    Column column;
    ColumnUse use;
    Cell (*take)(const BatchRow& row, std::string& buffer);
};

std::string_view fieldAt(const BatchRow& row, std::size_t index)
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
constexpr std::array<std::string_view, InputColumns.size()> InputTitles { "Filter", "Size", "Medium", "Flow [m³/h]",
    "Pressure [bar]", "Temperature [°C]", "Relative density" };

// The number read from an input field, if any.
const double* inputNumber(const BatchRow& row, std::size_t index)
{
    const auto& entered = row.answer.entered;
    if (fieldAt(row, index).empty())
        return nullptr;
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

constexpr std::array<OutputColumn, 6> ResultColumns { {
    { { "pressure_drop", "Pressure drop [mbar]" }, ColumnUse::Always,
        [](const BatchRow& row, std::string&) {
            return result(row.answer.pressureDropText, row.answer.pressureDrop, row.answer);
        } },
    { { "velocity", "Velocity [m/s]" }, ColumnUse::Always,
        [](const BatchRow& row, std::string&) {
            return result(row.answer.velocityText, row.answer.velocity, row.answer);
        } },
    { { "message", "Message" }, ColumnUse::Always,
        [](const BatchRow& row, std::string&) -> Cell { return { row.answer.message }; } },
    { { "absolute_pressure", "Absolute pressure [bar]" }, ColumnUse::WithGauge,
        [](const BatchRow& row, std::string& buffer) -> Cell {
            if (!row.answer.entered || fieldAt(row, 4).empty())
                return {};
            buffer = shortestText(row.answer.entered->absolutePressure, row.settings.decimalSymbol);
            return { buffer, &row.answer.entered->absolutePressure };
        } },
    { { "within_limits", "Within limits" }, ColumnUse::WithLimits,
        [](const BatchRow& row, std::string&) -> Cell {
            if (row.answer.verdict != Verdict::Computed)
                return {};
            return { withinLimits(row.answer, *row.settings.limits) ? "true" : "false" };
        } },
    { { "binding_limit", "Binding limit" }, ColumnUse::WithLimits,
        [](const BatchRow& row, std::string&) -> Cell {
            if (row.answer.verdict != Verdict::Computed)
                return {};
            return { bindingLimitName(bindingLimit(row.answer, *row.settings.limits)) };
        } },
} };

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

    void header()
    {
        std::vector<Column> columns;
        for (std::size_t i = 0; i < m_inputColumns; ++i)
            columns.push_back({ InputColumns[i], InputTitles[i] });
        for (const OutputColumn& column : m_columns)
            columns.push_back(column.column);
        m_output->header(columns);
    }

    // The input fields, padded with empty ones or cut to the header's, and
    // the answer. A record read without quotes that has the header's fields
    // goes to the output as its text, where the output takes it so.
    void row(const CsvReader& record, const PointAnswer& answer, const std::optional<double>& relativeDensity)
    {
        const auto fields = record.fields();
        if (!record.anyQuoted() && fields.size() == m_inputColumns && !m_numbers) {
            const BatchRow read { fields, answer, relativeDensity, m_settings };
            takeResults(read);
            if (m_output->rowFromText(record.text(), record.delimiter(), std::span(m_cells).subspan(m_inputColumns)))
                return;
        }
        row(fields, answer, relativeDensity);
    }

    void row(std::span<const std::string_view> fields, const PointAnswer& answer,
        const std::optional<double>& relativeDensity = std::nullopt)
    {
        const BatchRow read { fields, answer, relativeDensity, m_settings };
        for (std::size_t i = 0; i < m_inputColumns; ++i)
            m_cells[i] = { fieldAt(read, i), m_numbers ? inputNumber(read, i) : nullptr };
        takeResults(read);
        m_output->row(m_cells);
    }

    // A row that no point answers: only its message.
    void row(std::span<const std::string_view> fields, std::string message)
    {
        m_unanswered.message = std::move(message);
        row(fields, m_unanswered);
    }

    RowOutput& output() { return *m_output; }

private:
    void takeResults(const BatchRow& read)
    {
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            m_cells[m_inputColumns + i] = m_columns[i].take(read, m_buffers[i]);
    }

    std::unique_ptr<RowOutput> m_output;
    const BatchSettings& m_settings;
    std::size_t m_inputColumns;
    bool m_numbers;
    // The result columns that the settings ask for.
    std::vector<OutputColumn> m_columns;
    // One per column, kept from row to row so that its storage is reused.
    std::vector<std::string> m_buffers;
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

std::string fieldCountMessage(long line, std::size_t count, std::size_t columns)
{
    std::string names;
    for (std::size_t i = 0; i < columns; ++i)
        names.append(i > 0 ? "," : "").append(InputColumns[i]);
    return "Line " + std::to_string(line) + " has " + std::to_string(count) + (count == 1 ? " field" : " fields")
        + "; a row has " + std::to_string(columns) + ": " + names + ".";
}

std::string encodingMessage(long line, std::string_view column)
{
    return "Line " + std::to_string(line) + ": the " + std::string(column) + " field is not valid UTF-8.";
}

} // namespace

std::vector<Column> batchResultColumns(const BatchSettings& settings)
{
    std::vector<Column> columns;
    for (const OutputColumn& column : ResultColumns)
        if (applies(column.use, settings))
            columns.push_back(column.column);
    return columns;
}

BatchSummary runBatch(std::FILE* input, const BatchOutputMaker& makeOutput, const BatchSettings& settings)
{
    const char32_t decimalSymbol = settings.decimalSymbol;
    CsvReader reader(fileno(input));
    if (settings.delimiter)
        reader.setDelimiter(*settings.delimiter);
    else
        reader.detectDelimiter();
    const std::size_t columns = checkHeader(reader);
    const CsvDialect dialect { reader.delimiter(), reader.endedWithCrLf() ? LineEnd::CrLf : LineEnd::Lf,
        reader.hadByteOrderMark() };
    RowWriter writer(makeOutput(dialect), columns, settings);
    writer.header();
    // The answers go out whenever the reader would wait for more input.
    reader.onWait([&writer] { writer.output().flush(); });

    BatchSummary summary;
    PointAnswer answer;
    // Blank lines are held back: at the end of the input they are no rows.
    // Whatever comes after them makes them rows, a fault that stops the batch
    // too.
    long firstBlankLine = 0;
    long blankLines = 0;
    const auto answerBlankLines = [&] {
        for (; blankLines > 0; --blankLines, ++firstBlankLine) {
            writer.row({}, blankLineMessage(firstBlankLine, columns));
            ++summary.rows;
            ++summary.notComputed;
        }
    };
    for (;;) {
        try {
            if (!reader.next())
                break;
        } catch (const CsvFormatError&) {
            answerBlankLines();
            writer.output().flush();
            throw;
        } catch (const InputError&) {
            answerBlankLines();
            writer.output().flush();
            throw;
        }
        const auto fields = reader.fields();
        if (reader.isBlank()) {
            if (blankLines++ == 0)
                firstBlankLine = reader.line();
            continue;
        }
        answerBlankLines();
        ++summary.rows;
        if (fields.size() != columns) {
            writer.row(fields, fieldCountMessage(reader.line(), fields.size(), columns));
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
        answerTexts(texts, relativeDensity, settings.atmosphere, decimalSymbol, answer);
        if (answer.verdict != Verdict::Computed)
            ++summary.notComputed;
        writer.row(reader, answer, relativeDensity);
    }
    writer.output().finish();
    return summary;
}

} // namespace tervalo::cli
