#include "cli/batch.h"

#include "cli/csv_reader.h"
#include "cli/csv_writer.h"
#include "cli/point_text.h"
#include "cli/utf8.h"
#include "core/gas.h"

#include <array>
#include <string>
#include <string_view>

namespace tervalo::cli {

namespace {

constexpr auto& InputColumns = BatchInputColumns;
constexpr std::size_t RequiredColumns = 6;
// The columns after the input's, each with how it is taken from the answer;
// a new column is one row here. A column takes its text either as a view of
// the answer or written into the row's buffer (empty when the row starts),
// which the writer keeps until the row is written.
struct ResultColumn {
    std::string_view name;
    std::string_view (*take)(const PointAnswer& answer, std::string& buffer);
};

constexpr std::array<ResultColumn, 3> ResultColumns { {
    { "pressure_drop",
        [](const PointAnswer& answer, std::string&) -> std::string_view { return answer.pressureDropText; } },
    { "velocity", [](const PointAnswer& answer, std::string&) -> std::string_view { return answer.velocityText; } },
    { "message", [](const PointAnswer& answer, std::string&) -> std::string_view { return answer.message; } },
} };

constexpr std::array<std::string_view, ResultColumns.size()> ResultColumnNames = [] {
    std::array<std::string_view, ResultColumns.size()> names {};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = ResultColumns[i].name;
    return names;
}();

// A header with two columns of one name would make a column ambiguous to
// whoever reads the output by name.
constexpr bool namesAreDistinct()
{
    std::array<std::string_view, InputColumns.size() + ResultColumns.size()> all {};
    std::size_t count = 0;
    for (std::string_view name : InputColumns)
        all[count++] = name;
    for (std::string_view name : ResultColumnNames)
        all[count++] = name;
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            if (all[i] == all[j])
                return false;
    return true;
}
static_assert(namesAreDistinct(), "every batch column, input or result, needs a name of its own");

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
    RowWriter(std::FILE* output, std::size_t inputColumns) : m_csv(output), m_inputColumns(inputColumns) { }

    void header()
    {
        for (std::size_t i = 0; i < m_inputColumns; ++i)
            m_csv.field(InputColumns[i]);
        for (const ResultColumn& column : ResultColumns)
            m_csv.field(column.name);
        m_csv.endRecord();
    }

    // The input fields, padded with empty ones or cut to the header's, and
    // the answer. A record read without quotes that has the header's fields
    // is echoed as its text, in one copy.
    void row(const CsvReader& record, const PointAnswer& answer)
    {
        const auto fields = record.fields();
        if (!record.anyQuoted() && fields.size() == m_inputColumns) {
            m_csv.fields(record.text());
            results(answer);
        } else {
            row(fields, answer);
        }
    }

    void row(std::span<const std::string_view> fields, const PointAnswer& answer)
    {
        for (std::size_t i = 0; i < m_inputColumns; ++i)
            m_csv.field(i < fields.size() ? fields[i] : std::string_view());
        results(answer);
    }

    // A row that no point answers: only its message.
    void row(std::span<const std::string_view> fields, std::string message)
    {
        m_unanswered.message = std::move(message);
        row(fields, m_unanswered);
    }

    void flush() { m_csv.flush(); }

private:
    void results(const PointAnswer& answer)
    {
        for (std::size_t i = 0; i < ResultColumns.size(); ++i) {
            m_buffers[i].clear();
            m_csv.field(ResultColumns[i].take(answer, m_buffers[i]));
        }
        m_csv.endRecord();
    }

    CsvWriter m_csv;
    std::size_t m_inputColumns;
    // One per result column, kept from row to row so that its storage is
    // reused.
    std::array<std::string, ResultColumns.size()> m_buffers;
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

std::span<const std::string_view> batchResultColumns()
{
    return ResultColumnNames;
}

BatchSummary runBatch(std::FILE* input, std::FILE* output, char32_t decimalSymbol)
{
    CsvReader reader(fileno(input));
    const std::size_t columns = checkHeader(reader);
    RowWriter writer(output, columns);
    writer.header();
    // The answers go out whenever the reader would wait for more input.
    reader.onWait([&writer] { writer.flush(); });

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
            throw;
        } catch (const InputError&) {
            answerBlankLines();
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
        if (columns > RequiredColumns && !fields[RequiredColumns].empty()) {
            const GasReading gas = readRelativeDensity(fields[RequiredColumns], decimalSymbol);
            if (!gas.relativeDensity) {
                writer.row(fields, gas.message);
                ++summary.notComputed;
                continue;
            }
            answerTexts(texts, *gas.relativeDensity, decimalSymbol, answer);
        } else {
            answerTexts(texts, decimalSymbol, answer);
        }
        if (answer.verdict != Verdict::Computed)
            ++summary.notComputed;
        writer.row(reader, answer);
    }
    writer.flush();
    return summary;
}

} // namespace tervalo::cli
