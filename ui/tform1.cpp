#include "ui/tform1.h"

#include "ui/accessibility.h"
#include "ui/appearance.h"
#include "ui/window_font.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyle>
#include <QTabBar>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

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

// The drawing of a picture for a screen of the given device pixel ratio: the
// assets hold each picture drawn at 1x, 2x and 3x (NAME.png, NAME@2x.png,
// NAME@3x.png); the smallest one with at least one pixel for every device
// pixel is taken, so that nothing is blown up on a scaled screen.
int drawingScale(qreal devicePixelRatio)
{
    constexpr qreal rounding = 1e-6;
    return std::clamp(static_cast<int>(std::ceil(devicePixelRatio - rounding)), 1, 3);
}

QString drawingOf(const QString& name, qreal devicePixelRatio)
{
    const int scale = drawingScale(devicePixelRatio);
    return QStringLiteral(":/%1%2.png").arg(name, scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale));
}

// The picture scaled into its box the way the box shows it: the largest size
// that keeps the aspect ratio, truncated to whole device pixels, by picking
// pixels rather than blending them; then every pixel of exactly the colour of
// the bitmap's bottom-left pixel turned transparent. At a device pixel ratio
// of 1 that is the 1x drawing in the box's own pixels.
QPixmap boxPicture(const QString& name, QSize box, qreal devicePixelRatio)
{
    const QImage bitmap = readPng(drawingOf(name, devicePixelRatio));
    if (bitmap.isNull())
        return {};
    const QSize deviceBox(static_cast<int>(box.width() * devicePixelRatio + 1e-6),
        static_cast<int>(box.height() * devicePixelRatio + 1e-6));
    const QRgb transparentColour = bitmap.pixel(0, bitmap.height() - 1);
    QImage scaled
        = bitmap.scaled(deviceBox, Qt::KeepAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < scaled.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(scaled.scanLine(y));
        for (int x = 0; x < scaled.width(); ++x) {
            if (line[x] == transparentColour)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    QPixmap picture = QPixmap::fromImage(scaled);
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

// The icon drawn at 1x, 2x and 3x, for the window manager to pick from.
QIcon programIcon()
{
    QIcon icon;
    for (qreal scale : { 1.0, 2.0, 3.0 })
        icon.addPixmap(QPixmap::fromImage(readPng(drawingOf(QStringLiteral("icon"), scale))));
    return icon;
}

// The page's own control of a role; the .ui gives each one a "role" property.
template <typename Control> Control* withRole(QWidget* page, const char* role)
{
    for (Control* control : page->findChildren<Control*>(Qt::FindDirectChildrenOnly)) {
        if (control->property("role").toString() == QLatin1String(role))
            return control;
    }
    throw std::logic_error(std::string("a page of the window has no control of role ") + role);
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
    setWindowIcon(programIcon());

    findPages();
    applyFonts();
    // No text colour is set: every text takes the text colour of its own
    // palette, the one that goes with the background it stands on (window
    // text on the page, text on a field's or list's base, button text on the
    // button). On a light theme that is the black the layout was drawn with;
    // on a dark one it stays readable.
    fillLists();
    showPictures();
    tervalo::ui::nameListEditParts(this);
    tervalo::ui::keepFixedLayout(this);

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
    return tervalo::filterKindAt(m_ui.PageControl1->currentIndex());
}

TForm1::PageControls TForm1::controlsOf(tervalo::FilterKind kind) const
{
    return m_pages.at(static_cast<std::size_t>(kind));
}

// One page of the .ui per filter type, in the table's order, each holding one
// control of every role; a page or role missing is a mistake in the .ui.
void TForm1::findPages()
{
    QTabWidget* pages = m_ui.PageControl1;
    if (static_cast<std::size_t>(pages->count()) != tervalo::FilterTable.size())
        throw std::logic_error("the window needs one page per filter type");
    for (int index = 0; index < pages->count(); ++index) {
        QWidget* page = pages->widget(index);
        m_pages.push_back({ page, withRole<QComboBox>(page, "sizeList"), withRole<QComboBox>(page, "mediumList"),
            withRole<QLineEdit>(page, "flow"), withRole<QLineEdit>(page, "pressure"),
            withRole<QLineEdit>(page, "temperature"), withRole<QLabel>(page, "pressureDrop"),
            withRole<QLabel>(page, "velocity"), withRole<QPushButton>(page, "calculate"),
            withRole<QLabel>(page, "picture") });
    }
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
    for (const PageControls& page : m_pages)
        page.calculate->setFont(buttonFont);

    // Every caption and unit sizes itself to its text in the font it got;
    // the picture boxes, labels too, keep their size.
    const auto isPicture = [this](const QLabel* label) {
        return std::any_of(
            m_pages.begin(), m_pages.end(), [label](const PageControls& page) { return page.picture == label; });
    };
    for (QLabel* label : findChildren<QLabel*>()) {
        if (!isPicture(label))
            label->adjustSize();
    }
}

void TForm1::fillLists()
{
    for (const tervalo::FilterRow& filter : tervalo::FilterTable) {
        const PageControls page = controlsOf(filter.kind);
        fillList(page.sizeList, labelsOf(filter.sizes), SizeStartText);
        fillList(page.mediumList, labelsOf(tervalo::MediumTable), MediumStartText);
        setResultText(page.pressureDrop, QString());
        setResultText(page.velocity, QString());
    }
}

// Drawn for the screen the window opens on; each page's picture names its
// drawing in the .ui's "picture" property.
void TForm1::showPictures()
{
    const qreal ratio = devicePixelRatioF();
    for (const PageControls& page : m_pages) {
        page.picture->setPixmap(boxPicture(page.picture->property("picture").toString(), page.picture->size(), ratio));
    }
}

// The client area in the middle of the screen's free area; the frame, which
// the window manager adds later, is not known yet.
void TForm1::placeWindow()
{
    const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (where)
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, ClientSize, where->availableGeometry()));
}
