// Where the chart puts its labels, checked as geometry on the drawn chart
// over a table of charts (every gas, 0.05 to 10 bar, both filter types and
// each alone): no label outside the plot's frame, over another label or a
// marker, no leader through a marker; every curve named by one label,
// curves that lie on each other by the same one; the legend explains every
// mark drawn.

#include "core/calculator.h"
#include "report/chart_model.h"
#include "report/chart_painter.h"
#include "report/gui_session.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tervalo::FilterKind;
using tervalo::report::ChartGeometry;
using tervalo::report::ChartRequest;

std::string describe(const QRectF& r)
{
    std::ostringstream out;
    out << "(" << r.left() << "," << r.top() << " " << r.width() << "x" << r.height() << ")";
    return out.str();
}

bool crosses(const QLineF& segment, const QRectF& box)
{
    // Sampled finely: a leader is a few hundred pixels at most.
    const int steps = std::max(2, static_cast<int>(segment.length() * 4));
    for (int i = 0; i <= steps; ++i) {
        if (box.contains(segment.pointAt(static_cast<double>(i) / steps)))
            return true;
    }
    return false;
}

// The largest distance in y between two lines where both are drawn, or -1
// when they share no stretch.
double separation(const QPolygonF& a, const QPolygonF& b)
{
    double largest = -1.0;
    for (const QPointF& point : a) {
        for (qsizetype i = 1; i < b.size(); ++i) {
            const QPointF& p = b[i - 1];
            const QPointF& q = b[i];
            if (point.x() < std::min(p.x(), q.x()) || point.x() > std::max(p.x(), q.x()) || p.x() == q.x())
                continue;
            const double y = p.y() + (q.y() - p.y()) * (point.x() - p.x()) / (q.x() - p.x());
            largest = std::max(largest, std::fabs(y - point.y()));
            break;
        }
    }
    return largest;
}

struct Chart {
    std::string name;
    ChartRequest request;
    QSize size;
};

std::vector<Chart> charts()
{
    std::vector<Chart> result;
    const std::vector<std::vector<FilterKind>> filterSets { { FilterKind::Straight, FilterKind::Angled },
        { FilterKind::Straight }, { FilterKind::Angled } };
    int n = 0;
    for (const tervalo::MediumRow& medium : tervalo::MediumTable) {
        for (double pressure : { 0.05, 0.3, 1.01325, 2.0, 5.0, 10.0 }) {
            for (const auto& filters : filterSets) {
                Chart chart;
                chart.request.gasName = std::string(medium.label);
                chart.request.relativeDensity = medium.relativeDensity;
                chart.request.pressure = pressure;
                chart.request.temperature = 15;
                chart.request.filters = filters;
                // Every other chart with an operating point and a limit, the
                // flow moving across the sizes.
                if (++n % 2 == 0) {
                    chart.request.flow = 20.0 * std::pow(2.0, n % 7);
                    chart.request.limits.maxPressureDrop = 2.0 * (1 + n % 5);
                }
                // The sizes of a file and of a report's page (its least height).
                const QSize sizes[] = { QSize(1000, 700), QSize(700, 500), QSize(680, 280) };
                chart.size = sizes[n % 3];
                std::ostringstream name;
                name << medium.label << " " << pressure << " bar, " << filters.size() << " types, "
                     << (chart.request.flow ? "flow " + std::to_string(*chart.request.flow) : "no flow") << ", "
                     << chart.size.width() << "x" << chart.size.height();
                chart.name = name.str();
                result.push_back(chart);
            }
        }
    }
    return result;
}

TEST(ChartLabels, NeverCollideAndNameEveryCurve)
{
    tervalo::report::ensureGuiApplication();
    for (const Chart& chart : charts()) {
        SCOPED_TRACE(chart.name);
        const tervalo::report::ChartModel model = tervalo::report::buildChartModel(chart.request);
        QImage image(chart.size, QImage::Format_RGB32);
        ChartGeometry geometry;
        {
            QPainter painter(&image);
            tervalo::report::drawChartModel(
                painter, QRectF(QPointF(0, 0), QSizeF(chart.size)), chart.request, model, nullptr, &geometry);
        }
        ASSERT_EQ(geometry.curves.size(), model.curves.size());
        for (std::size_t i = 0; i < geometry.labels.size(); ++i) {
            const ChartGeometry::Label& label = geometry.labels[i];
            const std::string who = label.text.toStdString() + " " + describe(label.box);
            EXPECT_TRUE(geometry.frame.adjusted(1, 1, -1, -1).contains(label.box)) << who << " leaves the frame";
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(label.box.intersects(geometry.labels[j].box))
                    << who << " over " << geometry.labels[j].text.toStdString();
            for (const ChartGeometry::Marker& marker : geometry.markers) {
                EXPECT_FALSE(label.box.intersects(marker.box)) << who << " over a marker " << describe(marker.box);
                if (label.leader && !marker.box.contains(label.leader->p1())) {
                    EXPECT_FALSE(crosses(*label.leader, marker.box))
                        << who << ": its leader through a marker " << describe(marker.box);
                }
            }
        }
        // Each drawn curve is named by exactly one label, and curves within a
        // pixel of each other all the way by the same one.
        std::vector<int> namedBy(model.curves.size(), -1);
        for (std::size_t i = 0; i < geometry.labels.size(); ++i) {
            for (std::size_t curve : geometry.labels[i].curves) {
                EXPECT_EQ(namedBy[curve], -1) << "curve " << curve << " named twice";
                namedBy[curve] = static_cast<int>(i);
            }
        }
        for (std::size_t i = 0; i < model.curves.size(); ++i) {
            if (geometry.curves[i].size() < 2)
                continue;
            EXPECT_GE(namedBy[i], 0) << model.curves[i].sizeLabel << " has no label";
            for (std::size_t j = 0; j < i; ++j) {
                const double apart = separation(geometry.curves[i], geometry.curves[j]);
                if (apart >= 0 && apart < 1.0 && namedBy[i] >= 0) {
                    EXPECT_EQ(namedBy[i], namedBy[j]) << model.curves[i].sizeLabel << " lies on "
                                                      << model.curves[j].sizeLabel << " with a label of its own";
                }
            }
        }
        // The legend explains every mark drawn.
        for (const ChartGeometry::Marker& marker : geometry.markers)
            EXPECT_NE(std::find(geometry.legendMarks.begin(), geometry.legendMarks.end(), marker.mark),
                geometry.legendMarks.end())
                << "mark " << static_cast<int>(marker.mark) << " not in the legend";
        EXPECT_EQ(geometry.legendHasDropLimit, chart.request.limits.maxPressureDrop.has_value());
    }
}

ChartGeometry drawn(const ChartRequest& request)
{
    const tervalo::report::ChartModel model = tervalo::report::buildChartModel(request);
    QImage image(1000, 700, QImage::Format_RGB32);
    ChartGeometry geometry;
    QPainter painter(&image);
    tervalo::report::drawChartModel(painter, QRectF(0, 0, 1000, 700), request, model, nullptr, &geometry);
    return geometry;
}

// Each filter type is named from its row of the filter table in the chart's
// language, and keeps its row's colours whether drawn alone or with the
// others, which differ from its own size by size.
TEST(ChartLabels, EachFilterTypeNamedAndColouredFromItsRow)
{
    tervalo::report::ensureGuiApplication();
    using tervalo::report::Language;
    ChartRequest request;
    request.pressure = 2;
    request.filters.clear();
    for (const tervalo::FilterRow& row : tervalo::FilterTable)
        request.filters.push_back(row.kind);
    for (Language language : { Language::English, Language::Croatian }) {
        request.language = language;
        const tervalo::report::ChartModel model = tervalo::report::buildChartModel(request);
        const ChartGeometry together = drawn(request);
        // The colour of each size of each type, drawn together.
        std::map<std::pair<FilterKind, std::string>, QRgb> colours;
        for (const ChartGeometry::Label& label : together.labels) {
            for (std::size_t curve : label.curves) {
                const auto& c = model.curves[curve];
                const std::string name(tervalo::report::filterName(c.filter, language));
                EXPECT_NE(label.text.toStdString().find(c.sizeLabel + " " + name), std::string::npos)
                    << label.text.toStdString();
                if (label.curves.size() == 1)
                    colours[{ c.filter, c.sizeLabel }] = label.colour.rgb();
            }
        }
        int compared = 0;
        for (const tervalo::FilterRow& row : tervalo::FilterTable) {
            ChartRequest alone = request;
            alone.filters = { row.kind };
            const ChartGeometry single = drawn(alone);
            for (const ChartGeometry::Label& label : single.labels) {
                if (label.curves.empty())
                    continue;
                const std::string size = label.text.toStdString();
                const auto found = colours.find({ row.kind, size });
                if (found != colours.end()) {
                    EXPECT_EQ(label.colour.rgb(), found->second) << row.name << " " << size;
                    ++compared;
                }
                for (const auto& [key, colour] : colours) {
                    if (key.first != row.kind && key.second == size) {
                        EXPECT_NE(colour, label.colour.rgb()) << row.name << " " << size << " as another type's";
                    }
                }
            }
        }
        EXPECT_GE(compared, 6);
    }
}

} // namespace
