// tervalo-calc --batch on generated rows, against cat of the same file as
// the floor: wall time, processor time and peak resident memory of each, for
// 100,000 and 1,000,000 rows, so that memory can be seen not to grow.
//
//     batch_bench --calc PATH --data DIR [--runs N]
//
// The files are generated into DIR once (the same seed every time) and
// reused. Both programs write to /dev/null.

#include "core/calculator.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double RowsPerSecondTarget = 1'000'000;
// Flat: the peak for ten times the rows stays within this many kilobytes.
constexpr double FlatToleranceKilobytes = 1024;

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "batch_bench: %s\n", message.c_str());
    std::exit(2);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Mostly points that compute, across both filters, every size and medium and
// wide ranges of numbers, a quoted field now and then, as spreadsheets write
// them; one row in a hundred leaves a field empty and one in a thousand has a
// bad number.
void generate(const std::filesystem::path& path, long rows)
{
    using tervalo::FilterTable;
    using tervalo::MediumTable;
    std::mt19937_64 random(20240611);
    const auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    const auto number = [&](double low, double high, int decimals) {
        const double value = low + (high - low) * std::generate_canonical<double, 53>(random);
        char text[40];
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        return std::string(text);
    };

    const std::filesystem::path partial = path.string() + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "w");
    if (!file)
        fail("cannot write " + partial.string());
    std::fputs("filter,size,medium,flow,pressure,temperature\n", file);
    for (long row = 0; row < rows; ++row) {
        const tervalo::FilterRow& filter = FilterTable[pick(FilterTable.size())];
        const std::string size(filter.sizes[pick(filter.sizes.size())].label);
        std::string flow = number(1, 5000, static_cast<int>(pick(4)));
        std::string pressure = number(1, 16, static_cast<int>(pick(3)));
        std::string temperature = number(-20, 60, static_cast<int>(pick(2)));
        if (row % 100 == 37)
            pressure.clear();
        if (row % 1000 == 501)
            flow += "x";
        std::string medium(MediumTable[pick(MediumTable.size())].label);
        if (row % 50 == 3)
            medium = "\"" + medium + "\"";
        std::fprintf(file, "%s,%s,%s,%s,%s,%s\n", std::string(filter.name).c_str(), size.c_str(), medium.c_str(),
            flow.c_str(), pressure.c_str(), temperature.c_str());
    }
    if (std::fclose(file) != 0)
        fail("cannot write " + partial.string());
    std::filesystem::rename(partial, path);
}

struct Measurement {
    double wallSeconds;
    double processorSeconds;
    double peakKilobytes;
    int status;
};

Measurement run(const std::vector<std::string>& command, const std::string& output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> copies = command;
    std::vector<char*> arguments;
    for (std::string& argument : copies)
        arguments.push_back(argument.data());
    arguments.push_back(nullptr);

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(), environ))
        fail("cannot start " + command[0] + ": " + std::strerror(error));
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    const Clock::time_point end = Clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status))
        fail(command[0] + " did not end normally");
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return { std::chrono::duration<double>(end - start).count(), seconds(usage.ru_utime) + seconds(usage.ru_stime),
        static_cast<double>(usage.ru_maxrss), WEXITSTATUS(status) };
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

struct Summary {
    double wall;
    double processor;
    double peak;
};

Summary summarise(const std::vector<Measurement>& runs)
{
    std::vector<double> wall;
    std::vector<double> processor;
    std::vector<double> peak;
    for (const Measurement& m : runs) {
        wall.push_back(m.wallSeconds);
        processor.push_back(m.processorSeconds);
        peak.push_back(m.peakKilobytes);
    }
    return { median(wall), median(processor), median(peak) };
}

} // namespace

int main(int argc, char** argv)
{
    std::string calc;
    std::filesystem::path data;
    int runs = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--calc")
            calc = argv[i + 1];
        else if (option == "--data")
            data = argv[i + 1];
        else if (option == "--runs")
            runs = std::atoi(argv[i + 1]);
        else
            fail("unknown option " + option);
    }
    if (calc.empty() || data.empty() || runs < 1)
        fail("usage: batch_bench --calc PATH --data DIR [--runs N]");
    std::filesystem::create_directories(data);

    constexpr std::array<long, 2> Sizes { 100'000, 1'000'000 };
    std::array<Summary, 2> calcSummary {};
    std::array<Summary, 2> catSummary {};
    for (std::size_t s = 0; s < Sizes.size(); ++s) {
        const long rows = Sizes[s];
        const std::filesystem::path input = data / ("rows-" + std::to_string(rows) + ".csv");
        if (!std::filesystem::exists(input))
            generate(input, rows);
        const std::vector<std::string> calcCommand { calc, "--batch", "--decimal-separator", ".", input.string() };
        const std::vector<std::string> catCommand { "cat", input.string() };

        // An unmeasured run checks that every row was answered and warms the page cache.
        const std::filesystem::path check = data / "check-output.csv";
        const Measurement first = run(calcCommand, check.string());
        if (first.status > 1)
            fail("tervalo-calc ended with status " + std::to_string(first.status) + " on " + input.string());
        if (const long lines = countLines(check); lines != rows + 1)
            fail("expected " + std::to_string(rows + 1) + " lines of output, got " + std::to_string(lines));
        std::filesystem::remove(check);

        std::vector<Measurement> calcRuns;
        std::vector<Measurement> catRuns;
        for (int r = 0; r < runs; ++r) {
            catRuns.push_back(run(catCommand, "/dev/null"));
            calcRuns.push_back(run(calcCommand, "/dev/null"));
        }
        calcSummary[s] = summarise(calcRuns);
        catSummary[s] = summarise(catRuns);
    }

    const auto megabytes = [](double kilobytes) { return kilobytes / 1024.0; };
    std::printf(
        "(f) tervalo-calc --batch against cat of the same file, output to /dev/null, medians of %d runs\n", runs);
    std::printf("%-10s %-14s %9s %9s %14s %14s %9s\n", "rows", "program", "wall s", "cpu s", "rows/s (wall)",
        "rows/s (cpu)", "peak MB");
    for (std::size_t s = 0; s < Sizes.size(); ++s) {
        const double rows = static_cast<double>(Sizes[s]);
        for (const auto& [name, summary] :
            { std::pair { "tervalo-calc", calcSummary[s] }, std::pair { "cat", catSummary[s] } }) {
            std::printf("%-10ld %-14s %9.3f %9.3f %14.0f %14.0f %9.2f\n", Sizes[s], name, summary.wall,
                summary.processor, rows / summary.wall, rows / summary.processor, megabytes(summary.peak));
        }
        std::printf("%-10ld %-14s %8.1fx\n", Sizes[s], "ratio to cat", calcSummary[s].wall / catSummary[s].wall);
    }

    const double rate = static_cast<double>(Sizes[1]) / calcSummary[1].wall;
    const double growth = calcSummary[1].peak - calcSummary[0].peak;
    const bool fast = rate >= RowsPerSecondTarget;
    const bool flat = growth <= FlatToleranceKilobytes;
    std::printf("rows per second at 1,000,000 rows: %.0f, target >= 1,000,000: %s\n", rate, fast ? "met" : "MISSED");
    std::printf("peak memory 100,000 -> 1,000,000 rows: %.2f -> %.2f MB (%+.2f MB), target flat (within 1 MB): %s\n",
        megabytes(calcSummary[0].peak), megabytes(calcSummary[1].peak), megabytes(growth), flat ? "met" : "MISSED");
    return fast && flat ? 0 : 1;
}
