#include "report/chart_painter.h"

#include "core/number_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tervalo::report {

namespace {

// One colour per nominal size, told apart also by readers with a colour
// vision deficiency (the Okabe-Ito set); each filter type takes the palette
// of its row in the filter table, the same hues a shade darker row by row.
constexpr QRgb SizeColours[] = { 0x0072B2, 0xD55E00, 0x009E73, 0xCC79A7, 0xE69F00, 0x56B4E9 };
constexpr int PaletteShade[] = { 100, 140, 180, 120, 160 };

QColor sizeColour(std::size_t filterRowIndex, int sizePosition)
{
    const QColor colour(SizeColours[static_cast<std::size_t>(sizePosition) % std::size(SizeColours)]);
    return colour.darker(PaletteShade[filterRowIndex % std::size(PaletteShade)]);
}
constexpr QRgb LimitColour = 0xB2182B;
constexpr QRgb GridMajor = 0xB4B4B4;
constexpr QRgb GridMinor = 0xE4E4E4;
constexpr QRgb TextColour = 0x202020;

// Numbers as the command line reads them back, with the chart's decimal symbol.
class Numbers {
public:
    explicit Numbers(char32_t symbol) : m_symbol(QString::fromStdString(encodeDecimalSymbol(symbol))) { }

    QString operator()(double value) const { return withSymbol(QString::fromStdString(shortestText(value, U'.'))); }

    QString tick(double value) const
    {
        const double exponent = std::floor(std::log10(value) + 1e-9);
        if (exponent >= -4 && exponent < 6)
            return withSymbol(QString::number(value, 'g', 7));
        const double mantissa = value / std::pow(10.0, exponent);
        const QString head = std::fabs(mantissa - 1.0) < 1e-9 ? QStringLiteral("1") : QString::number(mantissa, 'g', 3);
        return withSymbol(head) + QStringLiteral("e") + QString::number(static_cast<int>(exponent));
    }

private:
    QString withSymbol(QString text) const { return text.replace(QLatin1Char('.'), m_symbol); }
    QString m_symbol;
};

class Tagger {
public:
    Tagger(QPainter& painter, SvgTags* tags, const QFont& font) : m_painter(painter), m_tags(tags), m_font(font) { }

    // The next shapes, up to end(), go into one group with these attributes.
    void begin(const QString& attributes)
    {
        if (!m_tags)
            return;
        m_tags->attributes.push_back(attributes.toStdString());
        m_painter.setFont(QFont(QStringLiteral("tervalotag%1").arg(m_tags->attributes.size() - 1)));
    }
    void end()
    {
        if (m_tags)
            m_painter.setFont(m_font);
    }

private:
    QPainter& m_painter;
    SvgTags* m_tags;
    QFont m_font;
};

struct Axes {
    QRectF plot;
    double logFlowMin, logFlowMax, logDropMin, logDropMax;

    double x(double flow) const
    {
        return plot.left() + (std::log10(flow) - logFlowMin) / (logFlowMax - logFlowMin) * plot.width();
    }
    double y(double drop) const
    {
        return plot.bottom() - (std::log10(drop) - logDropMin) / (logDropMax - logDropMin) * plot.height();
    }
    QPointF at(const CurvePoint& point) const { return { x(point.flow), y(point.pressureDrop) }; }
    bool holds(const CurvePoint& point) const
    {
        const QPointF p = at(point);
        return p.x() >= plot.left() - 0.5 && p.x() <= plot.right() + 0.5 && p.y() >= plot.top() - 0.5
            && p.y() <= plot.bottom() + 0.5;
    }
};

// The grid's values between two bounds: each decade and, as minor values,
// its 2 to 9 multiples.
struct GridValue {
    double value;
    int multiple; // 1 for a decade
};

std::vector<GridValue> gridValues(double low, double high)
{
    std::vector<GridValue> values;
    const int first = static_cast<int>(std::floor(std::log10(low) + 1e-9));
    const int last = static_cast<int>(std::ceil(std::log10(high) - 1e-9));
    for (int exponent = first; exponent <= last; ++exponent) {
        const double decade = std::pow(10.0, exponent);
        for (int multiple = 1; multiple <= 9; ++multiple) {
            const double value = multiple * decade;
            if (value >= low * (1 - 1e-9) && value <= high * (1 + 1e-9))
                values.push_back({ value, multiple });
        }
    }
    return values;
}

// Which grid values carry a label: the decades, and when fewer than two of
// them lie on the axis, the 2s and 5s, and then every value.
bool labelled(const GridValue& value, const std::vector<GridValue>& values)
{
    const auto count = [&](auto keep) { return std::count_if(values.begin(), values.end(), keep); };
    if (count([](const GridValue& v) { return v.multiple == 1; }) >= 2)
        return value.multiple == 1;
    if (count([](const GridValue& v) { return v.multiple == 1 || v.multiple == 2 || v.multiple == 5; }) >= 2)
        return value.multiple == 1 || value.multiple == 2 || value.multiple == 5;
    return true;
}

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A pattern of the catalogue filled with up to four texts.
QString filled(std::string_view pattern, std::initializer_list<QString> arguments)
{
    std::vector<std::string> held;
    for (const QString& argument : arguments)
        held.push_back(argument.toStdString());
    held.resize(4);
    return QString::fromStdString(fill(pattern, { held[0], held[1], held[2], held[3] }));
}

QString filterNameOf(FilterKind kind, Language language)
{
    return fromView(filterName(kind, language));
}

QString filterTitle(const ChartRequest& request, const ChartModel& model)
{
    std::vector<FilterKind> kinds;
    for (const ChartCurve& curve : model.curves) {
        if (std::find(kinds.begin(), kinds.end(), curve.filter) == kinds.end())
            kinds.push_back(curve.filter);
    }
    const Texts& t = texts(request.language);
    QString names;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (i > 0)
            names += i + 1 == kinds.size() ? fromView(t.listAnd) : QStringLiteral(", ");
        names += filterNameOf(kinds[i], request.language);
    }
    return filled(t.chartTitle, { names });
}

QString conditionsTitle(const ChartRequest& request)
{
    const Numbers number(request.decimalSymbol);
    const Texts& t = texts(request.language);
    const QString pressure = request.gaugePressure
        ? filled(t.chartGauge, { number(*request.gaugePressure), number(request.pressure) })
        : filled(t.chartAbsolute, { number(request.pressure) });
    QString title = filled(t.conditions,
        { QString::fromStdString(request.gasName), number(request.relativeDensity), pressure,
            number(request.temperature) });
    if (request.model != PressureDropModel::Window)
        title += fromView(t.conditionsCorrected);
    return title;
}

QString choiceTitle(const ChartRequest& request, const ChartModel& model)
{
    const Numbers number(request.decimalSymbol);
    const Texts& t = texts(request.language);
    const bool both = model.smallest.size() > 1;
    QStringList parts;
    for (const SmallestSize& smallest : model.smallest) {
        const QString filter = filterNameOf(smallest.filter, request.language);
        const QString size = smallest.sizeLabel ? QString::fromStdString(*smallest.sizeLabel) : fromView(t.none);
        parts << (both ? filter + QStringLiteral(": ") + size : size);
    }
    QString title = filled(t.choice, { number(*request.flow), parts.join(QStringLiteral(", ")) });
    if (*request.flow < model.flowMin || *request.flow > model.flowMax)
        title += fromView(t.offChart);
    return title;
}

QString curveLabel(const ChartCurve& curve, bool withFilter, Language language)
{
    QString label = QString::fromStdString(curve.sizeLabel);
    if (withFilter)
        label += QStringLiteral(" ") + filterNameOf(curve.filter, language);
    return label;
}

QPolygonF polygon(const std::vector<CurvePoint>& points, const Axes& axes)
{
    QPolygonF result;
    for (const CurvePoint& point : points)
        result << axes.at(point);
    return result;
}

void drawDiamond(QPainter& painter, QPointF centre, double radius)
{
    const QPointF points[] = { centre + QPointF(0, -radius), centre + QPointF(radius, 0), centre + QPointF(0, radius),
        centre + QPointF(-radius, 0) };
    painter.drawPolygon(points, 4);
}

bool segmentMeetsBox(const QLineF& segment, const QRectF& box)
{
    const QPointF& a = segment.p1();
    const QPointF& b = segment.p2();
    if (std::max(a.x(), b.x()) < box.left() || std::min(a.x(), b.x()) > box.right()
        || std::max(a.y(), b.y()) < box.top() || std::min(a.y(), b.y()) > box.bottom())
        return false;
    if (box.contains(a) || box.contains(b))
        return true;
    const QLineF edges[] = { { box.topLeft(), box.topRight() }, { box.topRight(), box.bottomRight() },
        { box.bottomRight(), box.bottomLeft() }, { box.bottomLeft(), box.topLeft() } };
    return std::any_of(std::begin(edges), std::end(edges),
        [&](const QLineF& edge) { return segment.intersects(edge, nullptr) == QLineF::BoundedIntersection; });
}

// The point of the box nearest to the anchor, where a leader ends.
QPointF nearestOf(const QRectF& box, QPointF anchor)
{
    return { std::clamp(anchor.x(), box.left(), box.right()), std::clamp(anchor.y(), box.top(), box.bottom()) };
}

// Labels placed one by one: never outside the bounds, over another label or
// a marker, or with a leader through a marker; among the places that keep
// those, the first of the candidates that covers no curve, else the one
// covering the fewest, else (when no candidate keeps them) the nearest free
// place of the whole plot.
class LabelPlacer {
public:
    LabelPlacer(QRectF bounds, double leaderFrom) : m_bounds(bounds), m_leaderFrom(leaderFrom) { }

    void marker(const QRectF& area) { m_markers.push_back(area); }
    // A curve, which a label had better not cover.
    void avoid(const QPolygonF& line) { m_lines.push_back(line); }

    // The box for a label of this size; anchor is the point it names (its
    // leader starts there), or none for a label without a leader.
    QRectF place(const std::vector<QRectF>& candidates, std::optional<QPointF> anchor)
    {
        std::optional<QRectF> best;
        double bestCost = HUGE_VAL;
        for (const QRectF& box : candidates) {
            if (!allowed(box, anchor))
                continue;
            const double cost = crossings(box);
            if (cost < bestCost) {
                bestCost = cost;
                best = box;
            }
            if (cost == 0.0)
                break;
        }
        if (!best && !candidates.empty()) {
            const QSizeF size = candidates.front().size();
            const QPointF centre = anchor ? *anchor : candidates.front().center();
            const double step = std::max(2.0, size.height() / 2);
            bestCost = HUGE_VAL;
            for (double y = m_bounds.top(); y + size.height() <= m_bounds.bottom(); y += step) {
                for (double x = m_bounds.left(); x + size.width() <= m_bounds.right(); x += step) {
                    const QRectF box(QPointF(x, y), size);
                    if (!allowed(box, anchor))
                        continue;
                    const double cost = crossings(box) * 40.0 + QLineF(centre, box.center()).length();
                    if (cost < bestCost) {
                        bestCost = cost;
                        best = box;
                    }
                }
            }
        }
        const QRectF chosen = best ? *best : candidates.front();
        m_labels.push_back(chosen);
        return chosen;
    }

    // The leader a label at the box gets: none when the box is near enough.
    std::optional<QLineF> leader(const QRectF& box, QPointF anchor) const
    {
        const QLineF line(anchor, nearestOf(box, anchor));
        return line.length() > m_leaderFrom ? std::optional<QLineF>(line) : std::nullopt;
    }

private:
    bool allowed(const QRectF& box, std::optional<QPointF> anchor) const
    {
        if (!m_bounds.contains(box))
            return false;
        const auto meets = [&](const QRectF& other) { return box.intersects(other); };
        if (std::any_of(m_labels.begin(), m_labels.end(), meets)
            || std::any_of(m_markers.begin(), m_markers.end(), meets))
            return false;
        if (!anchor)
            return true;
        const auto line = leader(box, *anchor);
        if (!line)
            return true;
        // The leader leaves its own marker, and passes no other, nor a label.
        for (const QRectF& marker : m_markers) {
            if (!marker.contains(*anchor) && segmentMeetsBox(*line, marker))
                return false;
        }
        return std::none_of(
            m_labels.begin(), m_labels.end(), [&](const QRectF& label) { return segmentMeetsBox(*line, label); });
    }
    // The segments of the curves that pass through the box.
    double crossings(const QRectF& box) const
    {
        int count = 0;
        for (const QPolygonF& line : m_lines) {
            for (qsizetype i = 1; i < line.size(); ++i)
                count += segmentMeetsBox(QLineF(line[i - 1], line[i]), box) ? 1 : 0;
        }
        return count;
    }
    QRectF m_bounds;
    double m_leaderFrom;
    std::vector<QRectF> m_labels;
    std::vector<QRectF> m_markers;
    std::vector<QPolygonF> m_lines;
};

std::vector<QRectF> around(QPointF point, QSizeF size, double gap)
{
    std::vector<QRectF> boxes;
    for (double distance : { gap, gap * 2.5, gap * 5.0, gap * 8.0, gap * 12.0 }) {
        const double w = size.width();
        const double h = size.height();
        boxes.push_back({ point + QPointF(distance, distance * 0.3), size }); // right, below
        boxes.push_back({ point + QPointF(-w - distance, -h - distance * 0.3), size }); // left, above
        boxes.push_back({ point + QPointF(distance, -h - distance * 0.3), size }); // right, above
        boxes.push_back({ point + QPointF(-w - distance, distance * 0.3), size }); // left, below
        boxes.push_back({ point + QPointF(-w / 2, -h - distance), size }); // above
        boxes.push_back({ point + QPointF(-w / 2, distance), size }); // below
    }
    return boxes;
}

// Whether two lines lie on each other: each point of one within the
// distance of the other's line at the same x, over a common stretch.
bool coincide(const QPolygonF& a, const QPolygonF& b, double distance)
{
    if (a.size() < 2 || b.size() < 2)
        return false;
    const auto yAt = [](const QPolygonF& line, double x) -> std::optional<double> {
        for (qsizetype i = 1; i < line.size(); ++i) {
            const QPointF& p = line[i - 1];
            const QPointF& q = line[i];
            if (x >= std::min(p.x(), q.x()) && x <= std::max(p.x(), q.x())) {
                const double dx = q.x() - p.x();
                return dx == 0.0 ? p.y() : p.y() + (q.y() - p.y()) * (x - p.x()) / dx;
            }
        }
        return std::nullopt;
    };
    int shared = 0;
    for (const QPointF& point : a) {
        const auto y = yAt(b, point.x());
        if (!y)
            continue;
        if (std::fabs(*y - point.y()) > distance)
            return false;
        ++shared;
    }
    return shared >= 8;
}

} // namespace

void drawChartModel(QPainter& painter, const QRectF& rect, const ChartRequest& request, const ChartModel& model,
    SvgTags* tags, ChartGeometry* geometry)
{
    ChartGeometry scratch;
    ChartGeometry& record = geometry ? *geometry : scratch;
    record = ChartGeometry();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Text and lines grow with the picture, and never shrink below what reads
    // well on a report's page.
    const double scale = std::clamp(std::min(rect.width() / 1000.0, rect.height() / 700.0), 0.8, 4.0);
    const auto px = [scale](double size) { return size * scale; };

    QFont font;
    font.setFamilies({ QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") });
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(px(13)))));
    QFont small = font;
    small.setPixelSize(std::max(1, static_cast<int>(std::lround(px(11.5)))));
    QFont titleFont = font;
    titleFont.setPixelSize(std::max(1, static_cast<int>(std::lround(px(17)))));
    titleFont.setBold(true);
    const QFontMetricsF metrics(font, painter.device());
    const QFontMetricsF smallMetrics(small, painter.device());
    const QFontMetricsF titleMetrics(titleFont, painter.device());
    painter.setFont(font);
    Tagger tagger(painter, tags, font);
    const Numbers number(request.decimalSymbol);

    painter.fillRect(rect, Qt::white);

    // The titles.
    const double margin = px(14);
    double top = rect.top() + margin;
    painter.setPen(QColor(TextColour));
    painter.setFont(titleFont);
    painter.drawText(QRectF(rect.left() + margin, top, rect.width() - 2 * margin, titleMetrics.height()),
        Qt::AlignHCenter | Qt::AlignVCenter, filterTitle(request, model));
    top += titleMetrics.height() + px(2);
    painter.setFont(font);
    std::vector<QString> subtitles { conditionsTitle(request) };
    if (request.flow)
        subtitles.push_back(choiceTitle(request, model));
    for (const QString& line : subtitles) {
        const QString shown
            = metrics.elidedText(line, Qt::ElideMiddle, rect.width() - 2 * margin); // a long gas name stays inside
        painter.drawText(QRectF(rect.left() + margin, top, rect.width() - 2 * margin, metrics.height()),
            Qt::AlignHCenter | Qt::AlignVCenter, shown);
        top += metrics.height();
    }
    top += px(10);

    // The legend's entries, laid out in rows under the x axis.
    enum class Sample { Solid, Dashed, Circle, Filled, Hollow, Chosen, Limit };
    struct Entry {
        Sample sample;
        QString text;
    };
    const Texts& t = texts(request.language);
    // A limit as read where it is shown in the model's unit; converted, with
    // the results' three decimals.
    const auto limitFigure = [&](double value, double shown, bool modelUnit) {
        return modelUnit ? number(value) : QString::fromStdString(shownFigure(shown, request.decimalSymbol));
    };
    const QString velocity = limitFigure(request.limits.maxVelocity, shownVelocity(request, request.limits.maxVelocity),
        request.velocityUnit == VelocityUnit::MetrePerSecond);
    const QString velocityUnit = fromView(velocityUnitLabel(request));
    const QString dropUnit = fromView(dropUnitLabel(request));
    const bool hasDropLimit = request.limits.maxPressureDrop.has_value();
    const double dropLimit = hasDropLimit ? shownDrop(request, *request.limits.maxPressureDrop) : 0.0;
    const QString dropLimitText = hasDropLimit
        ? limitFigure(*request.limits.maxPressureDrop, dropLimit, request.dropUnit == DropUnit::Millibar)
        : QString();
    std::vector<Entry> entries {
        { Sample::Solid, filled(t.legendAllowed, { velocity, velocityUnit }) },
        { Sample::Dashed, fromView(t.legendBeyond) },
        { Sample::Circle, filled(t.legendLimitMark, { velocity, velocityUnit }) },
    };
    if (request.flow) {
        entries.push_back({ Sample::Filled, filled(t.legendWithin, { number(*request.flow) }) });
        entries.push_back({ Sample::Hollow, fromView(t.legendOutside) });
        if (std::any_of(model.smallest.begin(), model.smallest.end(),
                [](const SmallestSize& smallest) { return smallest.sizeLabel.has_value(); }))
            entries.push_back({ Sample::Chosen, fromView(t.legendChosen) });
    }
    if (hasDropLimit)
        entries.push_back({ Sample::Limit, filled(t.legendDropLimit, { dropLimitText, dropUnit }) });
    for (const Entry& entry : entries) {
        switch (entry.sample) {
        case Sample::Circle:
            record.legendMarks.push_back(ChartGeometry::Mark::VelocityLimit);
            break;
        case Sample::Filled:
            record.legendMarks.push_back(ChartGeometry::Mark::Within);
            break;
        case Sample::Hollow:
            record.legendMarks.push_back(ChartGeometry::Mark::Outside);
            break;
        case Sample::Chosen:
            record.legendMarks.push_back(ChartGeometry::Mark::Chosen);
            break;
        case Sample::Limit:
            record.legendHasDropLimit = true;
            break;
        default:
            break;
        }
    }
    const double sampleWidth = px(30);
    const double entryGap = px(22);
    std::vector<std::vector<std::size_t>> rows(1);
    double rowWidth = 0.0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const double width = sampleWidth + px(6) + smallMetrics.horizontalAdvance(entries[i].text);
        if (!rows.back().empty() && rowWidth + entryGap + width > rect.width() - 2 * margin) {
            rows.emplace_back();
            rowWidth = 0.0;
        }
        rowWidth += (rows.back().empty() ? 0.0 : entryGap) + width;
        rows.back().push_back(i);
    }
    const double legendRow = smallMetrics.height() + px(4);
    const double legendHeight = legendRow * rows.size();

    // The plot's frame: room on the left for the tick labels and the axis title.
    const std::vector<GridValue> flowGrid = gridValues(model.flowMin, model.flowMax);
    const std::vector<GridValue> dropGrid = gridValues(model.dropMin, model.dropMax);
    double tickWidth = 0.0;
    for (const GridValue& value : dropGrid) {
        if (labelled(value, dropGrid))
            tickWidth = std::max(tickWidth, metrics.horizontalAdvance(number.tick(value.value)));
    }
    const double tickLength = px(5);
    const double left = rect.left() + margin + metrics.height() + px(8) + tickWidth + tickLength + px(4);
    const double right = rect.right() - margin - px(10);
    const double bottom = rect.bottom() - margin - legendHeight - px(8) - metrics.height() - px(6) - metrics.height()
        - tickLength - px(4);
    const Axes axes { QRectF(QPointF(left, top), QPointF(right, bottom)), std::log10(model.flowMin),
        std::log10(model.flowMax), std::log10(model.dropMin), std::log10(model.dropMax) };
    const QRectF plot = axes.plot;

    // The grid: decades solid, their multiples faint, ticks on the frame.
    const auto drawGrid = [&](const std::vector<GridValue>& values, bool vertical, const char* id) {
        QString decades;
        for (const GridValue& value : values) {
            if (value.multiple == 1)
                decades
                    += (decades.isEmpty() ? QString() : QStringLiteral(" ")) + QString::number(value.value, 'g', 15);
        }
        painter.setPen(QPen(QColor(GridMinor), px(0.8)));
        for (const GridValue& value : values) {
            if (value.multiple == 1)
                continue;
            if (vertical)
                painter.drawLine(QPointF(axes.x(value.value), plot.top()), QPointF(axes.x(value.value), plot.bottom()));
            else
                painter.drawLine(QPointF(plot.left(), axes.y(value.value)), QPointF(plot.right(), axes.y(value.value)));
        }
        tagger.begin(QStringLiteral("id=\"%1\" data-values=\"%2\"").arg(QLatin1String(id), decades));
        painter.setPen(QPen(QColor(GridMajor), px(1)));
        for (const GridValue& value : values) {
            if (value.multiple != 1)
                continue;
            if (vertical)
                painter.drawLine(QPointF(axes.x(value.value), plot.top()), QPointF(axes.x(value.value), plot.bottom()));
            else
                painter.drawLine(QPointF(plot.left(), axes.y(value.value)), QPointF(plot.right(), axes.y(value.value)));
        }
        tagger.end();
        painter.setPen(QPen(QColor(TextColour), px(1)));
        for (const GridValue& value : values) {
            const double length = value.multiple == 1 ? tickLength : tickLength * 0.6;
            if (vertical) {
                const double x = axes.x(value.value);
                painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + length));
            } else {
                const double y = axes.y(value.value);
                painter.drawLine(QPointF(plot.left() - length, y), QPointF(plot.left(), y));
            }
        }
    };
    drawGrid(flowGrid, true, "flow-grid");
    drawGrid(dropGrid, false, "drop-grid");

    // Tick labels; on the flow axis, one that would touch its neighbour is left out.
    painter.setPen(QColor(TextColour));
    double lastRight = -HUGE_VAL;
    for (const GridValue& value : flowGrid) {
        if (!labelled(value, flowGrid))
            continue;
        const QString text = number.tick(value.value);
        const double width = metrics.horizontalAdvance(text);
        const double x = axes.x(value.value);
        if (x - width / 2 < lastRight + px(6))
            continue;
        painter.drawText(
            QRectF(x - width / 2 - px(2), plot.bottom() + tickLength + px(2), width + px(4), metrics.height()),
            Qt::AlignCenter, text);
        lastRight = x + width / 2;
    }
    double lastTop = HUGE_VAL;
    for (const GridValue& value : dropGrid) {
        if (!labelled(value, dropGrid))
            continue;
        const double y = axes.y(value.value);
        if (y + metrics.height() / 2 > lastTop)
            continue;
        painter.drawText(
            QRectF(plot.left() - tickLength - px(4) - tickWidth, y - metrics.height() / 2, tickWidth, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, number.tick(value.value));
        lastTop = y - metrics.height() / 2;
    }

    // Axis titles.
    painter.drawText(
        QRectF(plot.left(), plot.bottom() + tickLength + px(4) + metrics.height(), plot.width(), metrics.height()),
        Qt::AlignCenter, fromView(t.flowAxis));
    painter.save();
    painter.translate(rect.left() + margin, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), metrics.height()), Qt::AlignCenter,
        filled(t.dropAxis, { dropUnit }));
    painter.restore();

    record.frame = plot;
    LabelPlacer placer(plot.adjusted(px(2), px(2), -px(2), -px(2)), px(12));
    for (const ChartCurve& curve : model.curves) {
        placer.avoid(polygon(curve.allowed, axes));
        placer.avoid(polygon(curve.beyond, axes));
        QPolygonF line = polygon(curve.allowed, axes);
        const QPolygonF beyond = polygon(curve.beyond, axes);
        line += line.isEmpty() ? beyond : QPolygonF(beyond.mid(1));
        record.curves.push_back(line);
    }

    // Every mark first, so that no label goes over one.
    const double markRadius = px(4.2);
    const bool flowShown = request.flow && *request.flow >= model.flowMin && *request.flow <= model.flowMax;
    const auto isChosen = [&](const ChartCurve& curve) {
        return std::any_of(model.smallest.begin(), model.smallest.end(),
            [&](const SmallestSize& s) { return s.filter == curve.filter && s.sizeLabel == curve.sizeLabel; });
    };
    const auto square = [](QPointF at, double radius) {
        return QRectF(at - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    };
    for (std::size_t i = 0; i < model.curves.size(); ++i) {
        const ChartCurve& curve = model.curves[i];
        if (axes.holds(curve.velocityLimit))
            record.markers.push_back(
                { ChartGeometry::Mark::VelocityLimit, i, square(axes.at(curve.velocityLimit), markRadius + px(0.6)) });
        if (flowShown && curve.operating && axes.holds(curve.operating->point)) {
            const QPointF at = axes.at(curve.operating->point);
            record.markers.push_back(
                { curve.operating->withinLimits ? ChartGeometry::Mark::Within : ChartGeometry::Mark::Outside, i,
                    square(at, markRadius * 1.25 + px(0.7)) });
            if (isChosen(curve))
                record.markers.push_back({ ChartGeometry::Mark::Chosen, i, square(at, markRadius * 2.4 + px(0.7)) });
        }
    }
    for (const ChartGeometry::Marker& marker : record.markers)
        placer.marker(marker.box);

    // The pressure-drop limit.
    if (hasDropLimit && dropLimit >= model.dropMin && dropLimit <= model.dropMax) {
        const double y = axes.y(dropLimit);
        tagger.begin(
            QStringLiteral("id=\"pressure-drop-limit\" data-value=\"%1\"").arg(QString::number(dropLimit, 'g', 17)));
        painter.setPen(QPen(QColor(LimitColour), px(1.6), Qt::DashDotLine, Qt::FlatCap));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        tagger.end();
        const QString text = filled(t.dropLimitMark, { dropLimitText, dropUnit });
        const QSizeF size(smallMetrics.horizontalAdvance(text) + px(6), smallMetrics.height());
        std::vector<QRectF> candidates;
        for (double along = 0.0; along <= 1.0; along += 0.125) {
            const double x = plot.left() + px(6) + along * (plot.width() - size.width() - px(12));
            candidates.emplace_back(QPointF(x, y - size.height() - px(2)), size);
            candidates.emplace_back(QPointF(x, y + px(2)), size);
        }
        const QRectF box = placer.place(candidates, std::nullopt);
        record.labels.push_back({ text, box, {}, std::nullopt, QColor(LimitColour) });
        painter.setFont(small);
        painter.setPen(QColor(LimitColour));
        painter.drawText(box, Qt::AlignCenter, text);
        painter.setFont(font);
    }

    // The operating flow: a line across the plot, its label at the top.
    if (flowShown) {
        const double x = axes.x(*request.flow);
        painter.setPen(QPen(QColor(0x555555), px(1.2), Qt::DotLine, Qt::FlatCap));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        const QString text = QStringLiteral("Q = %1 m³/h").arg(number(*request.flow));
        const QSizeF size(smallMetrics.horizontalAdvance(text) + px(6), smallMetrics.height());
        std::vector<QRectF> candidates;
        for (double down = 3.0; down + size.height() < plot.height(); down += 17.0) {
            candidates.emplace_back(QPointF(x + px(3), plot.top() + px(down)), size);
            candidates.emplace_back(QPointF(x - px(3) - size.width(), plot.top() + px(down)), size);
        }
        const QRectF box = placer.place(candidates, std::nullopt);
        record.labels.push_back({ text, box, {}, std::nullopt, QColor(0x333333) });
        painter.setFont(small);
        painter.setPen(QColor(0x333333));
        painter.drawText(box, Qt::AlignCenter, text);
        painter.setFont(font);
    }

    // The curves, then the marks over them, then the labels over everything.
    const bool bothFilters = model.smallest.size() > 1
        || std::any_of(model.curves.begin(), model.curves.end(),
            [&](const ChartCurve& curve) { return curve.filter != model.curves.front().filter; });
    // A filter type has its row's palette on every chart, alone or not.
    const auto colourOf = [&](const ChartCurve& curve) {
        return sizeColour(static_cast<std::size_t>(curve.filter), curve.sizePosition);
    };
    const auto widthOf = [&](const ChartCurve& curve) {
        return bothFilters && curve.filter != model.curves.front().filter ? 1.8 : 2.2;
    };
    for (const ChartCurve& curve : model.curves) {
        const QString key = QString::fromStdString(curveKey(curve));
        const QString data = QStringLiteral("data-filter=\"%1\" data-size=\"%2\"")
                                 .arg(fromView(filterRow(curve.filter).name), QString::fromStdString(curve.sizeLabel));
        QColor faded = colourOf(curve);
        faded.setAlphaF(0.6);
        if (curve.beyond.size() >= 2) {
            tagger.begin(QStringLiteral("id=\"beyond-%1\" class=\"curve beyond\" %2").arg(key, data));
            QPen pen(faded, px(1.6), Qt::CustomDashLine, Qt::FlatCap, Qt::RoundJoin);
            pen.setDashPattern({ 4, 3 });
            painter.setPen(pen);
            painter.drawPolyline(polygon(curve.beyond, axes));
            tagger.end();
        }
        if (curve.allowed.size() >= 2) {
            tagger.begin(QStringLiteral("id=\"curve-%1\" class=\"curve allowed\" %2").arg(key, data));
            painter.setPen(QPen(colourOf(curve), px(widthOf(curve)), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(polygon(curve.allowed, axes));
            tagger.end();
        }
    }
    for (const ChartCurve& curve : model.curves) {
        const QString key = QString::fromStdString(curveKey(curve));
        if (axes.holds(curve.velocityLimit)) {
            const QPointF at = axes.at(curve.velocityLimit);
            tagger.begin(QStringLiteral("id=\"velocity-limit-%1\" class=\"velocity-limit\" data-flow=\"%2\"")
                             .arg(key, QString::number(curve.velocityLimit.flow, 'g', 17)));
            painter.setPen(QPen(Qt::white, px(1.2)));
            painter.setBrush(colourOf(curve));
            painter.drawEllipse(at, markRadius, markRadius);
            tagger.end();
        }
        if (flowShown && curve.operating && axes.holds(curve.operating->point)) {
            const QPointF at = axes.at(curve.operating->point);
            const bool within = curve.operating->withinLimits;
            tagger.begin(QStringLiteral("id=\"operating-%1\" class=\"operating %2\"")
                             .arg(key, within ? QStringLiteral("within") : QStringLiteral("outside")));
            painter.setPen(QPen(QColor(TextColour), px(1.3)));
            painter.setBrush(within ? QBrush(QColor(TextColour)) : QBrush(Qt::white));
            drawDiamond(painter, at, markRadius * 1.25);
            tagger.end();
            if (isChosen(curve)) {
                painter.setBrush(Qt::NoBrush);
                painter.setPen(QPen(QColor(TextColour), px(1.3)));
                painter.drawEllipse(at, markRadius * 2.4, markRadius * 2.4);
            }
        }
    }
    painter.setBrush(Qt::NoBrush);
    // Curves that lie on each other, within a pixel and a half wherever both
    // are drawn, share one label that names them all, at the first one's
    // mark.
    std::vector<std::size_t> group(model.curves.size());
    for (std::size_t i = 0; i < group.size(); ++i) {
        group[i] = i;
        for (std::size_t j = 0; j < i; ++j) {
            if (group[j] == j && coincide(record.curves[i], record.curves[j], px(1.5))) {
                group[i] = j;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < model.curves.size(); ++i) {
        if (group[i] != i)
            continue;
        const ChartCurve& curve = model.curves[i];
        // At the velocity limit; for a curve whose limit is off the chart, at
        // the end of its part within the axes.
        QPointF anchor;
        if (axes.holds(curve.velocityLimit))
            anchor = axes.at(curve.velocityLimit);
        else if (!curve.allowed.empty())
            anchor = axes.at(curve.allowed.back());
        else if (!curve.beyond.empty())
            anchor = axes.at(curve.beyond.front());
        else
            continue;
        QStringList names;
        std::vector<std::size_t> named;
        for (std::size_t j = i; j < model.curves.size(); ++j) {
            if (group[j] == i) {
                names << curveLabel(model.curves[j], bothFilters, request.language);
                named.push_back(j);
            }
        }
        const QString text = names.join(QStringLiteral(" = "));
        const QSizeF size(smallMetrics.horizontalAdvance(text) + px(6), smallMetrics.height());
        const QRectF box = placer.place(around(anchor, size, px(6)), anchor);
        // A label pushed away from its mark keeps a line to it.
        const std::optional<QLineF> leader = placer.leader(box, anchor);
        if (leader) {
            painter.setPen(QPen(colourOf(curve), px(0.8)));
            painter.drawLine(*leader);
        }
        record.labels.push_back({ text, box, named, leader, colourOf(curve) });
        QColor backing(Qt::white);
        backing.setAlphaF(0.85);
        painter.fillRect(box, backing);
        painter.setFont(small);
        painter.setPen(colourOf(curve).darker(115));
        painter.drawText(box, Qt::AlignCenter, text);
        painter.setFont(font);
    }

    // The frame over the curves' ends.
    tagger.begin(QStringLiteral("id=\"plot-frame\""));
    painter.setPen(QPen(QColor(TextColour), px(1.2)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    tagger.end();

    // The legend.
    double legendTop = rect.bottom() - margin - legendHeight;
    painter.setFont(small);
    for (const std::vector<std::size_t>& row : rows) {
        double width = 0.0;
        for (std::size_t i : row)
            width
                += (width > 0 ? entryGap : 0.0) + sampleWidth + px(6) + smallMetrics.horizontalAdvance(entries[i].text);
        double x = rect.center().x() - width / 2;
        const double y = legendTop + legendRow / 2;
        for (std::size_t i : row) {
            const QPointF a(x, y);
            const QPointF b(x + sampleWidth, y);
            const QColor sampleColour(SizeColours[0]);
            switch (entries[i].sample) {
            case Sample::Solid:
                painter.setPen(QPen(sampleColour, px(2.2), Qt::SolidLine, Qt::RoundCap));
                painter.drawLine(a, b);
                break;
            case Sample::Dashed: {
                QColor faded = sampleColour;
                faded.setAlphaF(0.6);
                QPen pen(faded, px(1.6), Qt::CustomDashLine, Qt::FlatCap);
                pen.setDashPattern({ 4, 3 });
                painter.setPen(pen);
                painter.drawLine(a, b);
                break;
            }
            case Sample::Circle:
                painter.setPen(QPen(Qt::white, px(1.2)));
                painter.setBrush(sampleColour);
                painter.drawEllipse((a + b) / 2, markRadius, markRadius);
                break;
            case Sample::Filled:
            case Sample::Hollow:
                painter.setPen(QPen(QColor(TextColour), px(1.3)));
                painter.setBrush(entries[i].sample == Sample::Filled ? QBrush(QColor(TextColour)) : QBrush(Qt::white));
                drawDiamond(painter, (a + b) / 2, markRadius * 1.25);
                break;
            case Sample::Chosen:
                painter.setPen(QPen(QColor(TextColour), px(1.3)));
                painter.setBrush(QBrush(QColor(TextColour)));
                drawDiamond(painter, (a + b) / 2, markRadius * 1.25);
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse((a + b) / 2, markRadius * 2.4, markRadius * 2.4);
                break;
            case Sample::Limit:
                painter.setPen(QPen(QColor(LimitColour), px(1.6), Qt::DashDotLine, Qt::FlatCap));
                painter.drawLine(a, b);
                break;
            }
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QColor(TextColour));
            const double textWidth = smallMetrics.horizontalAdvance(entries[i].text);
            painter.drawText(QRectF(x + sampleWidth + px(6), legendTop, textWidth + px(2), legendRow),
                Qt::AlignLeft | Qt::AlignVCenter, entries[i].text);
            x += sampleWidth + px(6) + textWidth + entryGap;
        }
        legendTop += legendRow;
    }
    painter.restore();
}

void drawChart(QPainter& painter, const QRectF& rect, const ChartRequest& request)
{
    const ChartModel model = buildChartModel(request);
    drawChartModel(painter, rect, request, model, nullptr);
}

QByteArray applySvgTags(const QByteArray& svg, const SvgTags& tags)
{
    QByteArray result = svg;
    // From the last so that "tervalotag1" never matches the front of "tervalotag12".
    for (std::size_t i = tags.attributes.size(); i-- > 0;) {
        const QByteArray family = "font-family=\"tervalotag" + QByteArray::number(static_cast<qulonglong>(i)) + "\"";
        result.replace(family, QByteArray::fromStdString(tags.attributes[i]));
    }
    return result;
}

} // namespace tervalo::report
