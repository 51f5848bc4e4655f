#include "cli/xlsx_output.h"

#include "cli/utf8.h"

#include <xlsxwriter.h>

#include <locale.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace tervalo::cli {

namespace {

// Columns are at least this wide, and at most that, in characters.
constexpr double MinimumWidth = 8;
constexpr double MaximumWidth = 80;

class WorkbookOutput : public RowOutput {
public:
    explicit WorkbookOutput(const std::string& path) : m_path(path)
    {
        const std::filesystem::path target(path);
        const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
        // Beside the target, so that the rename stays on one file system.
        std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
        const int fd = mkstemp(pattern.data());
        if (fd < 0)
            throw OutputError("cannot write '" + path + "': " + std::strerror(errno));
        // The permissions of any file the user makes, not mkstemp's 0600.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
        ::close(fd);
        m_temporary = pattern;
        m_folder = folder.string();
        lxw_workbook_options options {};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = m_folder.data();
        options.use_zip64 = LXW_TRUE;
        m_workbook = workbook_new_opt(m_temporary.c_str(), &options);
        if (!m_workbook) {
            std::remove(m_temporary.c_str());
            throw OutputError("cannot write '" + path + "'");
        }
        m_sheet = workbook_add_worksheet(m_workbook, nullptr);
        // libxlsxwriter writes numbers with snprintf, which follows the
        // locale's decimal point; the file's XML wants '.'.
        m_cLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
        if (m_cLocale)
            m_previousLocale = uselocale(m_cLocale);
        m_number = workbook_add_format(m_workbook);
        format_set_num_format(m_number, "0.000");
        m_title = workbook_add_format(m_workbook);
        format_set_bold(m_title);
    }

    ~WorkbookOutput() override
    {
        if (m_workbook) {
            // Closing is the only way to free it; what it wrote goes.
            workbook_close(m_workbook);
        }
        if (!m_temporary.empty())
            std::remove(m_temporary.c_str());
        if (m_cLocale) {
            uselocale(m_previousLocale);
            freelocale(m_cLocale);
        }
    }

    bool storesNumbers() const override { return true; }

    void header(std::span<const Column> columns) override
    {
        m_widths.assign(columns.size(), MinimumWidth);
        for (std::size_t i = 0; i < columns.size(); ++i)
            write(0, i, { columns[i].title }, m_title);
        worksheet_freeze_panes(m_sheet, 1, 0);
        m_row = 1;
    }

    void row(std::span<const Cell> cells) override
    {
        for (std::size_t i = 0; i < cells.size(); ++i)
            write(m_row, i, cells[i], m_number);
        ++m_row;
    }

    void flush() override { }

    void finish() override
    {
        if (!m_widths.empty()) {
            worksheet_autofilter(m_sheet, 0, 0, m_row - 1, static_cast<lxw_col_t>(m_widths.size() - 1));
            for (std::size_t i = 0; i < m_widths.size(); ++i) {
                const auto column = static_cast<lxw_col_t>(i);
                // Room for the filter's button beside the title.
                worksheet_set_column(m_sheet, column, column, std::min(m_widths[i] + 3, MaximumWidth), nullptr);
            }
        }
        const lxw_error error = workbook_close(m_workbook);
        m_workbook = nullptr;
        if (error != LXW_NO_ERROR)
            throw OutputError("cannot write '" + m_path + "': " + lxw_strerror(error));
        if (std::rename(m_temporary.c_str(), m_path.c_str()) != 0)
            throw OutputError("cannot write '" + m_path + "': " + std::strerror(errno));
        m_temporary.clear();
    }

private:
    void write(lxw_row_t row, std::size_t index, const Cell& cell, lxw_format* numberFormat)
    {
        const auto column = static_cast<lxw_col_t>(index);
        if (index < m_widths.size()) {
            const double width = static_cast<double>(characterCount(cell.text));
            m_widths[index] = std::max(m_widths[index], width);
        }
        lxw_error error = LXW_NO_ERROR;
        if (cell.number) {
            error = worksheet_write_number(m_sheet, row, column, *cell.number, numberFormat);
        } else if (!cell.text.empty()) {
            // A field's bytes that are not UTF-8 would spoil the sheet's XML.
            m_text.assign(cell.text);
            if (!isValidUtf8(m_text))
                m_text = replaceInvalidUtf8(m_text);
            error = worksheet_write_string(m_sheet, row, column, m_text.c_str(), row == 0 ? m_title : nullptr);
        }
        if (error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE && row >= LXW_ROW_MAX) {
            throw OutputError("cannot write '" + m_path + "': a sheet holds at most " + std::to_string(LXW_ROW_MAX)
                + " rows, the header's included");
        }
        if (error != LXW_NO_ERROR)
            throw OutputError("cannot write '" + m_path + "': " + lxw_strerror(error));
    }

    std::string m_path;
    std::string m_temporary;
    std::string m_folder;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_number = nullptr;
    lxw_format* m_title = nullptr;
    lxw_row_t m_row = 0;
    std::vector<double> m_widths;
    std::string m_text;
    locale_t m_cLocale = nullptr;
    locale_t m_previousLocale = nullptr;
};

} // namespace

std::unique_ptr<RowOutput> makeWorkbookOutput(const std::string& path)
{
    return std::make_unique<WorkbookOutput>(path);
}

bool isWorkbookName(std::string_view path)
{
    if (path.size() < 5)
        return false;
    std::string extension(path.substr(path.size() - 5));
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".xlsx";
}

} // namespace tervalo::cli
