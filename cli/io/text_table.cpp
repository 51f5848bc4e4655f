#include "cli/io/text_table.h"

#include "cli/io/utf8.h"

#include <algorithm>

namespace tervalo::cli {

TextTable::TextTable(std::vector<TextColumn> columns) : m_columns(std::move(columns))
{
}

void TextTable::addRow(std::vector<std::string> cells)
{
    cells.resize(m_columns.size());
    m_rows.push_back(std::move(cells));
}

std::string TextTable::render() const
{
    std::vector<std::size_t> widths;
    for (const TextColumn& column : m_columns)
        widths.push_back(characterCount(column.heading));
    for (const auto& row : m_rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], characterCount(row[i]));
    }
    std::string text;
    const auto line = [&](const auto& cellAt) {
        std::string out;
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            const std::string_view cell = cellAt(i);
            const std::size_t fill = widths[i] - characterCount(cell);
            if (i > 0)
                out += "  ";
            if (m_columns[i].align == Align::Right)
                out.append(fill, ' ');
            out.append(cell);
            if (m_columns[i].align == Align::Left)
                out.append(fill, ' ');
        }
        out.erase(out.find_last_not_of(' ') + 1);
        text.append(out).append("\n");
    };
    line([this](std::size_t i) { return m_columns[i].heading; });
    for (const auto& row : m_rows)
        line([&row](std::size_t i) { return std::string_view(row[i]); });
    return text;
}

} // namespace tervalo::cli
