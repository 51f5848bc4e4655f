#pragma once

// The CSV dialect options of the subcommands that write rows: the output's
// delimiter, line end and byte order mark, and for the batch the input's
// delimiter.

#include "cli/io/row_output.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

namespace tervalo::cli {

// --output-delimiter C, --crlf/--lf, --bom/--no-bom.
class DialectOptions {
public:
    explicit DialectOptions(CLI::App& app);
    // What was chosen; a bad delimiter is a UsageError.
    DialectChoice choice() const;

private:
    CLI::Option* m_delimiter = nullptr;
    std::string m_delimiterText;
    CLI::Option* m_crlf = nullptr;
    CLI::Option* m_lf = nullptr;
    CLI::Option* m_bom = nullptr;
    CLI::Option* m_noBom = nullptr;
    bool m_crlfSet = false;
    bool m_lfSet = false;
    bool m_bomSet = false;
    bool m_noBomSet = false;
};

// Where rows go: -o FILE.xlsx writes a workbook, otherwise CSV on standard
// output in the dialect of the options above.
class RowsOutputOptions {
public:
    explicit RowsOutputOptions(CLI::App& app);
    // Whether -o asks for a workbook; a name not ending in .xlsx is a
    // UsageError.
    bool workbook() const;
    // The usage errors of these options, before anything is read or written.
    void check() const;
    // The output, for CSV in the choices made over base; throws OutputError
    // when the workbook cannot be made.
    std::unique_ptr<RowOutput> open(CsvDialect base = {}) const;

private:
    DialectOptions m_dialect;
    CLI::Option* m_file = nullptr;
    std::string m_path;
};

// ",", ";" or a tab (typed as a tab, "tab" or "\t") as a delimiter; a
// UsageError naming the option otherwise.
char readDelimiter(std::string_view option, const std::string& text);

} // namespace tervalo::cli
