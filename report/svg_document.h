#pragma once

// The chart as SVG, where the build's Qt has Qt Svg to draw it with; the one
// file that knows is chosen by CMake (svg_document.cpp with Qt Svg,
// svg_document_without_svg.cpp without it).

#include "report/chart.h"
#include "report/chart_model.h"
#include "report/output_file.h"

#include <QByteArray>

#include <string>

class QIODevice;

namespace tervalo::report {

// The chart's format by the path's extension, among those this build draws;
// throws UnsupportedFormatError naming the ones it does.
OutputFormat chartFormatOfPath(const std::string& path);

// The chart as an SVG document, its curves and marks in groups with ids.
bool writeChartSvg(QIODevice& device, const ChartRequest& request, const ChartModel& model);

// The chart as the HTML report holds it, the request's size in CSS pixels:
// an inline <svg> element, or an <img> of a PNG where no SVG is drawn.
QByteArray chartHtmlElement(const ChartRequest& request, const ChartModel& model);

// The chart as a PNG of scale times the request's pixels (chart.cpp).
bool writeChartPng(QIODevice& device, const ChartRequest& request, const ChartModel& model, int scale = 1);

} // namespace tervalo::report
