#include "report/report.h"

#include "core/max_flow.h"
#include "core/number_text.h"
#include "report/chart_model.h"
#include "report/chart_painter.h"
#include "report/gui_session.h"
#include "report/output_file.h"
#include "report/svg_document.h"

#include <QBuffer>
#include <QDateTime>
#include <QFontMetricsF>
#include <QHashFunctions>
#include <QIODevice>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>

namespace tervalo::report {

namespace {

// A4 portrait in pixels of 1/96 inch, with margins of 15 mm.
constexpr double MillimetreInPixels = 96.0 / 25.4;
constexpr double PageWidth = 210.0 * MillimetreInPixels;
constexpr double PageHeight = 297.0 * MillimetreInPixels;
constexpr double Margin = 15.0 * MillimetreInPixels;
constexpr double ContentWidth = PageWidth - 2 * Margin;
constexpr double ContentHeight = PageHeight - 2 * Margin;
constexpr double BlockGap = 8.0;
constexpr double ChartMinHeight = 280.0;
constexpr double ChartMaxHeight = 420.0;
constexpr double HeaderGap = 24.0; // between the header's two parts at the least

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

// A column's title, its unit ("[m³/h]") on a line of its own, so that a
// narrow column breaks it there and not inside the unit.
QString columnTitle(const std::string& title)
{
    const QString escaped = text(title);
    const qsizetype unit = escaped.lastIndexOf(QStringLiteral(" ["));
    if (unit <= 0 || !escaped.endsWith(QLatin1Char(']')))
        return escaped;
    return escaped.left(unit) + QStringLiteral("<br>") + escaped.mid(unit + 1);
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
            // Room at each side, so that a title aligned right and its
            // neighbour's aligned left never read as one.
            html += QStringLiteral("<th bgcolor=\"#e6e6e6\" align=\"%1\" style=\"padding-left:2px; "
                                   "padding-right:2px\">%2</th>")
                        .arg(numeric[c] ? QStringLiteral("right") : QStringLiteral("left"),
                            c < table.header.size() ? columnTitle(table.header[c]) : QString());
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
    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\">");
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
Pairs computedWith(const ChartRequest& chart)
{
    const Texts& t = texts(chart.language);
    const char32_t symbol = chart.decimalSymbol;
    std::string pressure = fill(t.absolutePressure, { shortestText(chart.pressure, symbol) });
    if (chart.gaugePressure)
        pressure += " (" + fill(t.gaugeOnly, { shortestText(*chart.gaugePressure, symbol) }) + ")";
    return { { std::string(t.modelDensity), shortestText(chart.relativeDensity, symbol) + " (" + chart.gasName + ")" },
        { std::string(t.modelPressure), pressure } };
}

std::string todayText()
{
    return QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate).toStdString();
}

QString qText(const std::string& value)
{
    return QString::fromStdString(value).toHtmlEscaped();
}

// The report's parts in their order, as HTML; the chart goes between the
// sizing part and the model.
struct ReportParts {
    QString title;
    QString answer; // none without answer lines
    QString inputs; // the inputs beside the largest flows
    QString sizing;
    QString largestNotes; // the largest flows' warnings
    QString model;
    // The heading with the first warning, then one a block, so that a long
    // list breaks between its lines.
    std::vector<QString> warnings;
};

// The title block's fields that were given, in their order.
Pairs titleFields(const TitleBlock& block, const Texts& t)
{
    Pairs fields;
    const std::pair<std::string_view, const std::string*> all[] = { { t.project, &block.project },
        { t.item, &block.item }, { t.revision, &block.revision }, { t.note, &block.note } };
    for (const auto& [label, value] : all) {
        if (!value->empty())
            fields.push_back({ std::string(label), *value });
    }
    return fields;
}

// The roles who sign, and the names given for them.
Pairs approvals(const TitleBlock& block, const Texts& t)
{
    return { { std::string(t.preparedBy), block.preparedBy }, { std::string(t.checkedBy), block.checkedBy },
        { std::string(t.approvedBy), block.approvedBy } };
}

bool hasTitleBlock(const TitleBlock& block)
{
    return !(block.project.empty() && block.item.empty() && block.revision.empty() && block.note.empty()
        && block.preparedBy.empty() && block.checkedBy.empty() && block.approvedBy.empty());
}

// Role, name, and room to sign and date by hand, one row each.
QString approvalHtml(const TitleBlock& block, const Texts& t)
{
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"4\" border=\"1\" width=\"100%\" "
                                  "style=\"border-collapse:collapse; border-color:#9a9a9a; margin-top:4px\"><tr>");
    const std::string_view columns[] = { t.roleColumn, t.nameColumn, t.signatureColumn, t.date };
    const char* widths[] = { "14%", "36%", "32%", "18%" };
    for (std::size_t c = 0; c < 4; ++c)
        html += QStringLiteral("<th bgcolor=\"#e6e6e6\" align=\"left\" width=\"%1\">%2</th>")
                    .arg(QLatin1String(widths[c]), text(columns[c]));
    html += QStringLiteral("</tr>");
    for (const auto& [role, name] : approvals(block, t))
        html += QStringLiteral("<tr><td bgcolor=\"#eeeeee\">%1</td><td>%2</td><td>&nbsp;</td><td>&nbsp;</td></tr>")
                    .arg(qText(role), qText(name));
    return html + QStringLiteral("</table>");
}

ReportParts reportParts(const ReportRequest& request)
{
    const Texts& t = texts(request.chart.language);
    const char32_t symbol = request.chart.decimalSymbol;
    ReportParts parts;
    const std::string version = request.version.empty() ? std::string(programVersion()) : request.version;
    const std::string date = request.date.empty() ? todayText() : request.date;
    parts.title = QStringLiteral("<p style=\"margin:0\"><span style=\"font-size:18px; font-weight:bold\">%1</span>"
                                 "&nbsp;&nbsp;&nbsp;%2 %3  ·  %4</p>")
                      .arg(text(t.documentTitle), text(request.programName), text(version), text(date));
    // The title block: its fields two a row, the date among them, a note
    // across the whole width.
    Pairs fields = titleFields(request.titleBlock, t);
    if (hasTitleBlock(request.titleBlock)) {
        std::optional<std::pair<std::string, std::string>> note;
        if (fields.back().first == t.note) {
            note = fields.back();
            fields.pop_back();
        }
        fields.push_back({ std::string(t.date), date });
        const auto cells = [](const std::pair<std::string, std::string>& field) {
            return QStringLiteral("<td width=\"14%\" bgcolor=\"#eeeeee\">%1</td><td width=\"36%\">%2</td>")
                .arg(qText(field.first), qText(field.second));
        };
        parts.title += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\" border=\"1\" width=\"100%\" "
                                      "style=\"border-collapse:collapse; border-color:#9a9a9a; margin-top:4px\">");
        for (std::size_t i = 0; i < fields.size(); i += 2) {
            parts.title += QStringLiteral("<tr>") + cells(fields[i])
                + (i + 1 < fields.size() ? cells(fields[i + 1]) : QStringLiteral("<td></td><td></td>"))
                + QStringLiteral("</tr>");
        }
        if (note)
            parts.title += QStringLiteral("<tr><td bgcolor=\"#eeeeee\">%1</td><td colspan=\"3\">%2</td></tr>")
                               .arg(qText(note->first), qText(note->second));
        parts.title += QStringLiteral("</table>") + approvalHtml(request.titleBlock, t);
    }

    TextTable largest = request.largestFlows.rows.empty() ? largestFlowTable(request.chart, request.decimalSymbol)
                                                          : request.largestFlows;
    // The warnings of the largest flows under the sizing, across the page,
    // so that the inputs' part stays short enough for the first page.
    for (const std::string& note : largest.notes)
        parts.largestNotes += QStringLiteral("<p style=\"margin:0\">%1</p>").arg(qText(note));
    if (!parts.largestNotes.isEmpty())
        parts.largestNotes.prepend(QStringLiteral("<p style=\"margin:0\"><b>%1</b></p>").arg(text(t.largestFlowsHeading)));
    largest.notes.clear();
    parts.inputs = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                                  "<td width=\"46%\" valign=\"top\">%1%2</td><td width=\"2%\"></td>"
                                  "<td width=\"52%\" valign=\"top\">%3%4</td></tr></table>")
                       .arg(heading(text(t.inputsHeading)), pairsHtml(request.inputs, computedWith(request.chart)),
                           heading(text(t.largestFlowsHeading)), tableHtml(largest));

    // The answer and the warnings that bear on it come first, under the
    // title block, so that the first page carries the decision.
    if (!request.answerLines.empty() || !request.decisionLines.empty()) {
        parts.answer = heading(text(t.answerHeading));
        for (const std::string& line : request.answerLines)
            parts.answer += QStringLiteral("<p style=\"margin:0\">%1</p>").arg(qText(line));
        for (const std::string& line : request.decisionLines)
            parts.answer += QStringLiteral("<p style=\"margin:0; color:#8a2d00\">⚠ %1</p>").arg(qText(line));
    }
    parts.sizing = heading(text(t.sizingHeading)) + tableHtml(request.sizing);
    if (!request.service.rows.empty())
        parts.sizing += QStringLiteral("<p style=\"margin:0\">&nbsp;</p>") + heading(text(t.serviceHeading))
            + tableHtml(request.service);

    // The model used first: under the corrected model its correction, then
    // the formulas it corrects, and the program's formula, the other model,
    // as a note; else the formulas, then the caution about them.
    const bool corrected = request.chart.model != PressureDropModel::Window;
    parts.model = heading(text(t.modelHeading));
    if (corrected)
        parts.model += QStringLiteral("<p style=\"margin-top:0; margin-bottom:3px\"><b>%1</b> %2</p>")
                           .arg(text(t.usedHeading), text(withSymbol(t.correctedFirstText, symbol)));
    parts.model += QStringLiteral("<pre style=\"font-family:'Liberation Mono','DejaVu Sans Mono',monospace; margin:0\">%1</pre>"
                         "<p style=\"margin-top:3px; margin-bottom:0\">%2</p>"
                         "<p style=\"margin-top:4px; margin-bottom:0\"><b>%3</b> %4</p>")
              .arg(text(withSymbol(t.formulas, symbol)), text(withSymbol(t.symbols, symbol)),
                  text(corrected ? t.noteHeading : t.caution),
                  text(withSymbol(corrected ? t.programFormulaNote : t.cautionText, symbol)));

    const QString first = heading(text(t.warningsHeading));
    if (request.warnings.empty())
        parts.warnings.push_back(first + QStringLiteral("<p style=\"margin:0\">%1</p>").arg(text(t.noWarnings)));
    for (const std::string& warning : request.warnings) {
        parts.warnings.push_back((parts.warnings.empty() ? first : QString())
            + QStringLiteral("<p style=\"margin:0\">• %1</p>").arg(qText(warning)));
    }
    return parts;
}

QFont documentFont()
{
    QFont font;
    font.setFamilies({ QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") });
    font.setPixelSize(11);
    return font;
}

QFont headerFont()
{
    QFont font = documentFont();
    font.setPixelSize(10);
    return font;
}

// The header of every page: project, item and revision as given, and the
// page's number among all.
struct PageHeader {
    QString left;
    QString right;
};

PageHeader pageHeader(const ReportRequest& request, int page, int pages)
{
    const Texts& t = texts(request.chart.language);
    const TitleBlock& block = request.titleBlock;
    QStringList left;
    const std::pair<std::string_view, const std::string*> shown[]
        = { { t.project, &block.project }, { t.item, &block.item }, { t.revision, &block.revision } };
    for (const auto& [label, value] : shown) {
        if (!value->empty())
            left << QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())) + QStringLiteral(": ")
                    + QString::fromStdString(*value);
    }
    const QString right = QString::fromStdString(fill(t.pageOf, { std::to_string(page), std::to_string(pages) }));
    // The left part shortened with an ellipsis where it would reach the
    // page's number; the title block holds it whole.
    const QFontMetricsF metrics(headerFont());
    const double room = ContentWidth - metrics.horizontalAdvance(right) - HeaderGap;
    return { metrics.elidedText(left.join(QStringLiteral("  ·  ")), Qt::ElideRight, room), right };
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
    QString html;
    std::unique_ptr<QTextDocument> document;
    double height = 0.0;
    double gapAfter = BlockGap;
};

// Where a block goes: its page (from 0) and its top there; a block taller
// than a page (a long list of warnings) is the one thing that breaks across
// pages, between its lines, and then has a placement per page, slice giving
// which page of its own layout it shows.
struct Placement {
    std::size_t block = 0;
    int page = 0;
    double y = 0.0;
    int slice = -1; // -1: the whole block
};

struct Layout {
    std::vector<Block> blocks;
    std::vector<Placement> placements;
    int pages = 1;
};

// Places the blocks page by page: a block that does not fit on what is left
// of a page starts the next.
void paginate(Layout& layout)
{
    layout.placements.clear();
    int page = 0;
    double y = 0.0; // from the top of the content
    bool pageEmpty = true;
    for (std::size_t i = 0; i < layout.blocks.size(); ++i) {
        Block& block = layout.blocks[i];
        if (!pageEmpty && y + block.height > ContentHeight) {
            ++page;
            y = 0.0;
        }
        if (block.document && block.height > ContentHeight) {
            block.document->setPageSize(QSizeF(ContentWidth, ContentHeight));
            for (int slice = 0; slice < block.document->pageCount(); ++slice) {
                if (slice > 0)
                    ++page;
                layout.placements.push_back({ i, page, 0.0, slice });
            }
            y = ContentHeight;
            pageEmpty = false;
            continue;
        }
        layout.placements.push_back({ i, page, y, -1 });
        y += block.height + block.gapAfter;
        pageEmpty = false;
    }
    layout.pages = page + 1;
}

Layout layOutReport(const ReportRequest& request)
{
    const ReportParts parts = reportParts(request);
    Layout layout;
    std::vector<const QString*> order { &parts.title };
    if (!parts.answer.isEmpty())
        order.push_back(&parts.answer);
    order.insert(order.end(), { &parts.inputs, &parts.sizing });
    if (!parts.largestNotes.isEmpty())
        order.push_back(&parts.largestNotes);
    order.insert(order.end(), { nullptr, &parts.model });
    for (const QString& warning : parts.warnings)
        order.push_back(&warning);
    for (const QString* html : order) {
        Block& block = layout.blocks.emplace_back();
        if (html) {
            block.html = *html;
            block.document = layOut(*html);
            block.height = block.document->size().height();
        }
        if (html && !parts.warnings.empty() && html >= &parts.warnings.front() && html < &parts.warnings.back())
            block.gapAfter = 0.0;
    }
    // The chart takes what the text leaves of one page, within bounds.
    double text = 0.0;
    for (std::size_t i = 0; i < layout.blocks.size(); ++i)
        text += layout.blocks[i].height + (i + 1 < layout.blocks.size() ? layout.blocks[i].gapAfter : 0.0);
    const double chartHeight = std::clamp(ContentHeight - text - 1.0, ChartMinHeight, ChartMaxHeight);
    for (Block& block : layout.blocks) {
        if (!block.document)
            block.height = chartHeight;
    }

    paginate(layout);
    // Where the content takes more than a page, the chart also takes what
    // its page has left at the bottom, within bounds.
    const auto chart = std::find_if(layout.placements.begin(), layout.placements.end(),
        [&](const Placement& placement) { return !layout.blocks[placement.block].document; });
    if (layout.pages > 1 && chart != layout.placements.end()) {
        double end = 0.0;
        for (const Placement& placement : layout.placements) {
            if (placement.page == chart->page)
                end = std::max(end, placement.y + layout.blocks[placement.block].height);
        }
        Block& block = layout.blocks[chart->block];
        const double grown = std::min(ChartMaxHeight, block.height + std::max(0.0, ContentHeight - end - 1.0));
        if (grown > block.height) {
            block.height = grown;
            paginate(layout);
        }
    }
    return layout;
}

void drawHeader(QPainter& painter, const PageHeader& header)
{
    painter.save();
    painter.setFont(headerFont());
    painter.setPen(QColor(0x444444));
    const QRectF line(Margin, Margin - 12.0 * MillimetreInPixels / 2.0 - 8.0, ContentWidth, 14.0);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, header.left);
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, header.right);
    painter.setPen(QPen(QColor(0x9a9a9a), 0.6));
    painter.drawLine(QPointF(Margin, line.bottom() + 2.0), QPointF(Margin + ContentWidth, line.bottom() + 2.0));
    painter.restore();
}

bool writePdf(QIODevice& device, const ReportRequest& request, const ChartModel& model)
{
    Layout layout = layOutReport(request);
    QPdfWriter writer(&device);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(300);
    writer.setCreator(QString::fromStdString(request.programName));
    writer.setTitle(QString::fromUtf8(texts(request.chart.language).documentTitle.data()));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.scale(writer.resolution() / 96.0, writer.resolution() / 96.0);

    int page = 0;
    drawHeader(painter, pageHeader(request, 1, layout.pages));
    for (const Placement& placement : layout.placements) {
        while (page < placement.page) {
            if (!writer.newPage())
                return false;
            ++page;
            drawHeader(painter, pageHeader(request, page + 1, layout.pages));
        }
        const Block& block = layout.blocks[placement.block];
        painter.save();
        if (placement.slice >= 0) {
            painter.translate(Margin, Margin - placement.slice * ContentHeight);
            block.document->drawContents(
                &painter, QRectF(0, placement.slice * ContentHeight, ContentWidth, ContentHeight));
        } else {
            painter.translate(Margin, Margin + placement.y);
            if (block.document)
                block.document->drawContents(&painter);
            else
                drawChartModel(painter, QRectF(0, 0, ContentWidth, block.height), request.chart, model, nullptr);
        }
        painter.restore();
    }
    return painter.end();
}

// The same pages as the PDF, each an A4 sheet of its own when printed, with
// its header; a block that breaks across pages in the PDF flows on as it will.
bool writeHtml(QIODevice& device, const ReportRequest& request, const ChartModel& model)
{
    const Layout layout = layOutReport(request);
    // The chart at the size of its block on the PDF's page.
    ChartRequest chart = request.chart;
    chart.width = static_cast<int>(ContentWidth);
    for (const Block& block : layout.blocks) {
        if (!block.document)
            chart.height = static_cast<int>(block.height);
    }
    const QByteArray picture = chartHtmlElement(chart, model);
    const Texts& t = texts(request.chart.language);
    const std::string_view code = languageRow(request.chart.language).code;
    const QString lang = QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size()));
    const double mm = MillimetreInPixels;
    QByteArray bytes
        = QStringLiteral(
            "<!DOCTYPE html>\n<html lang=\"%1\">\n<head>\n<meta charset=\"utf-8\">\n<title>%2</title>\n<style>\n"
            "@page { size: A4; margin: 0; }\n"
            "html, body { margin: 0; padding: 0; }\n"
            "body { font-family: 'Liberation Sans', 'DejaVu Sans', Arial, sans-serif; font-size: 11px; background: "
            "#e8e8e8; "
            "}\n"
            "div.page { box-sizing: border-box; width: 210mm; height: 297mm; padding: 15mm; margin: 0 auto 8px; "
            "background: white; position: relative; overflow: hidden; break-after: page; }\n"
            "div.page:last-child { break-after: auto; }\n"
            "div.header { position: absolute; left: 15mm; right: 15mm; top: %3px; height: 14px; font-size: 10px; "
            "color: #444444; border-bottom: 0.6px solid #9a9a9a; display: flex; justify-content: space-between; "
            "align-items: center; }\n"
            "div.header span { white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }\n"
            "div.block { width: %4px; }\n"
            "table { border-collapse: collapse; } td, th { padding: 1px; } p { margin: 0; }\n"
            "pre { font-family: 'Liberation Mono', 'DejaVu Sans Mono', monospace; font-size: 11px; margin: 0; }\n"
            "svg { display: block; }\n"
            "@media print { body { background: white; } div.page { margin: 0; } }\n"
            "</style>\n</head>\n<body>\n")
              .arg(lang, text(t.documentTitle), QString::number(Margin - 6.0 * mm - 8.0), QString::number(ContentWidth))
              .toUtf8();
    for (int page = 0; page < layout.pages; ++page) {
        const PageHeader header = pageHeader(request, page + 1, layout.pages);
        bytes += QStringLiteral("<div class=\"page\">\n<div class=\"header\"><span>%1</span><span>%2</span></div>\n")
                     .arg(header.left.toHtmlEscaped(), header.right.toHtmlEscaped())
                     .toUtf8();
        for (const Placement& placement : layout.placements) {
            if (placement.page != page)
                continue;
            const Block& block = layout.blocks[placement.block];
            if (placement.slice >= 0) {
                // A block taller than a page shows the page's slice of itself.
                bytes += QStringLiteral("<div class=\"block\" style=\"height:%1px; overflow:hidden\">"
                                        "<div style=\"margin-top:%2px\">%3</div></div>\n")
                             .arg(QString::number(ContentHeight), QString::number(-placement.slice * ContentHeight),
                                 block.html)
                             .toUtf8();
                continue;
            }
            bytes += QStringLiteral("<div class=\"block\" style=\"margin-bottom:%1px\">")
                         .arg(QString::number(block.gapAfter))
                         .toUtf8();
            if (block.document)
                bytes += block.html.toUtf8();
            else
                bytes += picture;
            bytes += "</div>\n";
        }
        bytes += "</div>\n";
    }
    bytes += "</body>\n</html>\n";
    return device.write(bytes) == bytes.size();
}

// The writer's creation date ("/CreationDate (D:YYYYMMDDHHmmSSZ)", the
// time it wrote) replaced by the issue's, of the same length, so that
// no offset of the file moves.
void withCreationDate(QByteArray& pdf, long long seconds)
{
    const QByteArray key = "/CreationDate (D:";
    const qsizetype at = pdf.indexOf(key);
    const QByteArray date = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC)
                                .toString(QStringLiteral("yyyyMMddHHmmss"))
                                .toLatin1()
        + 'Z';
    if (at < 0 || pdf.indexOf(')', at + key.size()) != at + key.size() + date.size())
        return;
    pdf.replace(at + key.size(), date.size(), date);
}

} // namespace

std::string_view programVersion()
{
    return TERVALO_VERSION;
}

TextTable largestFlowTable(const ChartRequest& chart, char32_t decimalSymbol)
{
    const Texts& t = texts(chart.language);
    TextTable table;
    // The columns and texts of max-flow, but for the velocity at that flow.
    const std::string_view dropUnit = dropUnitLabel(chart);
    table.header = { std::string(t.filterColumn), std::string(t.sizeColumn), std::string(t.maxFlowColumn),
        std::string(t.bindingColumn), fill(t.pressureDropColumn, { dropUnit }) };
    // A drop of the core as the table shows it: its own text in mbar, else
    // converted and written as results are.
    const auto dropText = [&](const PointAnswer& answer) {
        return chart.dropUnit == DropUnit::Millibar ? answer.pressureDropText
                                                    : shownFigure(shownDrop(chart, answer.pressureDrop), decimalSymbol);
    };
    WarningGroups warnings;
    std::vector<FilterKind> seen;
    for (FilterKind filter : chart.filters) {
        if (std::find(seen.begin(), seen.end(), filter) != seen.end())
            continue;
        seen.push_back(filter);
        const auto sizes = sizeTable(filter);
        for (int position = 0; position < static_cast<int>(sizes.size()); ++position) {
            const MaxFlowAnswer answer = maxFlow({ filter, position, chart.relativeDensity, chart.pressure,
                                                     chart.temperature, chart.limits, chart.model },
                decimalSymbol);
            const std::string name = std::string(filterName(filter, chart.language));
            const std::string size(sizes[static_cast<std::size_t>(position)].label);
            std::vector<std::string> row { name, size };
            // A size's fault is a row without warnings: one the point gives
            // is said alone only when every size gives it.
            const bool computed = answer.verdict == Verdict::Computed;
            warnings.add(name + " " + size,
                computed ? pointWarningList(chart.pressure, answer.atFlow, decimalSymbol,
                    chart.gaugePressure ? chart.pressure - *chart.gaugePressure : StandardAtmosphere)
                         : std::vector<PointWarning>(),
                [&](const PointWarning& warning) {
                    return warningText(shownWarning(warning, chart, decimalSymbol), chart.language);
                });
            if (computed) {
                row.push_back(answer.flowText);
                row.push_back(std::string(bindingName(answer.binding, chart.language)));
                row.push_back(dropText(answer.atFlow));
            } else {
                row.push_back("-");
                row.push_back(answer.message);
            }
            table.rows.push_back(std::move(row));
        }
    }
    // A warning once, after the sizes it holds for, or alone when it holds
    // for every size, as max-flow prints them.
    for (const WarningGroups::Group& group : warnings.groups()) {
        std::string names;
        for (const std::string& subject : group.subjects)
            names += (names.empty() ? "" : ", ") + subject;
        table.notes.push_back(warnings.everyRow(group) ? group.text : fill(t.subjectWarning, { names, group.text }));
    }
    return table;
}

void writeReport(const ReportRequest& request, const std::string& path)
{
    const OutputFormat format = formatOfPath(path, { OutputFormat::Pdf, OutputFormat::Html });
    const ChartModel model = buildChartModel(request.chart);
    const DrawingSession session;
    // The PDF writer keeps its fonts in a hash: with the seed fixed they are
    // embedded in the same order in every run.
    QHashSeed::setDeterministicGlobalSeed();
    writeOutputFile(path, [&](QIODevice& device) {
        if (format == OutputFormat::Html)
            return writeHtml(device, request, model);
        if (!request.issuedAt)
            return writePdf(device, request, model);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!writePdf(buffer, request, model))
            return false;
        QByteArray bytes = buffer.data();
        withCreationDate(bytes, *request.issuedAt);
        return device.write(bytes) == bytes.size();
    });
}

} // namespace tervalo::report
