#pragma once

// The sizing report: one document that files a filter's choice with a
// design. An A4 page (more when the content asks for them, a table never cut
// between two) with the program and the date, the inputs as read, the sizing
// table, the largest flow per size, the chart with the operating point, the
// model's formulas, the caution about its pressure correction and the
// warnings. PDF, or HTML from the same content.
//
// The texts of the inputs, the sizing table and the warnings are the
// caller's, shown as given (plain text, never markup), so that the report
// holds what the command line prints for the same inputs.
//
// This header needs no Qt.

#include "report/chart.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tervalo::report {

struct TextTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::size_t> markedRows; // shown in bold on a tinted background
    std::vector<std::string> notes; // lines under the table
};

// What files the report with a project: each shown in the title block on
// the first page when given, project, item and revision in every page's
// header too. Plain text.
struct TitleBlock {
    std::string project;
    std::string item; // the filter's tag in the plant
    std::string revision;
    std::string preparedBy;
    std::string checkedBy;
    std::string note;
    std::string approvedBy;
};

struct ReportRequest {
    // The gas, the pressure, the temperature, the limits, the filter types
    // and the operating point's flow: the chart is drawn from them, and the
    // largest flows computed when not given.
    ChartRequest chart;
    std::string programName { "tervalo-calc" };
    std::string version; // empty: this build's version
    std::string date; // as shown; empty: today, in UTC, as YYYY-MM-DD
    // The PDF's creation date, in seconds since 1970-01-01 UTC; none: now.
    std::optional<long long> issuedAt;
    // The inputs as read: a label and its value, in the order given.
    std::vector<std::pair<std::string, std::string>> inputs;
    // Lines of the answer for one size, when the report is for one.
    std::vector<std::string> answerLines;
    // The warnings that bear on the answer (the gas condensing, the pressure
    // class, a pressure below the atmosphere, the other model), one line
    // each under it; the warnings list at the end holds them as well.
    std::vector<std::string> decisionLines;
    TextTable sizing;
    // The service check of the sizes chosen, when a measurement is given.
    TextTable service;
    TextTable largestFlows; // no rows: largestFlowTable(chart, decimalSymbol)
    std::vector<std::string> warnings;
    char32_t decimalSymbol = U'.';
    TitleBlock titleBlock;
    // The language of the report's own texts is chart.language.
};

// The version of this build, as the project declares it ("1.0").
std::string_view programVersion();

// The largest flow of every size of the chart's filter types within its
// limits, as the core's largest-flow search gives it: filter, size, the flow
// with three decimals, the limit that binds and the pressure drop at that
// flow (or "-" and the core's message), under max-flow's column names in the
// chart's language; the warnings of its rows as notes.
TextTable largestFlowTable(const ChartRequest& chart, char32_t decimalSymbol);

// Formats by the path's extension (any case): .pdf, .html. Throws as
// writeChart does.
void writeReport(const ReportRequest& request, const std::string& path);

} // namespace tervalo::report
