#include "report/svg_document.h"

#include "report/errors.h"
#include "report/texts.h"

#include <QBuffer>
#include <QString>

namespace tervalo::report {

OutputFormat chartFormatOfPath(const std::string& path)
{
    try {
        formatOfPath(path, { OutputFormat::Svg });
    } catch (const UnsupportedFormatError&) {
        return formatOfPath(path, { OutputFormat::Pdf, OutputFormat::Png });
    }
    throw UnsupportedFormatError("this build of tervalo draws no SVG (its Qt has no Qt Svg module): the output "
                                 "file's name must end in .pdf or .png to choose its format");
}

bool writeChartSvg(QIODevice&, const ChartRequest&, const ChartModel&)
{
    return false;
}

QByteArray chartHtmlElement(const ChartRequest& request, const ChartModel& model)
{
    // Twice the pixels, so that the page prints as sharp as it shows.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    if (!writeChartPng(png, request, model, 2))
        return {};
    const QString title = QStringLiteral("%1, %2").arg(
        QString::fromUtf8(texts(request.language).chartFileTitle.data()), QString::fromStdString(request.gasName));
    return QStringLiteral("<img width=\"%1\" height=\"%2\" alt=\"%3\" src=\"data:image/png;base64,")
               .arg(QString::number(request.width), QString::number(request.height), title.toHtmlEscaped())
               .toUtf8()
        + png.data().toBase64() + "\">";
}

} // namespace tervalo::report
