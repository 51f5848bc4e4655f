#include "report/chart.h"

#include "report/chart_model.h"
#include "report/chart_painter.h"
#include "report/gui_session.h"
#include "report/output_file.h"
#include "report/svg_document.h"

#include <QIODevice>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace tervalo::report {

namespace {

bool writePdf(QIODevice& device, const ChartRequest& request, const ChartModel& model)
{
    QPdfWriter writer(&device);
    // A page of the chart's size: pixels of 1/96 inch are 0.75 points.
    writer.setPageSize(QPageSize(
        QSizeF(request.width * 0.75, request.height * 0.75), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("tervalo"));
    writer.setTitle(QString::fromUtf8(texts(request.language).chartFileTitle.data()));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const double scale = writer.resolution() / 96.0;
    painter.scale(scale, scale);
    drawChartModel(painter, QRectF(0, 0, request.width, request.height), request, model, nullptr);
    return painter.end();
}

} // namespace

bool writeChartPng(QIODevice& device, const ChartRequest& request, const ChartModel& model, int scale)
{
    QImage image(request.width * scale, request.height * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        if (scale != 1)
            painter.scale(scale, scale);
        drawChartModel(painter, QRectF(0, 0, request.width, request.height), request, model, nullptr);
    }
    // Qt's PNG writer takes the quality q as zlib's level (100 - q) * 9 / 91:
    // 80 is level 1, which deflates the chart's flat areas about as well as
    // the default level 6 (160 KB against 150 KB) in a third of the instructions.
    QImageWriter writer(&device, "png");
    writer.setQuality(80);
    return writer.write(image);
}

void writeChart(const ChartRequest& request, const std::string& path)
{
    const OutputFormat format = chartFormatOfPath(path);
    const ChartModel model = buildChartModel(request);
    const DrawingSession session;
    writeOutputFile(path, [&](QIODevice& device) {
        switch (format) {
        case OutputFormat::Png:
            return writeChartPng(device, request, model);
        case OutputFormat::Pdf:
            return writePdf(device, request, model);
        default:
            return writeChartSvg(device, request, model);
        }
    });
}

} // namespace tervalo::report
