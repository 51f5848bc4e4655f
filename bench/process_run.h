#pragma once

// One run of a program as a whole process: wall time from posix_spawn to
// wait4, processor time and peak resident memory from wait4.

#include <filesystem>
#include <string>
#include <vector>

namespace tervalo::bench {

struct Measurement {
    double wallSeconds;
    double processorSeconds;
    double peakKilobytes;
    int status;
};

// Runs command (looked up on PATH) with its standard output to the file
// output; exits with status 2 when it cannot be started or is killed.
Measurement run(const std::vector<std::string>& command, const std::string& output);

double median(std::vector<double> values);

// The medians of a series of runs.
struct Summary {
    double wall;
    double processor;
    double peak;
};
Summary summarise(const std::vector<Measurement>& runs);

// What every whole-process benchmark is told: the tervalo-calc to time
// (--calc PATH), the folder for its files (folderOption DIR) and how many
// runs to take the medians of (--runs N). Prints the usage and exits with
// status 2 on an unknown option or a missing value; the folder is created.
struct BenchOptions {
    std::string calc;
    std::filesystem::path folder;
    int runs;
};
BenchOptions readBenchOptions(
    int argc, char** argv, const std::string& program, const std::string& folderOption, int defaultRuns);

} // namespace tervalo::bench
