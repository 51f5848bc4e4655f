#pragma once

// The entry points of the drawing module, the shared object that holds the
// report library and Qt, so that a program that draws only on request
// (tervalo-calc) loads Qt only then. report_loader.h is the caller's side.

#include "core/filter_catalogue.h"
#include "report/chart.h"
#include "report/report.h"

#include <cstddef>

namespace tervalo::report::module {

// What the module and its loader must agree on: the version of the build and
// the layout of the requests, which cross between the two as C++ objects.
inline constexpr std::size_t Interface
    = sizeof(ChartRequest) * 1000003u + sizeof(ReportRequest) * 1009u + sizeof(TextTable) + sizeof(CatalogueType) * 7u;

// The error an entry point caught, by kind, so that the loader can throw the
// same type again.
enum class Outcome : int { Written = 0, UnsupportedFormat, Unwritable, ChartInput, Output, Other };

struct Failure {
    Outcome outcome = Outcome::Written;
    std::string message;
};

using InterfaceFunction = std::size_t (*)();
using VersionFunction = const char* (*)();
using WriteChartFunction = void (*)(const ChartRequest&, const std::string&, Failure&);
using WriteReportFunction = void (*)(const ReportRequest&, const std::string&, Failure&);
// The module holds a core of its own: the caller's filter file's types are
// put in force there too.
using UseFiltersFunction = void (*)(const FilterCatalogue&);

} // namespace tervalo::report::module

// Their names in the module, unmangled for dlsym.
#define TERVALO_REPORT_INTERFACE "tervalo_report_interface"
#define TERVALO_REPORT_VERSION "tervalo_report_version"
#define TERVALO_REPORT_WRITE_CHART "tervalo_report_write_chart"
#define TERVALO_REPORT_WRITE_REPORT "tervalo_report_write_report"
#define TERVALO_REPORT_USE_FILTERS "tervalo_report_use_filters"
