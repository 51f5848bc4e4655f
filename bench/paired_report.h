#pragma once

// Runs the registered Google Benchmarks with repetitions and prints, after
// the usual table, each figure's median beside the median of its baseline
// from the same run and their ratio, with the target it is held to.

#include <optional>
#include <span>
#include <string_view>

namespace tervalo::bench {

struct Target {
    std::optional<double> maxRatio; // figure / baseline
    std::optional<double> maxNanoseconds; // the figure alone
};

struct Pair {
    std::string_view figure; // what the line is called
    std::string_view subject; // benchmark name of the figure
    std::string_view baseline; // benchmark name of its baseline
    Target target;
};

// Adds default repetitions (15, medians only, interleaved) unless the command
// line gives its own. Returns 0 when every target was met, 1 when one was
// missed, 2 when a benchmark reported an error (or for an unknown option).
// A pair left out by a filter is shown as not run.
int runPaired(int argc, char** argv, std::span<const Pair> pairs);

} // namespace tervalo::bench
