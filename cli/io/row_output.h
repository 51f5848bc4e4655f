#pragma once

// Rows of results, written as CSV or into a workbook: the subcommands build
// their rows once, as cells, and the output decides how each cell is stored.

#include "cli/io/csv_writer.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tervalo::cli {

struct Column {
    std::string_view name; // the CSV header's, as in the JSON: "pressure_drop"
    std::string_view title; // a workbook's header, with the unit: "Pressure drop [mbar]"
};

// The columns of a run whose results are shown in other units: each column
// named here gets the unit in its title in place of the model's ("Pressure
// drop [psi]"), and in its CSV name too ("pressure_drop [psi]"), so that no
// reader takes the numbers for the model's; a column in the model's unit
// keeps its names. The names live in the object.
struct ColumnUnit {
    std::string_view column; // the CSV name: "pressure_drop"
    std::string_view modelUnit; // as the title has it: "mbar"
    std::string_view unit; // the one shown
};
class ShownColumns {
public:
    ShownColumns(std::span<const Column> columns, std::span<const ColumnUnit> units);
    std::span<const Column> columns() const { return m_columns; }

private:
    std::deque<std::string> m_names;
    std::vector<Column> m_columns;
};

// A cell: its text as shown, and the stored double it stands for when it is
// a number (null otherwise; it points into the row, valid until the row has
// been written). A workbook stores the number; CSV writes the text.
struct Cell {
    std::string_view text;
    const double* number = nullptr;
};

// A fact beside the rows (the basis they were worked out on): its name, and
// its value as text or as the stored double.
struct NamedFact {
    std::string name;
    std::string text;
    std::optional<double> number;
};

class RowOutput {
public:
    virtual ~RowOutput() = default;
    // Whether cells' numbers are stored; a writer of texts alone saves its
    // rows the work of finding them.
    virtual bool storesNumbers() const = 0;
    virtual void header(std::span<const Column> columns) = 0;
    virtual void row(std::span<const Cell> cells) = 0;
    // A row whose first cells are a record's text as read, their fields
    // joined by delimiter and none in need of quotes (an unquoted record),
    // followed by the results; false, and nothing written, when the output
    // cannot take the text so, and row() must have every cell.
    virtual bool rowFromText(std::string_view, char, std::span<const Cell>) { return false; }
    // An output of the same kind and dialect that writes rows, no header and
    // no byte order mark, to the end of sink, for rows answered apart whose
    // text the batch hands back to rows(); null where the output cannot be
    // written in parts.
    virtual std::unique_ptr<RowOutput> partOutput(std::string&) const { return nullptr; }
    // Rows that a partOutput() wrote, after those written so far.
    virtual void rows(std::string_view) { }
    // The facts the rows rest on, for an output that keeps them beside the
    // rows (a workbook's second sheet); CSV has no place for them. Before
    // finish().
    virtual void basis(std::vector<NamedFact>) { }
    // What has been written so far goes out now, where the output allows it
    // (CSV on a pipe); throws OutputError.
    virtual void flush() = 0;
    // Everything written: the output is complete. Throws OutputError; an
    // output destroyed without finish() leaves nothing behind that it made.
    virtual void finish() = 0;
};

// CSV on a stream, in a dialect.
class CsvRowOutput : public RowOutput {
public:
    CsvRowOutput(std::FILE* output, CsvDialect dialect) : m_csv(output, 1 << 18, dialect), m_dialect(dialect) { }
    CsvRowOutput(std::string& sink, CsvDialect dialect) : m_csv(sink, 1 << 16, dialect), m_dialect(dialect) { }
    bool storesNumbers() const override { return false; }
    void header(std::span<const Column> columns) override;
    void row(std::span<const Cell> cells) override;
    // Only in the same delimiter.
    bool rowFromText(std::string_view text, char delimiter, std::span<const Cell> results) override;
    std::unique_ptr<RowOutput> partOutput(std::string& sink) const override
    {
        CsvDialect dialect = m_dialect;
        dialect.byteOrderMark = false;
        return std::make_unique<CsvRowOutput>(sink, dialect);
    }
    void rows(std::string_view text) override { m_csv.records(text); }
    void flush() override { m_csv.flush(); }
    void finish() override { m_csv.flush(); }

private:
    CsvWriter m_csv;
    CsvDialect m_dialect;
};

// What a user chose of the output's dialect; each choice not made is taken
// from the input's (the batch), or from the plain dialect.
struct DialectChoice {
    std::optional<char> delimiter;
    std::optional<LineEnd> lineEnd;
    std::optional<bool> byteOrderMark;

    CsvDialect over(CsvDialect base) const
    {
        return { delimiter.value_or(base.delimiter), lineEnd.value_or(base.lineEnd),
            byteOrderMark.value_or(base.byteOrderMark) };
    }
};

} // namespace tervalo::cli
