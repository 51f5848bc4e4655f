// The core's hot paths against the C library conversions they stand in for:
// one operating point from field texts to result texts, number entry alone
// and result text alone.

#include "bench/paired_report.h"
#include "core/answer.h"
#include "core/calculator.h"
#include "core/number_text.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace std::string_view_literals;

// The worked example: DN50 straight, air, 100 m3/h at 2 bar and 15 degrees.
const tervalo::OperatingPoint WorkedExample { tervalo::FilterKind::Straight, 1, 0, { "100", "2", "15" } };

// The same fields as NUL-terminated texts for strtold.
constexpr std::array<const char*, 3> WorkedExampleTexts { "100", "2", "15" };

// Texts that make the conversion work: many digits, a sign, an exponent.
constexpr std::array<const char*, 3> LongTexts { "1234.56789012345678901", "-0.000314159265358979e-2",
    "6.02214076E23" };

struct Results {
    double pressureDrop;
    double velocity;
};

Results workedExampleResults()
{
    const tervalo::PointAnswer answer = tervalo::answerPoint(WorkedExample, U'.');
    return { answer.pressureDrop, answer.velocity };
}

// Results with an exponent form and with many leading zeros.
constexpr std::array<double, 2> UnusualResults { 123456789012345.678, 0.000123456789 };

void operatingPoint(benchmark::State& state)
{
    tervalo::PointAnswer answer;
    for (auto _ : state) {
        tervalo::answerPoint(WorkedExample, U'.', answer);
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(operatingPoint);

void baselinePoint(benchmark::State& state)
{
    const Results results = workedExampleResults();
    char pressureDrop[48];
    char velocity[48];
    for (auto _ : state) {
        long double flow = std::strtold(WorkedExampleTexts[0], nullptr);
        long double pressure = std::strtold(WorkedExampleTexts[1], nullptr);
        long double temperature = std::strtold(WorkedExampleTexts[2], nullptr);
        benchmark::DoNotOptimize(flow);
        benchmark::DoNotOptimize(pressure);
        benchmark::DoNotOptimize(temperature);
        long double drop = results.pressureDrop;
        long double speed = results.velocity;
        benchmark::DoNotOptimize(drop);
        benchmark::DoNotOptimize(speed);
        std::snprintf(pressureDrop, sizeof pressureDrop, "%.17Le", drop);
        std::snprintf(velocity, sizeof velocity, "%.17Le", speed);
        benchmark::DoNotOptimize(pressureDrop);
        benchmark::DoNotOptimize(velocity);
    }
}
BENCHMARK(baselinePoint);

template <const std::array<const char*, 3>& Texts> void enterNumbers(benchmark::State& state)
{
    for (auto _ : state) {
        for (const char* text : Texts) {
            double value = tervalo::enterNumber(text, U'.');
            benchmark::DoNotOptimize(value);
        }
    }
}
BENCHMARK(enterNumbers<WorkedExampleTexts>)->Name("enterNumber/fields");
BENCHMARK(enterNumbers<LongTexts>)->Name("enterNumber/long");

template <const std::array<const char*, 3>& Texts> void strtoldNumbers(benchmark::State& state)
{
    for (auto _ : state) {
        for (const char* text : Texts) {
            long double value = std::strtold(text, nullptr);
            benchmark::DoNotOptimize(value);
        }
    }
}
BENCHMARK(strtoldNumbers<WorkedExampleTexts>)->Name("strtold/fields");
BENCHMARK(strtoldNumbers<LongTexts>)->Name("strtold/long");

void formatResults(benchmark::State& state, std::array<double, 2> values)
{
    for (auto _ : state) {
        for (double value : values) {
            benchmark::DoNotOptimize(value);
            std::string text = tervalo::formatResult(value, U'.');
            benchmark::DoNotOptimize(text);
        }
    }
}

void snprintfResults(benchmark::State& state, std::array<double, 2> values)
{
    char text[48];
    for (auto _ : state) {
        for (double value : values) {
            long double extended = value;
            benchmark::DoNotOptimize(extended);
            std::snprintf(text, sizeof text, "%.17Le", extended);
            benchmark::DoNotOptimize(text);
        }
    }
}

void registerResultTexts()
{
    const Results results = workedExampleResults();
    const std::array<double, 2> workedExample { results.pressureDrop, results.velocity };
    benchmark::RegisterBenchmark("formatResult/results", formatResults, workedExample);
    benchmark::RegisterBenchmark("snprintf/results", snprintfResults, workedExample);
    benchmark::RegisterBenchmark("formatResult/unusual", formatResults, UnusualResults);
    benchmark::RegisterBenchmark("snprintf/unusual", snprintfResults, UnusualResults);
}

constexpr tervalo::bench::Target WithinTwice { 2.0, std::nullopt };

constexpr std::array Pairs {
    tervalo::bench::Pair { "(a) operating point: answerPoint", "operatingPoint", "baselinePoint", WithinTwice },
    tervalo::bench::Pair { "(b) number entry: the three fields", "enterNumber/fields", "strtold/fields", {} },
    tervalo::bench::Pair { "(b) number entry: three long texts", "enterNumber/long", "strtold/long", {} },
    tervalo::bench::Pair { "(c) result text: the two results", "formatResult/results", "snprintf/results", {} },
    tervalo::bench::Pair { "(c) result text: 1.2e14 and 1.2e-4", "formatResult/unusual", "snprintf/unusual", {} },
};

} // namespace

int main(int argc, char** argv)
{
    registerResultTexts();
    return tervalo::bench::runPaired(argc, argv, Pairs);
}
