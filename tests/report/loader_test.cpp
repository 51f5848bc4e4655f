// The drawing module through its loader, in a program that links no Qt: Qt
// is loaded on the first drawing and not before, and the errors arrive with
// their types.

#include "report/errors.h"
#include "report/report_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

bool qtLoaded()
{
    std::ifstream maps("/proc/self/maps");
    const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    return text.find("libQt6Gui") != std::string::npos;
}

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

class Folder {
public:
    Folder()
    {
        char name[] = "/tmp/tervalo-loader-XXXXXX";
        m_path = mkdtemp(name);
    }
    ~Folder() { std::system(("rm -rf '" + m_path + "'").c_str()); }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

TEST(ReportModule, QtIsLoadedOnlyToDraw)
{
    const Folder folder;
    EXPECT_FALSE(qtLoaded());
    tervalo::report::ChartRequest request;
    request.flow = 100;
    tervalo::report::writeChartInModule(request, folder.file("chart.svg"));
    EXPECT_TRUE(qtLoaded());
    const std::string svg = contents(folder.file("chart.svg"));
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("id=\"curve-DN50-straight\""), std::string::npos);

    tervalo::report::ReportRequest report;
    report.chart = request;
    tervalo::report::writeReportInModule(report, folder.file("report.pdf"));
    EXPECT_EQ(contents(folder.file("report.pdf")).rfind("%PDF-", 0), 0u);
}

TEST(ReportModule, ErrorsKeepTheirTypes)
{
    const Folder folder;
    tervalo::report::ChartRequest request;
    EXPECT_THROW(tervalo::report::writeChartInModule(request, folder.file("chart.jpg")),
        tervalo::report::UnsupportedFormatError);
    EXPECT_THROW(tervalo::report::writeChartInModule(request, folder.file("no/chart.svg")),
        tervalo::report::UnwritableOutputError);
    EXPECT_THROW(
        tervalo::report::writeReportInModule({}, folder.file("report.svg")), tervalo::report::UnsupportedFormatError);
    request.flowRange = tervalo::report::FlowRange { 5, 5 };
    try {
        tervalo::report::writeChartInModule(request, folder.file("chart.svg"));
        ADD_FAILURE() << "no error";
    } catch (const tervalo::report::ChartInputError& error) {
        EXPECT_STREQ(error.what(), "the flow range must run from a positive flow to a larger one");
    }
}

} // namespace
