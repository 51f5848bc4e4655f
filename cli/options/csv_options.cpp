#include "cli/options/csv_options.h"

#include "cli/commands/command.h"
#include "cli/texts.h"
#include "cli/io/xlsx_output.h"

namespace tervalo::cli {

char readDelimiter(std::string_view option, const std::string& text)
{
    if (text == "," || text == ";")
        return text[0];
    if (text == "\t" || text == "tab" || text == "\\t")
        return '\t';
    throw UsageError(textOf(&Texts::delimiterChoices, { option, text }));
}

DialectOptions::DialectOptions(CLI::App& app)
{
    m_delimiter
        = app.add_option("--output-delimiter", m_delimiterText, std::string(textOf(&Texts::outputDelimiterOption)))
              ->type_name("C");
    m_crlf = app.add_flag("--crlf", m_crlfSet, std::string(textOf(&Texts::crlfOption)));
    m_lf = app.add_flag("--lf", m_lfSet, std::string(textOf(&Texts::lfOption)));
    m_bom = app.add_flag("--bom", m_bomSet, std::string(textOf(&Texts::bomOption)));
    m_noBom = app.add_flag("--no-bom", m_noBomSet, std::string(textOf(&Texts::noBomOption)));
}

DialectChoice DialectOptions::choice() const
{
    DialectChoice choice;
    if (m_crlfSet && m_lfSet)
        throw UsageError(std::string(textOf(&Texts::crlfAndLf)));
    if (m_bomSet && m_noBomSet)
        throw UsageError(std::string(textOf(&Texts::bomAndNoBom)));
    if (m_delimiter->count() > 0)
        choice.delimiter = readDelimiter("--output-delimiter", m_delimiterText);
    if (m_crlf->count() > 0)
        choice.lineEnd = LineEnd::CrLf;
    else if (m_lf->count() > 0)
        choice.lineEnd = LineEnd::Lf;
    if (m_bom->count() > 0)
        choice.byteOrderMark = true;
    else if (m_noBom->count() > 0)
        choice.byteOrderMark = false;
    return choice;
}

RowsOutputOptions::RowsOutputOptions(CLI::App& app) : m_dialect(app)
{
    m_file = app.add_option("-o,--output", m_path, std::string(textOf(&Texts::workbookOption)))->type_name("FILE");
}

bool RowsOutputOptions::workbook() const
{
    if (m_file->count() == 0)
        return false;
    if (!isWorkbookName(m_path))
        throw UsageError(textOf(&Texts::notWorkbookName, { m_path }));
    return true;
}

void RowsOutputOptions::check() const
{
    workbook();
    m_dialect.choice();
}

std::unique_ptr<RowOutput> RowsOutputOptions::open(CsvDialect base) const
{
    if (workbook())
        return makeWorkbookOutput(m_path);
    return std::make_unique<CsvRowOutput>(stdout, m_dialect.choice().over(base));
}

} // namespace tervalo::cli
