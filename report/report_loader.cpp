#include "report/report_loader.h"

#include "report/errors.h"
#include "report/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace tervalo::report {

namespace {

struct Module {
    module::WriteChartFunction writeChart = nullptr;
    module::WriteReportFunction writeReport = nullptr;
};

std::string programFolder()
{
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        throw OutputError("cannot load the drawing module: the program's own path is unknown");
    std::string path(buffer.data(), static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/'));
}

void* symbol(void* handle, const char* name, const std::string& file)
{
    void* address = dlsym(handle, name);
    if (!address)
        throw OutputError("the drawing module " + file + " lacks " + name);
    return address;
}

const Module& loadModule()
{
    static Module loaded;
    if (loaded.writeChart)
        return loaded;
    const std::string folder = programFolder();
    const std::string candidates[]
        = { folder + "/../libexec/tervalo/" + ModuleFileName, folder + "/../report/" + ModuleFileName };
    std::string reasons;
    for (const std::string& file : candidates) {
        if (access(file.c_str(), F_OK) != 0)
            continue;
        // RTLD_LOCAL: the module's copy of the core and of Qt's symbols stay its own.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            reasons += std::string("; ") + dlerror();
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
        return loaded;
    }
    throw OutputError("cannot load the drawing module " + std::string(ModuleFileName) + " from " + candidates[0]
        + " or " + candidates[1] + (reasons.empty() ? ": not found" : reasons));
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
