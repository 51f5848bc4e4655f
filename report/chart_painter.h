#pragma once

// The one piece of code that draws a chart, whatever it is drawn on: an SVG,
// a PDF page, an image, a report's page.

#include "report/chart.h"
#include "report/chart_model.h"

#include <QByteArray>
#include <QColor>
#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <optional>

#include <string>
#include <vector>

class QPainter;

namespace tervalo::report {

// Draws the chart into the rectangle, whose units are taken as pixels of
// 1/96 inch for the sizes of the text and the lines; scale the painter for a
// device of another resolution. Throws ChartInputError as buildChartModel does.
void drawChart(QPainter& painter, const QRectF& rect, const ChartRequest& request);

// SVG groups that name what they hold: a curve, a mark, the grid. The
// painter writes each group's attributes as a made-up font family, which
// applySvgTags then replaces with the attributes themselves, so that a
// reader of the SVG (a test, a script) can find each curve by its id.
struct SvgTags {
    std::vector<std::string> attributes; // the attributes of group i, XML-escaped
};

// Where the chart's labels, marks and leaders went, in the rectangle's
// pixels, for the tests of their placement.
struct ChartGeometry {
    QRectF frame; // the plot's
    enum class Mark { VelocityLimit, Within, Outside, Chosen };
    struct Marker {
        Mark mark;
        std::size_t curve; // in the model's curves
        QRectF box;
    };
    struct Label {
        QString text;
        QRectF box;
        std::vector<std::size_t> curves; // the curves it names; none for the flow's or the limit's label
        std::optional<QLineF> leader;
        QColor colour; // of its curve
    };
    std::vector<Marker> markers;
    std::vector<Label> labels;
    std::vector<QPolygonF> curves; // each curve's line, the allowed part and the part beyond
    std::vector<Mark> legendMarks; // the marks the legend explains
    bool legendHasDropLimit = false;
};

void drawChartModel(QPainter& painter, const QRectF& rect, const ChartRequest& request, const ChartModel& model,
    SvgTags* tags, ChartGeometry* geometry = nullptr);

QByteArray applySvgTags(const QByteArray& svg, const SvgTags& tags);

} // namespace tervalo::report
