#include "report/module.h"

#include "report/errors.h"

using namespace tervalo::report;

namespace {

template <typename Write> void guarded(module::Failure& failure, Write write)
{
    failure = {};
    try {
        write();
    } catch (const UnsupportedFormatError& error) {
        failure = { module::Outcome::UnsupportedFormat, error.what() };
    } catch (const UnwritableOutputError& error) {
        failure = { module::Outcome::Unwritable, error.what() };
    } catch (const OutputError& error) {
        failure = { module::Outcome::Output, error.what() };
    } catch (const ChartInputError& error) {
        failure = { module::Outcome::ChartInput, error.what() };
    } catch (const std::exception& error) {
        failure = { module::Outcome::Other, error.what() };
    }
}

} // namespace

// No exception leaves the module: each is handed over as a Failure.
extern "C" TERVALO_REPORT_ENTRY std::size_t tervalo_report_interface()
{
    return module::Interface;
}

extern "C" TERVALO_REPORT_ENTRY const char* tervalo_report_version()
{
    return TERVALO_VERSION;
}

extern "C" TERVALO_REPORT_ENTRY void tervalo_report_write_chart(
    const ChartRequest& request, const std::string& path, module::Failure& failure)
{
    guarded(failure, [&] { writeChart(request, path); });
}

extern "C" TERVALO_REPORT_ENTRY void tervalo_report_write_report(
    const ReportRequest& request, const std::string& path, module::Failure& failure)
{
    guarded(failure, [&] { writeReport(request, path); });
}

extern "C" TERVALO_REPORT_ENTRY void tervalo_report_use_filters(const tervalo::FilterCatalogue& catalogue)
{
    tervalo::useFilterCatalogue(catalogue);
}
