// A batch of a million rows, generated on the fly into a pipe, runs in the
// memory of a small one: the batch holds one record at a time.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

extern char** environ;

namespace {

struct BatchRun {
    int status = -1;
    long outputLines = 0;
    long peakKiB = 0;
    double seconds = 0;
};

// Good rows, incomplete rows and faulty rows, so that every path runs.
const char* const Rows[] = {
    "straight,DN50,Zrak,100,2,15\n",
    "angled,DN80,Zemni plin,2512.736,11,-21.5\n",
    "straight,DN25,Propan,3690.88,9.8 ,-3e+01\n",
    "angled,,Butan,4366.19,9,-26.48\n",
    "straight,DN100,Metan,12x,2,15\n",
    "straight,DN150,Metan,550,1.28,2E+499\n",
    "angled,DN150,Zrak,100,2,15\n",
    "straight,DN50,\"Zemni plin\",\"1,000\",2,-273\n",
};

BatchRun runBatch(long rows)
{
    int input[2];
    int output[2];
    if (pipe(input) != 0 || pipe(output) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    for (const int fd : { input[0], input[1], output[0], output[1] })
        posix_spawn_file_actions_addclose(&actions, fd);
    char program[] = TERVALO_CALC;
    char batch[] = "--batch";
    char option[] = "--decimal-separator";
    char point[] = ".";
    char* argv[] = { program, batch, option, point, nullptr };
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0)
        throw std::runtime_error("cannot start tervalo-calc");
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);

    std::thread writer([fd = input[1], rows] {
        std::FILE* stream = fdopen(fd, "w");
        std::fputs("filter,size,medium,flow,pressure,temperature\n", stream);
        for (long i = 0; i < rows; ++i)
            std::fputs(Rows[i % std::size(Rows)], stream);
        std::fclose(stream);
    });
    BatchRun run;
    char buffer[1 << 16];
    for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;)
        run.outputLines += std::count(buffer, buffer + n, '\n');
    close(output[0]);
    writer.join();

    int wstatus = 0;
    rusage usage {};
    wait4(pid, &wstatus, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.peakKiB = usage.ru_maxrss;
    return run;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr long AllocatorNoiseKiB = 2048;
#else
constexpr long AllocatorNoiseKiB = 512;
#endif

TEST(BatchMemory, MillionRowsInTheMemoryOfAThousand)
{
    // Under AddressSanitizer freed blocks wait in a quarantine of up to
    // 256 MiB, which would grow with the faulty rows' messages.
    setenv("ASAN_OPTIONS", "quarantine_size_mb=0:thread_local_quarantine_size_kb=0", 1);
    const BatchRun small = runBatch(1000);
    const BatchRun large = runBatch(1000000);
    EXPECT_EQ(small.status, 1);
    EXPECT_EQ(large.status, 1);
    EXPECT_EQ(small.outputLines, 1001);
    EXPECT_EQ(large.outputLines, 1000001);
    // Allocator noise aside, not a byte more for a thousand times the rows.
    // The sanitizers' shadow memory alone moves a run's peak by up to about
    // 900 KiB from one run of the same batch to the next (seen here); rows
    // held in memory would add tens of megabytes.
    EXPECT_LE(large.peakKiB, small.peakKiB + AllocatorNoiseKiB)
        << "1,000 rows: " << small.peakKiB << " KiB, 1,000,000 rows: " << large.peakKiB << " KiB";
    std::printf("peak memory: %ld KiB for 1,000 rows, %ld KiB for 1,000,000 rows; 1,000,000 rows in %.2f s\n",
        small.peakKiB, large.peakKiB, large.seconds);
}

} // namespace
