// The batch through the binary, ended by POSIX signals while it writes.

#include "run_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using tervalo::test::CoProcess;

const std::string Header = "filter,size,medium,flow,pressure,temperature\n";
const std::string Row = "straight,DN50,Zrak,100,2,15\n";

// A workbook is written to temporary files beside its target, renamed at
// the end: an interrupt, a termination or a hang-up while rows are still
// coming leaves neither them nor the target.
TEST(Batch, AnInterruptedWorkbookLeavesNoTemporaryFile)
{
    using namespace std::chrono_literals;
    const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("tervalo-interrupted-" + std::to_string(getpid()));
    for (const int signal : { SIGINT, SIGTERM, SIGHUP }) {
        SCOPED_TRACE(strsignal(signal));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const auto entries = [&folder] {
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                names.push_back(entry.path().filename().string());
            return names;
        };
        CoProcess calc({ "batch", "--decimal-separator", ".", "-o", (folder / "rows.xlsx").string() });
        ASSERT_TRUE(calc.write(Header + Row + Row));
        // The workbook's files appear once the header is read: awaited for a
        // minute, which a loaded machine under the sanitizers can need.
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (entries().empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        EXPECT_FALSE(entries().empty());
        EXPECT_EQ(calc.endWith(signal), signal);
        EXPECT_EQ(entries(), std::vector<std::string>());
    }
    std::filesystem::remove_all(folder);
}

} // namespace
