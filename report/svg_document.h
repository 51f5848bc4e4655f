#pragma once

// A chart as an SVG document, its curves and marks in groups with ids.

#include "report/chart.h"
#include "report/chart_model.h"

#include <QByteArray>

namespace tervalo::report {

QByteArray chartSvg(const ChartRequest& request, const ChartModel& model);

} // namespace tervalo::report
