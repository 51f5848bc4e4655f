// tervalo-calc's start-up: point (the worked example) against /bin/true, and
// batch with a one-row file against point. The three take turns, in an order
// that rotates each round; the figures are medians of wall time from spawn to
// exit and of processor time, and each ratio is the median of the ratios
// within a round, which the machine's drift moves least.
//
//     startup_bench --calc PATH --work DIR [--runs N]

#include "bench/process_run.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using tervalo::bench::Measurement;
using tervalo::bench::median;
using tervalo::bench::run;

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "startup_bench: %s\n", message.c_str());
    std::exit(2);
}

constexpr double PointTarget = 1.8; // times /bin/true
constexpr double BatchTarget = 1.1; // times point

} // namespace

int main(int argc, char** argv)
{
    const auto [calc, work, runs] = tervalo::bench::readBenchOptions(argc, argv, "startup_bench", "--work", 15);
    const std::filesystem::path oneRow = work / "one-row.csv";
    std::ofstream(oneRow) << "filter,size,medium,flow,pressure,temperature\nstraight,DN50,Zrak,100,2,15\n";

    // Start-ups are short: ten rounds for each one asked for.
    const int rounds = 10 * runs;
    const std::array<std::vector<std::string>, 3> commands { std::vector<std::string> { "/bin/true" },
        std::vector<std::string> {
            calc, "point", "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "2", "15" },
        std::vector<std::string> { calc, "batch", "--decimal-separator", ".", oneRow.string() } };
    for (const auto& command : commands) {
        if (run(command, "/dev/null").status != 0)
            fail(command[0] + " " + (command.size() > 1 ? command[1] : "") + " failed");
    }
    std::array<std::vector<double>, 3> wall;
    std::array<std::vector<double>, 3> processor;
    std::vector<double> pointRatio;
    std::vector<double> batchRatio;
    for (int r = 0; r < rounds; ++r) {
        std::array<Measurement, 3> round {};
        for (std::size_t c = 0; c < commands.size(); ++c) {
            const std::size_t turn = (c + static_cast<std::size_t>(r)) % commands.size();
            round[turn] = run(commands[turn], "/dev/null");
        }
        for (std::size_t c = 0; c < commands.size(); ++c) {
            wall[c].push_back(round[c].wallSeconds);
            processor[c].push_back(round[c].processorSeconds);
        }
        pointRatio.push_back(round[1].wallSeconds / round[0].wallSeconds);
        batchRatio.push_back(round[2].wallSeconds / round[1].wallSeconds);
    }
    std::printf("(h) tervalo-calc start-up, %d rounds, medians\n", rounds);
    const char* names[] = { "/bin/true", "point", "batch, one row" };
    std::printf("%-16s %10s %10s\n", "program", "wall ms", "cpu ms");
    for (std::size_t c = 0; c < commands.size(); ++c)
        std::printf("%-16s %10.3f %10.3f\n", names[c], median(wall[c]) * 1000, median(processor[c]) * 1000);
    const double point = median(pointRatio);
    const double batch = median(batchRatio);
    std::printf("point against /bin/true: %.2fx, target <= %.1fx: %s\n", point, PointTarget,
        point <= PointTarget ? "met" : "MISSED");
    std::printf("one-row batch against point: %.2fx, target <= %.1fx: %s\n", batch, BatchTarget,
        batch <= BatchTarget ? "met" : "MISSED");
    return point <= PointTarget && batch <= BatchTarget ? 0 : 1;
}
