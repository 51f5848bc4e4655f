#include "ui/tform1.h"

#include "ui/window_font.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyle>
#include <QTabBar>

#include <cmath>
#include <initializer_list>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initialiseResources()
{
    Q_INIT_RESOURCE(tervalo);
}

namespace {

constexpr QSize ClientSize { 442, 232 };

const QString SizeStartText = QStringLiteral("Odaberite nazivni promjer");
const QString MediumStartText = QStringLiteral("Odaberite medij");

template <typename Table> QStringList labelsOf(const Table& table)
{
    QStringList labels;
    for (const auto& row : table)
        labels.append(QString::fromUtf8(row.label.data(), static_cast<qsizetype>(row.label.size())));
    return labels;
}

// An editable list with the table's rows, nothing selected and the start text
// shown from its first letter: the size list's start text is wider than its
// edit part, and with the caret at the end the beginning would be scrolled
// out of sight.
void fillList(QComboBox* list, const QStringList& rows, const QString& startText)
{
    const QSignalBlocker blocker(list);
    list->addItems(rows);
    list->setCompleter(nullptr);
    list->setCurrentIndex(tervalo::NoPosition);
    list->setEditText(startText);
    list->lineEdit()->setCursorPosition(0);
}

// One of the window's own PNGs, read by Qt's built-in PNG reader. A reader
// left to detect the format itself first loads every image format plugin
// installed (GIF, ICO, JPEG and their libraries) to ask each whether it reads
// PNG: time and some 200 kB of resident memory at start-up, for
// images whose format is known.
QImage readPng(const QString& resource)
{
    QImageReader reader(resource, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The picture scaled into its box the way the box shows it: the largest size
// that keeps the aspect ratio, truncated to whole pixels, by picking pixels
// rather than blending them; then every pixel of exactly the colour of the
// bitmap's bottom-left pixel turned transparent.
QPixmap boxPicture(const QString& resource, QSize box)
{
    const QImage bitmap = readPng(resource);
    if (bitmap.isNull())
        return {};
    const QRgb transparentColour = bitmap.pixel(0, bitmap.height() - 1);
    QImage scaled
        = bitmap.scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < scaled.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(scaled.scanLine(y));
        for (int x = 0; x < scaled.width(); ++x) {
            if (line[x] == transparentColour)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return QPixmap::fromImage(scaled);
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    initialiseResources();
    // The window's font before its controls exist, so that they are built,
    // and their texts laid out, in the font they show; set afterwards, it
    // would reach every control already laid out in the default font.
    setFont(windowFont());
    m_ui.setupUi(this);

    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientSize);
    setWindowIcon(QIcon(QPixmap::fromImage(readPng(QStringLiteral(":/icon.png")))));

    applyFonts();
    applyTextColours();
    fillList(m_ui.ComboBox1, labelsOf(tervalo::sizeTable(tervalo::FilterKind::Straight)), SizeStartText);
    fillList(m_ui.ComboBox2, labelsOf(tervalo::MediumTable), MediumStartText);
    fillList(m_ui.ComboBox3, labelsOf(tervalo::sizeTable(tervalo::FilterKind::Angled)), SizeStartText);
    fillList(m_ui.ComboBox4, labelsOf(tervalo::MediumTable), MediumStartText);
    showPictures();
    for (QLabel* result : { m_ui.Label11, m_ui.Label12, m_ui.Label19, m_ui.Label21 })
        setResultText(result, QString());

    // A click on a tab focuses the tab strip, as Tab does; the strip has the
    // focus when the window opens.
    QTabBar* tabStrip = m_ui.PageControl1->tabBar();
    tabStrip->setFocusPolicy(Qt::StrongFocus);
    m_ui.PageControl1->setCurrentIndex(0);
    tabStrip->setFocus(Qt::OtherFocusReason);

    placeWindow();
    connectHandlers();
}

tervalo::FilterKind TForm1::activeFilter() const
{
    return m_ui.PageControl1->currentIndex() == 1 ? tervalo::FilterKind::Angled : tervalo::FilterKind::Straight;
}

TForm1::PageControls TForm1::controlsOf(tervalo::FilterKind kind) const
{
    if (kind == tervalo::FilterKind::Angled)
        return { m_ui.ComboBox3, m_ui.ComboBox4, m_ui.Edit4, m_ui.Edit5, m_ui.Edit6, m_ui.Label19, m_ui.Label21,
            m_ui.Button2 };
    return { m_ui.ComboBox1, m_ui.ComboBox2, m_ui.Edit1, m_ui.Edit2, m_ui.Edit3, m_ui.Label11, m_ui.Label12,
        m_ui.Button1 };
}

void TForm1::setResultText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
    if (text.isEmpty()) {
        const qreal space = QFontMetricsF(label->font()).horizontalAdvance(QLatin1Char(' '));
        label->resize(static_cast<int>(std::ceil(space)), label->height());
    }
}

// The .ui file sets only which labels are bold; the pixel sizes are set in
// code (the window's before its controls are built, the buttons' here),
// because a .ui font has point sizes only, and 8 points is 10.67 pixels at
// 96 dpi, not the 11 the layout was drawn for.
void TForm1::applyFonts()
{
    QFont buttonFont;
    buttonFont.setPixelSize(ButtonFontPixels);
    m_ui.Button1->setFont(buttonFont);
    m_ui.Button2->setFont(buttonFont);

    // Every caption and unit sizes itself to its text in the font it got;
    // the picture boxes, labels too, keep their size.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (!label->objectName().startsWith(QLatin1String("Image")))
            label->adjustSize();
    }
}

// Text is black, except in the raised "3"s (Label33, Label26), the angled
// page's "[m" and "/h]" (Label25, Label27) and Button2, which follow the
// system's window-text colour.
void TForm1::applyTextColours()
{
    const std::initializer_list<QWidget*> controls { m_ui.Label1, m_ui.Label2, m_ui.Label3, m_ui.Label5, m_ui.Label6,
        m_ui.Label7, m_ui.Label8, m_ui.Label9, m_ui.Label10, m_ui.Label11, m_ui.Label12, m_ui.Label22, m_ui.Label34,
        m_ui.Label13, m_ui.Label14, m_ui.Label15, m_ui.Label16, m_ui.Label17, m_ui.Label18, m_ui.Label19, m_ui.Label20,
        m_ui.Label21, m_ui.Label23, m_ui.Label24, m_ui.ComboBox1, m_ui.ComboBox2, m_ui.ComboBox3, m_ui.ComboBox4,
        m_ui.Edit1, m_ui.Edit2, m_ui.Edit3, m_ui.Edit4, m_ui.Edit5, m_ui.Edit6, m_ui.Button1 };
    for (QWidget* control : controls) {
        QPalette palette = control->palette();
        for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
            palette.setColor(role, Qt::black);
        control->setPalette(palette);
    }
}

void TForm1::showPictures()
{
    m_ui.Image1->setPixmap(boxPicture(QStringLiteral(":/filter_straight.png"), m_ui.Image1->size()));
    m_ui.Image2->setPixmap(boxPicture(QStringLiteral(":/filter_angled.png"), m_ui.Image2->size()));
}

// The client area in the middle of the screen's free area; the frame, which
// the window manager adds later, is not known yet.
void TForm1::placeWindow()
{
    const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (where)
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, ClientSize, where->availableGeometry()));
}
