// Files whose names hold letters beyond ASCII (č, š, ž, and Cyrillic, which
// no single Windows code page holds with them), in a folder so named: a
// workbook is written whole, and a case is saved and read back. On Windows
// every name must reach the system as UTF-16.

#include "run_process.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using tervalo::test::runCalc;
using Arguments = std::vector<std::string>;

std::filesystem::path pathOf(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A folder of this process's own under the temporary folder, named in three
// scripts, removed at the end.
class Folder {
public:
    Folder()
    {
        m_path = std::filesystem::temp_directory_path() / pathOf("tervalo-čšž-жук-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string operator/(const std::string& name) const { return utf8Of(m_path / pathOf(name)); }
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            found.push_back(utf8Of(entry.path().filename()));
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    std::filesystem::path m_path;
};

// The sheet of a workbook (read from a copy of an ASCII name, as minizip
// opens names in the ANSI code page on Windows); empty when there is none.
std::string sheetOf(const std::string& workbook, const std::string& copyName)
{
    const std::filesystem::path copy = std::filesystem::temp_directory_path() / copyName;
    std::filesystem::copy_file(pathOf(workbook), copy, std::filesystem::copy_options::overwrite_existing);
    std::string sheet;
    if (unzFile zip = unzOpen64(copy.string().c_str())) {
        if (unzLocateFile(zip, "xl/worksheets/sheet1.xml", 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
            char chunk[1 << 14];
            int count = 0;
            while ((count = unzReadCurrentFile(zip, chunk, sizeof chunk)) > 0)
                sheet.append(chunk, static_cast<std::size_t>(count));
            unzCloseCurrentFile(zip);
        }
        unzClose(zip);
    }
    std::filesystem::remove(copy);
    return sheet;
}

const Arguments TableValues { "--decimal-separator", ".", "Zrak", "100", "2", "15" };

TEST(FileNames, AWorkbookIsWrittenWhole)
{
    const Folder folder;
    const std::string plain = std::filesystem::temp_directory_path().string() + "/tervalo-plain-"
        + std::to_string(::getpid()) + ".xlsx";
    Arguments arguments { "table", "-o", plain };
    arguments.insert(arguments.end(), TableValues.begin(), TableValues.end());
    ASSERT_EQ(runCalc(arguments).status, 0);
    const std::string expected = sheetOf(plain, "tervalo-plain-copy.xlsx");
    std::filesystem::remove(plain);
    ASSERT_NE(expected.find("<v>"), std::string::npos);

    const std::string named = folder / "tablica čšž жук.xlsx";
    arguments[2] = named;
    const auto result = runCalc(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(sheetOf(named, "tervalo-named-copy.xlsx"), expected);
    // and nothing else there: no temporary file under a name of its own
    EXPECT_EQ(folder.names(), std::vector<std::string> { "tablica čšž жук.xlsx" });
}

TEST(FileNames, ACaseIsSavedAndReadBack)
{
    const Folder folder;
    const std::string file = folder / "slučaj ž жук.json";
    const Arguments point { "point", "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "2", "15" };
    Arguments saving = point;
    saving.insert(saving.begin() + 1, { "--save-case", file });
    const auto first = runCalc(saving);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(folder.names(), std::vector<std::string> { "slučaj ž жук.json" });
    const auto again = runCalc({ "--case", file });
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, first.out);
    EXPECT_EQ(again.err, first.err);
}

} // namespace
