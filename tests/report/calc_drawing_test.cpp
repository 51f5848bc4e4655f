// tervalo-calc's chart and report subcommands through the binary: each
// format written and valid, the curves read back against what the point and
// max-flow subcommands answer, the report holding the very texts that point
// and table print, and the errors.

#include "core/calculator.h"
#include "report/texts.h"
#include "svg_reader.h"
#include "tests/cli/run_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QStringList>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The sizes of every filter type together: one curve each, one row each.
int sizeCount()
{
    int count = 0;
    for (const tervalo::FilterRow& filter : tervalo::FilterTable)
        count += static_cast<int>(filter.sizes.size());
    return count;
}

// Whether the filter table holds no type but these.
bool onlyTypes(std::initializer_list<std::string_view> names)
{
    return std::all_of(tervalo::FilterTable.begin(), tervalo::FilterTable.end(),
        [names](const auto& filter) { return std::find(names.begin(), names.end(), filter.name) != names.end(); });
}

using tervalo::test::readFile;
using tervalo::test::runCalc;
using Arguments = std::vector<std::string>;

Arguments operator+(Arguments head, const Arguments& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

std::filesystem::path workFolder()
{
    const auto folder = std::filesystem::path(TERVALO_WORK) / "calc";
    std::filesystem::create_directories(folder);
    return folder;
}

std::string output(const std::string& name)
{
    const auto path = workFolder() / name;
    std::filesystem::remove(path);
    return path.string();
}

bool havePoppler()
{
    return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") == 0;
}

std::string capture(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

// Spaces and line ends run together: pdftotext lays cells out with its own.
std::string squeezed(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t';
        if (space && (out.empty() || out.back() == ' '))
            continue;
        out += space ? ' ' : c;
    }
    return out;
}

// The chart of air at 2 bar to standard output holds one curve per size of
// both filter types, each point the answer of point for its flow, and the
// velocity limit's mark at the flow max-flow gives.
TEST(CalcChart, SvgCurvesAreThePointAnswers)
{
    for (const std::string model : { "window", "corrected" }) {
        SCOPED_TRACE(model);
        const auto result = runCalc({ "chart", "--decimal-separator", ".", "--model", model, "Zrak", "2", "15" });
        ASSERT_EQ(result.status, 0) << result.err;
        const tervalo::test::SvgChart chart = tervalo::test::readSvgChart(QByteArray::fromStdString(result.out));
        ASSERT_TRUE(chart.wellFormed) << chart.error.toStdString();
        const tervalo::test::GridScale scale(chart);
        const auto maxFlow = nlohmann::json::parse(
            runCalc({ "max-flow", "--decimal-separator", ".", "--model", model, "--format", "json", "Zrak", "2", "15" })
                .out);
        int curves = 0;
        for (const auto& size : maxFlow["sizes"]) {
            const std::string name = std::string(size["size"]) + "-" + std::string(size["filter"]);
            SCOPED_TRACE(name);
            const auto curve = chart.groups.find(QString::fromStdString("curve-" + name));
            ASSERT_NE(curve, chart.groups.end());
            ++curves;
            ASSERT_FALSE(curve->second.polylines.empty());
            const auto& points = curve->second.polylines.front();
            for (std::size_t i = 0; i < points.size(); i += std::max<std::size_t>(1, points.size() / 4)) {
                const double flow = scale.flowAt(points[i].x());
                char flowText[32];
                std::snprintf(flowText, sizeof flowText, "%.17g", flow);
                const auto point = nlohmann::json::parse(
                    runCalc({ "point", "--decimal-separator", ".", "--model", model, "--format", "json", size["filter"],
                                size["size"], "Zrak", flowText, "2", "15" })
                        .out);
                const double drop = point["pressure_drop"]["value"];
                EXPECT_NEAR(std::log10(scale.dropAt(points[i].y())), std::log10(drop), 1e-3) << "at " << flowText;
            }
            const auto mark = chart.groups.find(QString::fromStdString("velocity-limit-" + name));
            ASSERT_NE(mark, chart.groups.end());
            ASSERT_FALSE(mark->second.circleCentres.empty());
            const double markedFlow = scale.flowAt(mark->second.circleCentres.front().x());
            EXPECT_NEAR(std::log10(markedFlow), std::log10(double(size["max_flow"]["value"])), 1e-3);
        }
        EXPECT_EQ(curves, sizeCount());
        EXPECT_EQ(result.out.find("pressure drop by the corrected model") != std::string::npos, model == "corrected");
    }
}

// A filter file's type that restates a built-in one draws the same curves
// and limit marks, and its report holds the same texts but for its name.
TEST(CalcDrawing, ARestatedTypeFromAFileDrawsAsTheBuiltInOne)
{
    const std::string file = std::string(TERVALO_SOURCE) + "/tests/cli/fixtures/builtin-restated.json";
    for (const auto& [key, builtIn] : { std::pair { "trv", "straight" }, std::pair { "molk", "angled" } }) {
        SCOPED_TRACE(key);
        const auto restated = tervalo::test::readSvgChart(QByteArray::fromStdString(
            runCalc({ "chart", "--filters", file, "--decimal-separator", ".", key, "Zrak", "2", "15" }).out));
        const auto original = tervalo::test::readSvgChart(QByteArray::fromStdString(
            runCalc({ "chart", "--decimal-separator", ".", builtIn, "Zrak", "2", "15" }).out));
        ASSERT_TRUE(restated.wellFormed && original.wellFormed);
        int compared = 0;
        for (const auto& [name, group] : original.groups) {
            if (!name.startsWith(QStringLiteral("curve-")) && !name.startsWith(QStringLiteral("velocity-limit-")))
                continue;
            QString renamed = name;
            renamed.replace(QString::fromLatin1(builtIn), QString::fromLatin1(key));
            const auto found = restated.groups.find(renamed);
            ASSERT_NE(found, restated.groups.end()) << renamed.toStdString();
            EXPECT_EQ(found->second.polylines, group.polylines) << renamed.toStdString();
            EXPECT_EQ(found->second.circleCentres, group.circleCentres) << renamed.toStdString();
            ++compared;
        }
        EXPECT_GT(compared, 0);

        const std::string html = std::string(TERVALO_WORK) + "/restated-" + key + ".html";
        ASSERT_EQ(runCalc({ "report", "--filters", file, "--decimal-separator", ".", "-o", html, key, "Zrak", "100",
                              "2", "15" })
                      .status,
            0);
        const std::string expectedHtml = std::string(TERVALO_WORK) + "/restated-" + builtIn + ".html";
        ASSERT_EQ(
            runCalc({ "report", "--decimal-separator", ".", "-o", expectedHtml, builtIn, "Zrak", "100", "2", "15" })
                .status,
            0);
        // The charts cut out by search, not by a regular expression: libstdc++'s
        // matcher recurses once a character and overflows the stack on a chart.
        const auto withoutCharts = [](std::string text) {
            for (std::size_t at = 0; (at = text.find("<svg", at)) != std::string::npos;) {
                const std::size_t end = text.find("</svg>", at);
                if (end == std::string::npos)
                    break;
                text.erase(at, end + std::strlen("</svg>") - at);
            }
            return text;
        };
        std::string got = withoutCharts(tervalo::test::readFile(html));
        for (std::size_t at = 0; (at = got.find(key, at)) != std::string::npos;)
            got.replace(at, std::strlen(key), builtIn);
        EXPECT_EQ(got, withoutCharts(tervalo::test::readFile(expectedHtml)));
    }
}

// One filter type, each format by its extension, PNG at the asked size.
TEST(CalcChart, FormatsByExtension)
{
    const Arguments point { "--decimal-separator", ".", "--flow", "100", "straight", "Zrak", "2", "15" };
    const std::string svg = output("chart.svg");
    {
        const auto run = runCalc(Arguments { "chart", "-o", svg } + point);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    const auto chart = tervalo::test::readSvgChart(QByteArray::fromStdString(readFile(svg)));
    ASSERT_TRUE(chart.wellFormed);
    int curves = 0;
    for (const auto& [id, group] : chart.groups)
        curves += id.startsWith(QStringLiteral("curve-"));
    EXPECT_EQ(curves, 5);

    const std::string png = output("chart.png");
    {
        const auto run = runCalc(Arguments { "chart", "--size", "640x480", "-o", png } + point);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    const std::string bytes = readFile(png);
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    const auto be32 = [&bytes](std::size_t at) {
        return (unsigned(static_cast<unsigned char>(bytes[at])) << 24)
            | (unsigned(static_cast<unsigned char>(bytes[at + 1])) << 16)
            | (unsigned(static_cast<unsigned char>(bytes[at + 2])) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(be32(16), 640u);
    EXPECT_EQ(be32(20), 480u);

    const std::string pdf = output("chart.pdf");
    {
        const auto run = runCalc(Arguments { "chart", "-o", pdf } + point);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    EXPECT_EQ(readFile(pdf).substr(0, 5), "%PDF-");
    if (havePoppler()) {
        EXPECT_NE(capture("pdfinfo '" + pdf + "'").find("Pages:           1"), std::string::npos);
    }
}

// The report shows the inputs as read and the very texts that table prints
// for the same inputs (point's, in Croatian), on one A4 page.
TEST(CalcReport, HoldsTheTextsOfPointAndTable)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) is not installed";
    const Arguments inputs { "--decimal-separator", ".", "--max-pressure-drop", "10", "--gauge", "Zrak", "100", "1",
        "15" };
    const std::string pdf = output("report.pdf");
    const auto result = runCalc(Arguments { "report", "-o", pdf } + inputs);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string info = capture("pdfinfo '" + pdf + "'");
    // Two pages for the straight and the angled filter's sizes: the decision
    // first, the model and the warnings (the other model said once among
    // them) after it; more types' sizes may take another.
    if (onlyTypes({ "straight", "angled" }))
        EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    else
        std::cout << "the filter table has other types than straight and angled: the pages not counted\n";
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    const std::string text = squeezed(capture("pdftotext -layout -enc UTF-8 '" + pdf + "' -"));

    const auto table = runCalc(Arguments { "table" } + inputs);
    ASSERT_EQ(table.status, 0) << table.err;
    std::size_t lines = 0;
    for (std::size_t start = 0, end; (end = table.out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = squeezed(table.out.substr(start, end - start));
        if (line.empty() || line.starts_with("filter ") || line.starts_with("Pressure used"))
            continue;
        EXPECT_NE(text.find(line), std::string::npos) << line;
        ++lines;
    }
    EXPECT_GE(lines, 12u);
    // In Croatian, the answer holds point's lines, the window's captions.
    const std::string croatian = output("report-hr.pdf");
    ASSERT_EQ(runCalc(Arguments { "report", "--language", "hr", "-o", croatian } + inputs).status, 0);
    const std::string croatianText = squeezed(capture("pdftotext -layout -enc UTF-8 '" + croatian + "' -"));
    const auto point
        = runCalc({ "point", "--decimal-separator", ".", "--gauge", "straight", "DN50", "Zrak", "100", "1", "15" });
    for (const char* caption : { "Pad tlaka [mbar]: ", "Brzina strujanja na nazivnom promjeru [m/s]: " }) {
        const auto at = point.out.find(caption);
        ASSERT_NE(at, std::string::npos);
        const std::string line = point.out.substr(at, point.out.find('\n', at) - at);
        EXPECT_NE(croatianText.find(line), std::string::npos) << line;
    }
    // A wrapped cell reads whole in the text's reading order.
    const std::string flowing = squeezed(capture("pdftotext -enc UTF-8 '" + pdf + "' -"));
    for (const char* shown : { "2.01325 bar absolute (1 bar gauge + 1.01325 bar atmosphere)",
             "Air (relative density 1)", "tervalo-calc 1.0", "Caution." })
        EXPECT_NE(flowing.find(shown), std::string::npos) << shown;

    const std::string html = output("report.html");
    {
        const auto run = runCalc(Arguments { "report", "--language", "hr", "-o", html } + inputs);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    EXPECT_NE(readFile(html).find("Pad tlaka [mbar]: 8.626"), std::string::npos);
    EXPECT_EQ(readFile(html).find("korigiranim modelom"), std::string::npos);
    {
        const auto run
            = runCalc(Arguments { "report", "--language", "hr", "--model", "corrected", "-o", html } + inputs);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    const auto corrected = runCalc({ "point", "--decimal-separator", ".", "--model", "corrected", "--gauge", "straight",
        "DN50", "Zrak", "100", "1", "15" });
    const std::string correctedDrop = corrected.out.substr(0, corrected.out.find('\n'));
    EXPECT_NE(readFile(html).find(correctedDrop), std::string::npos) << correctedDrop;
    EXPECT_NE(readFile(html).find("korigiranim modelom"), std::string::npos);
}

// The point's own warnings are among the report's, in its language, and on
// standard error in English; a pressure the report is asked for as gauge
// is not below the atmosphere.
TEST(CalcReport, ThePointsOwnWarningsInItsLanguage)
{
    const std::string html = output("report-warnings.html");
    const auto run = runCalc({ "report", "--decimal-separator", ".", "--language", "hr", "--pressure-unit", "mbar",
        "-o", html, "Butan", "100", "900", "-20" });
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = readFile(html);
    EXPECT_NE(text.find("Apsolutni tlak od 900 mbar niži je od atmosferskog; ako je to pretlak, dodajte --gauge."),
        std::string::npos);
    EXPECT_NE(text.find("Plin se na ovoj točki ukapljuje: pri -20 °C ukapljuje se od "), std::string::npos);
    EXPECT_NE(run.err.find("tervalo-calc: warning: The absolute pressure of 900 mbar is below the atmosphere; if it "
                           "is a gauge pressure, add --gauge.\n"),
        std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("tervalo-calc: warning: The gas condenses at this point: at -20 °C"), std::string::npos)
        << run.err;
    const auto gauge = runCalc({ "report", "--decimal-separator", ".", "--language", "hr", "--gauge", "-o", html,
        "Zrak", "100", "0.5", "15" });
    ASSERT_EQ(gauge.status, 0) << gauge.err;
    EXPECT_EQ(readFile(html).find("atmosferskog"), std::string::npos);
    EXPECT_EQ(gauge.err.find("below the atmosphere"), std::string::npos);
}

// Values in other units draw the same chart and answer the same report,
// which shows each conversion among its inputs.
TEST(CalcDrawing, OtherUnitsDrawTheSamePoint)
{
    const auto plain = runCalc({ "chart", "--decimal-separator", ".", "--flow", "100", "Zrak", "2", "15" });
    const auto converted = runCalc({ "chart", "--decimal-separator", ".", "--flow-unit", "kW", "--calorific-value",
        "10", "--flow", "1000", "--pressure-unit", "kPa", "--temperature-unit", "F", "Zrak", "200", "59" });
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(converted.status, 0) << converted.err;
    EXPECT_EQ(converted.out, plain.out);

    const std::string html = output("units.html");
    const auto run = runCalc({ "report", "--decimal-separator", ".", "--language", "en", "--flow-unit", "kg/h",
        "--temperature-unit", "K", "-o", html, "straight", "Zrak", "129.3", "2", "288.15" });
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = readFile(html);
    EXPECT_NE(text.find("pressure drop 8.569 mbar"), std::string::npos);
    EXPECT_NE(text.find("129.3 kg/h = 100 Nm3/h"), std::string::npos);
    EXPECT_NE(text.find("288.15 K = 15 degC"), std::string::npos);
}

// The pressure drops and velocities shown in other units: factors from the
// units' definitions, independent of the program's table.
struct ShownUnits {
    const char* drop;
    const char* velocity;
    double millibarPerUnit;
    double metresPerSecondPerUnit;
};
constexpr double PsiInMillibar = 0.45359237 * 9.80665 / (0.0254 * 0.0254) / 100.0;
constexpr ShownUnits OtherUnits[] = {
    { "psi", "ft/s", PsiInMillibar, 0.3048 },
    { "inH2O", "m/s", 25.4 * 9.80665 / 100.0, 1.0 },
    { "Pa", "ft/s", 0.01, 0.3048 },
};

std::string threeDecimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// A chart in other units: the drop axis's title and grid in the unit, so
// that the curves read off the grid are point's drops converted; the
// limits' figures converted too.
TEST(CalcChart, AxisAndFiguresInTheUnitsShown)
{
    for (const ShownUnits& units : OtherUnits) {
        SCOPED_TRACE(std::string(units.drop) + ", " + units.velocity);
        const auto result = runCalc({ "chart", "--decimal-separator", ".", "--drop-unit", units.drop, "--velocity-unit",
            units.velocity, "--flow", "100", "--max-pressure-drop", "10", "straight", "Zrak", "2", "15" });
        ASSERT_EQ(result.status, 0) << result.err;
        const auto chart = tervalo::test::readSvgChart(QByteArray::fromStdString(result.out));
        ASSERT_TRUE(chart.wellFormed);
        const auto hasText = [&](const std::string& wanted) {
            return std::any_of(chart.texts.begin(), chart.texts.end(),
                [&](const QString& text) { return text.toStdString().ends_with(wanted); });
        };
        EXPECT_TRUE(hasText(std::string("[") + units.drop + "]"));
        const std::string limit = threeDecimals(10.0 / units.millibarPerUnit) + " " + units.drop;
        EXPECT_TRUE(hasText("p max " + limit)) << limit;
        EXPECT_TRUE(hasText("pressure-drop limit " + limit)) << limit;
        const std::string velocity = units.metresPerSecondPerUnit == 1.0
            ? std::string("20")
            : threeDecimals(20.0 / units.metresPerSecondPerUnit);
        EXPECT_TRUE(hasText("velocity at most " + velocity + " " + units.velocity)) << velocity;
        // Each decade of the grid is labelled as the round number it is.
        const auto& decades = chart.groups.at(QStringLiteral("drop-grid")).attributes.at(QStringLiteral("data-values"));
        for (const QString& decade : decades.split(QLatin1Char(' '))) {
            const double value = decade.toDouble();
            EXPECT_EQ(std::pow(10.0, std::round(std::log10(value))), value) << decade.toStdString();
        }
        EXPECT_TRUE(std::any_of(chart.texts.begin(), chart.texts.end(),
            [&](const QString& text) { return text == decades.split(QLatin1Char(' ')).front(); }));
        const tervalo::test::GridScale scale(chart);
        const auto& points = chart.groups.at(QStringLiteral("curve-DN50-straight")).polylines.front();
        for (std::size_t i = 0; i < points.size(); i += points.size() / 3) {
            char flow[32];
            std::snprintf(flow, sizeof flow, "%.17g", scale.flowAt(points[i].x()));
            const auto point = nlohmann::json::parse(runCalc({ "point", "--decimal-separator", ".", "--format", "json",
                                                                 "straight", "DN50", "Zrak", flow, "2", "15" })
                                                         .out);
            const double drop = double(point["pressure_drop"]["value"]) / units.millibarPerUnit;
            EXPECT_NEAR(std::log10(scale.dropAt(points[i].y())), std::log10(drop), 1e-3) << "at " << flow;
        }
    }
}

// The cells of an HTML document's tables, row by row.
std::vector<std::vector<std::string>> htmlRows(const std::string& html)
{
    std::vector<std::vector<std::string>> rows;
    const std::regex row("<tr[^>]*>(.*?)</tr>");
    const std::regex cell("<t[dh][^>]*>(.*?)</t[dh]>");
    for (auto r = std::sregex_iterator(html.begin(), html.end(), row); r != std::sregex_iterator(); ++r) {
        const std::string inside = (*r)[1];
        std::vector<std::string> cells;
        for (auto c = std::sregex_iterator(inside.begin(), inside.end(), cell); c != std::sregex_iterator(); ++c)
            cells.push_back((*c)[1]);
        rows.push_back(std::move(cells));
    }
    return rows;
}

// A report in other units: each drop and velocity of its tables, its answer
// and its warnings within the last shown digit of table's and max-flow's
// figures converted here, the units named among the inputs and on the
// chart.
TEST(CalcReport, FiguresInTheUnitsShown)
{
    const Arguments inputs { "--decimal-separator", ".", "--max-pressure-drop", "10", "Zrak", "300", "7", "15" };
    const auto table = nlohmann::json::parse(runCalc(Arguments { "table", "--format", "json" } + inputs).out);
    const auto largest = nlohmann::json::parse(runCalc(
        { "max-flow", "--decimal-separator", ".", "--format", "json", "--max-pressure-drop", "10", "Zrak", "7", "15" })
                                                   .out);
    for (const ShownUnits& units : OtherUnits) {
        SCOPED_TRACE(std::string(units.drop) + ", " + units.velocity);
        const Arguments shown { "--language", "en", "--drop-unit", units.drop, "--velocity-unit", units.velocity };
        const std::string html = output("report-units.html");
        const auto run = runCalc(Arguments { "report", "-o", html } + shown + inputs);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string text = readFile(html);
        const auto near = [](const std::string& cell, double expected) {
            return std::fabs(std::stod(cell) - expected) <= 0.0005 + std::fabs(expected) * 1e-12;
        };
        int sizing = 0;
        int flows = 0;
        for (const auto& cells : htmlRows(text)) {
            if (cells.size() != 5 || cells[0] == "filter")
                continue;
            const std::string key = cells[0] + " " + cells[1];
            SCOPED_TRACE(key);
            if (cells[4].starts_with("yes") || cells[4].starts_with("no")) {
                for (const auto& row : table["rows"]) {
                    if (std::string(row["filter"]) + " " + std::string(row["size"]) != key)
                        continue;
                    EXPECT_TRUE(near(cells[2], double(row["pressure_drop"]["value"]) / units.millibarPerUnit))
                        << cells[2];
                    EXPECT_TRUE(near(cells[3], double(row["velocity"]["value"]) / units.metresPerSecondPerUnit))
                        << cells[3];
                    ++sizing;
                }
            } else {
                for (const auto& size : largest["sizes"]) {
                    if (std::string(size["filter"]) + " " + std::string(size["size"]) != key)
                        continue;
                    EXPECT_EQ(cells[2], std::string(size["max_flow"]["text"]));
                    EXPECT_TRUE(near(cells[4], double(size["pressure_drop"]["value"]) / units.millibarPerUnit))
                        << cells[4];
                    ++flows;
                }
            }
        }
        EXPECT_EQ(sizing, sizeCount());
        EXPECT_EQ(flows, sizeCount());
        // A column's unit on a line of its own.
        const std::string dropHeader = std::string("pressure drop<br>[") + units.drop + "]";
        EXPECT_NE(text.find(dropHeader), std::string::npos);
        EXPECT_NE(text.find(std::string("velocity<br>[") + units.velocity + "]"), std::string::npos);
        EXPECT_NE(
            text.find(std::string("pressure drop ") + units.drop + ", velocity " + units.velocity), std::string::npos);
        // The limits as shown beside the input as read, and in the table's summary.
        const std::string dropLimit = threeDecimals(10.0 / units.millibarPerUnit);
        EXPECT_NE(text.find(dropLimit + " (10.000 mbar)"), std::string::npos) << dropLimit;
        EXPECT_NE(text.find("pressure drop at most " + dropLimit + " " + units.drop + "."), std::string::npos);
        // DN25 straight's drop is over 10 % of 7 bar: its warning gives the drop as its row shows it.
        const std::string dn25
            = threeDecimals(double(table["rows"][0]["pressure_drop"]["value"]) / units.millibarPerUnit);
        EXPECT_NE(text.find("straight DN25: The pressure drop of " + dn25 + " " + units.drop + " is over 10 %"),
            std::string::npos)
            << dn25;
        // The chart's axis title, in the SVG's text.
        EXPECT_NE(text.find(std::string("[") + units.drop + "]</text>"), std::string::npos);
    }
    if (!havePoppler())
        return;
    // The PDF's pages say the same, the chart's axis among them.
    const std::string pdf = output("report-units.pdf");
    ASSERT_EQ(
        runCalc(Arguments { "report", "--language", "hr", "--drop-unit", "psi", "--velocity-unit", "ft/s", "-o", pdf }
            + inputs)
            .status,
        0);
    const std::string pages = squeezed(capture("pdftotext -layout -enc UTF-8 '" + pdf + "' -"));
    const auto& chosen = table["rows"][4]; // straight DN150, the smallest within the limits
    ASSERT_EQ(chosen["size"], "DN150");
    const std::string answer
        = "Pad tlaka [psi]: " + threeDecimals(double(chosen["pressure_drop"]["value"]) / PsiInMillibar)
        + "; Brzina strujanja na nazivnom promjeru [ft/s]: "
        + threeDecimals(double(chosen["velocity"]["value"]) / 0.3048);
    for (const std::string& shown : { std::string("Pad tlaka Δp [psi]"), std::string("Pad tlaka [psi]"),
             std::string("[ft/s]"), answer })
        EXPECT_NE(pages.find(shown), std::string::npos) << shown;
}

// A drop that fits a double in mbar but not in Pa says so in its cell.
TEST(CalcReport, ADropBeyondTheRangeInTheUnitShownSaysSo)
{
    const std::string html = output("report-overflow.html");
    const auto run = runCalc({ "report", "--decimal-separator", ".", "--language", "en", "--drop-unit", "Pa", "-o",
        html, "straight", "Zrak", "1.3e154", "5", "15" });
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = htmlRows(readFile(html));
    const auto dn25 = std::find_if(rows.begin(), rows.end(), [](const std::vector<std::string>& cells) {
        return cells.size() == 5 && cells[1] == "DN25" && (cells[4] == "no" || cells[4].starts_with("yes"));
    });
    ASSERT_NE(dn25, rows.end());
    EXPECT_EQ((*dn25)[2], "Floating point overflow");
}

// A report of one filter type answers for the rows it shows: at 2.4e154 m³/h
// the straight DN25's resistance term overflows, the angled DN25's does not.
TEST(CalcReport, ExitStatusOfTheRowsShown)
{
    const Arguments point { "Zrak", "2.4e154", "0.001", "15" };
    const std::string html = output("report-one-type.html");
    const auto angled = runCalc(Arguments { "report", "--decimal-separator", ".", "-o", html, "angled" } + point);
    EXPECT_EQ(angled.status, 0) << angled.err;
    EXPECT_EQ(readFile(html).find("Floating point overflow"), std::string::npos);
    const auto all = runCalc(Arguments { "report", "--decimal-separator", ".", "-o", html } + point);
    EXPECT_EQ(all.status, 1) << all.err;
    EXPECT_NE(readFile(html).find("Floating point overflow"), std::string::npos);
}

// Naming the model's own units changes no byte of a chart or a report.
TEST(CalcDrawing, TheModelsUnitsNamedChangeNothing)
{
    const Arguments named { "--drop-unit", "mbar", "--velocity-unit", "m/s" };
    const Arguments point { "--decimal-separator", ".", "--flow", "100", "--max-pressure-drop", "10", "Zrak", "2",
        "15" };
    const auto plain = runCalc(Arguments { "chart" } + point);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(runCalc(Arguments { "chart" } + named + point).out, plain.out);
    const Arguments report { "--decimal-separator", ".", "--max-pressure-drop", "10", "Zrak", "300", "7", "15" };
    const std::string first = output("units-plain.html");
    const std::string second = output("units-named.html");
    ASSERT_EQ(runCalc(Arguments { "report", "-o", first } + report).status, 0);
    ASSERT_EQ(runCalc(Arguments { "report", "-o", second } + named + report).status, 0);
    const std::regex date("[0-9]{4}-[0-9]{2}-[0-9]{2}");
    EXPECT_EQ(std::regex_replace(readFile(second), date, "DATE"), std::regex_replace(readFile(first), date, "DATE"));
}

// Every number a chart or report writes takes the separator in force: with
// ',' no number shows a '.', and the other way round (the program's version
// aside).
TEST(CalcDrawing, OneDecimalSeparatorThroughout)
{
    struct Case {
        const char* symbol;
        const char* other;
    };
    for (const Case c : { Case { ",", "." }, Case { ".", "," } }) {
        SCOPED_TRACE(c.symbol);
        const std::string pressure = std::string("0") + c.symbol + "9";
        const Arguments inputs { "--decimal-separator", c.symbol, "--gauge", "--max-pressure-drop",
            std::string("7") + c.symbol + "5", "Zrak" };
        const std::string svg = output("separator.svg");
        const auto chart
            = runCalc(Arguments { "chart", "-o", svg, "--flow", "100" } + inputs + Arguments { pressure, "15" });
        ASSERT_EQ(chart.status, 0) << chart.err;
        // The texts of the SVG without its markup and attributes.
        const std::string shown = std::regex_replace(readFile(svg), std::regex("<[^>]*>"), " ");
        const std::regex wrong(std::string("[0-9]\\") + c.other + "[0-9]");
        const std::regex right(std::string("[0-9]") + c.symbol + "[0-9]");
        EXPECT_FALSE(std::regex_search(shown, wrong)) << shown;
        EXPECT_TRUE(std::regex_search(shown, right)) << shown;
        if (!havePoppler())
            continue;
        const std::string pdf = output("separator.pdf");
        const auto report = runCalc(Arguments { "report", "-o", pdf } + inputs + Arguments { "100", pressure, "15" });
        ASSERT_EQ(report.status, 0) << report.err;
        std::string text = capture("pdftotext -layout -enc UTF-8 '" + pdf + "' -");
        text = std::regex_replace(text, std::regex("tervalo-calc [0-9.]+"), "tervalo-calc");
        std::smatch found;
        EXPECT_FALSE(std::regex_search(text, found, wrong)) << found.str(0) << " in\n" << text;
        EXPECT_TRUE(std::regex_search(text, right));
    }
}

// The pieces of a catalogue's texts between its placeholders that are its
// own: long enough to mean something and in no text of the other language.
std::vector<std::string> ownPieces(tervalo::report::Language language)
{
    using tervalo::report::Texts;
    constexpr std::size_t count = sizeof(Texts) / sizeof(std::string_view);
    static_assert(sizeof(Texts) == count * sizeof(std::string_view));
    const auto all = [](tervalo::report::Language l) {
        return std::bit_cast<std::array<std::string_view, count>>(tervalo::report::texts(l));
    };
    const auto mine = all(language);
    const auto theirs = all(language == tervalo::report::Language::English ? tervalo::report::Language::Croatian
                                                                           : tervalo::report::Language::English);
    std::vector<std::string> pieces;
    const std::regex split("%[0-9]|\n|[()·:;,]");
    for (std::string_view text : mine) {
        const std::string whole(text);
        for (std::sregex_token_iterator it(whole.begin(), whole.end(), split, -1), end; it != end; ++it) {
            std::string piece = std::regex_replace(it->str(), std::regex("^\\s+|\\s+$"), "");
            piece = std::regex_replace(piece, std::regex("\\s+"), " ");
            if (piece.size() < 6 || !std::regex_search(piece, std::regex("[A-Za-z]{4}")))
                continue;
            const bool shared = std::any_of(theirs.begin(), theirs.end(),
                [&](std::string_view other) { return other.find(piece) != std::string_view::npos; });
            if (!shared)
                pieces.push_back(piece);
        }
    }
    return pieces;
}

int pdfPages(const std::string& pdf)
{
    std::smatch match;
    const std::string info = capture("pdfinfo '" + pdf + "'");
    return std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(match[1]) : -1;
}

// Reports over each language, each separator, with and without a title
// block: the title block on the first page and the header with "page N of
// M" on every page, no text of the other language, no number with the other
// separator. A Croatian locale gives a Croatian report by default.
TEST(CalcReport, OneLanguageOneSeparatorTitleAndPages)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) is not installed";
    using tervalo::report::Language;
    struct Case {
        const char* language;
        Language expected;
        const char* symbol;
        bool titled;
    };
    std::vector<Case> cases;
    for (const auto& [name, language] :
        { std::pair { "en", Language::English }, std::pair { "hr", Language::Croatian } })
        for (const char* symbol : { ",", "." })
            for (bool titled : { false, true })
                cases.push_back({ name, language, symbol, titled });
    cases.push_back({ "", Language::Croatian, ",", true }); // from the locale
    const Arguments title { "--project", "Plinska stanica <Sjever>", "--item", "F-101", "--revision", "C2",
        "--prepared-by", "A. Horvat", "--checked-by", "M. Kovač", "--note", "Za odobrenje & <b>provjeru</b>" };
    for (const Case& c : cases) {
        const std::string other = std::string(c.symbol) == "," ? "." : ",";
        SCOPED_TRACE(std::string(c.language) + " " + c.symbol + (c.titled ? " titled" : ""));
        const std::string pdf = output("languages.pdf");
        Arguments arguments { "report", "-o", pdf, "--decimal-separator", c.symbol, "--gauge", "--max-pressure-drop",
            "4", "Propan", std::string("120") + c.symbol + "5", std::string("6") + c.symbol + "5", "15" };
        if (*c.language)
            arguments.insert(arguments.begin() + 1, { "--language", c.language });
        if (c.titled)
            arguments.insert(arguments.begin() + 1, title.begin(), title.end());
        tervalo::test::ProcessOptions options;
        options.environment = { "LC_ALL=hr_HR.UTF-8", "LANG=" };
        if (*c.language)
            options.environment = { "LC_ALL=C", "LANG=" };
        const auto run = runCalc(arguments, options);
        ASSERT_EQ(run.status, 0) << run.err;
        const int pages = pdfPages(pdf);
        ASSERT_GE(pages, 1);
        const tervalo::report::Texts& own = tervalo::report::texts(c.expected);
        std::string all;
        for (int page = 1; page <= pages; ++page) {
            const std::string text = squeezed(capture("pdftotext -layout -enc UTF-8 -f " + std::to_string(page) + " -l "
                + std::to_string(page) + " '" + pdf + "' -"));
            const std::string pageOf
                = tervalo::report::fill(own.pageOf, { std::to_string(page), std::to_string(pages) });
            const auto header = text.find(pageOf);
            EXPECT_LT(header, 200u) << "page " << page << ": " << text.substr(0, 300);
            if (c.titled) {
                for (const char* shown : { "Plinska stanica <Sjever>", "F-101", "C2" })
                    EXPECT_LT(text.find(shown), header) << "page " << page << " header lacks " << shown;
            }
            all += text + " ";
        }
        if (c.titled) {
            for (const char* shown : { "A. Horvat", "M. Kovač", "Za odobrenje & <b>provjeru</b>" })
                EXPECT_NE(all.find(shown), std::string::npos) << shown;
        }
        const std::string flowing = squeezed(capture("pdftotext -enc UTF-8 '" + pdf + "' -"));
        EXPECT_NE(flowing.find(std::string(own.inputsHeading)), std::string::npos);
        const auto pieces = ownPieces(c.expected == Language::English ? Language::Croatian : Language::English);
        EXPECT_GT(pieces.size(), 40u);
        for (const std::string& piece : pieces)
            EXPECT_EQ(flowing.find(piece), std::string::npos) << "'" << piece << "' of the other language";
        const std::string numbers = std::regex_replace(all, std::regex("tervalo-calc [0-9.]+"), "tervalo-calc");
        std::smatch found;
        EXPECT_FALSE(std::regex_search(numbers, found, std::regex("[0-9]\\" + other + "[0-9]"))) << found.str(0);
        EXPECT_TRUE(std::regex_search(numbers, std::regex(std::string("[0-9]\\") + c.symbol + "[0-9]")));
    }
}

// The largest-flow table of the report holds max-flow's rows with the
// pressure drop at that flow, and the warnings max-flow gives for them.
TEST(CalcReport, LargestFlowsWithTheirDropAndWarnings)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) is not installed";
    const Arguments limits { "--decimal-separator", ".", "--max-pressure-drop", "800" };
    const auto maxFlow = runCalc(Arguments { "max-flow" } + limits + Arguments { "Butan", "7", "15" });
    ASSERT_EQ(maxFlow.status, 0) << maxFlow.err;
    const std::string pdf = output("largest.pdf");
    ASSERT_EQ(runCalc(Arguments { "report", "-o", pdf } + limits + Arguments { "Butan", "100", "7", "15" }).status, 0);
    const std::string layout = squeezed(capture("pdftotext -layout -enc UTF-8 '" + pdf + "' -"));
    const std::string flowing = squeezed(capture("pdftotext -enc UTF-8 '" + pdf + "' -"));
    std::istringstream rows(maxFlow.out);
    std::string line;
    std::getline(rows, line); // the header
    int compared = 0;
    while (std::getline(rows, line) && !squeezed(line).empty()) {
        std::istringstream cells(line);
        std::string filter, size, flow, binding, second, velocity, drop;
        cells >> filter >> size >> flow >> binding;
        if (binding == "pressure") {
            cells >> second;
            binding += " " + second;
        }
        cells >> velocity >> drop;
        const std::string shown = filter + " " + size + " " + flow + " " + binding + " " + drop;
        EXPECT_NE(layout.find(shown), std::string::npos) << shown;
        ++compared;
    }
    EXPECT_EQ(compared, sizeCount());
    const std::string prefix = "tervalo-calc: warning: ";
    int warnings = 0;
    for (std::istringstream in(maxFlow.err); std::getline(in, line);) {
        ASSERT_TRUE(line.starts_with(prefix)) << line;
        // The other model is said once for the report, among its warnings.
        if (line.find("(--model ") != std::string::npos)
            continue;
        EXPECT_NE(flowing.find(squeezed(line.substr(prefix.size()))), std::string::npos) << line;
        ++warnings;
    }
    EXPECT_GE(warnings, 2);
}

// The report's warnings are the table's, the other model's line among them
// once, with the smallest sizes by the other model, in the report's
// language; the chart says the line on standard error.
TEST(CalcReport, WarnsOfTheOtherModelAsTheTableDoes)
{
    const Arguments point { "--gauge", "--max-pressure-drop", "10", "Zrak", "300", "4", "15" };
    const auto table = runCalc(Arguments { "table", "--decimal-separator", "." } + point);
    ASSERT_EQ(table.status, 0) << table.err;
    const std::string html = output("other-model.html");
    ASSERT_EQ(runCalc(Arguments { "report", "--decimal-separator", ".", "-o", html } + point).status, 0);
    const std::string english = readFile(html);
    const std::string prefix = "tervalo-calc: warning: ";
    std::string line;
    int others = 0;
    for (std::istringstream in(table.err); std::getline(in, line);) {
        ASSERT_TRUE(line.starts_with(prefix)) << line;
        EXPECT_NE(english.find(line.substr(prefix.size())), std::string::npos) << line;
        others += line.find("(--model corrected)") != std::string::npos;
    }
    EXPECT_EQ(others, 1);
    const auto chart = runCalc(Arguments { "chart", "--decimal-separator", ".", "-o", output("other-model.svg") }
        + Arguments { "--gauge", "Zrak", "4", "15" });
    EXPECT_NE(chart.err.find(prefix
                  + "The pressure drops are by the window's formula; at 5.01325 bar absolute and "
                    "15 °C the usual correction for a flow at normal conditions gives 0.045 times "
                    "them (--model corrected).\n"),
        std::string::npos)
        << chart.err;

    // In Croatian, with the factor and the sizes the table gave.
    const std::smatch figures = [&table] {
        std::smatch found;
        static const std::regex pattern("gives ([0-9.]+) times them \\(--model corrected\\): by it the smallest "
                                        "sizes within the limits are straight (DN[0-9]+) and angled (DN[0-9]+)");
        EXPECT_TRUE(std::regex_search(table.err, found, pattern)) << table.err;
        return found;
    }();
    ASSERT_EQ(figures.size(), 4u);
    const auto comma = [](std::string text) {
        std::replace(text.begin(), text.end(), '.', ',');
        return text;
    };
    ASSERT_EQ(
        runCalc(Arguments { "report", "--decimal-separator", ",", "--language", "hr", "-o", html } + point).status, 0);
    const std::string sentence = "Padovi tlaka izračunati su formulom programa; pri 5,01325 bar apsolutno i 15 °C "
                                 "uobičajena korekcija za protok pri normalnim uvjetima daje "
        + comma(figures[1]) + " puta toliko (--model corrected): po njoj su najmanji nazivni promjeri unutar granica "
        + std::string(tervalo::FilterTable[0].term) + " " + std::string(figures[2]) + " i "
        + std::string(tervalo::FilterTable[1].term) + " " + std::string(figures[3]) + ".";
    EXPECT_NE(readFile(html).find(sentence), std::string::npos) << sentence;
}

// A report or chart saved as a case and run again from it equals the first,
// the report but for its date: under another locale, with the title block,
// the language and the separator kept.
TEST(CalcCase, AReopenedReportEqualsTheFirst)
{
    const std::string file = output("report-case.json");
    const std::string first = output("first.pdf");
    const std::string again = output("again.pdf");
    tervalo::test::ProcessOptions croatian;
    croatian.environment = { "LC_ALL=hr_HR.UTF-8", "LANG=" };
    const auto saved = runCalc({ "report", "--save-case", file, "--project", "Stanica <Sjever>", "--item", "F-7",
                                   "--note", "prva \"verzija\"", "--decimal-separator", ",", "--gauge",
                                   "--max-pressure-drop", "8", "Zemni plin", "250", "0,5", "10", "-o", first },
        croatian);
    ASSERT_EQ(saved.status, 0) << saved.err;
    const auto reopened = runCalc({ "--case", file, "-o", again }, {});
    ASSERT_EQ(reopened.status, 0) << reopened.err;

    const std::string svg = output("chart-case.svg");
    const std::string svgAgain = output("chart-again.svg");
    ASSERT_EQ(runCalc({ "chart", "--save-case", file, "--flow", "40", "--language", "hr", "angled", "Propan", "3", "15",
                          "-o", svg })
                  .status,
        0);
    ASSERT_EQ(runCalc({ "--case", file, "-o", svgAgain }).status, 0);
    EXPECT_EQ(readFile(svg), readFile(svgAgain));

    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) is not installed";
    const auto text = [](const std::string& pdf) {
        return std::regex_replace(
            capture("pdftotext -layout -enc UTF-8 '" + pdf + "' -"), std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}"), "DATE");
    };
    const std::string firstText = text(first);
    EXPECT_NE(firstText.find("Stanica <Sjever>"), std::string::npos);
    EXPECT_NE(firstText.find("Ulazni podaci"), std::string::npos);
    EXPECT_EQ(firstText, text(again));
}

// With one filter type the report's table has that type's rows only, and
// the row marked is the smallest size of that type within the limits.
TEST(CalcReport, MarksTheSmallestSizeOfTheTypeShown)
{
    struct Case {
        Arguments options;
        const char* marked;
    };
    const Case cases[] = {
        { { "straight" }, "straight DN50" },
        { { "angled" }, "angled DN50" },
        { { "--max-pressure-drop", "4", "angled" }, "angled DN80" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marked);
        const std::string html = output("marked.html");
        const auto run = runCalc(Arguments { "report", "--decimal-separator", ".", "-o", html } + c.options
            + Arguments { "Zrak", "100", "2", "15" });
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string page = readFile(html);
        const std::string mark = "<tr bgcolor=\"#dbe9f7\"";
        const std::size_t at = page.find(mark);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(page.find(mark, at + 1), std::string::npos) << "one row marked";
        // The row's cells as text.
        std::string cells;
        bool inTag = false;
        for (const char ch : page.substr(at, page.find("</tr>", at) - at)) {
            if (ch == '<' || ch == '>') {
                inTag = ch == '<';
                if (!inTag && !cells.empty() && cells.back() != ' ')
                    cells += ' ';
            } else if (!inTag) {
                cells += ch;
            }
        }
        EXPECT_TRUE(cells.starts_with(std::string(c.marked) + " ")) << cells;
    }
}

struct ErrorCase {
    const char* name;
    Arguments arguments;
    int status;
    const char* message;
    std::vector<std::string> environment {};
};

TEST(CalcDrawing, Errors)
{
    const std::string missingFolder = (workFolder() / "no such folder" / "chart.svg").string();
    const ErrorCase cases[] = {
        { "unknown extension", { "chart", "-o", output("chart.txt"), "Zrak", "2", "15" }, 64, ".svg" },
        { "unknown drop unit", { "chart", "--drop-unit", "bar", "Zrak", "2", "15" }, 64,
            "'bar' is not a unit of pressure drop; the units are mbar, Pa, kPa, psi, inH2O, mmH2O" },
        { "unknown velocity unit", { "report", "--velocity-unit", "km/h", "Zrak", "100", "2", "15" }, 64,
            "'km/h' is not a unit of velocity" },
        { "report's unknown extension", { "report", "-o", output("report.svg"), "Zrak", "100", "2", "15" }, 64,
            ".pdf or .html" },
        { "missing temporary folder", { "chart", "Zrak", "2", "15" }, 2,
            "tervalo-calc: cannot make a temporary file: no temporary folder",
            { "TMPDIR=" + (workFolder() / "no such folder").string() } },
        { "report's missing temporary folder", { "report", "Zrak", "100", "2", "15" }, 2,
            "tervalo-calc: cannot make a temporary file", { "TMPDIR=" + (workFolder() / "no such folder").string() } },
        { "missing folder", { "chart", "-o", missingFolder, "Zrak", "2", "15" }, 2, "tervalo-calc: " },
        { "unknown medium", { "chart", "zrak", "2", "15" }, 1, "is not a medium" },
        { "no medium", { "report", "", "100", "2", "15" }, 1, "Niste definirali" },
        { "unreadable flow", { "report", "--decimal-separator", ".", "Zrak", "1,5", "2", "15" }, 1,
            "'1,5' is not a valid floating point value." },
        { "absolute zero", { "chart", "--decimal-separator", ".", "Zrak", "2", "-273" }, 1,
            "tervalo-calc: DN25 straight: The temperature must be a number above -273" },
        { "bad range", { "chart", "--flow-range", "9", "Zrak", "2", "15" }, 64, "MIN:MAX" },
        { "bad size", { "chart", "--size", "big", "Zrak", "2", "15" }, 64, "WIDTHxHEIGHT" },
        { "size below the range", { "chart", "--size", "199x150", "Zrak", "2", "15" }, 64,
            "tervalo-calc: --size must be from 200x150 to 20000x20000 pixels: '199x150'" },
        // 2^32 + 600: read as an int it wraps to 600, within the range.
        { "width that wraps an int", { "chart", "--size", "4294967896x700", "Zrak", "2", "15" }, 64,
            "--size must be from" },
        // Nothing to mark: every size's formulas overflow there.
        { "flow where the formulas fail", { "chart", "--decimal-separator", ".", "--flow", "1e300", "Zrak", "2", "15" },
            1, "tervalo-calc: --flow: At 1e300 m³/h the formulas fail: Floating point overflow." },
        { "flow of 0", { "chart", "--flow", "0", "Zrak", "2", "15" }, 64, "tervalo-calc: --flow must be above 0: '0'" },
        { "reversed flow range", { "chart", "--flow-range", "10:1", "Zrak", "2", "15" }, 64,
            "--flow-range must run from a positive flow to a larger one: '10:1'" },
        { "zero pressure-drop limit", { "report", "--max-pressure-drop", "0", "Zrak", "100", "2", "15" }, 64,
            "--max-pressure-drop must be above 0" },
        { "atmosphere without gauge", { "chart", "--atmosphere", "0.9", "Zrak", "2", "15" }, 64,
            "give --gauge with it" },
        { "too many values", { "chart", "straight", "Zrak", "2", "15", "3" }, 64, "not 5 values" },
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = runCalc(c.arguments, { .environment = c.environment });
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(missingFolder));
}

} // namespace

namespace {

// A FIFO, or a link to one, is written into, not replaced by a file; a
// device that refuses the bytes is a failed write.
TEST(CalcChart, OutputIntoAFifoOrADevice)
{
    const std::filesystem::path folder = workFolder() / "special";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string fifo = (folder / "chart.svg").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = (folder / "link.svg").string();
    std::filesystem::create_symlink("chart.svg", link);
    for (const std::string& path : { fifo, link }) {
        SCOPED_TRACE(path);
        // Open for reading first, so that neither side waits for the other,
        // and a FIFO replaced by a file leaves nothing to wait for.
        const int in = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(in, 0);
        std::atomic<bool> done = false;
        tervalo::test::ProcessResult result;
        std::thread writer([&] {
            result = runCalc({ "chart", "-o", path, "Zrak", "2", "15" });
            done = true;
        });
        std::string read;
        for (;;) {
            const bool finished = done;
            char buffer[4096];
            const ssize_t count = ::read(in, buffer, sizeof buffer);
            if (count > 0)
                read.append(buffer, static_cast<std::size_t>(count));
            else if (finished)
                break;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        writer.join();
        close(in);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(read.starts_with("<?xml")) << read.substr(0, 80);
        EXPECT_NE(read.find("</svg>"), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_fifo(fifo));
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        if (!std::filesystem::is_fifo(fifo)) {
            std::filesystem::remove(fifo);
            mkfifo(fifo.c_str(), 0600);
        }
    }
    const std::string full = (folder / "full.svg").string();
    std::filesystem::create_symlink("/dev/full", full);
    const auto result = runCalc({ "chart", "-o", full, "Zrak", "2", "15" });
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(tervalo::test::withoutModelLine(result.err),
        "tervalo-calc: cannot write '" + full + "': No space left on device\n");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// tervalo-calc drawing to standard output, a pipe of one page that nobody
// reads, so that it waits in copying out its temporary file; then the
// signal, or the pipe closed (SIGPIPE). Returns the signal that ended it, or
// -1.
int interruptedWhileCopyingOut(const Arguments& arguments, const std::string& temporaryFolder, int signal)
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return -1;
    fcntl(pipeEnds[1], F_SETPIPE_SZ, 4096);
    std::vector<std::string> texts { TERVALO_CALC };
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    // Qt makes its runtime folder in TMPDIR unless XDG_RUNTIME_DIR names one.
    std::vector<std::string> environment { "TMPDIR=" + temporaryFolder, "XDG_RUNTIME_DIR=" + temporaryFolder + "-run" };
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        if (!entry.starts_with("TMPDIR=") && !entry.starts_with("XDG_RUNTIME_DIR="))
            environment.push_back(entry);
    }
    const auto pointers = [](std::vector<std::string>& list) {
        std::vector<char*> result;
        for (std::string& text : list)
            result.push_back(text.data());
        result.push_back(nullptr);
        return result;
    };
    std::vector<char*> argv = pointers(texts);
    std::vector<char*> envp = pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return -1;
    }
    pollfd ready { pipeEnds[0], POLLIN, 0 };
    const bool copying = poll(&ready, 1, 30000) == 1;
    if (signal == SIGPIPE && copying)
        close(pipeEnds[0]);
    else
        kill(pid, copying ? signal : SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (signal != SIGPIPE || !copying)
        close(pipeEnds[0]);
    return copying && WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

TEST(CalcDrawing, AnInterruptedRunLeavesNoTemporaryFile)
{
    const std::filesystem::path folder = workFolder() / "interrupted";
    for (const Arguments& arguments :
        { Arguments { "chart", "Zrak", "2", "15" }, Arguments { "report", "Zrak", "100", "2", "15" } }) {
        for (const int signal : { SIGINT, SIGTERM, SIGPIPE }) {
            SCOPED_TRACE(arguments.front() + " " + strsignal(signal));
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            std::filesystem::create_directories(folder.string() + "-run");
            std::filesystem::permissions(folder.string() + "-run", std::filesystem::perms::owner_all);
            EXPECT_EQ(interruptedWhileCopyingOut(arguments, folder.string(), signal), signal);
            std::vector<std::string> left;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                left.push_back(entry.path().filename().string());
            EXPECT_EQ(left, std::vector<std::string>());
        }
    }
}

} // namespace

// A report to sign: the approval table has a row for each role, the name
// given or an empty line, in the report's language; --date, else
// SOURCE_DATE_EPOCH, fixes the issue date shown and the PDF's own, so that
// two runs give the same bytes, PDF and HTML.
TEST(CalcReport, ApprovalAndAFixedDateGiveTheSameBytes)
{
    const Arguments point { "--decimal-separator", ".", "Zemni plin", "400", "4", "-5" };
    const Arguments title { "--project", "Stanica Sjever", "--item", "F-7", "--prepared-by", "A. Horvat",
        "--approved-by", "I. Babić" };
    struct Case {
        const char* name;
        Arguments options;
        std::vector<std::string> environment;
        const char* shown; // the issue date
        const char* created; // the PDF's, as pdfinfo -isodates gives it
    };
    const Case cases[] = {
        { "--date", { "--date", "2026-12-24" }, {}, "2026-12-24", "2026-12-24T00:00:00Z" },
        { "epoch", {}, { "SOURCE_DATE_EPOCH=1767229323" }, "2026-01-01", "2026-01-01T01:02:03Z" },
        { "--date over epoch", { "--date", "2024-02-29" }, { "SOURCE_DATE_EPOCH=1767229323" }, "2024-02-29",
            "2024-02-29T00:00:00Z" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string pdf;
        tervalo::test::ProcessOptions options;
        options.environment = c.environment;
        options.environment.push_back("LC_ALL=C");
        for (const char* extension : { ".pdf", ".html" }) {
            const std::string first = output(std::string("dated-1") + extension);
            const std::string second = output(std::string("dated-2") + extension);
            for (const std::string& path : { first, second }) {
                const auto run = runCalc(Arguments { "report", "-o", path } + title + c.options + point, options);
                ASSERT_EQ(run.status, 0) << run.err;
            }
            EXPECT_EQ(std::system(("cmp -s '" + first + "' '" + second + "'").c_str()), 0) << first;
            if (std::string(extension) == ".pdf")
                pdf = first;
            if (std::string(extension) == ".html") {
                EXPECT_NE(readFile(first).find(c.shown), std::string::npos);
            }
        }
        if (!havePoppler())
            continue;
        EXPECT_NE(capture("pdfinfo -isodates '" + pdf + "'").find(c.created), std::string::npos);
        EXPECT_NE(capture("pdftotext -enc UTF-8 '" + pdf + "' -").find(c.shown), std::string::npos);
    }
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) is not installed";

    // The roles in their order, each with its name or none.
    using tervalo::report::Language;
    for (const auto& [language, code] : { std::pair { Language::English, "en" }, std::pair { Language::Croatian, "hr" } }) {
        const tervalo::report::Texts& t = tervalo::report::texts(language);
        const std::string pdf = output("approval.pdf");
        const auto run = runCalc(
            Arguments { "report", "-o", pdf, "--language", code, "--date", "2026-12-24" } + title + point);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string text = squeezed(capture("pdftotext -layout -enc UTF-8 '" + pdf + "' -"));
        const std::string table = std::string(t.roleColumn) + " " + std::string(t.nameColumn) + " "
            + std::string(t.signatureColumn) + " " + std::string(t.date) + " " + std::string(t.preparedBy)
            + " A. Horvat " + std::string(t.checkedBy) + " " + std::string(t.approvedBy) + " I. Babić";
        EXPECT_NE(text.find(table), std::string::npos) << text.substr(0, 800);
    }
}

// A date that is not a day of the calendar, or a SOURCE_DATE_EPOCH that is
// not a number of seconds, is refused and nothing is written.
TEST(CalcReport, ABadIssueDateIsRefused)
{
    const struct {
        const char* date;
        const char* epoch;
        int status;
    } cases[] = {
        { "2026-02-29", nullptr, 64 },
        { "2026-1-01", nullptr, 64 },
        { "26-01-2026", nullptr, 64 },
        { "2026-13-01", nullptr, 64 },
        { nullptr, "12abc", 2 },
        { nullptr, "-5", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date ? c.date : c.epoch);
        const std::string pdf = output("refused-date.pdf");
        tervalo::test::ProcessOptions options;
        if (c.epoch)
            options.environment = { std::string("SOURCE_DATE_EPOCH=") + c.epoch };
        Arguments arguments { "report", "-o", pdf, "Zrak", "100", "2", "15" };
        if (c.date)
            arguments.insert(arguments.begin() + 1, { "--date", c.date });
        const auto run = runCalc(arguments, options);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.date ? "--date" : "SOURCE_DATE_EPOCH"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(pdf));
    }
}

// The words pdftotext finds on a page with their boxes.
struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

std::vector<Word> pageWords(const std::string& pdf, int page)
{
    const std::string xml = capture("pdftotext -bbox -enc UTF-8 -f " + std::to_string(page) + " -l "
        + std::to_string(page) + " '" + pdf + "' -");
    std::vector<Word> words;
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (std::sregex_iterator it(xml.begin(), xml.end(), word), end; it != end; ++it)
        words.push_back({ std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]),
            (*it)[5].str() });
    return words;
}

// Texts that fit and read: a long revision shortened in every page's header
// short of the page's number and whole in the title block; a listed gas
// named in the report's language; the model used shown first.
TEST(CalcReport, TextsThatFitAndRead)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) is not installed";
    using tervalo::report::Language;
    const std::string revision = "B, revised after the site visit of 3 January, flows from the new load schedule";
    const struct {
        const char* language;
        Language expected;
        const char* model;
        const char* gas; // as the Medium line names it
    } cases[] = {
        { "en", Language::English, "window", "Natural gas (relative density 0.6)" },
        { "hr", Language::Croatian, "window", "Zemni plin (relativna gustoća 0.6)" },
        { "en", Language::English, "corrected", "Natural gas (relative density 0.6)" },
        { "hr", Language::Croatian, "corrected", "Zemni plin (relativna gustoća 0.6)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.model);
        const tervalo::report::Texts& t = tervalo::report::texts(c.expected);
        const std::string pdf = output("fit.pdf");
        const auto run = runCalc({ "report", "-o", pdf, "--language", c.language, "--model", c.model,
            "--decimal-separator", ".", "--project", "Plinska stanica Sjever, proširenje mjerno-regulacijske stanice",
            "--item", "F-101", "--revision", revision, "Zemni plin", "400", "4", "-5" });
        ASSERT_EQ(run.status, 0) << run.err;
        const int pages = pdfPages(pdf);
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            const std::vector<Word> words = pageWords(pdf, page);
            ASSERT_FALSE(words.empty());
            // The header is the words on the first word's line.
            const double line = words.front().yMax;
            const std::string pageWord(t.pageOf.substr(0, t.pageOf.find(' ')));
            double numberAt = 0.0;
            double textEnd = 0.0;
            bool ellipsis = false;
            for (const Word& word : words) {
                if (std::fabs(word.yMax - line) > 1.0)
                    continue;
                if (word.text == pageWord)
                    numberAt = word.xMin;
                else if (numberAt == 0.0)
                    textEnd = std::max(textEnd, word.xMax);
                ellipsis = ellipsis || word.text.ends_with("…");
            }
            ASSERT_GT(numberAt, 0.0) << "no '" << pageWord << "' in the header";
            EXPECT_LT(textEnd + 10.0, numberAt);
            EXPECT_TRUE(ellipsis);
        }
        const std::string flowing = squeezed(capture("pdftotext -enc UTF-8 '" + pdf + "' -"));
        EXPECT_NE(flowing.find(revision), std::string::npos);
        EXPECT_NE(flowing.find(c.gas), std::string::npos) << c.gas;
        if (c.expected == Language::English) {
            EXPECT_EQ(flowing.find("Zemni plin"), std::string::npos);
        }
        // The model used, then the other as a note.
        const auto formula = flowing.find("Δp [mbar] = ζ · Q² · d · p");
        ASSERT_NE(formula, std::string::npos);
        if (std::string(c.model) == "corrected") {
            EXPECT_LT(flowing.find(std::string(t.usedHeading)), formula);
            EXPECT_GT(flowing.find(std::string(t.noteHeading), formula), formula);
            EXPECT_EQ(flowing.find(std::string(t.caution)), std::string::npos);
        } else {
            EXPECT_EQ(flowing.find(std::string(t.usedHeading)), std::string::npos);
            EXPECT_GT(flowing.find(std::string(t.caution), formula), formula);
        }
    }
}

// Page one carries the decision: the answer, then the warnings that bear on
// it (the pressure class, the gas condensing, a pressure below the
// atmosphere), each once, in the report's language; the list at the end
// holds them too.
TEST(CalcReport, TheFirstPageCarriesTheDecision)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) is not installed";
    using tervalo::report::Language;
    const struct {
        const char* language;
        Arguments point;
        std::vector<std::string> bearing; // words of each warning that must follow the answer
    } cases[] = {
        { "en", { "--gauge", "Propan", "100", "7", "-30" }, { "beyond the usual pressure class", "The gas condenses" } },
        { "hr", { "--gauge", "Propan", "100", "7", "-30" }, { "izvan uobičajene tlačne klase", "Plin se na ovoj točki ukapljuje" } },
        { "en", { "Zrak", "100", "0.5", "15" }, { "below the atmosphere" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.point[1]);
        const std::string pdf = output("decision.pdf");
        const auto run = runCalc(Arguments { "report", "-o", pdf, "--language", c.language, "--decimal-separator",
                                     "." } + c.point);
        ASSERT_EQ(run.status, 0) << run.err;
        const tervalo::report::Texts& t
            = tervalo::report::texts(std::string(c.language) == "hr" ? Language::Croatian : Language::English);
        const std::string first = squeezed(capture("pdftotext -enc UTF-8 -f 1 -l 1 '" + pdf + "' -"));
        const auto answer = first.find(std::string(t.answerHeading));
        const auto inputs = first.find(std::string(t.inputsHeading));
        ASSERT_NE(answer, std::string::npos) << first.substr(0, 600);
        ASSERT_NE(inputs, std::string::npos);
        const std::string all = squeezed(capture("pdftotext -enc UTF-8 '" + pdf + "' -"));
        const auto list = all.rfind(std::string(t.warningsHeading));
        for (const std::string& words : c.bearing) {
            const auto at = first.find(words, answer);
            EXPECT_LT(at, inputs) << words;
            EXPECT_EQ(first.find(words, at + 1) < inputs, false) << words << " twice under the answer";
            EXPECT_NE(all.find(words, list), std::string::npos) << words << " not in the list";
        }
    }
}

// The service check in the report: for the size chosen, the clean and the
// scaled drop, the ratio and the verdict that service gives for that size,
// in the report's language; a measured drop without its flow is refused.
TEST(CalcReport, TheServiceCheckOfTheSizeChosen)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) is not installed";
    using tervalo::report::Language;
    const struct {
        const char* language;
        Arguments measured; // after the measured drop and flow
        Arguments model;
    } cases[] = {
        { "en", {}, {} },
        { "hr", { "--measured-pressure", "3", "--measured-temperature", "10" }, {} },
        { "en", { "--measured-pressure", "3" }, { "--model", "corrected" } },
    };
    const Arguments point { "--decimal-separator", ".", "--gauge" };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.measured.size()));
        const tervalo::report::Texts& t
            = tervalo::report::texts(std::string(c.language) == "hr" ? Language::Croatian : Language::English);
        const auto service = runCalc(Arguments { "service", "--format", "json" } + point + c.model + c.measured
            + Arguments { "straight", "DN50", "Zemni plin", "400", "4", "-5", "12", "80" });
        ASSERT_EQ(service.err.find("error"), std::string::npos) << service.err;
        const auto json = nlohmann::json::parse(service.out);
        const std::string pdf = output("service.pdf");
        const auto run = runCalc(Arguments { "report", "-o", pdf, "--language", c.language, "--measured-drop", "12",
                                     "--measured-flow", "80" }
            + point + c.model + c.measured + Arguments { "straight", "Zemni plin", "400", "4", "-5" });
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string text = squeezed(capture("pdftotext -layout -enc UTF-8 '" + pdf + "' -"));
        const std::string element = json["element"] == "change the element" ? std::string(t.changeElement)
                                                                              : std::string(t.keepElement);
        const std::string row = std::string(tervalo::report::filterName(tervalo::FilterKind::Straight,
                                    std::string(c.language) == "hr" ? Language::Croatian : Language::English))
            + " DN50 " + std::string(json["clean_pressure_drop"]["text"]) + " "
            + std::string(json["scaled_pressure_drop"]["text"]) + " " + std::string(json["ratio"]["text"]) + " "
            + element;
        EXPECT_NE(text.find(std::string(t.serviceHeading)), std::string::npos);
        EXPECT_NE(text.find(row), std::string::npos) << row << "\n" << text.substr(text.find(std::string(t.serviceHeading)), 400);
    }
    for (const Arguments& alone : { Arguments { "--measured-drop", "12" }, Arguments { "--measured-flow", "80" },
             Arguments { "--measured-pressure", "3" } }) {
        const std::string pdf = output("service-refused.pdf");
        const auto run = runCalc(Arguments { "report", "-o", pdf } + alone + Arguments { "Zrak", "100", "2", "15" });
        EXPECT_EQ(run.status, 64) << alone[0];
        EXPECT_NE(run.err.find("--measured-drop and --measured-flow go together"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(pdf));
    }
}
