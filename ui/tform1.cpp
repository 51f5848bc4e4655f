#include "ui/tform1.h"

#include "ui/accessibility.h"
#include "ui/appearance.h"
#include "ui/control_names.h"
#include "ui/filter_file.h"
#include "ui/program_icon.h"
#include "ui/result_copy.h"
#include "ui/window_font.h"
#include "ui/window_texts.h"

#include <QComboBox>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyle>
#include <QTabBar>

#include <algorithm>
#include <cmath>
#include <string>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initialiseResources()
{
    Q_INIT_RESOURCE(tervalo);
    Q_INIT_RESOURCE(pictures);
}

namespace {

constexpr QSize ClientSize { 442, 232 };

QStringList sizeLabels(const tervalo::FilterRow& filter)
{
    QStringList labels;
    for (const tervalo::SizeRow& row : filter.sizes)
        labels.append(QString::fromUtf8(row.label.data(), static_cast<qsizetype>(row.label.size())));
    return labels;
}

QStringList mediumLabels()
{
    QStringList labels;
    for (const tervalo::MediumRow& row : tervalo::MediumTable)
        labels.append(tervalo::ui::WindowTexts::mediumLabel(row));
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

// The icon at every size it is drawn at, for the window manager to pick
// from: the window's drawing at 1x, 2x and 3x (32, 64 and 96 pixels) and the
// icon theme's sizes (16 to 256 pixels). Each counts at its own size in
// pixels: read from a file named "@2x", a drawing is meant for a screen of
// twice the density and would reach the window manager as one more 32 x 32.
// Decoded only when the platform asks for a size (program_icon.h).
QIcon programIcon()
{
    QStringList files;
    for (qreal scale : { 1.0, 2.0, 3.0 })
        files.append(drawingOf(QStringLiteral("icon"), scale));
    const QString theme = QStringLiteral(":/icons/hicolor");
    for (const QString& size : QDir(theme).entryList(QDir::Dirs))
        files.append(QStringLiteral("%1/%2/tervalo.png").arg(theme, size));
    return tervalo::ui::iconFromFiles(files);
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

    buildPages();
    applyFonts();
    // A result can be selected with the mouse and copied (from its context
    // menu, with Ctrl+C, or pasted as the X selection), so that it need not
    // be typed off. Qt would give a selectable label the focus on a click;
    // the labels keep taking none, so a click leaves no field and adds no
    // stop to Tab.
    QList<QLabel*> results;
    for (const PageControls& page : m_pages)
        results << page.pressureDrop << page.velocity;
    tervalo::ui::makeResultsCopyable(this, results);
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

// One page per filter type, in the table's order.
void TForm1::buildPages()
{
    QTabWidget* pages = m_ui.PageControl1;
    for (const tervalo::FilterRow& filter : tervalo::filterTypes()) {
        auto form = std::make_unique<Ui::FilterPage>();
        // Made inside the page control, so that its controls are built in
        // the window's font: a page without a parent would build them in the
        // application's font, load that font for nothing, and lay every text
        // out again when the page joins the window.
        auto* page = new QWidget(pages);
        form->setupUi(page);
        const QString title = tervalo::ui::WindowTexts::filterTitle(filter);
        const tervalo::PictureBox& box = filter.picture;
        form->picture->setGeometry(box.left, box.top, box.width, box.height);
        form->picture->setAccessibleName(title);
        tervalo::ui::nameControls(page, pages->count());
        pages->addTab(page, title);
        m_pages.push_back({ page, form->sizeList, form->mediumList, form->flow, form->pressure, form->temperature,
            form->pressureDrop, form->velocity, form->calculate, form->picture });
        m_pageForms.push_back(std::move(form));
    }
    // The tab order runs from the page control through each page's controls,
    // page after page. It is set here, once every page is on the window: the
    // order a form sets on its page before the page joins the window is not
    // the one Tab follows there.
    QWidget* previous = pages;
    for (const PageControls& page : m_pages) {
        for (QWidget* next : std::initializer_list<QWidget*> {
                 page.sizeList, page.mediumList, page.flow, page.pressure, page.temperature, page.calculate }) {
            QWidget::setTabOrder(previous, next);
            previous = next;
        }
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
    for (const tervalo::FilterRow& filter : tervalo::filterTypes()) {
        const PageControls page = controlsOf(filter.kind);
        fillList(page.sizeList, sizeLabels(filter), tervalo::ui::WindowTexts::sizeListStart());
        fillList(page.mediumList, mediumLabels(), tervalo::ui::WindowTexts::mediumListStart());
        setResultText(page.pressureDrop, QString());
        setResultText(page.velocity, QString());
    }
}

// Drawn for the screen the window opens on; the filter's row names the
// drawing, unless a filter file gives the type a picture of its own.
void TForm1::showPictures()
{
    const qreal ratio = devicePixelRatioF();
    for (const tervalo::FilterRow& filter : tervalo::filterTypes()) {
        const PageControls page = controlsOf(filter.kind);
        if (const tervalo::CatalogueType* type = tervalo::catalogueType(filter.kind); type && !type->picture.empty()) {
            page.picture->setPixmap(tervalo::ui::filePicture(type->picture, page.picture->size(), ratio));
            continue;
        }
        const std::string_view name = filter.picture.name;
        page.picture->setPixmap(boxPicture(
            QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), page.picture->size(), ratio));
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
