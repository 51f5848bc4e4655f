#include "report/report_loader.h"

#include "report/errors.h"
#include "report/module.h"

#include "report/platform/module_library.h"

#include <string>
#include <vector>

namespace tervalo::report {

namespace {

struct Module {
    module::WriteChartFunction writeChart = nullptr;
    module::WriteReportFunction writeReport = nullptr;
    module::UseFiltersFunction useFilters = nullptr;
};

void* symbol(void* library, const char* name, const std::string& file)
{
    void* address = platform::librarySymbol(library, name);
    if (!address)
        throw OutputError("the drawing module " + file + " lacks " + name);
    return address;
}

const Module& loadModule()
{
    static Module loaded;
    if (loaded.writeChart)
        return loaded;
    const std::vector<std::string> candidates = platform::moduleCandidates();
    std::string reasons;
    for (const std::string& file : candidates) {
        if (!platform::fileExists(file))
            continue;
        std::string reason;
        void* handle = platform::openLibrary(file, reason);
        if (!handle) {
            reasons += "; " + reason;
            continue;
        }
        const auto interface = reinterpret_cast<module::InterfaceFunction>(
            symbol(handle, TERVALO_REPORT_INTERFACE, file));
        const auto version = reinterpret_cast<module::VersionFunction>(symbol(handle, TERVALO_REPORT_VERSION, file));
        if (interface() != module::Interface || std::string(version()) != TERVALO_VERSION)
            throw OutputError(
                "the drawing module " + file + " belongs to another build of tervalo (version " + version() + ")");
        loaded.writeReport
            = reinterpret_cast<module::WriteReportFunction>(symbol(handle, TERVALO_REPORT_WRITE_REPORT, file));
        loaded.writeChart
            = reinterpret_cast<module::WriteChartFunction>(symbol(handle, TERVALO_REPORT_WRITE_CHART, file));
        loaded.useFilters
            = reinterpret_cast<module::UseFiltersFunction>(symbol(handle, TERVALO_REPORT_USE_FILTERS, file));
        if (const FilterCatalogue* catalogue = filterCatalogueInUse())
            loaded.useFilters(*catalogue);
        return loaded;
    }
    throw OutputError("cannot load the drawing module " + std::string(platform::ModuleFileName) + " from "
        + candidates[0] + " or " + candidates[1] + (reasons.empty() ? ": not found" : reasons));
}

[[noreturn]] void rethrow(const module::Failure& failure)
{
    switch (failure.outcome) {
    case module::Outcome::UnsupportedFormat:
        throw UnsupportedFormatError(failure.message);
    case module::Outcome::Unwritable:
        throw UnwritableOutputError(failure.message);
    case module::Outcome::ChartInput:
        throw ChartInputError(failure.message);
    case module::Outcome::Output:
        throw OutputError(failure.message);
    case module::Outcome::Written:
    case module::Outcome::Other:
        break;
    }
    throw std::runtime_error(failure.message);
}

} // namespace

void writeChartInModule(const ChartRequest& request, const std::string& path)
{
    module::Failure failure;
    loadModule().writeChart(request, path, failure);
    if (failure.outcome != module::Outcome::Written)
        rethrow(failure);
}

void writeReportInModule(const ReportRequest& request, const std::string& path)
{
    module::Failure failure;
    loadModule().writeReport(request, path, failure);
    if (failure.outcome != module::Outcome::Written)
        rethrow(failure);
}

} // namespace tervalo::report
