#include "svg_reader.h"

#include <QStringList>
#include <QTransform>
#include <QXmlStreamReader>

#include <cmath>
#include <stdexcept>

namespace tervalo::test {

namespace {

QTransform parseTransform(const QString& text)
{
    if (!text.startsWith(QStringLiteral("matrix(")))
        return {};
    const QStringList parts = text.mid(7, text.size() - 8).split(QLatin1Char(','));
    if (parts.size() != 6)
        throw std::runtime_error("unexpected transform: " + text.toStdString());
    return QTransform(parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble(), parts[3].toDouble(),
        parts[4].toDouble(), parts[5].toDouble());
}

struct Frame {
    QString id;
    QTransform transform;
};

} // namespace

SvgChart readSvgChart(const QByteArray& svg)
{
    SvgChart chart;
    QXmlStreamReader reader(svg);
    std::vector<Frame> stack;
    const auto current = [&]() -> SvgGroup* {
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            if (!it->id.isEmpty())
                return &chart.groups[it->id];
        }
        return nullptr;
    };
    const auto transform = [&]() { return stack.empty() ? QTransform() : stack.back().transform; };
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const auto name = reader.name();
            const QXmlStreamAttributes attributes = reader.attributes();
            if (name == QLatin1String("g")) {
                Frame frame { attributes.value(QLatin1String("id")).toString(),
                    parseTransform(attributes.value(QLatin1String("transform")).toString()) * transform() };
                if (!frame.id.isEmpty()) {
                    SvgGroup& group = chart.groups[frame.id];
                    for (const QXmlStreamAttribute& attribute : attributes)
                        group.attributes[attribute.name().toString()] = attribute.value().toString();
                }
                stack.push_back(frame);
            } else if (name == QLatin1String("text")) {
                chart.texts.push_back(reader.readElementText());
            } else if (SvgGroup* group = current()) {
                const QTransform t = transform();
                if (name == QLatin1String("polyline")) {
                    std::vector<QPointF> points;
                    const QStringList pairs = attributes.value(QLatin1String("points"))
                                                  .toString()
                                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
                    for (const QString& pair : pairs) {
                        const QStringList xy = pair.split(QLatin1Char(','));
                        points.push_back(t.map(QPointF(xy.value(0).toDouble(), xy.value(1).toDouble())));
                    }
                    group->polylines.push_back(points);
                } else if (name == QLatin1String("circle") || name == QLatin1String("ellipse")) {
                    group->circleCentres.push_back(t.map(QPointF(attributes.value(QLatin1String("cx")).toDouble(),
                        attributes.value(QLatin1String("cy")).toDouble())));
                } else if (name == QLatin1String("rect")) {
                    group->rects.push_back(t.mapRect(QRectF(attributes.value(QLatin1String("x")).toDouble(),
                        attributes.value(QLatin1String("y")).toDouble(),
                        attributes.value(QLatin1String("width")).toDouble(),
                        attributes.value(QLatin1String("height")).toDouble())));
                }
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("g")) {
            stack.pop_back();
        }
    }
    chart.wellFormed = !reader.hasError();
    chart.error = reader.errorString();
    return chart;
}

GridScale::GridScale(const SvgChart& chart)
{
    const auto read = [&](const char* id, bool vertical, double& p0, double& p1, double& v0, double& v1) {
        const auto it = chart.groups.find(QLatin1String(id));
        if (it == chart.groups.end())
            throw std::runtime_error(std::string("no group ") + id);
        const QStringList values = it->second.attributes.at(QStringLiteral("data-values")).split(QLatin1Char(' '));
        const auto& lines = it->second.polylines;
        if (values.size() < 2 || lines.size() != static_cast<std::size_t>(values.size()))
            throw std::runtime_error(std::string("grid lines and values do not match in ") + id);
        p0 = vertical ? lines.front().front().x() : lines.front().front().y();
        p1 = vertical ? lines.back().front().x() : lines.back().front().y();
        v0 = values.front().toDouble();
        v1 = values.back().toDouble();
    };
    read("flow-grid", true, m_x0, m_x1, m_flow0, m_flow1);
    read("drop-grid", false, m_y0, m_y1, m_drop0, m_drop1);
}

double GridScale::flowAt(double x) const
{
    return m_flow0 * std::pow(m_flow1 / m_flow0, (x - m_x0) / (m_x1 - m_x0));
}

double GridScale::dropAt(double y) const
{
    return m_drop0 * std::pow(m_drop1 / m_drop0, (y - m_y0) / (m_y1 - m_y0));
}

} // namespace tervalo::test
