// A batch of a million rows, generated on the fly into a pipe, runs in the
// memory of a small one: the batch holds one record at a time.
//
// The memory compared is the anonymous memory (heap, stacks) that the batch
// holds once every row is answered, its input still open: what rows kept in
// memory would add to. The peak resident size is no measure of that: most of
// it is the shared libraries' pages, and how many of those a run maps depends
// on what the page cache holds at the time, which other processes on the
// machine change by a few hundred KiB from one run to the next.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

extern char** environ;

namespace {

struct BatchRun {
    int status = -1;
    long outputLines = 0;
    long anonymousKiB = -1; // once every row is answered
    long peakKiB = 0; // the peak resident size, for the record
    double seconds = 0;
};

// RssAnon of a running process, -1 when it cannot be read.
long anonymousKiB(pid_t pid)
{
    std::FILE* status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!status)
        return -1;
    long kib = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "RssAnon: %ld kB", &kib) == 1)
            break;
    }
    std::fclose(status);
    return kib;
}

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

    // The rows, then the input held open until the memory is read.
    std::promise<void> measured;
    std::thread writer([fd = input[1], rows, done = measured.get_future()] {
        std::FILE* stream = fdopen(fd, "w");
        std::fputs("filter,size,medium,flow,pressure,temperature\n", stream);
        for (long i = 0; i < rows; ++i)
            std::fputs(Rows[i % std::size(Rows)], stream);
        std::fflush(stream);
        done.wait();
        std::fclose(stream);
    });
    BatchRun run;
    char buffer[1 << 16];
    bool open = true;
    while (open) {
        // Every row answered (the header and a line a row), or no more
        // output for a minute: the batch is waiting for input.
        pollfd ready { output[0], POLLIN, 0 };
        if (run.anonymousKiB < 0 && (run.outputLines == rows + 1 || poll(&ready, 1, 60000) == 0)) {
            run.anonymousKiB = anonymousKiB(pid);
            measured.set_value();
            continue;
        }
        const ssize_t n = read(output[0], buffer, sizeof buffer);
        if (n > 0)
            run.outputLines += std::count(buffer, buffer + n, '\n');
        open = n > 0 || (n < 0 && errno == EINTR);
    }
    if (run.anonymousKiB < 0)
        measured.set_value();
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
    // Allocator noise aside, not a byte more for a thousand times the rows;
    // rows held in memory would add tens of megabytes.
    ASSERT_GT(small.anonymousKiB, 0);
    EXPECT_LE(large.anonymousKiB, small.anonymousKiB + AllocatorNoiseKiB)
        << "1,000 rows: " << small.anonymousKiB << " KiB, 1,000,000 rows: " << large.anonymousKiB << " KiB";
    std::printf("anonymous memory: %ld KiB after 1,000 rows, %ld KiB after 1,000,000 rows (peak resident: %ld KiB, "
                "%ld KiB); 1,000,000 rows in %.2f s\n",
        small.anonymousKiB, large.anonymousKiB, small.peakKiB, large.peakKiB, large.seconds);
}

} // namespace
