#pragma once

// Reads back a chart's SVG: the shapes of each group that has an id, in the
// picture's coordinates (the groups' transforms applied).

#include <QPointF>
#include <QRectF>
#include <QString>

#include <map>
#include <vector>

namespace tervalo::test {

struct SvgGroup {
    std::map<QString, QString> attributes;
    std::vector<std::vector<QPointF>> polylines; // a line is a polyline of two points
    std::vector<QPointF> circleCentres;
    std::vector<QRectF> rects;
};

struct SvgChart {
    bool wellFormed = false;
    QString error; // the XML reader's, when not well-formed
    std::map<QString, SvgGroup> groups; // by id
    std::vector<QString> texts; // every text element's content, in order
};

SvgChart readSvgChart(const QByteArray& svg);

// The flow and the pressure drop at a point of the picture, read off the
// chart's decade grid lines (their values in data-values), as a reader of
// the chart would read them off the grid.
class GridScale {
public:
    explicit GridScale(const SvgChart& chart);
    double flowAt(double x) const;
    double dropAt(double y) const;

private:
    double m_x0 = 0, m_x1 = 0, m_flow0 = 0, m_flow1 = 0;
    double m_y0 = 0, m_y1 = 0, m_drop0 = 0, m_drop1 = 0;
};

} // namespace tervalo::test
