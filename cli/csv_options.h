#pragma once

// The CSV dialect options of the subcommands that write rows: the output's
// delimiter, line end and byte order mark, and for the batch the input's
// delimiter.

#include "cli/row_output.h"

#include <CLI/CLI.hpp>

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

// ",", ";" or a tab (typed as a tab, "tab" or "\t") as a delimiter; a
// UsageError naming the option otherwise.
char readDelimiter(std::string_view option, const std::string& text);

} // namespace tervalo::cli
