// The decimal separator that the tool takes from a POSIX locale.

#include "run_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace {

using tervalo::test::ProcessOptions;
using tervalo::test::runCalc;

const std::vector<std::string> WorkedExample { "straight", "DN50", "Zrak", "100", "2", "15" };

std::string results(std::string_view drop, std::string_view velocity)
{
    return "Pad tlaka [mbar]: " + std::string(drop)
        + "\nBrzina strujanja na nazivnom promjeru [m/s]: " + std::string(velocity) + "\n";
}

// The default separator comes from the locale of the environment.
TEST(LocaleSeparator, CLocaleGivesPoint)
{
    const auto result = runCalc(WorkedExample, ProcessOptions { .environment = { "LC_ALL=C" } });
    EXPECT_EQ(result.out, results("8.569", "6.249"));
    EXPECT_EQ(tervalo::test::withoutModelLine(result.err), "");
}

TEST(LocaleSeparator, CommaLocaleGivesComma)
{
    // A comma locale compiled into a private directory, so that the test
    // needs no locale installed on the system.
    std::string directory = (std::filesystem::temp_directory_path() / "tervalo-locale-XXXXXX").string();
    ASSERT_NE(mkdtemp(directory.data()), nullptr);
    const struct Cleanup {
        std::string path;
        ~Cleanup() { std::filesystem::remove_all(path); }
    } cleanup { directory };
    const std::string command = "localedef -i hr_HR -f UTF-8 " + directory + "/hr_HR.UTF-8 >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "localedef cannot build hr_HR.UTF-8 here (Debian package 'locales')";
    const ProcessOptions croatian { .environment = { "LOCPATH=" + directory, "LC_ALL=hr_HR.UTF-8" } };
    const auto result = runCalc({ "straight", "DN50", "Zrak", "100", "2,0", "15" }, croatian);
    EXPECT_EQ(result.out, results("8,569", "6,249"));
    EXPECT_EQ(tervalo::test::withoutModelLine(result.err), "");
    // An explicit separator overrides the locale.
    const auto overridden
        = runCalc({ "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "2.0", "15" }, croatian);
    EXPECT_EQ(overridden.out, results("8.569", "6.249"));
}

TEST(LocaleSeparator, MissingLocaleFallsBackToPointWithWarning)
{
    const auto result
        = runCalc(WorkedExample, ProcessOptions { .environment = { "LOCPATH=/nonexistent", "LC_ALL=hr_HR.UTF-8" } });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, results("8.569", "6.249"));
    EXPECT_NE(result.err.find("'hr_HR.UTF-8' is not installed"), std::string::npos) << result.err;
}

} // namespace
