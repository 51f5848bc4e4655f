/*
 * Runs a command as a child process and turns what the kernel reports at its end into a
 * Measurement; a series of these is reduced to medians by summarise. Separately, readBenchOptions
 * fills the settings that decide what is run, where files go and how often. A command that cannot
 * start or is killed ends the whole benchmark with status 2, while an ordinary non-zero exit is
 * handed back in the Measurement for the caller to judge.
 */
#include "bench/process_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace tervalo::bench {

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void failRun(const std::string& message)
{
    std::fprintf(stderr, "bench: %s\n", message.c_str());
    std::exit(2);
}

} // namespace

// Sorts its own copy, so the caller's order stays. {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5. The list
// must not be empty, and so neither must the runs given to summarise.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

Measurement run(const std::vector<std::string>& command, const std::string& output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The spawn call takes pointers to writable text, so they point into these copies, which must
    // stay unchanged until it returns.
    std::vector<std::string> copies = command;
    std::vector<char*> arguments;
    for (std::string& argument : copies)
        arguments.push_back(argument.data());
    arguments.push_back(nullptr);

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(), environ))
        failRun("cannot start " + command[0] + ": " + std::strerror(error));
    int status = 0;
    rusage usage {};
    // wait4 reports the usage of this one child; getrusage for children would give the highest
    // peak of all children so far.
    wait4(pid, &status, 0, &usage);
    const Clock::time_point end = Clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status))
        failRun(command[0] + " did not end normally");
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return { std::chrono::duration<double>(end - start).count(), seconds(usage.ru_utime) + seconds(usage.ru_stime),
        static_cast<double>(usage.ru_maxrss), WEXITSTATUS(status) };
}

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

BenchOptions readBenchOptions(
    int argc, char** argv, const std::string& program, const std::string& folderOption, int defaultRuns)
{
    const auto fail = [&](const std::string& message) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
        std::exit(2);
    };
    BenchOptions options { {}, {}, defaultRuns };
    // Options come in pairs, so i stays on a name. A repeated option overrides the earlier one,
    // and a count that is no number becomes 0, which the check below refuses.
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        if (i + 1 == argc)
            fail(option + " needs a value");
        if (option == "--calc")
            options.calc = argv[i + 1];
        else if (option == folderOption)
            options.folder = argv[i + 1];
        else if (option == "--runs")
            options.runs = std::atoi(argv[i + 1]);
        else
            fail("unknown option " + option);
    }
    if (options.calc.empty() || options.folder.empty() || options.runs < 1)
        fail("usage: " + program + " --calc PATH " + folderOption + " DIR [--runs N]");
    std::filesystem::create_directories(options.folder);
    return options;
}

} // namespace tervalo::bench
