// The report read back with poppler-utils (pdfinfo, pdftotext, pdftoppm):
// the texts it was given, the page size, tables kept whole across pages.
// Skipped with exit status 77 when the tools are missing.

#include "svg_reader.h"

#include "core/answer.h"
#include "report/chart.h"
#include "report/report.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using tervalo::FilterKind;
using tervalo::report::ChartRequest;
using tervalo::report::ReportRequest;

constexpr const char* Tools[] = { "pdfinfo", "pdftotext", "pdftoppm" };

// The tool's standard output; the arguments are paths this test made, which
// hold no quote.
std::string run(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        const int status = pclose(pipe);
        if (status != 0)
            ADD_FAILURE() << command << " exited with " << status << ": " << out;
    }
    return out;
}

std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}

std::string pdfText(const std::string& pdf, int page = 0)
{
    const std::string pages = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    return run("pdftotext -layout -enc UTF-8" + pages + " " + quoted(pdf) + " -");
}

// All runs of white space as one space, so that a wrapped paragraph compares.
std::string collapsed(const std::string& text)
{
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

int pageCount(const std::string& pdf)
{
    std::smatch match;
    const std::string info = run("pdfinfo " + quoted(pdf));
    return std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(match[1]) : -1;
}

std::string pageSize(const std::string& pdf)
{
    std::smatch match;
    const std::string info = run("pdfinfo " + quoted(pdf));
    return std::regex_search(info, match, std::regex("Page size:\\s+([^\\n]*)")) ? match[1].str() : "";
}

// Whether one line of the text holds the cells in their order (white
// space inside a cell compared as one space).
bool hasLineWith(const std::string& text, const std::vector<std::string>& cells)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        line = collapsed(line);
        std::size_t at = 0;
        bool all = true;
        for (const std::string& original : cells) {
            const std::string cell = collapsed(original);
            at = line.find(cell, at);
            if (at == std::string::npos) {
                all = false;
                break;
            }
            at += cell.size();
        }
        if (all)
            return true;
    }
    return false;
}

// A report of air at 2 bar and 15 C through both filter types, its sizing
// rows made as the command line makes them: one point per size.
ReportRequest airReport()
{
    ReportRequest request;
    request.chart.filters = { FilterKind::Straight, FilterKind::Angled };
    request.chart.pressure = 2;
    request.chart.temperature = 15;
    request.chart.flow = 100;
    request.chart.limits.maxPressureDrop = 5;
    request.date = "2026-12-22";
    request.inputs = { { "filter", "straight and angled" }, { "gas", "Zrak (relative density 1)" },
        { "flow", "100 m³/h at normal conditions" }, { "pressure", "2 bar absolute" }, { "temperature", "15 °C" },
        { "limits", "velocity 20 m/s, pressure drop 5 mbar" } };
    request.sizing.header = { "filter", "size", "pressure drop [mbar]", "velocity [m/s]", "within limits" };
    for (const FilterKind kind : request.chart.filters) {
        const tervalo::FilterRow& filter = tervalo::filterRow(kind);
        bool chosen = false;
        for (int position = 0; position < static_cast<int>(filter.sizes.size()); ++position) {
            const tervalo::PointAnswer answer
                = tervalo::answerPoint({ filter.kind, position, 0, { "100", "2", "15" } }, U'.');
            const bool within = answer.pressureDrop <= 5 && answer.velocity <= 20;
            request.sizing.rows.push_back({ std::string(filter.name), std::string(filter.sizes[position].label),
                answer.pressureDropText, answer.velocityText, within ? "yes" : "no" });
            if (within && !chosen) {
                request.sizing.rows.back().back() += "  <- smallest";
                request.sizing.markedRows.push_back(request.sizing.rows.size() - 1);
                chosen = true;
            }
        }
    }
    request.sizing.notes = { "Limits: velocity at most 20 m/s, pressure drop at most 5 mbar.",
        "straight: DN80 is the smallest size within the limits.",
        "angled: DN50 is the smallest size within the limits." };
    request.warnings = { "At 2 bar absolute this model's pressure correction is about 3.5 times the usual one." };
    return request;
}

class ReportFiles : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (m_dir.path() + QLatin1Char('/')).toStdString() + name; }

private:
    QTemporaryDir m_dir;
};

TEST_F(ReportFiles, OnePageShowsTheTextsGiven)
{
    const ReportRequest request = airReport();
    const std::string pdf = path("report.pdf");
    tervalo::report::writeReport(request, pdf);
    EXPECT_EQ(pageCount(pdf), 1);
    EXPECT_EQ(pageSize(pdf), "595 x 842 pts (A4)");

    const std::string text = pdfText(pdf);
    EXPECT_TRUE(hasLineWith(text, { "tervalo-calc " TERVALO_VERSION_TEXT, "2026-12-22" })) << text;
    for (const auto& [label, value] : request.inputs)
        EXPECT_TRUE(hasLineWith(text, { label, value })) << label;
    // The columns' titles on a line, their units on one of their own.
    std::vector<std::string> titles, units;
    for (const std::string& title : request.sizing.header) {
        const auto unit = title.rfind(" [");
        titles.push_back(title.substr(0, unit));
        if (unit != std::string::npos)
            units.push_back(title.substr(unit + 1));
    }
    EXPECT_TRUE(hasLineWith(text, titles));
    EXPECT_TRUE(hasLineWith(text, units));
    for (const auto& row : request.sizing.rows)
        EXPECT_TRUE(hasLineWith(text, row)) << row[0] << " " << row[1];
    for (const std::string& note : request.sizing.notes)
        EXPECT_TRUE(hasLineWith(text, { note })) << note;
    const tervalo::report::TextTable largest = tervalo::report::largestFlowTable(request.chart, U'.');
    ASSERT_EQ(largest.rows.size(), 9u);
    for (const auto& row : largest.rows)
        EXPECT_TRUE(hasLineWith(text, row)) << row[0] << " " << row[1];
    EXPECT_TRUE(hasLineWith(text, { request.warnings.front() }));
    EXPECT_TRUE(hasLineWith(text, { "model's relative density", "1 (Zrak)" }));
    EXPECT_TRUE(hasLineWith(text, { "model's pressure", "2 bar absolute" }));
    const std::string all = collapsed(text);
    EXPECT_NE(all.find(collapsed(std::string(tervalo::report::EnglishTexts.formulas))), std::string::npos) << all;
    EXPECT_NE(all.find(collapsed(std::string(tervalo::report::EnglishTexts.cautionText))), std::string::npos);
    EXPECT_NE(all.find("Pressure drop of straight and angled filters"), std::string::npos);
    EXPECT_NE(
        all.find("At 100 m³/h, the smallest size within the limits: straight: DN80, angled: DN50"), std::string::npos);
}

// More content than a page takes more pages, and a table is never split
// between two: with more and more input lines, the sizing table reaches the
// page's end and moves whole to the next.
TEST_F(ReportFiles, TablesStayWholeAcrossPages)
{
    bool moved = false;
    for (int extra = 26; extra <= 50; extra += 4) {
        SCOPED_TRACE(std::to_string(extra) + " more input lines");
        ReportRequest request = airReport();
        for (int i = 1; i <= extra; ++i)
            request.inputs.push_back({ "note " + std::to_string(i), "an input line that takes room" });
        for (int i = 1; i <= 90; ++i)
            request.warnings.push_back("warning number " + std::to_string(i));
        const std::string pdf = path("long.pdf");
        tervalo::report::writeReport(request, pdf);
        const int pages = pageCount(pdf);
        ASSERT_GE(pages, 3);
        int pagesWithSizing = 0;
        for (int page = 1; page <= pages; ++page) {
            const std::string text = pdfText(pdf, page);
            std::size_t rows = 0;
            for (const auto& row : request.sizing.rows)
                rows += hasLineWith(text, row) ? 1 : 0;
            if (rows > 0) {
                ++pagesWithSizing;
                moved = moved || page > 1;
                EXPECT_EQ(rows, request.sizing.rows.size()) << "page " << page;
            }
        }
        EXPECT_EQ(pagesWithSizing, 1);
        const std::string all = pdfText(pdf);
        EXPECT_TRUE(hasLineWith(all, { "warning number 1" }));
        EXPECT_TRUE(hasLineWith(all, { "warning number 90" }));
    }
    EXPECT_TRUE(moved) << "no case pushed the table to a later page";
}

TEST_F(ReportFiles, HtmlHoldsTheSameTextsAsPlainText)
{
    ReportRequest request = airReport();
    request.inputs.push_back({ "gas name", "<i>Mix</i> & more" });
    const std::string html = path("report.html");
    tervalo::report::writeReport(request, html);
    QFile file(QString::fromStdString(html));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(content.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(content.contains(QStringLiteral("&lt;i&gt;Mix&lt;/i&gt; &amp; more")));
    EXPECT_FALSE(content.contains(QStringLiteral("<i>Mix")));
    for (const auto& row : request.sizing.rows) {
        for (const std::string& cell : row)
            EXPECT_TRUE(content.contains(QString::fromStdString(cell).toHtmlEscaped())) << cell;
    }
    const qsizetype start = content.indexOf(QStringLiteral("<svg"));
    const qsizetype end = content.indexOf(QStringLiteral("</svg>"));
    ASSERT_GE(start, 0);
    ASSERT_GT(end, start);
    const tervalo::test::SvgChart svg = tervalo::test::readSvgChart(content.mid(start, end + 6 - start).toUtf8());
    EXPECT_TRUE(svg.wellFormed) << svg.error.toStdString();
    EXPECT_TRUE(svg.groups.count(QStringLiteral("curve-DN50-angled")));
}

TEST_F(ReportFiles, AChartPdfIsOnePageOfTheChartsSize)
{
    ChartRequest request;
    request.width = 800;
    request.height = 600;
    const std::string pdf = path("chart.pdf");
    tervalo::report::writeChart(request, pdf);
    EXPECT_EQ(pageCount(pdf), 1);
    EXPECT_EQ(pageSize(pdf), "600 x 450 pts");
    EXPECT_NE(collapsed(pdfText(pdf)).find("Pressure drop of straight filters"), std::string::npos);
}

// The browser a reader opens the HTML report in, headless; empty when none.
std::string chromium()
{
    for (const char* name : { "chromium", "chromium-browser" }) {
        if (std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0)
            return name;
    }
    return {};
}

// Runs the browser on a page with a fresh profile and nothing it would
// fetch or update on its own; the sandbox needs a user other than root.
void runChromium(
    const std::string& browser, const std::string& profile, const std::string& what, const std::string& page)
{
    std::string command = "timeout 120 " + browser
        + " --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking"
          " --disable-component-update --disable-sync --user-data-dir="
        + quoted(profile);
    if (geteuid() == 0)
        command += " --no-sandbox";
    run(command + " " + what + " " + quoted("file://" + page) + " >/dev/null");
}

// The HTML report printed by chromium to PDF is A4 with as many pages as
// the PDF report, each page's header and every warning in it; a
// screenshot of its first page is left in gallery/ to look at.
TEST_F(ReportFiles, HtmlPrintsInChromiumAsThePdfPages)
{
    const std::string browser = chromium();
    if (browser.empty())
        GTEST_SKIP() << "chromium is not installed";
    ReportRequest titled = airReport();
    titled.chart.language = tervalo::report::Language::Croatian;
    titled.chart.decimalSymbol = U',';
    titled.titleBlock = { "Plinska stanica <Sjever>", "F-101", "B", "A. Horvat", "M. Kovač", "Za odobrenje", "" };
    ReportRequest longer = airReport();
    for (int i = 1; i <= 120; ++i)
        longer.warnings.push_back("warning number " + std::to_string(i));
    const std::pair<const char*, ReportRequest> cases[]
        = { { "plain", airReport() }, { "titled", titled }, { "long", longer } };
    for (const auto& [name, request] : cases) {
        SCOPED_TRACE(name);
        const std::string pdf = path(std::string(name) + ".pdf");
        const std::string html = path(std::string(name) + ".html");
        const std::string printed = path(std::string(name) + "-printed.pdf");
        tervalo::report::writeReport(request, pdf);
        tervalo::report::writeReport(request, html);
        runChromium(browser, path(std::string(name) + "-profile"),
            "--no-pdf-header-footer --print-to-pdf=" + quoted(printed), html);
        const int pages = pageCount(pdf);
        EXPECT_EQ(pageCount(printed), pages);
        EXPECT_NE(pageSize(printed).find("(A4)"), std::string::npos) << pageSize(printed);
        const tervalo::report::Texts& texts = tervalo::report::texts(request.chart.language);
        for (int page = 1; page <= pages; ++page) {
            const std::string header
                = tervalo::report::fill(texts.pageOf, { std::to_string(page), std::to_string(pages) });
            EXPECT_NE(collapsed(pdfText(printed, page)).find(header), std::string::npos) << header;
        }
        const std::string all = collapsed(pdfText(printed));
        for (const std::string& warning : request.warnings)
            EXPECT_NE(all.find(collapsed(warning)), std::string::npos) << warning;
        EXPECT_NE(all.find(collapsed(std::string(texts.cautionText.substr(0, 40)))), std::string::npos);
    }
    const QString folder = QStringLiteral(TERVALO_GALLERY);
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string html = path("titled.html");
    runChromium(browser, path("screenshot-profile"),
        "--window-size=900,1200 --screenshot="
            + quoted((folder + QStringLiteral("/report-in-chromium.png")).toStdString()),
        html);
    QImage shot;
    ASSERT_TRUE(shot.load(folder + QStringLiteral("/report-in-chromium.png")));
    EXPECT_EQ(shot.size(), QSize(900, 1200));
}

// Charts and report pages for a person to look at, left in the build folder:
// a few gases and pressures, a point near a limit, one beyond every size,
// a set flow range, a small picture.
TEST(Gallery, ChartsAndAReportPage)
{
    const QString folder = QStringLiteral(TERVALO_GALLERY);
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto file = [&](const char* name) { return (folder + QLatin1Char('/') + QLatin1String(name)).toStdString(); };
    struct Sample {
        const char* name;
        ChartRequest request;
    };
    std::vector<Sample> samples;
    ChartRequest air;
    air.pressure = 2;
    air.temperature = 15;
    air.flow = 100;
    samples.push_back({ "air-2bar-100.png", air });
    ChartRequest both = air;
    both.filters = { FilterKind::Straight, FilterKind::Angled };
    both.limits.maxPressureDrop = 5;
    samples.push_back({ "both-limit-5mbar.png", both });
    ChartRequest propane;
    propane.gasName = "Propan";
    propane.relativeDensity = 1.562;
    propane.gaugePressure = 0.05;
    propane.pressure = 1.06325;
    propane.temperature = -10;
    propane.flow = 40;
    propane.filters = { FilterKind::Angled };
    samples.push_back({ "propane-gauge-angled.png", propane });
    ChartRequest gas = air;
    gas.gasName = "Zemni plin";
    gas.relativeDensity = 0.6;
    gas.pressure = 16;
    gas.temperature = 40;
    gas.flow = 1200;
    samples.push_back({ "natural-gas-16bar.png", gas });
    ChartRequest nearLimit = air;
    nearLimit.flow = 320; // DN50 straight reaches 20 m/s at 320.068 m3/h
    samples.push_back({ "near-velocity-limit.png", nearLimit });
    ChartRequest far = both;
    far.flow = 50000;
    samples.push_back({ "beyond-every-size.png", far });
    ChartRequest range = air;
    range.flowRange = tervalo::report::FlowRange { 50, 80 };
    samples.push_back({ "range-50-80.png", range });
    ChartRequest small = both;
    small.width = 480;
    small.height = 360;
    samples.push_back({ "small-480x360.png", small });
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.name);
        tervalo::report::writeChart(sample.request, file(sample.name));
        QImage image;
        ASSERT_TRUE(image.load(QString::fromStdString(file(sample.name))));
        EXPECT_EQ(image.size(), QSize(sample.request.width, sample.request.height));
    }
    tervalo::report::writeReport(airReport(), file("report.pdf"));
    run("pdftoppm -png -r 100 " + quoted(file("report.pdf")) + " " + quoted(file("report-page")));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(file("report-page-1.png"))));
}

} // namespace

int main(int argc, char** argv)
{
    for (const char* tool : Tools) {
        if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0) {
            std::cout << "SKIPPED: " << tool << " is missing; install poppler-utils to read the reports back\n";
            return 77;
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
