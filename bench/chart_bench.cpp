// tervalo-calc chart against gnuplot drawing the same chart: the nine curves
// of both filters (air, 2 bar absolute, 15 °C), log-log axes with their
// grid, titled axes and a key, 1000x700 pixels, in each of SVG, PNG and PDF
// (gnuplot's svg, pngcairo and pdfcairo terminals). gnuplot plots the
// pressure drops tervalo-calc batch gives at the same number of flows per
// curve (96) as the chart samples.
//
//     chart_bench --calc PATH --work DIR [--runs N]
//
// The programs take turns, an unmeasured round first; the figures are the
// medians of wall time from spawn to exit, and the ratio is that of the
// medians.

#include "bench/process_run.h"
#include "core/calculator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tervalo::bench::Measurement;
using tervalo::bench::run;
using tervalo::bench::summarise;

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "chart_bench: %s\n", message.c_str());
    std::exit(2);
}

constexpr int FlowsPerCurve = 96;

// The curves' points from tervalo-calc batch, one gnuplot data block per
// curve (blocks apart by two blank lines, each named by its first line).
void writeData(const std::string& calc, const std::filesystem::path& work)
{
    const std::filesystem::path points = work / "chart-points.csv";
    {
        std::ofstream csv(points);
        csv << "filter,size,medium,flow,pressure,temperature\n";
        for (const tervalo::FilterRow& filter : tervalo::FilterTable) {
            for (const auto& size : filter.sizes) {
                for (int i = 0; i < FlowsPerCurve; ++i) {
                    const double flow = std::pow(10.0, 4.0 * i / (FlowsPerCurve - 1)) * 0.5;
                    csv << filter.name << ',' << size.label << ",Zrak," << flow << ",2,15\n";
                }
            }
        }
    }
    const std::filesystem::path answers = work / "chart-answers.csv";
    if (run({ calc, "batch", "--decimal-separator", ".", points.string() }, answers.string()).status != 0)
        fail("tervalo-calc batch did not answer every point of the curves");
    std::ifstream in(answers);
    std::ofstream data(work / "chart-data.txt");
    std::string line;
    std::getline(in, line); // the header
    std::string curve;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, ',');)
            fields.push_back(field);
        const std::string name = fields[1] + " " + fields[0];
        if (name != curve) {
            data << (curve.empty() ? "" : "\n\n") << '"' << name << "\"\n";
            curve = name;
        }
        data << fields[3] << ' ' << fields[6] << '\n';
    }
}

std::filesystem::path writeScript(const std::filesystem::path& work, const std::string& format)
{
    const std::string terminal = format == "svg" ? "svg size 1000,700"
        : format == "png"                        ? "pngcairo size 1000,700"
                                                 : "pdfcairo size 10.4167in,7.2917in";
    const std::filesystem::path script = work / ("chart." + format + ".gp");
    std::ofstream gp(script);
    gp << "set terminal " << terminal << "\n"
       << "set output '" << (work / ("gnuplot." + format)).string() << "'\n"
       << "set title 'Zrak, 2 bar absolute, 15 °C'\n"
       << "set logscale xy\n"
       << "set grid xtics ytics mxtics mytics\n"
       << "set xlabel 'Flow [m³/h at normal conditions]'\n"
       << "set ylabel 'Pressure drop [mbar]'\n"
       << "set key outside right\n"
       << "plot for [i=0:8] '" << (work / "chart-data.txt").string()
       << "' index i using 1:2 with lines linewidth 2 title columnheader(1)\n";
    return script;
}

} // namespace

int main(int argc, char** argv)
{
    const auto [calc, work, runs] = tervalo::bench::readBenchOptions(argc, argv, "chart_bench", "--work", 15);
    writeData(calc, work);

    std::printf("(g) tervalo-calc chart against gnuplot on the same nine curves, medians of %d runs each\n", runs);
    std::printf("%-8s %14s %14s %9s %9s\n", "format", "tervalo ms", "gnuplot ms", "ratio", "target");
    bool met = true;
    for (const std::string format : { "svg", "png", "pdf" }) {
        const std::vector<std::string> chart { calc, "chart", "--decimal-separator", ".", "Zrak", "2", "15", "-o",
            (work / ("tervalo." + format)).string() };
        const std::vector<std::string> gnuplot { "gnuplot", writeScript(work, format).string() };
        if (run(chart, "/dev/null").status != 0)
            fail("tervalo-calc chart failed for " + format);
        if (run(gnuplot, "/dev/null").status != 0)
            fail("gnuplot failed for " + format);
        std::vector<Measurement> ours;
        std::vector<Measurement> theirs;
        for (int r = 0; r < runs; ++r) {
            if (r % 2 == 0) {
                ours.push_back(run(chart, "/dev/null"));
                theirs.push_back(run(gnuplot, "/dev/null"));
            } else {
                theirs.push_back(run(gnuplot, "/dev/null"));
                ours.push_back(run(chart, "/dev/null"));
            }
        }
        const double a = summarise(ours).wall * 1000;
        const double b = summarise(theirs).wall * 1000;
        const bool ahead = a < b;
        met = met && ahead;
        std::printf(
            "%-8s %14.1f %14.1f %8.2fx %9s %s\n", format.c_str(), a, b, a / b, "< 1x", ahead ? "met" : "MISSED");
    }
    return met ? 0 : 1;
}
