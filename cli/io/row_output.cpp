#include "cli/io/row_output.h"

namespace tervalo::cli {

ShownColumns::ShownColumns(std::span<const Column> columns, std::span<const ColumnUnit> units)
{
    for (const Column& column : columns) {
        Column shown = column;
        for (const ColumnUnit& unit : units) {
            if (unit.column != column.name || unit.unit == unit.modelUnit)
                continue;
            const std::string modelMark = "[" + std::string(unit.modelUnit) + "]";
            std::string title(column.title);
            if (const std::size_t at = title.find(modelMark); at != std::string::npos)
                title.replace(at, modelMark.size(), "[" + std::string(unit.unit) + "]");
            shown.name = m_names.emplace_back(std::string(column.name) + " [" + std::string(unit.unit) + "]");
            shown.title = m_names.emplace_back(std::move(title));
        }
        m_columns.push_back(shown);
    }
}

void CsvRowOutput::header(std::span<const Column> columns)
{
    for (const Column& column : columns)
        m_csv.field(column.name);
    m_csv.endRecord();
}

void CsvRowOutput::row(std::span<const Cell> cells)
{
    for (const Cell& cell : cells)
        m_csv.field(cell.text);
    m_csv.endRecord();
}

bool CsvRowOutput::rowFromText(std::string_view text, char delimiter, std::span<const Cell> results)
{
    if (delimiter != m_csv.delimiter())
        return false;
    m_csv.fields(text);
    row(results);
    return true;
}

} // namespace tervalo::cli
