// The main window as it opens: every control in its place with its text,
// font, colour and tab order; the lists; the result labels; the pictures; the
// fit of the texts in the font actually used; and a screenshot of each page.

#include "core/calculator.h"
#include "filter_file_support.h"
#include "page_controls.h"
#include "tests/platform/box_watchdog.h"
#include "ui/platform/error_box.h"
#include "ui/tform1.h"
#include "ui/window_font.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace {

enum class Weight { Regular, Bold };
// Every text takes its palette's text colour; on a light theme that is black.
enum class TextColour { WindowText, NoText };
// A width of 0 in the table means that the label's width is worked out from its text. The
// picture's empty rectangle also has width 0, but controls() puts the filter's box in its place
// before it looks.
constexpr int SizedToText = 0;
// Negative, because 0 is a real position: the first stop after the tab strip.
constexpr int NoTabStop = -1;

// One row describes a control on each page: the role finds it, and the other fields are what
// controls() expects of it. Position, text and font are the same from page to page; only the
// object names and the picture's box differ.
struct Control {
    const char* role;
    // Names are listed for pages 0 and 1 only, so code must check that the page is below 2 before
    // it indexes this.
    const char* knownNames[2]; // on the first and second page
    // Compared with the exact class name of the meta-object, so a subclass with its own Q_OBJECT
    // would not match.
    const char* className;
    QRect geometry; // width 0: the label sizes itself to its text; the picture's is its filter's
    const char* text;
    Weight weight;
    int pixelSize;
    TextColour colour;
    // Gives the order of the Tab stops for tabOrder(). controls() looks only at whether the
    // control is a stop.
    int tabIndex;
    const char* toolTip;
};

const char* const VelocityCaption = "Brzina strujanja na nazivnom promjeru [m/s]:";
// Shared by the caption and its field, which must show the same tooltip.
const char* const PressureToolTip = "Apsolutni radni tlak (Tlak okoliša + pretlak)";

// Every page's controls, by role, in the page's order.
// clang-format off
const Control Controls[] = {
    {"sizeCaption",         {"Label1",    "Label13"},   "QLabel",      {8, 16, SizedToText, 0},    "Nazivni promjer:",      Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"sizeList",            {"ComboBox1", "ComboBox3"}, "QComboBox",   {88, 14, 145, 21},          "Odaberite nazivni promjer", Weight::Regular, 11, TextColour::WindowText,0,         ""},
    {"mediumCaption",       {"Label2",    "Label14"},   "QLabel",      {264, 16, SizedToText, 0},  "Medij:",                Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"mediumList",          {"ComboBox2", "ComboBox4"}, "QComboBox",   {296, 14, 105, 21},         "Odaberite medij",       Weight::Regular, 11, TextColour::WindowText, 1,         ""},
    {"flowCaption",         {"Label3",    "Label15"},   "QLabel",      {8, 48, SizedToText, 0},    "Volumenski protok:",    Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"flow",                {"Edit1",     "Edit4"},     "QLineEdit",   {109, 45, 67, 21},          "",                      Weight::Regular, 11, TextColour::WindowText, 2,         ""},
    {"flowUnitStart",       {"Label22",   "Label25"},   "QLabel",      {179, 50, SizedToText, 0},  "[m",                    Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"flowUnitPower",       {"Label33",   "Label26"},   "QLabel",      {191, 48, SizedToText, 0},  "3",                     Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"flowUnitEnd",         {"Label34",   "Label27"},   "QLabel",      {197, 50, SizedToText, 0},  "/h]",                   Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"pressureCaption",     {"Label5",    "Label16"},   "QLabel",      {8, 72, SizedToText, 0},    "Apsolutni radni tlak:", Weight::Regular, 11, TextColour::WindowText, NoTabStop, PressureToolTip},
    {"pressure",            {"Edit2",     "Edit5"},     "QLineEdit",   {109, 69, 67, 21},          "",                      Weight::Regular, 11, TextColour::WindowText, 3,         PressureToolTip},
    {"pressureUnit",        {"Label6",    "Label23"},   "QLabel",      {179, 73, SizedToText, 0},  "[bar]",                 Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"temperatureCaption",  {"Label8",    "Label17"},   "QLabel",      {8, 96, SizedToText, 0},    "Temperatura medija:",   Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"temperature",         {"Edit3",     "Edit6"},     "QLineEdit",   {109, 93, 67, 21},          "",                      Weight::Regular, 11, TextColour::WindowText, 4,         ""},
    {"temperatureUnit",     {"Label7",    "Label24"},   "QLabel",      {179, 97, SizedToText, 0},  "[°C]",                  Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"pressureDropCaption", {"Label9",    "Label18"},   "QLabel",      {5, 123, SizedToText, 0},   "Pad tlaka [mbar]:",     Weight::Bold,    11, TextColour::WindowText, NoTabStop, ""},
    {"pressureDrop",        {"Label11",   "Label19"},   "QLabel",      {104, 123, SizedToText, 0}, "",                      Weight::Bold,    11, TextColour::WindowText, NoTabStop, ""},
    {"velocityCaption",     {"Label10",   "Label20"},   "QLabel",      {2, 155, SizedToText, 0},   VelocityCaption,         Weight::Bold,    11, TextColour::WindowText, NoTabStop, ""},
    {"velocity",            {"Label12",   "Label21"},   "QLabel",      {256, 155, SizedToText, 0}, "",                      Weight::Bold,    11, TextColour::WindowText, NoTabStop, ""},
    {"picture",             {"Image1",    "Image2"},    "QLabel",      {},                         "",                      Weight::Regular, 11, TextColour::NoText,     NoTabStop, ""},
    {"calculate",           {"Button1",   "Button2"},   "QPushButton", {338, 158, 73, 25},         "Izračunaj",             Weight::Regular, 13, TextColour::WindowText, 5,         ""},
};
// clang-format on

// The box the filter's row places its picture in.
QRect pictureBox(int page)
{
    const tervalo::PictureBox& box = pageRow(page).picture;
    return { box.left, box.top, box.width, box.height };
}

QString titleOf(int page)
{
    if (const tervalo::CatalogueType* type = tervalo::catalogueType(pageRow(page).kind))
        return QString::fromStdString(type->croatianTitle);
    const std::string_view title = pageRow(page).title;
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

// The picture is a label holding a pixmap, so its text is empty, as the table says. A widget of
// another kind, or null, also gives an empty string.
QString textOf(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (auto* list = qobject_cast<const QComboBox*>(widget))
        return list->currentText();
    if (auto* button = qobject_cast<const QPushButton*>(widget))
        return button->text();
    return {};
}

// Where the text's advance ends: the next character would start here.
int textWidth(const QWidget* widget, const QString& text)
{
    // Rounded up, so that a text advancing 30.2 pixels needs a label 31 wide and its last fraction
    // is not cut.
    return static_cast<int>(std::ceil(QFontMetricsF(widget->font()).horizontalAdvance(text)));
}

// The first and last columns that the text inks when drawn from x = 0.
std::pair<int, int> inkColumns(const QFont& font, const QString& text)
{
    // Glyphs can ink a little left of their origin or past their advance. The margin on both sides
    // keeps that ink inside the image, and it is subtracted again at the end.
    constexpr int margin = 16;
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 2 * margin, metrics.height() * 2, QImage::Format_ARGB32);
    // On a clear background a pixel with an alpha above 0 is ink, the faint edges of smoothed
    // letters included.
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setFont(font);
        // drawText() takes the baseline, so the text is moved down by the ascent to begin at the
        // image's top.
        painter.drawText(QPoint(margin, metrics.ascent()), text);
    }
    // Both start outside the image, so the first inked pixel replaces them. A text without ink
    // leaves them as they are and gives a first column greater than the last, so callers should
    // pass a text that draws something.
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    // For example, a text with an advance of 20 is drawn at 16 in an image 52 wide. If its ink
    // covers columns 17 to 34, the result is 1 and 18.
    return { first - margin, last - margin };
}

QStringList rowsOf(const QComboBox* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows.append(list->itemText(i));
    return rows;
}

// Works for the media and for a filter's sizes alike: the rows only need a label with data() and
// size().
template <typename Table> QStringList labelsOf(const Table& table)
{
    QStringList labels;
    for (const auto& row : table)
        labels.append(QString::fromUtf8(row.label.data(), static_cast<qsizetype>(row.label.size())));
    return labels;
}

} // namespace

class TForm1Test : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> m_form;

    // Searches the whole window by object name, while onPage() searches one page by role. Names
    // differ from page to page and roles repeat, so tests that loop over pages use the role.
    template <typename T = QWidget> T* control(const char* name) const { return uniqueChild<T>(*m_form, name); }
    QTabWidget* pages() const { return control<QTabWidget>("PageControl1"); }
    template <typename T = QWidget> T* onPage(int page, const char* role) const
    {
        return pageControl<T>(pages(), page, role);
    }

    // QApplication::focusWidget() is null while no window of the application is active, so tests
    // that send keys or look at the focus call this first.
    void showActive()
    {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

private slots:
    void initTestCase()
    {
        substituteWindowFont();
        useTestFilterFile();
    }
    void init() { m_form = std::make_unique<TForm1>(); }
    void cleanup() { m_form.reset(); }

    void controls_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("row");
        for (int page = 0; page < pageCount(); ++page) {
            for (int i = 0; i < int(std::size(Controls)); ++i)
                QTest::addRow("page %d %s", page, Controls[i].role) << page << i;
        }
    }

    void controls()
    {
        QFETCH(int, page);
        QFETCH(int, row);
        const Control& expected = Controls[row];

        // A system whose text colours are not black shows that no colour is
        // forced.
        const QPalette systemPalette = QApplication::palette();
        // The three roles get the same blue, so the check below need not know which of them a
        // control draws its text with.
        QPalette blueText = systemPalette;
        for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
            blueText.setColor(role, QColor(0, 0, 128));
        QApplication::setPalette(blueText);
        // Replaces the window from init() with one built under the blue palette. The system's
        // palette is put back before the first check, because a failing check returns at once and
        // would leave later rows with blue text.
        m_form = std::make_unique<TForm1>();
        QApplication::setPalette(systemPalette);

        QWidget* widget = onPage(page, expected.role);
        QVERIFY2(widget, "the page has no control of that role");
        if (page < 2) {
            QCOMPARE(widget->objectName(), QString::fromLatin1(expected.knownNames[page]));
            // The search by name and the search by role must reach the same widget.
            QCOMPARE(control(expected.knownNames[page]), widget);
        }
        QCOMPARE(widget->metaObject()->className(), expected.className);
        // The control must be a direct child of the page, so the positions compared below count
        // from the page's top left corner.
        QCOMPARE(widget->parentWidget(), pages()->widget(page));

        const QString text = QString::fromUtf8(expected.text);
        QCOMPARE(textOf(widget), text);
        // The picture's box differs from filter to filter, so it comes from FilterTable and not
        // from the row.
        const QRect geometry = expected.role == QLatin1String("picture") ? pictureBox(page) : expected.geometry;
        QCOMPARE(widget->pos(), geometry.topLeft());
        if (geometry.width() == SizedToText) {
            // An empty result label is one space wide.
            const QString measured = text.isEmpty() ? QStringLiteral(" ") : text;
            QCOMPARE(widget->width(), textWidth(widget, measured));
            // Only a lower limit: the height must hold a line of the font, while the width above
            // must match exactly.
            QVERIFY(widget->height() >= QFontMetrics(widget->font()).height());
        } else {
            QCOMPARE(widget->size(), geometry.size());
        }

        QCOMPARE(widget->font().bold(), expected.weight == Weight::Bold);
        // pixelSize() is -1 for a font set in points, so this also checks that the size was given
        // in pixels.
        QCOMPARE(widget->font().pixelSize(), expected.pixelSize);
        // family() gives the family asked for, not the one found on the system;
        // fontIsTheFallback() checks that one.
        QCOMPARE(widget->font().family(), WindowFontFamily);
        QCOMPARE(widget->toolTip(), QString::fromUtf8(expected.toolTip));

        if (expected.colour != TextColour::NoText) {
            QCOMPARE(widget->palette().color(widget->foregroundRole()), QColor(0, 0, 128));
        }

        // Looks at the Tab bit alone, so a control that takes focus by click but not by Tab still
        // counts as no stop.
        if (expected.tabIndex == NoTabStop)
            QCOMPARE(widget->focusPolicy() & Qt::TabFocus, 0);
        else
            QVERIFY(widget->focusPolicy() & Qt::TabFocus);
    }

    void everyControlIsInTheTable()
    {
        for (int index = 0; index < pageCount(); ++index) {
            const QWidget* page = pages()->widget(index);
            QVERIFY(page);
            for (const QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                const QString role = child->property("role").toString();
                const auto named = [&](const Control& c) { return role == QLatin1String(c.role); };
                QVERIFY2(std::any_of(std::begin(Controls), std::end(Controls), named), qPrintable(child->objectName()));
            }
        }
    }

    void tabOrder_data()
    {
        QTest::addColumn<int>("page");
        for (int page = 0; page < pageCount(); ++page)
            QTest::addRow("page %d", page) << page;
    }

    // Tab from the tab strip runs through the page's controls in tab order
    // and back to the strip, skipping the hidden page; Shift+Tab goes back.
    void tabOrder()
    {
        QFETCH(int, page);
        std::vector<const Control*> stops;
        for (const Control& c : Controls) {
            if (c.tabIndex != NoTabStop)
                stops.push_back(&c);
        }
        // Sorted by tabIndex, so the table's rows may be put in another order without changing
        // what is expected.
        std::sort(stops.begin(), stops.end(), [](auto* a, auto* b) { return a->tabIndex < b->tabIndex; });
        QStringList expected;
        for (const Control* c : stops)
            expected.append(onPage(page, c->role)->objectName());
        // The strip comes last because the walk starts there and must return to it. On page 0 the
        // list is ComboBox1, ComboBox2, Edit1, Edit2, Edit3, Button1, tab strip.
        expected.append(QStringLiteral("tab strip"));

        showActive();
        auto* pages = control<QTabWidget>("PageControl1");
        QTabBar* tabStrip = pages->tabBar();
        // The page is chosen before the strip gets the focus, so the walk starts from the strip
        // with the right page showing.
        pages->setCurrentIndex(page);
        tabStrip->setFocus(Qt::TabFocusReason);
        const auto focusName = [&] {
            QWidget* focus = QApplication::focusWidget();
            // Without a focused widget the name is empty, which shows up as a difference in the
            // comparison.
            return focus == tabStrip ? QStringLiteral("tab strip") : focus ? focus->objectName() : QString();
        };

        QStringList forward;
        for (int i = 0; i < expected.size(); ++i) {
            // The key goes to whatever has the focus now, so each press carries on from where the
            // last one led.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward.append(focusName());
        }
        QCOMPARE(forward, expected);

        QStringList backward;
        for (int i = 0; i < expected.size(); ++i) {
            // Qt reports Shift+Tab as a key of its own, Key_Backtab, with Shift still held.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward.append(focusName());
        }
        // The last entry stays in place: going back also starts and ends at the strip. On page 0
        // this expects Button1, Edit3, Edit2, Edit1, ComboBox2, ComboBox1, tab strip.
        std::reverse(expected.begin(), expected.end() - 1);
        QCOMPARE(backward, expected);
    }

    // Ctrl+Tab and Ctrl+Shift+Tab switch pages, wrapping round, from
    // anywhere inside the page control.
    void pageSwitchKeys()
    {
        showActive();
        auto* pages = control<QTabWidget>("PageControl1");
        control("Edit2")->setFocus(Qt::TabFocusReason);
        for (int page = 1; page <= pageCount(); ++page) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            QCOMPARE(pages->currentIndex(), page % pageCount());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(pages->currentIndex(), pageCount() - 1);
    }

    // Tab into a field selects its text; a click into it does not.
    void fieldEntry()
    {
        showActive();
        auto* flow = control<QLineEdit>("Edit1");
        auto* pressure = control<QLineEdit>("Edit2");
        // The field needs a text before it is entered, or there would be nothing to select.
        pressure->setText(QStringLiteral("2.5"));
        flow->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(flow, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pressure);
        QCOMPARE(pressure->selectedText(), QStringLiteral("2.5"));

        flow->setText(QStringLiteral("100"));
        // Clicks 4 pixels inside the right edge, half way down the field.
        QTest::mouseClick(flow, Qt::LeftButton, {}, QPoint(flow->width() - 4, flow->height() / 2));
        QCOMPARE(QApplication::focusWidget(), flow);
        QVERIFY(!flow->hasSelectedText());
    }

    void lists_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("startText");
        const QStringList media = labelsOf(tervalo::MediumTable);
        for (int page = 0; page < pageCount(); ++page) {
            const auto& sizes = pageRow(page).sizes;
            // clang-format off
            QTest::addRow("page %d sizes", page) << page << "sizeList" << labelsOf(sizes) << "Odaberite nazivni promjer";
            QTest::addRow("page %d media", page) << page << "mediumList" << media << "Odaberite medij";
            // clang-format on
        }
    }

    void lists()
    {
        QFETCH(int, page);
        QFETCH(QString, role);
        QFETCH(QStringList, rows);
        QFETCH(QString, startText);
        auto* list = onPage<QComboBox>(page, qPrintable(role));
        QVERIFY(list);
        QCOMPARE(rowsOf(list), rows);
        // No row is chosen, yet a text is shown: the prompt stands in the edit part as ordinary
        // text, so currentText() returns it.
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(list->currentText(), startText);
        // The start text is shown from its first letter.
        QCOMPARE(list->lineEdit()->cursorPosition(), 0);
        QVERIFY(list->isEditable());
        // NoInsert keeps Return from adding typed text as a new row. Without a completer, typing
        // is not extended to a matching row.
        QCOMPARE(list->insertPolicy(), QComboBox::NoInsert);
        QVERIFY(!list->completer());

        showActive();
        // The list's page must be the current one, or its popup would belong to a hidden control.
        control<QTabWidget>("PageControl1")->setCurrentWidget(list->parentWidget());
        list->showPopup();
        QAbstractItemView* view = list->view();
        // Polls until the popup is up, because the row heights below are measured on the visible
        // view.
        QTRY_VERIFY(view->isVisible());
        for (int i = 0; i < list->count(); ++i)
            QCOMPARE(view->visualRect(view->model()->index(i, 0)).height(), 13);
        list->hidePopup();
    }

    void sizeListsDoNotComplete_data()
    {
        QTest::addColumn<int>("page");
        for (int page = 0; page < pageCount(); ++page)
            QTest::addRow("page %d", page) << page;
    }

    void sizeListsDoNotComplete()
    {
        QFETCH(int, page);
        auto* list = onPage<QComboBox>(page, "sizeList");
        showActive();
        control<QTabWidget>("PageControl1")->setCurrentWidget(list->parentWidget());
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(list, "dn1");
        QCOMPARE(list->currentText(), QStringLiteral("dn1"));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(list->currentText(), QStringLiteral("dn1"));
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(list->count(), static_cast<int>(pageRow(page).sizes.size()));
    }

    void resultLabels_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("role");
        for (int page = 0; page < pageCount(); ++page) {
            for (const char* role : { "pressureDrop", "velocity" })
                QTest::addRow("page %d %s", page, role) << page << role;
        }
    }

    // A result grows and shrinks to the right from its fixed left edge.
    void resultLabels()
    {
        QFETCH(int, page);
        QFETCH(QString, role);
        auto* label = onPage<QLabel>(page, qPrintable(role));
        QVERIFY(label);
        const QPoint origin = label->pos();
        // The order makes the label shrink, go empty and grow again from empty. Only the width may
        // change; the position must equal the origin taken before the first text.
        for (const QString& text :
            { QStringLiteral("1.23456789E010"), QStringLiteral("8.569"), QString(), QStringLiteral("12345678.000") }) {
            m_form->setResultText(label, text);
            QCOMPARE(label->text(), text);
            QCOMPARE(label->pos(), origin);
            QCOMPARE(label->width(), textWidth(label, text.isEmpty() ? QStringLiteral(" ") : text));
        }
    }

    void pictures_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QSize>("bitmap");
        QTest::addColumn<QSize>("shown");
        // The two filters' bitmaps and what their boxes show of them; any
        // other filter's picture fills its box as far as its aspect allows.
        const std::map<QString, std::pair<QSize, QSize>> known {
            { QStringLiteral("filter_straight"), { QSize(120, 192), QSize(71, 114) } },
            { QStringLiteral("filter_angled"), { QSize(113, 140), QSize(84, 105) } },
        };
        for (int page = 0; page < pageCount(); ++page) {
            const std::string_view name = pageRow(page).picture.name;
            if (name.empty())
                continue; // a filter file's own picture: filePictures

            const QString picture = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
            const QString resource = QStringLiteral(":/%1.png").arg(picture);
            for (const char* scale : { "@2x", "@3x" }) {
                const QString drawing = QStringLiteral(":/%1%2.png").arg(picture, QLatin1String(scale));
                QVERIFY2(!QImage(drawing).isNull(), qPrintable(drawing));
            }
            const auto found = known.find(picture);
            const QSize bitmap = found != known.end() ? found->second.first : QImage(resource).size();
            const QSize shown = found != known.end() ? found->second.second
                                                     : bitmap.scaled(pictureBox(page).size(), Qt::KeepAspectRatio);
            QTest::addRow("page %d %s", page, qPrintable(picture)) << page << resource << bitmap << shown;
        }
    }

    // Scaled by picking pixels, never blending: every shown pixel has the
    // colour of a bitmap pixel from the block it stands for, and it is
    // transparent exactly when that colour is the bottom-left pixel's.
    void pictures()
    {
        QFETCH(int, page);
        QFETCH(QString, resource);
        QFETCH(QSize, bitmap);
        QFETCH(QSize, shown);
        // Both images are brought to the same format, so their pixels can be compared as plain
        // numbers.
        const QImage source = QImage(resource).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(source.size(), bitmap);
        const QRgb transparentColour = source.pixel(0, source.height() - 1);
        // qRgb() is fully opaque, so the corner must be solid white and not merely clear.
        QCOMPARE(transparentColour, qRgb(255, 255, 255));

        auto* box = onPage<QLabel>(page, "picture");
        QVERIFY(box);
        // The picture starts at the box's top left corner, which screenshots() relies on to find
        // its pixels in the window.
        QCOMPARE(box->alignment(), Qt::AlignLeft | Qt::AlignTop);
        const QImage picture = box->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(picture.size(), shown);

        int transparent = 0;
        for (int y = 0; y < picture.height(); ++y) {
            // The block runs from the start rounded down to the end rounded up, with the end left
            // out. With 192 rows shown in 114, row 1 covers 1.68 to 3.37, so top is 1, bottom is
            // (2 * 192 + 113) / 114 = 4, and rows 1 to 3 are searched. The last row, 113, gives
            // 190 and 192, so the block stays inside the bitmap.
            const int top = y * bitmap.height() / shown.height();
            const int bottom = ((y + 1) * bitmap.height() + shown.height() - 1) / shown.height();
            for (int x = 0; x < picture.width(); ++x) {
                // The same rounding across: with 120 columns shown in 71, column 1 searches
                // columns 1 to 3.
                const int left = x * bitmap.width() / shown.width();
                const int right = ((x + 1) * bitmap.width() + shown.width() - 1) / shown.width();
                const QRgb pixel = picture.pixel(x, y);
                bool fromBlock = false;
                for (int sy = top; sy < bottom && !fromBlock; ++sy) {
                    for (int sx = left; sx < right && !fromBlock; ++sx) {
                        const QRgb candidate = source.pixel(sx, sy);
                        // A clear pixel needs a pixel of the transparent colour in its block. An
                        // opaque one needs an exact match of another colour, so a blended shade or
                        // a white that stayed opaque fails.
                        fromBlock = qAlpha(pixel) == 0 ? candidate == transparentColour
                                                       : candidate != transparentColour && candidate == pixel;
                    }
                }
                // Names the pixel's place and its value in hexadecimal, alpha first.
                if (!fromBlock)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(pixel, 8, 16)));
                transparent += qAlpha(pixel) == 0;
            }
        }
        // Both kinds must occur, because a picture that is wholly clear or wholly opaque would
        // show that the transparent colour was not applied as meant.
        QVERIFY(transparent > 0 && transparent < picture.width() * picture.height());
    }

    // A filter file's picture fills its box as far as its aspect allows,
    // with its own transparency.
    void filePictures()
    {
        for (int page = 0; page < pageCount(); ++page) {
            const tervalo::CatalogueType* type = tervalo::catalogueType(pageRow(page).kind);
            if (!type || type->picture.empty())
                continue;
            const QImage file(QString::fromStdString(type->picture.string()));
            QVERIFY(!file.isNull());
            const QImage shown = onPage<QLabel>(page, "picture")->pixmap().toImage();
            QCOMPARE(shown.size(), file.size().scaled(pictureBox(page).size(), Qt::KeepAspectRatio));
            QCOMPARE(qAlpha(shown.pixel(0, 0)), qAlpha(file.pixel(0, 0)));
            QCOMPARE(shown.pixel(shown.width() / 2, shown.height() / 2) | 0xff000000u,
                file.pixel(file.width() / 2, file.height() / 2) | 0xff000000u);
        }
    }

    // A file the window refuses leaves the types in force as they were, and
    // its message names the file and the fault: a picture that is no image
    // as well as what the core refuses.
    void refusedFilterFile()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString picture = folder.filePath(QStringLiteral("broken.png"));
        QFile(picture).open(QIODevice::WriteOnly);
        const auto write = [&folder](const char* name, const QByteArray& text) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        write("picture.json",
            R"({"version": 1, "types": [{"key": "broken", "title": {"en": "B"}, "picture": "broken.png",
                "sizes": [{"size": "DN40", "bore_mm": 41, "zeta": 0.1}]}]})");
        write("size.json",
            R"({"version": 1, "types": [{"key": "b", "title": {"en": "B"}, "sizes": [{"size": "DN40"}]}]})");
        const int pagesBefore = pageCount();
        const auto pictureFault = tervalo::ui::useFilterFile(folder.filePath(QStringLiteral("picture.json")));
        QVERIFY(pictureFault);
        QCOMPARE(QString::fromStdString(*pictureFault),
            folder.filePath(QStringLiteral("picture.json"))
                + QStringLiteral(": type 1 (\"broken\"): \"picture\" cannot be read as an image: ") + picture);
        const auto sizeFault = tervalo::ui::useFilterFile(folder.filePath(QStringLiteral("size.json")));
        QVERIFY(sizeFault);
        QVERIFY(sizeFault->ends_with(R"(size 1 ("DN40"): "bore_mm" is missing)"));
        QCOMPARE(pageCount(), pagesBefore);
    }

    // QFontInfo describes the font that was really matched, while QFont holds the one asked for.
    // The three names stand for the regular text, the bold text and the button's larger text.
    void fontIsTheFallback()
    {
        for (const char* name : { "Label1", "Label10", "Button1" }) {
            const QFontInfo used(control(name)->font());
            QCOMPARE(used.family(), WindowFontFallback);
        }
        QCOMPARE(QFontInfo(control("Label1")->font()).pixelSize(), 11);
        QCOMPARE(QFontInfo(control("Button1")->font()).pixelSize(), 13);
    }

    // The message boxes, tooltips and context menus are drawn in the
    // application's font, not the window's: a sans font, whichever fonts
    // the system has (with only Liberation's, fontconfig's sans-serif is
    // Liberation Mono).
    void boxesTipsAndMenusInASansFont()
    {
#ifdef Q_OS_WIN
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("Windows' offscreen platform knows only the fonts the program carries; tform1_test.own_platform "
                  "checks these on Windows' own");
#endif
        showActive();
        std::map<QString, QString> families; // what showed -> its font's family, "(monospace)" marked
        const auto seen = [&](const QString& what, const QWidget* widget) {
            const QFontInfo used(widget->font());
            families[what] = used.family() + (used.fixedPitch() ? QStringLiteral(" (monospace)") : QString());
        };
        {
            const tervalo::test::ExpectedBoxes expected;
            const auto lookAtBox = [&](const QString& what) {
                QTimer::singleShot(0, [&seen, what] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    if (!box)
                        return;
                    seen(what, box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
                    seen(what + QStringLiteral(" button"), box->buttons().front());
                    box->done(0);
                });
            };
            lookAtBox(QStringLiteral("warning"));
            QTest::mouseClick(onPage(0, "calculate"), Qt::LeftButton);
            lookAtBox(QStringLiteral("error box"));
            tervalo::platform::showErrorBox(QStringLiteral("tform1_test"), "'12x' is not a valid floating point value");
        }

        auto* caption = onPage<QLabel>(0, "pressureCaption");
        QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), caption->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(caption, &hover);
        QVERIFY(QTest::qWaitFor([&] {
            for (const QWidget* top : QApplication::topLevelWidgets()) {
                if (top->inherits("QTipLabel") && top->isVisible()) {
                    seen(QStringLiteral("tooltip"), top);
                    return true;
                }
            }
            return false;
        }));
        QToolTip::hideText();

        auto* result = onPage<QLabel>(0, "pressureDrop");
        m_form->setResultText(result, QStringLiteral("8.569"));
        for (const auto& [what, control] :
            { std::pair<QString, QWidget*> { QStringLiteral("field menu"), onPage(0, "flow") },
                { QStringLiteral("result menu"), result } }) {
            const QPoint at(2, control->height() / 2);
            QContextMenuEvent request(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
            QApplication::sendEvent(control, &request);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY2(menu, qPrintable(what));
            seen(what, menu);
            menu->close();
        }

        QCOMPARE(families.size(), std::size_t(7));
        for (const auto& [what, family] : families) {
            const bool serif = family.contains(QLatin1String("Serif")) && !family.contains(QLatin1String("Sans"));
            QVERIFY2(!family.endsWith(QLatin1String("(monospace)")) && !serif,
                qPrintable(QStringLiteral("%1 in %2").arg(what, family)));
        }
    }

    void textsFit_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("blankColumns");
        // clang-format off
        const char* const pairs[][2] = {
            {"sizeCaption", "sizeList"},
            {"mediumCaption", "mediumList"},
            {"flowCaption", "flow"},
            {"flowUnitStart", "flowUnitPower"},
            {"flowUnitPower", "flowUnitEnd"},
            {"flowUnitEnd", "picture"},
            {"pressureCaption", "pressure"},
            {"pressureUnit", "picture"},
            {"temperatureCaption", "temperature"},
            {"temperatureUnit", "picture"},
            {"pressureDropCaption", "pressureDrop"},
            {"velocityCaption", "velocity"},
        };
        // clang-format on
        // The pieces of the flow unit stand close enough to read as one
        // text; they may touch but not overlap.
        const auto unitPiece = [](QLatin1String role) { return role == QLatin1String("flowUnitPower"); };
        for (int page = 0; page < pageCount(); ++page) {
            for (const auto& [left, right] : pairs) {
                const bool abutting = unitPiece(QLatin1String(left)) || unitPiece(QLatin1String(right));
                // clang-format off
                QTest::addRow("page %d %s before %s", page, left, right) << page << left << right << (abutting ? 0 : 1);
                // clang-format on
            }
        }
    }

    // Measured with the font each label really got, as drawn: the last inked
    // column of its text comes before the control to its right, or before
    // the first inked column of the next piece where labels abut to form one
    // unit ("[m", "3", "/h]").
    void textsFit()
    {
        QFETCH(int, page);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, blankColumns);
        const auto* label = onPage<QLabel>(page, qPrintable(left));
        const QWidget* neighbour = onPage(page, qPrintable(right));
        QVERIFY(label && neighbour);
        // The label's x plus the last inked column gives a column on the page, comparable with the
        // neighbour's x.
        const int end = label->x() + inkColumns(label->font(), label->text()).second;
        int start = neighbour->x();
        // A label with text counts from its first ink. A field, a list, the picture or a result
        // label that is still empty counts from its left edge.
        if (const auto* text = qobject_cast<const QLabel*>(neighbour); text && !text->text().isEmpty())
            start += inkColumns(text->font(), text->text()).first;
        qDebug("%s ink ends at %d, %s starts at %d", qPrintable(left), end, qPrintable(right), start);
        // The number of blank columns between the two. Ink ending at 87 before a list at 88 leaves
        // 88 - 87 - 1 = 0, which fails where one column is required but is enough inside the unit.
        QVERIFY2(start - end - 1 >= blankColumns,
            qPrintable(QStringLiteral("ends at %1, %2 starts at %3").arg(end).arg(right).arg(start)));
    }

    void buttonAndTabTextsFit()
    {
        for (int page = 0; page < pageCount(); ++page) {
            const auto* button = onPage<QPushButton>(page, "calculate");
            QVERIFY(textWidth(button, button->text()) + 8 <= button->width());
        }
        const QTabBar* tabStrip = control<QTabWidget>("PageControl1")->tabBar();
        QCOMPARE(tabStrip->tabText(0), QStringLiteral("Filtar TRV ravni"));
        QCOMPARE(tabStrip->tabText(1), QStringLiteral("Filtar MOLK kutni"));
        for (int page = 0; page < pageCount(); ++page)
            QCOMPARE(tabStrip->tabText(page), titleOf(page));
        QVERIFY(tabStrip->tabRect(pageCount() - 1).right() < control("PageControl1")->width());
        // The pages' client area holds the button, their lowest and rightmost control.
        const QRect button = control("Button1")->geometry();
        QVERIFY(QRect(QPoint(), control("TabSheet1")->size()).contains(button));
    }

    void window()
    {
        QCOMPARE(m_form->objectName(), QStringLiteral("Form1"));
        QCOMPARE(m_form->windowTitle(), QStringLiteral("SOLVANK .::. TERVALO .::. v1.0"));
        QCOMPARE(m_form->minimumSize(), QSize(442, 232));
        QCOMPARE(m_form->maximumSize(), QSize(442, 232));
        const Qt::WindowFlags flags = m_form->windowFlags();
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(flags & Qt::CustomizeWindowHint);
        // The icon at every size drawn, each at its own pixel size: the
        // window's drawing at 1x, 2x and 3x and the icon theme's sizes.
        QList<QSize> iconSizes = m_form->windowIcon().availableSizes();
        std::sort(iconSizes.begin(), iconSizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
        QCOMPARE(iconSizes,
            QList<QSize>({ { 16, 16 }, { 24, 24 }, { 32, 32 }, { 48, 48 }, { 64, 64 }, { 96, 96 }, { 128, 128 },
                { 256, 256 } }));
        for (const QSize size : iconSizes)
            QCOMPARE(m_form->windowIcon().pixmap(size, 1.0).size(), size);

        auto* pages = control<QTabWidget>("PageControl1");
        QVERIFY(pages);
        QCOMPARE(pages->geometry(), QRect(8, 8, 425, 217));
        QCOMPARE(pages->count(), pageCount());
        for (int page = 0; page < pageCount(); ++page)
            QCOMPARE(pages->widget(page), control(qPrintable(QStringLiteral("TabSheet%1").arg(page + 1))));

        showActive();
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), pages->tabBar());
        const QRect screen = m_form->screen()->availableGeometry();
        const QPoint offCentre = m_form->geometry().center() - screen.center();
        QVERIFY2(std::abs(offCentre.x()) <= 1 && std::abs(offCentre.y()) <= 1,
            qPrintable(QStringLiteral("%1,%2 from the centre").arg(offCentre.x()).arg(offCentre.y())));
    }

    void pageControls()
    {
        const TForm1::PageControls straight = m_form->controlsOf(tervalo::FilterKind::Straight);
        const TForm1::PageControls angled = m_form->controlsOf(tervalo::FilterKind::Angled);
        // Lists the names in one fixed order, so a control handed out in the wrong member shows up
        // as a name in the wrong place.
        const auto names = [](const TForm1::PageControls& c) {
            return QStringList { c.sizeList->objectName(), c.mediumList->objectName(), c.flow->objectName(),
                c.pressure->objectName(), c.temperature->objectName(), c.pressureDrop->objectName(),
                c.velocity->objectName(), c.calculate->objectName() };
        };
        QCOMPARE(names(straight),
            QStringList({ "ComboBox1", "ComboBox2", "Edit1", "Edit2", "Edit3", "Label11", "Label12", "Button1" }));
        QCOMPARE(names(angled),
            QStringList({ "ComboBox3", "ComboBox4", "Edit4", "Edit5", "Edit6", "Label19", "Label21", "Button2" }));
        QCOMPARE(m_form->activeFilter(), tervalo::FilterKind::Straight);
        // activeFilter() has to follow the current tab, not keep the filter the window opened
        // with.
        control<QTabWidget>("PageControl1")->setCurrentIndex(1);
        QCOMPARE(m_form->activeFilter(), tervalo::FilterKind::Angled);
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("page");
        for (int page = 0; page < pageCount(); ++page)
            QTest::addRow("page %d", page) << page;
    }

    // Each page rendered as it opens; where the picture is transparent the
    // page shows through.
    void screenshots()
    {
        QFETCH(int, page);
        showActive();
        control<QTabWidget>("PageControl1")->setCurrentIndex(page);
        const QImage shot = m_form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), QSize(442, 232));
        const QString path = QStringLiteral(TERVALO_SCREENSHOT_DIR "/window-page%1.png").arg(page + 1);
        QVERIFY(shot.save(path));

        const auto* box = onPage<QLabel>(page, "picture");
        const QImage shown = box->pixmap().toImage();
        const QPoint boxOrigin = box->mapTo(m_form.get(), QPoint());
        const QRgb pageColour = shot.pixel(box->parentWidget()->mapTo(m_form.get(), QPoint(200, 140)));
        int compared = 0;
        for (int y = 0; y < shown.height(); y += 3) {
            for (int x = 0; x < shown.width(); x += 3) {
                // A file's picture, scaled smoothly, blends at its edges.
                const int alpha = qAlpha(shown.pixel(x, y));
                if (alpha != 0 && alpha != 255)
                    continue;
                const QRgb expected = alpha == 0 ? pageColour : (shown.pixel(x, y) | 0xff000000);
                QCOMPARE(QColor(shot.pixel(boxOrigin + QPoint(x, y))), QColor(expected));
                ++compared;
            }
        }
        QVERIFY(compared > 500);
        QVERIFY(pageColour != qRgb(255, 255, 255));
    }
};

TERVALO_WATCHED_TEST_MAIN(TForm1Test)
#include "tform1_test.moc"
