#include "cli/row_output.h"

namespace tervalo::cli {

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
