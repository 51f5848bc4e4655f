#include "report/svg_document.h"

#include "report/chart_painter.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

namespace tervalo::report {

namespace {

QByteArray chartSvg(const ChartRequest& request, const ChartModel& model)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SvgTags tags;
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(request.width, request.height));
        generator.setViewBox(QRect(0, 0, request.width, request.height));
        generator.setResolution(96);
        // The generator writes the title as it is given; it holds the gas's
        // name, which is the user's text.
        generator.setTitle(
            QStringLiteral("%1, %2").arg(QString::fromUtf8(texts(request.language).chartFileTitle.data()),
                QString::fromStdString(request.gasName).toHtmlEscaped()));
        generator.setDescription(QStringLiteral("Made by tervalo"));
        QPainter painter(&generator);
        drawChartModel(painter, QRectF(0, 0, request.width, request.height), request, model, &tags);
    }
    return applySvgTags(buffer.data(), tags);
}

} // namespace

OutputFormat chartFormatOfPath(const std::string& path)
{
    return formatOfPath(path, { OutputFormat::Svg, OutputFormat::Pdf, OutputFormat::Png });
}

bool writeChartSvg(QIODevice& device, const ChartRequest& request, const ChartModel& model)
{
    const QByteArray svg = chartSvg(request, model);
    return device.write(svg) == svg.size();
}

QByteArray chartHtmlElement(const ChartRequest& request, const ChartModel& model)
{
    QByteArray svg = chartSvg(request, model);
    svg.remove(0, svg.indexOf("<svg"));
    return svg;
}

} // namespace tervalo::report
