// tervalo-calc batch on generated rows, with one thread and with four,
// against cat of the same file as the floor: wall time, processor time and
// peak resident memory of each, for 100,000 and 1,000,000 rows, so that
// memory can be seen not to grow.
//
//     batch_bench --calc PATH --data DIR [--runs N]
//
// The files are generated into DIR once (the same seed every time) and
// reused. Both programs write to /dev/null.

#include "bench/mixed_rows.h"
#include "bench/process_run.h"
#include "core/calculator.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using tervalo::bench::Measurement;
using tervalo::bench::run;
using tervalo::bench::summarise;
using tervalo::bench::Summary;

constexpr double OneThreadTarget = 3'000'000;
constexpr double FourThreadsTarget = 8'000'000;
// Flat: the peak for ten times the rows stays within this many kilobytes.
constexpr double FlatToleranceKilobytes = 1024;

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "batch_bench: %s\n", message.c_str());
    std::exit(2);
}

long countLines(const std::filesystem::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        fail("cannot read " + path.string());
    long lines = 0;
    char buffer[1 << 16];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        lines += std::count(buffer, buffer + read, '\n');
    std::fclose(file);
    return lines;
}

// Read a block at a time: a whole output held here would count in the peak
// memory of the next child, which starts in this process's memory.
bool sameBytes(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::ifstream first(a, std::ios::binary);
    std::ifstream second(b, std::ios::binary);
    std::vector<char> x(1 << 16);
    std::vector<char> y(1 << 16);
    for (;;) {
        first.read(x.data(), static_cast<std::streamsize>(x.size()));
        second.read(y.data(), static_cast<std::streamsize>(y.size()));
        if (first.gcount() != second.gcount() || !std::equal(x.begin(), x.begin() + first.gcount(), y.begin()))
            return false;
        if (first.gcount() == 0)
            return true;
    }
}

} // namespace

int main(int argc, char** argv)
{
    const auto [calc, data, runs] = tervalo::bench::readBenchOptions(argc, argv, "batch_bench", "--data", 7);

    constexpr std::array<long, 2> Sizes { 100'000, 1'000'000 };
    // cat, then tervalo-calc batch with one thread and with four.
    constexpr std::array<const char*, 3> Names { "cat", "--jobs 1", "--jobs 4" };
    std::array<std::array<Summary, 3>, 2> summaries {};
    for (std::size_t s = 0; s < Sizes.size(); ++s) {
        const long rows = Sizes[s];
        const std::filesystem::path input = data / ("rows-" + std::to_string(rows) + ".csv");
        if (!std::filesystem::exists(input))
            if (!tervalo::bench::writeMixedRows(input, rows))
                fail("cannot write " + input.string());
        const auto calcCommand = [&](const char* jobs) {
            return std::vector<std::string> { calc, "batch", "--jobs", jobs, "--decimal-separator", ".",
                input.string() };
        };
        const std::array<std::vector<std::string>, 3> commands { std::vector<std::string> { "cat", input.string() },
            calcCommand("1"), calcCommand("4") };

        // An unmeasured run of each checks that every row was answered, the
        // same with four threads as with one, and warms the page cache.
        const std::filesystem::path checks[] = { data / "check-output-1.csv", data / "check-output-4.csv" };
        for (std::size_t c = 1; c < commands.size(); ++c) {
            const std::filesystem::path& check = checks[c - 1];
            const Measurement first = run(commands[c], check.string());
            if (first.status > 1)
                fail("tervalo-calc ended with status " + std::to_string(first.status) + " on " + input.string());
            if (const long lines = countLines(check); lines != rows + 1)
                fail("expected " + std::to_string(rows + 1) + " lines of output, got " + std::to_string(lines));
        }
        if (!sameBytes(checks[0], checks[1]))
            fail("the output with four threads differs from the output with one");
        for (const auto& check : checks)
            std::filesystem::remove(check);

        std::array<std::vector<Measurement>, 3> runsOf;
        for (int r = 0; r < runs; ++r) {
            for (std::size_t c = 0; c < commands.size(); ++c) {
                const std::size_t turn = (c + static_cast<std::size_t>(r)) % commands.size();
                runsOf[turn].push_back(run(commands[turn], "/dev/null"));
            }
        }
        for (std::size_t c = 0; c < commands.size(); ++c)
            summaries[s][c] = summarise(runsOf[c]);
    }

    const auto megabytes = [](double kilobytes) { return kilobytes / 1024.0; };
    std::printf("(f) tervalo-calc batch, one thread and four, against cat of the same file, output to /dev/null, "
                "medians of %d runs, in turn\n",
        runs);
    std::printf("%-10s %-14s %9s %9s %14s %14s %9s\n", "rows", "program", "wall s", "cpu s", "rows/s (wall)",
        "rows/s (cpu)", "peak MB");
    for (std::size_t s = 0; s < Sizes.size(); ++s) {
        const double rows = static_cast<double>(Sizes[s]);
        for (std::size_t c = 0; c < Names.size(); ++c) {
            const Summary& summary = summaries[s][c];
            std::printf("%-10ld %-14s %9.3f %9.3f %14.0f %14.0f %9.2f\n", Sizes[s], Names[c], summary.wall,
                summary.processor, rows / summary.wall, rows / summary.processor, megabytes(summary.peak));
        }
        std::printf("%-10ld %-14s %8.1fx %8.1fx\n", Sizes[s], "ratio to cat",
            summaries[s][1].wall / summaries[s][0].wall, summaries[s][2].wall / summaries[s][0].wall);
    }

    bool met = true;
    for (std::size_t c = 1; c < Names.size(); ++c) {
        const double target = c == 1 ? OneThreadTarget : FourThreadsTarget;
        const double rate = static_cast<double>(Sizes[1]) / summaries[1][c].wall;
        const double growth = summaries[1][c].peak - summaries[0][c].peak;
        const bool fast = rate >= target;
        const bool flat = growth <= FlatToleranceKilobytes;
        met = met && fast && flat;
        std::printf("%s: rows per second at 1,000,000 rows: %.0f, target >= %.0f: %s\n", Names[c], rate, target,
            fast ? "met" : "MISSED");
        std::printf("%s: peak memory 100,000 -> 1,000,000 rows: %.2f -> %.2f MB (%+.2f MB), target flat (within 1 "
                    "MB): %s\n",
            Names[c], megabytes(summaries[0][c].peak), megabytes(summaries[1][c].peak), megabytes(growth),
            flat ? "met" : "MISSED");
    }
    return met ? 0 : 1;
}
