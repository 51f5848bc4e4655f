#pragma once

// Aligned text columns for the subcommands' tables: each column as wide as
// its widest cell (characters, not bytes), two spaces apart, numbers to the
// right, words to the left, no spaces at the end of a line.

#include <string>
#include <string_view>
#include <vector>

namespace tervalo::cli {

enum class Align { Left, Right };

struct TextColumn {
    std::string_view heading;
    Align align = Align::Left;
};

class TextTable {
public:
    explicit TextTable(std::vector<TextColumn> columns);
    // One cell per column; fewer leave the rest empty.
    void addRow(std::vector<std::string> cells);
    std::string render() const;

private:
    std::vector<TextColumn> m_columns;
    std::vector<std::vector<std::string>> m_rows;
};

} // namespace tervalo::cli
