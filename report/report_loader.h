#pragma once

// writeChart and writeReport for a program that must not load Qt unless it
// draws: the drawing module (a shared object beside the program) is loaded
// on the first call. Linking Qt into tervalo-calc would slow every start of
// its other subcommands by the dynamic loader's work on some forty
// libraries. This side links no Qt.
//
// The module is looked for, relative to the running program, where it is
// installed (../libexec/tervalo/ on Linux, the program's own folder on
// Windows) and in ../report/ (the build tree); never at a place the
// environment names.

#include "report/chart.h"
#include "report/report.h"

#include <string>

namespace tervalo::report {

// As writeChart and writeReport, with the same errors; OutputError also when
// the module cannot be found or loaded, or belongs to another build.
void writeChartInModule(const ChartRequest& request, const std::string& path);
void writeReportInModule(const ReportRequest& request, const std::string& path);

} // namespace tervalo::report
