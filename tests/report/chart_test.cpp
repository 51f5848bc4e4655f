// The chart as files: each format written, and the SVG's curves read back
// against the core.

#include "svg_reader.h"

#include "core/answer.h"
#include "core/max_flow.h"
#include "report/chart.h"
#include "report/chart_model.h"
#include "report/errors.h"
#include "report/report.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using tervalo::FilterKind;
using tervalo::report::ChartRequest;
using tervalo::test::GridScale;
using tervalo::test::readSvgChart;
using tervalo::test::SvgChart;

QByteArray readBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ChartFiles : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (m_dir.path() + QLatin1Char('/')).toStdString() + name; }
    SvgChart svgOf(const ChartRequest& request)
    {
        const std::string file = path("chart.svg");
        tervalo::report::writeChart(request, file);
        return readSvgChart(readBytes(file));
    }

private:
    QTemporaryDir m_dir;
};

ChartRequest bothFilters()
{
    ChartRequest request;
    request.filters = { FilterKind::Straight, FilterKind::Angled };
    request.pressure = 2;
    request.temperature = 15;
    request.flow = 100;
    return request;
}

std::size_t sizeCount(const std::vector<FilterKind>& filters)
{
    std::size_t count = 0;
    for (FilterKind filter : filters)
        count += tervalo::sizeTable(filter).size();
    return count;
}

std::string key(FilterKind filter, const tervalo::SizeRow& size)
{
    return std::string(size.label) + "-" + std::string(tervalo::filterRow(filter).name);
}

TEST_F(ChartFiles, EachFormatIsWrittenAndReadable)
{
    ChartRequest request = bothFilters();
    request.width = 640;
    request.height = 480;

    const SvgChart svg = svgOf(request);
    ASSERT_TRUE(svg.wellFormed) << svg.error.toStdString();
    std::size_t curves = 0;
    for (const auto& [id, group] : svg.groups) {
        if (id.startsWith(QStringLiteral("curve-")))
            ++curves;
    }
    EXPECT_EQ(curves, sizeCount(request.filters));
    for (FilterKind filter : request.filters) {
        for (const tervalo::SizeRow& size : tervalo::sizeTable(filter))
            EXPECT_TRUE(svg.groups.count(QString::fromStdString("curve-" + key(filter, size)))) << key(filter, size);
    }

    tervalo::report::writeChart(request, path("chart.PNG"));
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(path("chart.PNG")), "PNG"));
    EXPECT_EQ(image.size(), QSize(640, 480));

    tervalo::report::writeChart(request, path("chart.pdf"));
    const QByteArray pdf = readBytes(path("chart.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
}

struct Conditions {
    const char* name;
    double relativeDensity;
    double pressure;
    double temperature;
    std::optional<tervalo::report::FlowRange> flowRange;
};

const Conditions ConditionsTable[] = {
    { "air at 2 bar, 15 C", 1.0, 2.0, 15.0, std::nullopt },
    { "propane at 1.2 bar, -10 C", 1.562, 1.2, -10.0, std::nullopt },
    { "natural gas at 6 bar, 40 C", 0.6, 6.0, 40.0, std::nullopt },
    { "a gas of 0.83 at 1.01325 bar, 0 C", 0.83, 1.01325, 0.0, std::nullopt },
    { "air, flows from 3 to 20000", 1.0, 2.0, 15.0, tervalo::report::FlowRange { 3.0, 20000.0 } },
};

// Every point of a curve is the core's pressure drop for its flow, read off
// the grid as a reader would; the solid part ends and the dashed part begins
// at the velocity limit's mark, which sits at the largest flow within the
// velocity limit alone; nothing leaves the frame.
TEST_F(ChartFiles, CurvesAreTheModels)
{
    for (const Conditions& conditions : ConditionsTable) {
        SCOPED_TRACE(conditions.name);
        ChartRequest request = bothFilters();
        request.relativeDensity = conditions.relativeDensity;
        request.pressure = conditions.pressure;
        request.temperature = conditions.temperature;
        request.flowRange = conditions.flowRange;
        request.flow.reset();
        const SvgChart svg = svgOf(request);
        ASSERT_TRUE(svg.wellFormed) << svg.error.toStdString();
        const GridScale scale(svg);
        ASSERT_EQ(svg.groups.at(QStringLiteral("plot-frame")).rects.size(), 1u);
        const QRectF frame
            = svg.groups.at(QStringLiteral("plot-frame")).rects.front().adjusted(-0.01, -0.01, 0.01, 0.01);

        for (FilterKind filter : request.filters) {
            const auto sizes = tervalo::sizeTable(filter);
            for (int position = 0; position < static_cast<int>(sizes.size()); ++position) {
                const std::string name = key(filter, sizes[static_cast<std::size_t>(position)]);
                SCOPED_TRACE(name);
                const auto& allowed = svg.groups.at(QString::fromStdString("curve-" + name));
                ASSERT_EQ(allowed.polylines.size(), 1u);
                std::vector<QPointF> points = allowed.polylines.front();
                ASSERT_GE(points.size(), 10u);
                const auto beyond = svg.groups.find(QString::fromStdString("beyond-" + name));
                if (beyond != svg.groups.end())
                    points.insert(
                        points.end(), beyond->second.polylines.front().begin(), beyond->second.polylines.front().end());
                for (std::size_t i = 0; i < points.size(); i += 7) {
                    const double flow = scale.flowAt(points[i].x());
                    const tervalo::PointAnswer answer = tervalo::answerValues(
                        { filter, position, request.relativeDensity, flow, request.pressure, request.temperature },
                        U'.');
                    ASSERT_EQ(answer.verdict, tervalo::Verdict::Computed);
                    // The SVG holds six significant digits of a coordinate,
                    // a thousandth of a pixel here.
                    EXPECT_NEAR(std::log10(scale.dropAt(points[i].y())), std::log10(answer.pressureDrop), 2e-5)
                        << "at " << flow << " m3/h";
                }
                for (const QPointF& point : points)
                    EXPECT_TRUE(frame.contains(point)) << point.x() << "," << point.y();

                const tervalo::MaxFlowAnswer limit
                    = tervalo::maxFlow({ filter, position, request.relativeDensity, request.pressure,
                                           request.temperature, { request.limits.maxVelocity, std::nullopt } },
                        U'.');
                ASSERT_EQ(limit.verdict, tervalo::Verdict::Computed) << limit.message;
                const auto mark = svg.groups.find(QString::fromStdString("velocity-limit-" + name));
                if (limit.flow > scale.flowAt(frame.right()) || limit.atFlow.pressureDrop > scale.dropAt(frame.top())) {
                    EXPECT_EQ(mark, svg.groups.end()) << "a mark off the chart";
                    continue;
                }
                ASSERT_NE(mark, svg.groups.end());
                ASSERT_EQ(mark->second.circleCentres.size(), 1u);
                const QPointF centre = mark->second.circleCentres.front();
                EXPECT_NEAR(std::log10(scale.flowAt(centre.x())), std::log10(limit.flow), 2e-5);
                EXPECT_NEAR(std::log10(scale.dropAt(centre.y())), std::log10(limit.atFlow.pressureDrop), 2e-5);
                EXPECT_NEAR(allowed.polylines.front().back().x(), centre.x(), 1e-3);
                if (beyond != svg.groups.end()) {
                    EXPECT_NEAR(beyond->second.polylines.front().front().x(), centre.x(), 1e-3);
                }
            }
        }
    }
}

// The operating point on every curve, filled where the size keeps within
// both limits: at 100 m3/h of air at 2 bar and 15 C, DN50 straight drops
// 8.569 mbar at 6.249 m/s and DN25 runs at 24.110 m/s.
TEST_F(ChartFiles, OperatingPointMarksTellTheSizesWithinTheLimits)
{
    ChartRequest request;
    request.pressure = 2;
    request.temperature = 15;
    request.flow = 100;
    const struct {
        std::optional<double> maxPressureDrop;
        const char* dn25;
        const char* dn50;
        const char* dn80;
        const char* choice;
    } cases[] = {
        { std::nullopt, "outside", "within", "within", "DN50" },
        { 8.5, "outside", "outside", "within", "DN80" },
        { 8.6, "outside", "within", "within", "DN50" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.choice);
        request.limits.maxPressureDrop = row.maxPressureDrop;
        const SvgChart svg = svgOf(request);
        ASSERT_TRUE(svg.wellFormed);
        EXPECT_EQ(svg.groups.at(QStringLiteral("operating-DN25-straight")).attributes.at(QStringLiteral("class")),
            QStringLiteral("operating ") + QLatin1String(row.dn25));
        EXPECT_EQ(svg.groups.at(QStringLiteral("operating-DN50-straight")).attributes.at(QStringLiteral("class")),
            QStringLiteral("operating ") + QLatin1String(row.dn50));
        EXPECT_EQ(svg.groups.at(QStringLiteral("operating-DN80-straight")).attributes.at(QStringLiteral("class")),
            QStringLiteral("operating ") + QLatin1String(row.dn80));
        const QString choice
            = QStringLiteral("At 100 m³/h, the smallest size within the limits: ") + QLatin1String(row.choice);
        EXPECT_NE(std::find(svg.texts.begin(), svg.texts.end(), choice), svg.texts.end()) << choice.toStdString();
        EXPECT_EQ(svg.groups.count(QStringLiteral("pressure-drop-limit")), row.maxPressureDrop ? 1u : 0u);
    }
}

TEST_F(ChartFiles, AFlowBeyondEverySizeIsShownAndNamed)
{
    ChartRequest request = bothFilters();
    request.flow = 50000;
    const SvgChart svg = svgOf(request);
    ASSERT_TRUE(svg.wellFormed);
    const QString choice
        = QStringLiteral("At 50000 m³/h, the smallest size within the limits: straight: none, angled: none");
    EXPECT_NE(std::find(svg.texts.begin(), svg.texts.end(), choice), svg.texts.end());
    EXPECT_NE(std::find(svg.texts.begin(), svg.texts.end(), QStringLiteral("Q = 50000 m³/h")), svg.texts.end());
    for (const auto& [id, group] : svg.groups) {
        if (id.startsWith(QStringLiteral("operating-"))) {
            EXPECT_EQ(group.attributes.at(QStringLiteral("class")), QStringLiteral("operating outside"))
                << id.toStdString();
        }
    }
}

// An axis ends at 1, 2 or 5 times a power of ten: a value on one stays
// there, even as the inexact double a division leaves (0.2, 5e-3); any
// other goes to the next one out.
TEST(ChartAxes, EndsRoundToOneTwoOrFive)
{
    using tervalo::report::Rounding;
    using tervalo::report::roundToSeries;
    const struct {
        double value;
        double down;
        double up;
    } cases[] = {
        { 1.0, 1.0, 1.0 },
        { 2.0, 2.0, 2.0 },
        { 5.0, 5.0, 5.0 },
        { 10.0, 10.0, 10.0 },
        { 1000.0, 1000.0, 1000.0 },
        { 0.2, 0.2, 0.2 },
        { 0.05, 0.05, 0.05 },
        { 5e-3, 5e-3, 5e-3 },
        { 2e5, 2e5, 2e5 },
        { 3.0 * 0.1 / 3.0 * 20.0, 2.0, 2.0 }, // 2 but for the last bit
        { 1.5, 1.0, 2.0 },
        { 2.0000001, 2.0, 5.0 },
        { 4.99, 2.0, 5.0 },
        { 7.0, 5.0, 10.0 },
        { 0.7, 0.5, 1.0 },
        { 123.0, 100.0, 200.0 },
        { 999.0, 500.0, 1000.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(roundToSeries(c.value, Rounding::Down), c.down);
        EXPECT_DOUBLE_EQ(roundToSeries(c.value, Rounding::Up), c.up);
    }
}

// In another drop unit the axis ends and its decades are round in that
// unit, not mbar's ends converted, over the same flows; every point is the
// core's drop in mbar times the unit's factor, here from its definition.
TEST(ChartAxes, TheDropAxisIsRoundInTheUnitShown)
{
    using tervalo::DropUnit;
    constexpr double psiInPascal = 0.45359237 * 9.80665 / (0.0254 * 0.0254);
    const struct {
        DropUnit unit;
        double pascalsPerUnit;
    } units[] = { { DropUnit::Pascal, 1.0 }, { DropUnit::Kilopascal, 1000.0 }, { DropUnit::Psi, psiInPascal },
        { DropUnit::InchWater, 25.4 * 9.80665 }, { DropUnit::MillimetreWater, 9.80665 } };
    ChartRequest request = bothFilters();
    request.limits.maxPressureDrop = 7.0;
    const tervalo::report::ChartModel inMillibar = tervalo::report::buildChartModel(request);
    for (const auto& u : units) {
        SCOPED_TRACE(tervalo::unitName<DropUnit>(tervalo::DropUnits, u.unit));
        request.dropUnit = u.unit;
        const tervalo::report::ChartModel model = tervalo::report::buildChartModel(request);
        const double factor = 100.0 / u.pascalsPerUnit;
        for (const double end : { model.dropMin, model.dropMax }) {
            EXPECT_EQ(tervalo::report::roundToSeries(end, tervalo::report::Rounding::Down), end);
            EXPECT_EQ(tervalo::report::roundToSeries(end, tervalo::report::Rounding::Up), end);
        }
        // The axis holds the same curves and the limit: its ends lie within
        // a step of the series of mbar's ends converted.
        EXPECT_LE(model.dropMax, inMillibar.dropMax * factor * 2.5);
        EXPECT_GE(model.dropMax, inMillibar.dropMax * factor / 2.5);
        EXPECT_GE(model.dropMax, 2 * 7.0 * factor * (1 - 1e-12));
        EXPECT_EQ(model.flowMin, inMillibar.flowMin);
        EXPECT_EQ(model.flowMax, inMillibar.flowMax);
        ASSERT_EQ(model.curves.size(), inMillibar.curves.size());
        for (std::size_t i = 0; i < model.curves.size(); ++i) {
            const auto& curve = model.curves[i];
            const auto& reference = inMillibar.curves[i];
            SCOPED_TRACE(tervalo::report::curveKey(curve));
            EXPECT_DOUBLE_EQ(curve.velocityLimit.pressureDrop, reference.velocityLimit.pressureDrop * factor);
            ASSERT_TRUE(curve.operating && reference.operating);
            EXPECT_DOUBLE_EQ(curve.operating->point.pressureDrop, reference.operating->point.pressureDrop * factor);
            for (const auto* points : { &curve.allowed, &curve.beyond }) {
                for (const tervalo::report::CurvePoint& point : *points) {
                    EXPECT_GE(point.pressureDrop, model.dropMin * (1 - 1e-12));
                    EXPECT_LE(point.pressureDrop, model.dropMax * (1 + 1e-12));
                }
            }
        }
    }
}

// The pressure-drop axis leaves room above the velocity limits: on a chart
// for the limits each curve's dashed part runs on to half as much flow
// again (2.25 times the drop) or the flow axis' end; with a flow range each
// curve's solid part reaches its limit or the range's end.
TEST(ChartAxes, TheDropAxisHoldsTheCurvesPastTheirLimits)
{
    // Up to 38 m3/h at 2 bar, DN25 straight ends at 10.13 mbar, just above
    // an end of the axis.
    for (const double rangeEnd : { 0.0, 3000.0, 38.0 }) {
        for (const double pressure : { 1.01325, 2.0, 6.0 }) {
            const bool ranged = rangeEnd > 0.0;
            SCOPED_TRACE(std::to_string(rangeEnd) + " m3/h at most, " + std::to_string(pressure) + " bar");
            ChartRequest request = bothFilters();
            request.flow.reset();
            request.pressure = pressure;
            if (ranged)
                request.flowRange = tervalo::report::FlowRange { 5.0, rangeEnd };
            const tervalo::report::ChartModel model = tervalo::report::buildChartModel(request);
            for (const tervalo::report::ChartCurve& curve : model.curves) {
                SCOPED_TRACE(tervalo::report::curveKey(curve));
                const double limit = curve.velocityLimit.flow;
                if (ranged) {
                    ASSERT_FALSE(curve.allowed.empty());
                    EXPECT_GE(curve.allowed.back().flow, std::min(limit, model.flowMax) * (1 - 1e-9));
                } else {
                    ASSERT_FALSE(curve.beyond.empty());
                    EXPECT_GE(curve.beyond.back().flow, std::min(1.5 * limit, model.flowMax) * (1 - 1e-9));
                }
            }
        }
    }
}

// A flow too far from the curves for one axis to hold both is left off the
// axis, and the title says so; every curve stays in view.
TEST_F(ChartFiles, AFlowFarFromEveryCurveLeavesThemInView)
{
    for (const double flow : { 1e12, 1e-6 }) {
        SCOPED_TRACE(flow);
        ChartRequest request = bothFilters();
        request.flow = flow;
        const SvgChart svg = svgOf(request);
        ASSERT_TRUE(svg.wellFormed);
        for (FilterKind filter : request.filters) {
            for (const tervalo::SizeRow& size : tervalo::sizeTable(filter)) {
                const auto curve = svg.groups.find(QString::fromStdString("curve-" + key(filter, size)));
                ASSERT_NE(curve, svg.groups.end()) << key(filter, size);
                EXPECT_GE(curve->second.polylines.front().size(), 10u) << key(filter, size);
            }
        }
        EXPECT_TRUE(std::any_of(svg.texts.begin(), svg.texts.end(),
            [](const QString& text) { return text.endsWith(QStringLiteral(" (that flow is off this chart)")); }));
    }
}

// The gas's name is the user's text: shown as typed, never read as markup.
TEST_F(ChartFiles, TheGasNameIsPlainText)
{
    ChartRequest request;
    request.gasName = "<b>Mix & \"match\"</b>";
    request.relativeDensity = 0.8;
    request.gaugePressure = 1;
    request.pressure = 2.01325;
    const SvgChart svg = svgOf(request);
    ASSERT_TRUE(svg.wellFormed) << svg.error.toStdString();
    const QString title = QStringLiteral(
        "<b>Mix & \"match\"</b>, relative density 0.8  ·  1 bar gauge (2.01325 bar absolute)  ·  15 °C");
    EXPECT_NE(std::find(svg.texts.begin(), svg.texts.end(), title), svg.texts.end());
}

TEST_F(ChartFiles, ErrorsLeaveThePathAsItWas)
{
    const std::string kept = path("kept.svg");
    {
        std::ofstream(kept) << "kept";
    }
    ChartRequest badRange;
    badRange.flowRange = tervalo::report::FlowRange { 10.0, 1.0 };
    EXPECT_THROW(tervalo::report::writeChart(badRange, kept), tervalo::report::ChartInputError);
    ChartRequest badTemperature;
    badTemperature.temperature = -300;
    EXPECT_THROW(tervalo::report::writeChart(badTemperature, kept), tervalo::report::ChartInputError);
    EXPECT_EQ(readBytes(kept), QByteArray("kept"));

    EXPECT_THROW(tervalo::report::writeChart({}, path("chart.jpg")), tervalo::report::UnsupportedFormatError);
    EXPECT_THROW(tervalo::report::writeChart({}, path("svg")), tervalo::report::UnsupportedFormatError);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("chart.jpg"))));
    EXPECT_THROW(tervalo::report::writeChart({}, path("missing/chart.svg")), tervalo::report::UnwritableOutputError);
    EXPECT_THROW(tervalo::report::writeChart({}, path("")), tervalo::report::UnsupportedFormatError);
    try {
        tervalo::report::writeChart({}, path("chart.gif"));
    } catch (const tervalo::report::UnsupportedFormatError& error) {
        EXPECT_STREQ(error.what(), "the output file's name must end in .svg, .pdf or .png to choose its format");
    }
    EXPECT_EQ(
        QDir(QString::fromStdString(path(""))).entryList(QDir::Files), QStringList { QStringLiteral("kept.svg") });
}

} // namespace

namespace {

std::string collapsedSpaces(const std::string& text)
{
    std::string result;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n';
        if (!space || (!result.empty() && result.back() != ' '))
            result += space ? ' ' : c;
    }
    return result;
}

// The report's formulas and caution are those of docs/models-and-warnings.md, word for word.
TEST(ReportTexts, FormulasAndCautionAreTheModelPages)
{
    std::ifstream in(TERVALO_MODEL_PAGE);
    const std::string readme = collapsedSpaces(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_FALSE(readme.empty());
    const std::string formulas(tervalo::report::EnglishTexts.formulas);
    // The page indents them by four spaces, which collapse into the line break's one.
    EXPECT_NE(readme.find(collapsedSpaces(formulas)), std::string::npos);
    EXPECT_NE(readme.find("**Caution.** " + collapsedSpaces(std::string(tervalo::report::EnglishTexts.cautionText))),
        std::string::npos);
}

} // namespace
