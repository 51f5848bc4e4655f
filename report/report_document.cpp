#include "report/report.h"

#include "core/max_flow.h"
#include "core/number_text.h"
#include "report/chart_model.h"
#include "report/chart_painter.h"
#include "report/gui_session.h"
#include "report/output_file.h"
#include "report/svg_document.h"

#include <QDateTime>
#include <QIODevice>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

namespace tervalo::report {

namespace {

constexpr std::string_view Formulas
    = "pressure drop  Δp [mbar] = ζ · Q² · d · p · 0.0027 · 1000 / (273 + T)\n"
      "velocity       v  [m/s]  = 4 · Q · 1.01325 · (273.15 + T) / (D² · 0.011309724 · p · 273.15)";

constexpr std::string_view Symbols
    = "ζ: the loss coefficient of the size, D: its bore [mm], d: the gas's relative density (air = 1), "
      "Q: the flow [m³/h at normal conditions], p: the absolute pressure [bar], T: the temperature [°C]. "
      "The velocity is the actual volumetric flow (normal flow brought to p and T) through the nominal "
      "bore's cross-section.";

constexpr std::string_view Caution
    = "For a flow given at normal conditions, the usual correction of a pressure drop measured with air at "
      "normal conditions scales with (273 + T)/p_abs; this model scales with p_abs/(273 + T). The two agree "
      "near 1 bar absolute and 0 °C and part ways as the pressure rises — at 2 bar and 15 °C by a factor of "
      "about 3.5. At elevated pressures, check a result against the filter maker's chart.";

// A4 portrait in pixels of 1/96 inch, with margins of 15 mm.
constexpr double MillimetreInPixels = 96.0 / 25.4;
constexpr double PageWidth = 210.0 * MillimetreInPixels;
constexpr double PageHeight = 297.0 * MillimetreInPixels;
constexpr double Margin = 15.0 * MillimetreInPixels;
constexpr double ContentWidth = PageWidth - 2 * Margin;
constexpr double ContentHeight = PageHeight - 2 * Margin;
constexpr double BlockGap = 8.0;
constexpr double ChartMinHeight = 300.0;
constexpr double ChartMaxHeight = 420.0;

// The model's texts with the report's decimal symbol in their numbers.
std::string withSymbol(std::string_view value, char32_t symbol)
{
    const std::string encoded = encodeDecimalSymbol(symbol);
    std::string result;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const bool between = i > 0 && i + 1 < value.size() && std::isdigit(static_cast<unsigned char>(value[i - 1]))
            && std::isdigit(static_cast<unsigned char>(value[i + 1]));
        if (value[i] == '.' && between)
            result += encoded;
        else
            result += value[i];
    }
    return result;
}

QString text(std::string_view value)
{
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())).toHtmlEscaped();
}

QString heading(const QString& title)
{
    return QStringLiteral("<p style=\"font-size:14px; font-weight:bold; margin-top:0; margin-bottom:3px\">%1</p>")
        .arg(title);
}

bool looksNumeric(const std::string& cell)
{
    return !cell.empty() && cell.find_first_not_of("0123456789.,-+Ee") == std::string::npos;
}

QString tableHtml(const TextTable& table)
{
    std::size_t columns = table.header.size();
    for (const auto& row : table.rows)
        columns = std::max(columns, row.size());
    std::vector<bool> numeric(columns, true);
    for (const auto& row : table.rows) {
        for (std::size_t c = 0; c < columns; ++c) {
            if (c < row.size() && !row[c].empty() && !looksNumeric(row[c]))
                numeric[c] = false;
        }
    }
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\" border=\"1\" "
                                  "style=\"border-collapse:collapse; border-color:#9a9a9a\">");
    if (!table.header.empty()) {
        html += QStringLiteral("<tr>");
        for (std::size_t c = 0; c < columns; ++c)
            html += QStringLiteral("<th bgcolor=\"#e6e6e6\" align=\"%1\">%2</th>")
                        .arg(numeric[c] ? QStringLiteral("right") : QStringLiteral("left"),
                            c < table.header.size() ? text(table.header[c]) : QString());
        html += QStringLiteral("</tr>");
    }
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const bool marked = std::find(table.markedRows.begin(), table.markedRows.end(), r) != table.markedRows.end();
        html += marked ? QStringLiteral("<tr bgcolor=\"#dbe9f7\" style=\"font-weight:bold\">") : QStringLiteral("<tr>");
        const auto& row = table.rows[r];
        // A row that is one message spans the columns after its first cells.
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::size_t span = c + 1 == row.size() ? columns - c : 1;
            html += QStringLiteral("<td align=\"%1\" colspan=\"%2\">%3</td>")
                        .arg(numeric[c] && span == 1 ? QStringLiteral("right") : QStringLiteral("left"),
                            QString::number(span), text(row[c]));
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    for (const std::string& note : table.notes)
        html += QStringLiteral("<p style=\"margin-top:2px; margin-bottom:0\">%1</p>").arg(text(note));
    return html;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The given pairs, then the derived ones in grey.
QString pairsHtml(const Pairs& pairs, const Pairs& derived)
{
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    for (const auto& [label, value] : pairs)
        html += QStringLiteral("<tr><td>%1</td><td>&nbsp;&nbsp;%2</td></tr>").arg(text(label), text(value));
    for (const auto& [label, value] : derived)
        html += QStringLiteral("<tr style=\"color:#555555\"><td>%1</td><td>&nbsp;&nbsp;%2</td></tr>")
                    .arg(text(label), text(value));
    return html + QStringLiteral("</table>");
}

// The numbers the model was given, whatever the inputs' texts say: the
// relative density of a listed gas or a mixture, and a gauge pressure's
// absolute value.
std::vector<std::pair<std::string, std::string>> computedWith(const ChartRequest& chart)
{
    const char32_t symbol = chart.decimalSymbol;
    const std::string pressure = shortestText(chart.pressure, symbol) + " bar absolute"
        + (chart.gaugePressure ? " (" + shortestText(*chart.gaugePressure, symbol) + " bar gauge)" : std::string());
    return { { "model's relative density", shortestText(chart.relativeDensity, symbol) + " (" + chart.gasName + ")" },
        { "model's pressure", pressure } };
}

std::string todayText()
{
    return QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate).toStdString();
}

// The report's parts in their order, as HTML; the chart goes between the
// sizing part and the model.
struct ReportParts {
    QString title;
    QString inputs; // the inputs beside the largest flows
    QString sizing;
    QString model;
    QString warnings;
};

ReportParts reportParts(const ReportRequest& request)
{
    ReportParts parts;
    const std::string version = request.version.empty() ? std::string(programVersion()) : request.version;
    const std::string date = request.date.empty() ? todayText() : request.date;
    parts.title
        = QStringLiteral("<p style=\"margin:0\"><span style=\"font-size:18px; font-weight:bold\">Filter sizing</span>"
                         "&nbsp;&nbsp;&nbsp;%1 %2  ·  %3</p>")
              .arg(text(request.programName), text(version), text(date));

    const TextTable largest = request.largestFlows.rows.empty() ? largestFlowTable(request.chart, request.decimalSymbol)
                                                                : request.largestFlows;
    parts.inputs = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                                  "<td width=\"48%\" valign=\"top\">%1%2</td><td width=\"4%\"></td>"
                                  "<td width=\"48%\" valign=\"top\">%3%4</td></tr></table>")
                       .arg(heading(QStringLiteral("Inputs")), pairsHtml(request.inputs, computedWith(request.chart)),
                           heading(QStringLiteral("Largest flow per size")), tableHtml(largest));

    QString sizing;
    if (!request.answerLines.empty()) {
        sizing += heading(QStringLiteral("Answer"));
        for (const std::string& line : request.answerLines)
            sizing += QStringLiteral("<p style=\"margin:0\">%1</p>").arg(text(line));
        sizing += QStringLiteral("<p style=\"margin:0\">&nbsp;</p>");
    }
    sizing += heading(QStringLiteral("Sizing")) + tableHtml(request.sizing);
    parts.sizing = sizing;

    parts.model = heading(QStringLiteral("The model"))
        + QStringLiteral("<pre style=\"font-family:'Liberation Mono','DejaVu Sans Mono',monospace; margin:0\">%1</pre>"
                         "<p style=\"margin-top:3px; margin-bottom:0\">%2</p>"
                         "<p style=\"margin-top:4px; margin-bottom:0\"><b>Caution.</b> %3</p>")
              .arg(text(withSymbol(Formulas, request.chart.decimalSymbol)),
                  text(withSymbol(Symbols, request.chart.decimalSymbol)),
                  text(withSymbol(Caution, request.chart.decimalSymbol)));

    QString warnings = heading(QStringLiteral("Warnings"));
    if (request.warnings.empty())
        warnings += QStringLiteral("<p style=\"margin:0\">None.</p>");
    for (const std::string& warning : request.warnings)
        warnings += QStringLiteral("<p style=\"margin:0\">• %1</p>").arg(text(warning));
    parts.warnings = warnings;
    return parts;
}

QFont documentFont()
{
    QFont font;
    font.setFamilies({ QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") });
    font.setPixelSize(11);
    return font;
}

std::unique_ptr<QTextDocument> layOut(const QString& html)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(documentFont());
    document->setDocumentMargin(0);
    document->setHtml(html);
    document->setTextWidth(ContentWidth);
    return document;
}

// A block of the page: a text part, or the chart when document is empty.
struct Block {
    std::unique_ptr<QTextDocument> document;
    double height = 0.0;
};

bool writePdf(QIODevice& device, const ReportRequest& request, const ChartModel& model)
{
    const ReportParts parts = reportParts(request);
    std::vector<Block> blocks;
    const QString* const order[]
        = { &parts.title, &parts.inputs, &parts.sizing, nullptr, &parts.model, &parts.warnings };
    for (const QString* html : order) {
        Block& block = blocks.emplace_back();
        if (html) {
            block.document = layOut(*html);
            block.height = block.document->size().height();
        }
    }
    // The chart takes what the text leaves of one page, within bounds.
    double text = 0.0;
    for (const Block& block : blocks)
        text += block.height;
    text += BlockGap * static_cast<double>(blocks.size() - 1);
    const double chartHeight = std::clamp(ContentHeight - text - 1.0, ChartMinHeight, ChartMaxHeight);
    for (Block& block : blocks) {
        if (!block.document)
            block.height = chartHeight;
    }

    QPdfWriter writer(&device);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(300);
    writer.setCreator(QString::fromStdString(request.programName));
    writer.setTitle(QStringLiteral("Filter sizing"));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.scale(writer.resolution() / 96.0, writer.resolution() / 96.0);

    double y = 0.0; // from the top of the content
    bool pageEmpty = true;
    for (const Block& block : blocks) {
        if (!pageEmpty && y + block.height > ContentHeight) {
            if (!writer.newPage())
                return false;
            y = 0.0;
        }
        if (block.document && block.height > ContentHeight) {
            // A block taller than a page (a long list of warnings) is the one
            // thing that breaks across pages, between its lines.
            block.document->setPageSize(QSizeF(ContentWidth, ContentHeight));
            for (int page = 0; page < block.document->pageCount(); ++page) {
                if (page > 0 && !writer.newPage())
                    return false;
                painter.save();
                painter.translate(Margin, Margin - page * ContentHeight);
                block.document->drawContents(&painter, QRectF(0, page * ContentHeight, ContentWidth, ContentHeight));
                painter.restore();
            }
            y = ContentHeight;
            pageEmpty = false;
            continue;
        }
        painter.save();
        painter.translate(Margin, Margin + y);
        if (block.document)
            block.document->drawContents(&painter);
        else
            drawChartModel(painter, QRectF(0, 0, ContentWidth, block.height), request.chart, model, nullptr);
        painter.restore();
        y += block.height + BlockGap;
        pageEmpty = false;
    }
    return painter.end();
}

bool writeHtml(QIODevice& device, const ReportRequest& request, const ChartModel& model)
{
    const ReportParts parts = reportParts(request);
    QByteArray svg = chartSvg(request.chart, model);
    svg.remove(0, svg.indexOf("<svg"));
    const QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Filter sizing</title>\n"
        "<style>body { font-family: 'Liberation Sans', Arial, sans-serif; font-size: 13px; max-width: 70em; "
        "margin: 2em auto; } table { border-collapse: collapse; } td, th { padding: 1px 6px; } pre { font-size: 12px; "
        "} "
        "div.block { margin-bottom: 1em; } svg { width: 100%; height: auto; }</style>\n</head>\n<body>\n"
        "<div class=\"block\">%1</div>\n<div class=\"block\">%2</div>\n<div class=\"block\">%3</div>\n"
        "<div class=\"block\">")
                             .arg(parts.title, parts.inputs, parts.sizing);
    const QString tail = QStringLiteral("</div>\n<div class=\"block\">%1</div>\n<div class=\"block\">%2</div>\n"
                                        "</body>\n</html>\n")
                             .arg(parts.model, parts.warnings);
    const QByteArray bytes = html.toUtf8() + svg + tail.toUtf8();
    return device.write(bytes) == bytes.size();
}

} // namespace

std::string_view programVersion()
{
    return TERVALO_VERSION;
}

std::string_view reportFormulas()
{
    return Formulas;
}

std::string_view reportCaution()
{
    return Caution;
}

TextTable largestFlowTable(const ChartRequest& chart, char32_t decimalSymbol)
{
    TextTable table;
    // The columns and texts of max-flow, but for the velocity and the drop at that flow.
    table.header = { "filter", "size", "max flow [m³/h]", "binding limit" };
    std::vector<FilterKind> seen;
    for (FilterKind filter : chart.filters) {
        if (std::find(seen.begin(), seen.end(), filter) != seen.end())
            continue;
        seen.push_back(filter);
        const auto sizes = sizeTable(filter);
        for (int position = 0; position < static_cast<int>(sizes.size()); ++position) {
            const MaxFlowAnswer answer
                = maxFlow({ filter, position, chart.relativeDensity, chart.pressure, chart.temperature, chart.limits },
                    decimalSymbol);
            std::vector<std::string> row { std::string(filterRow(filter).name),
                std::string(sizes[static_cast<std::size_t>(position)].label) };
            if (answer.verdict == Verdict::Computed) {
                row.push_back(answer.flowText);
                row.push_back(std::string(bindingLimitName(answer.binding)));
            } else {
                row.push_back("-");
                row.push_back(answer.message);
            }
            table.rows.push_back(std::move(row));
        }
    }
    return table;
}

void writeReport(const ReportRequest& request, const std::string& path)
{
    const OutputFormat format = formatOfPath(path, { OutputFormat::Pdf, OutputFormat::Html });
    const ChartModel model = buildChartModel(request.chart);
    ensureGuiApplication();
    writeOutputFile(path, [&](QIODevice& device) {
        return format == OutputFormat::Pdf ? writePdf(device, request, model) : writeHtml(device, request, model);
    });
}

} // namespace tervalo::report
