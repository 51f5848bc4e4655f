#include "bench/paired_report.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tervalo::bench {

namespace {

// Keeps the median of every benchmark while the console reporter prints as usual.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    explicit MedianCollector(OutputOptions options) : ConsoleReporter(options) { }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                m_errors[run.run_name.function_name] = run.error_message;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                m_medians[run.run_name.str()] = seconds * 1e9;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::optional<double> median(std::string_view name) const
    {
        // Names carry the suffixes that repetitions add ("/repeats:15").
        for (const auto& [key, value] : m_medians) {
            if (key == name || (key.starts_with(name) && key[name.size()] == '/'))
                return value;
        }
        return std::nullopt;
    }

    std::optional<std::string> error(std::string_view name) const
    {
        const auto found = m_errors.find(std::string(name));
        return found == m_errors.end() ? std::nullopt : std::optional(found->second);
    }

private:
    std::map<std::string, double> m_medians;
    std::map<std::string, std::string> m_errors;
};

bool hasOption(int argc, char** argv, std::string_view option)
{
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]).starts_with(option))
            return true;
    }
    return false;
}

std::string describe(const Target& target)
{
    std::string text;
    char buffer[64];
    if (target.maxRatio) {
        std::snprintf(buffer, sizeof buffer, "ratio <= %.1f", *target.maxRatio);
        text += buffer;
    }
    if (target.maxNanoseconds) {
        if (!text.empty())
            text += ", ";
        std::snprintf(buffer, sizeof buffer, "< %.0f ns", *target.maxNanoseconds);
        text += buffer;
    }
    return text.empty() ? "-" : text;
}

} // namespace

int runPaired(int argc, char** argv, std::span<const Pair> pairs)
{
    std::vector<char*> arguments(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=15";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    std::string minimumTime = "--benchmark_min_time=0.1";
    if (!hasOption(argc, argv, "--benchmark_repetitions")) {
        arguments.push_back(repetitions.data());
        arguments.push_back(aggregates.data());
        arguments.push_back(interleaving.data());
    }
    if (!hasOption(argc, argv, "--benchmark_min_time"))
        arguments.push_back(minimumTime.data());
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);

    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 2;
    // A reporter of one's own does not follow --benchmark_color: colour only
    // on a terminal, unless that option turns it off.
    const bool colour = isatty(STDOUT_FILENO) && !hasOption(argc, argv, "--benchmark_color=false");
    MedianCollector collector(
        colour ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    int status = 0;
    std::printf(
        "\n%-44s %12s %12s %8s  %-22s %s\n", "figure (medians)", "ns", "baseline ns", "ratio", "target", "verdict");
    for (const Pair& pair : pairs) {
        const auto subject = collector.median(pair.subject);
        const auto baseline = collector.median(pair.baseline);
        if (!subject || !baseline) {
            const auto error
                = collector.error(pair.subject) ? collector.error(pair.subject) : collector.error(pair.baseline);
            // Without an error, a filter on the command line left the pair out.
            std::printf("%-44.*s %12s  %s\n", static_cast<int>(pair.figure.size()), pair.figure.data(), "not run",
                error ? error->c_str() : "");
            if (error)
                status = 2;
            continue;
        }
        const double ratio = *subject / *baseline;
        bool met = true;
        if (pair.target.maxRatio && ratio > *pair.target.maxRatio)
            met = false;
        if (pair.target.maxNanoseconds && *subject >= *pair.target.maxNanoseconds)
            met = false;
        const bool hasTarget = pair.target.maxRatio || pair.target.maxNanoseconds;
        if (!met)
            status = std::max(status, 1);
        std::printf("%-44.*s %12.1f %12.1f %7.2fx  %-22s %s\n", static_cast<int>(pair.figure.size()),
            pair.figure.data(), *subject, *baseline, ratio, describe(pair.target).c_str(),
            hasTarget ? (met ? "met" : "MISSED") : "");
    }
    return status;
}

} // namespace tervalo::bench
