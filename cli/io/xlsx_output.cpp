#include "cli/io/xlsx_output.h"

#include "cli/io/removed_on_signal.h"
#include "cli/io/utf8.h"
#include "cli/io/workbook_library.h"
#include "cli/platform/system.h"
#include "cli/texts.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

namespace tervalo::cli {

namespace {

// The libraries' functions (loaded by makeWorkbookOutput before any is used).
const WorkbookLibrary& lib()
{
    return workbookLibrary();
}

// libxlsxwriter writes a number with 16 significant digits, and a double
// may need 17 to be read back as itself. The sheet is therefore copied from
// the workbook that libxlsxwriter wrote with every value, in the order the
// cells were written, set to its shortest text that reads back exactly;
// every other part of the file is copied as it is, still compressed.
class ExactNumbers {
public:
    // False when a part cannot be read or written.
    static bool rewrite(const std::string& from, const std::string& to, std::FILE* values)
    {
        unzFile in = lib().unzOpen64(from.c_str());
        if (!in)
            return false;
        zipFile out = lib().zipOpen64(to.c_str(), APPEND_STATUS_CREATE);
        bool good = out != nullptr && lib().unzGoToFirstFile(in) == UNZ_OK;
        std::rewind(values);
        while (good) {
            good = copyEntry(in, out, values);
            const int next = lib().unzGoToNextFile(in);
            if (next == UNZ_END_OF_LIST_OF_FILE)
                break;
            good = good && next == UNZ_OK;
        }
        if (out && lib().zipClose(out, nullptr) != ZIP_OK)
            good = false;
        lib().unzClose(in);
        return good;
    }

private:
    static bool copyEntry(unzFile in, zipFile out, std::FILE* values)
    {
        unz_file_info64 info {};
        char name[512];
        if (lib().unzGetCurrentFileInfo64(in, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        zip_fileinfo entry {};
        entry.dosDate = info.dosDate;
        entry.internal_fa = info.internal_fa;
        entry.external_fa = info.external_fa;
        // The rows' sheet and the basis beside them.
        const bool sheet = std::string_view(name) == "xl/worksheets/sheet1.xml"
            || std::string_view(name) == "xl/worksheets/sheet2.xml";
        int method = 0;
        int level = 0;
        // A sheet is decompressed to be changed; the rest is copied raw.
        const int raw = sheet ? 0 : 1;
        if (lib().unzOpenCurrentFile2(in, &method, &level, raw) != UNZ_OK)
            return false;
        if (lib().zipOpenNewFileInZip2_64(out, name, &entry, nullptr, 0, nullptr, 0, nullptr,
                sheet ? Z_DEFLATED : method, sheet ? Z_DEFAULT_COMPRESSION : level, raw, 1)
            != ZIP_OK) {
            lib().unzCloseCurrentFile(in);
            return false;
        }
        bool good = true;
        std::vector<char> chunk(1 << 16);
        std::string pending;
        bool inValue = false;
        for (;;) {
            const int count = lib().unzReadCurrentFile(in, chunk.data(), static_cast<unsigned>(chunk.size()));
            if (count < 0) {
                good = false;
                break;
            }
            if (!sheet) {
                if (count == 0)
                    break;
                good = lib().zipWriteInFileInZip(out, chunk.data(), static_cast<unsigned>(count)) == ZIP_OK;
                if (!good)
                    break;
                continue;
            }
            pending.append(chunk.data(), static_cast<std::size_t>(count));
            good = replaceValues(out, pending, inValue, values, count == 0);
            if (!good || count == 0)
                break;
        }
        lib().unzCloseCurrentFile(in);
        const int closed
            = raw ? lib().zipCloseFileInZipRaw64(out, info.uncompressed_size, info.crc) : lib().zipCloseFileInZip(out);
        return good && closed == ZIP_OK;
    }

    // Writes what of pending is settled, each <v>'s text replaced by the
    // next line of values; keeps the rest (a tag cut by the chunk's end).
    static bool replaceValues(zipFile out, std::string& pending, bool& inValue, std::FILE* values, bool last)
    {
        std::size_t at = 0;
        std::string written;
        for (;;) {
            if (!inValue) {
                const std::size_t open = pending.find("<v>", at);
                if (open == std::string::npos) {
                    // Two bytes may begin a "<v>" that the next chunk ends.
                    const std::size_t keep = last ? 0 : std::min<std::size_t>(2, pending.size() - at);
                    written.append(pending, at, pending.size() - at - keep);
                    at = pending.size() - keep;
                    break;
                }
                written.append(pending, at, open + 3 - at);
                at = open + 3;
                inValue = true;
            }
            const std::size_t close = pending.find("</v>", at);
            if (close == std::string::npos) {
                if (last)
                    return false;
                break;
            }
            char line[64];
            if (!std::fgets(line, sizeof line, values))
                return false;
            written.append(line, std::strcspn(line, "\n"));
            at = close;
            inValue = false;
        }
        pending.erase(0, at);
        return written.empty()
            || lib().zipWriteInFileInZip(out, written.data(), static_cast<unsigned>(written.size())) == ZIP_OK;
    }
};

// Columns are at least this wide, and at most that, in characters.
constexpr double MinimumWidth = 8;
constexpr double MaximumWidth = 80;

std::filesystem::path pathOf(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The folder of a path, "." for a bare file name.
std::string folderOf(const std::string& path)
{
    const std::filesystem::path target = pathOf(path);
    return target.has_parent_path() ? utf8Of(target.parent_path()) : ".";
}

// A file made for the workbook in folder, removed when this goes and at a
// signal, unless kept. Throws OutputError, naming target, when it cannot be
// made.
class Temporary {
public:
    Temporary(const std::string& folder, const std::string& stem, const std::string& target)
    {
        // No signal between making the file and being ready to remove it.
        const HeldSignals held;
        m_path = platform::createTemporaryFile(folder, stem);
        if (m_path.empty())
            throw OutputError(textOf(&Texts::cannotWriteFile, { target, std::strerror(errno) }));
        try {
            m_removed.emplace(m_path);
        } catch (const OutputError&) {
            platform::removeFile(m_path);
            throw;
        }
    }

    ~Temporary()
    {
        // A signal that arrives meanwhile waits, then ends the program as it
        // would have, the file removed.
        const HeldSignals held;
        if (!m_path.empty())
            platform::removeFile(m_path);
        m_removed.reset();
    }

    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    const std::string& path() const { return m_path; }

    // Renamed into place: no longer to remove.
    void keep()
    {
        m_path.clear();
        m_removed.reset();
    }

private:
    std::string m_path;
    std::optional<RemovedOnSignal> m_removed;
};

class WorkbookOutput : public RowOutput {
public:
    explicit WorkbookOutput(const std::string& path) : m_path(path), m_inPlace(platform::writtenInPlace(path))
    {
        // libxlsxwriter and minizip open their files by names they hand to
        // the C library as they are. Beside the target, the finished workbook
        // is renamed into place on one file system. Where a name there is one
        // they cannot open (on Windows, a name out of the ANSI code page with
        // no short form), and for a FIFO or a device, which is written into
        // rather than replaced, they work in the temporary folder, and the
        // finished workbook's bytes are copied to the target.
        m_beside = !m_inPlace && prepare(folderOf(path), "." + utf8Of(pathOf(path).filename()));
        if (!m_beside) {
            const std::string folder = platform::temporaryFolder();
            if (folder.empty())
                throw OutputError(textOf(&Texts::cannotWriteFile, { path, std::strerror(errno) }));
            if (!prepare(folder, "tervalo-calc-workbook"))
                throw OutputError(textOf(&Texts::cannotWriteFileNoReason, { path }));
        }
        lxw_workbook_options options {};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = m_libraryFolder.data();
        options.use_zip64 = LXW_TRUE;
        m_workbook = lib().workbook_new_opt(m_libraryTemporary.c_str(), &options);
        if (!m_workbook)
            throw OutputError(textOf(&Texts::cannotWriteFileNoReason, { path }));
        m_sheet = lib().workbook_add_worksheet(m_workbook, nullptr);
        // libxlsxwriter writes numbers with snprintf, which follows the
        // locale's decimal point; the file's XML wants '.'.
        m_cLocale = std::make_unique<platform::CNumericLocale>();
        m_number = lib().workbook_add_format(m_workbook);
        lib().format_set_num_format(m_number, "0.000");
        m_title = lib().workbook_add_format(m_workbook);
        lib().format_set_bold(m_title);
    }

    ~WorkbookOutput() override
    {
        if (m_workbook) {
            // Closing is the only way to free it; what it wrote goes.
            lib().workbook_close(m_workbook);
        }
    }

    bool storesNumbers() const override { return true; }

    void header(std::span<const Column> columns) override
    {
        m_widths.assign(columns.size(), MinimumWidth);
        for (std::size_t i = 0; i < columns.size(); ++i)
            write(0, i, { columns[i].title }, m_title);
        lib().worksheet_freeze_panes(m_sheet, 1, 0);
        m_row = 1;
    }

    void row(std::span<const Cell> cells) override
    {
        for (std::size_t i = 0; i < cells.size(); ++i)
            write(m_row, i, cells[i], m_number);
        ++m_row;
    }

    void flush() override { }

    void basis(std::vector<NamedFact> facts) override { m_basis = std::move(facts); }

    void finish() override
    {
        if (!m_basis.empty())
            writeBasis();
        if (!m_widths.empty()) {
            lib().worksheet_autofilter(m_sheet, 0, 0, m_row - 1, static_cast<lxw_col_t>(m_widths.size() - 1));
            for (std::size_t i = 0; i < m_widths.size(); ++i) {
                const auto column = static_cast<lxw_col_t>(i);
                // Room for the filter's button beside the title.
                lib().worksheet_set_column(m_sheet, column, column, std::min(m_widths[i] + 3, MaximumWidth), nullptr);
            }
        }
        const lxw_error error = lib().workbook_close(m_workbook);
        m_workbook = nullptr;
        if (error != LXW_NO_ERROR)
            throw OutputError(textOf(&Texts::cannotWriteFile, { m_path, lib().lxw_strerror(error) }));
        if (std::fflush(m_values.get()) != 0
            || !ExactNumbers::rewrite(m_libraryTemporary, m_libraryExact, m_values.get()))
            throw OutputError(textOf(&Texts::cannotWriteFile, { m_path, textOf(&Texts::sheetNotCompleted) }));
        if (m_inPlace) {
            copy(m_exact->path(), m_path);
            return;
        }
        std::unique_ptr<Temporary> finished = std::move(m_exact);
        if (!m_beside) {
            auto besideTarget
                = std::make_unique<Temporary>(folderOf(m_path), "." + utf8Of(pathOf(m_path).filename()), m_path);
            copy(finished->path(), besideTarget->path());
            finished = std::move(besideTarget);
        }
        const HeldSignals held;
        if (!platform::replaceFile(finished->path(), m_path))
            throw OutputError(textOf(&Texts::cannotWriteFile, { m_path, std::strerror(errno) }));
        finished->keep();
    }

private:
    // The second sheet, "basis": a fact a row, its value a number cell
    // (shown as stored, in the general format) or text. Written last, so
    // that its numbers follow the rows' in the values copied exactly.
    void writeBasis()
    {
        lxw_worksheet* rows = m_sheet;
        std::vector<double> widths = std::move(m_widths);
        m_sheet = lib().workbook_add_worksheet(m_workbook, "basis");
        if (!m_sheet)
            throw OutputError(textOf(&Texts::cannotWriteFileNoReason, { m_path }));
        m_widths.assign(2, MinimumWidth);
        write(0, 0, { "fact" }, m_title);
        write(0, 1, { "value" }, m_title);
        lxw_row_t row = 1;
        for (const NamedFact& fact : m_basis) {
            write(row, 0, { fact.name }, nullptr);
            write(row, 1, fact.number ? Cell { fact.text, &*fact.number } : Cell { fact.text }, nullptr);
            ++row;
        }
        for (std::size_t i = 0; i < m_widths.size(); ++i) {
            const auto column = static_cast<lxw_col_t>(i);
            lib().worksheet_set_column(m_sheet, column, column, std::min(m_widths[i] + 1, MaximumWidth), nullptr);
        }
        m_sheet = rows;
        m_widths = std::move(widths);
    }

    void write(lxw_row_t row, std::size_t index, const Cell& cell, lxw_format* numberFormat)
    {
        const auto column = static_cast<lxw_col_t>(index);
        if (index < m_widths.size()) {
            const double width = static_cast<double>(characterCount(cell.text));
            m_widths[index] = std::max(m_widths[index], width);
        }
        lxw_error error = LXW_NO_ERROR;
        if (cell.number) {
            error = lib().worksheet_write_number(m_sheet, row, column, *cell.number, numberFormat);
            if (error == LXW_NO_ERROR)
                recordValue(*cell.number);
        } else if (!cell.text.empty()) {
            // A field's bytes that are not UTF-8 would spoil the sheet's XML.
            m_text.assign(cell.text);
            if (!isValidUtf8(m_text))
                m_text = replaceInvalidUtf8(m_text);
            error = lib().worksheet_write_string(m_sheet, row, column, m_text.c_str(), row == 0 ? m_title : nullptr);
        }
        if (error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE && row >= LXW_ROW_MAX) {
            throw OutputError(textOf(
                &Texts::cannotWriteFile, { m_path, textOf(&Texts::sheetFull, { std::to_string(LXW_ROW_MAX) }) }));
        }
        if (error != LXW_NO_ERROR)
            throw OutputError(textOf(&Texts::cannotWriteFile, { m_path, lib().lxw_strerror(error) }));
    }

    void recordValue(double value)
    {
        char text[40];
        const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
        *end = '\n';
        if (std::fwrite(text, 1, static_cast<std::size_t>(end + 1 - text), m_values.get())
            != static_cast<std::size_t>(end + 1 - text))
            throw OutputError(textOf(&Texts::cannotWriteFile, { m_path, std::strerror(errno) }));
    }

    // Makes the libraries' files in folder and names them as the libraries
    // will; false, with nothing made, when one of the names cannot be given
    // to them.
    bool prepare(const std::string& folder, const std::string& stem)
    {
        auto temporary = std::make_unique<Temporary>(folder, stem, m_path);
        auto exact = std::make_unique<Temporary>(folder, stem, m_path);
        std::string libraryFolder = platform::libraryName(folder);
        std::string libraryTemporary = platform::libraryName(temporary->path());
        std::string libraryExact = platform::libraryName(exact->path());
        if (libraryFolder.empty() || libraryTemporary.empty() || libraryExact.empty())
            return false;
        m_values.reset(platform::openScratchFile(folder));
        if (!m_values)
            throw OutputError(textOf(&Texts::cannotWriteFile, { m_path, std::strerror(errno) }));
        m_temporary = std::move(temporary);
        m_exact = std::move(exact);
        m_libraryFolder = std::move(libraryFolder);
        m_libraryTemporary = std::move(libraryTemporary);
        m_libraryExact = std::move(libraryExact);
        return true;
    }

    // The finished workbook's bytes into to, which is opened (not made anew).
    void copy(const std::string& from, const std::string& to) const
    {
        const auto fail = [&](int error) {
            throw OutputError(textOf(&Texts::cannotWriteFile, { m_path, std::strerror(error) }));
        };
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(platform::openFile(from, "rb"), std::fclose);
        if (!in)
            fail(errno);
        std::FILE* out = platform::openFile(to, "wb");
        if (!out)
            fail(errno);
        std::vector<char> chunk(1 << 16);
        bool good = true;
        int error = 0;
        while (good) {
            const std::size_t count = std::fread(chunk.data(), 1, chunk.size(), in.get());
            if (count == 0) {
                good = !std::ferror(in.get());
                error = errno;
                break;
            }
            good = std::fwrite(chunk.data(), 1, count, out) == count;
            error = errno;
        }
        if (std::fclose(out) != 0 && good) {
            good = false;
            error = errno;
        }
        if (!good)
            fail(error);
    }

    std::string m_path;
    bool m_inPlace = false;
    bool m_beside = false;
    std::unique_ptr<Temporary> m_temporary;
    std::unique_ptr<Temporary> m_exact;
    std::string m_libraryFolder;
    std::string m_libraryTemporary;
    std::string m_libraryExact;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_values { nullptr, std::fclose };
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_number = nullptr;
    lxw_format* m_title = nullptr;
    lxw_row_t m_row = 0;
    std::vector<NamedFact> m_basis;
    std::vector<double> m_widths;
    std::string m_text;
    std::unique_ptr<platform::CNumericLocale> m_cLocale;
};

} // namespace

std::unique_ptr<RowOutput> makeWorkbookOutput(const std::string& path)
{
    try {
        workbookLibrary();
    } catch (const OutputError& error) {
        throw OutputError(textOf(&Texts::cannotWriteFile, { path, error.what() }));
    }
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
