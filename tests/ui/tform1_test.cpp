// The main window as it opens: every control in its place with its text,
// font, colour and tab order; the lists; the result labels; the pictures; the
// fit of the texts in the font actually used; and a screenshot of each page.

#include "core/calculator.h"
#include "page_controls.h"
#include "tests/platform/box_watchdog.h"
#include "ui/tform1.h"
#include "ui/window_font.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace {

enum class Weight { Regular, Bold };
// Every text takes its palette's text colour; on a light theme that is black.
enum class TextColour { WindowText, NoText };
constexpr int SizedToText = 0;
constexpr int NoTabStop = -1;

struct Control {
    const char* name;
    const char* className;
    int page;
    QRect geometry; // width 0: the label sizes itself to its text
    const char* text;
    Weight weight;
    int pixelSize;
    TextColour colour;
    int tabIndex;
    const char* toolTip;
};

const char* const VelocityCaption = "Brzina strujanja na nazivnom promjeru [m/s]:";
const char* const PressureToolTip = "Apsolutni radni tlak (Tlak okoliša + pretlak)";

// clang-format off
const Control Controls[] = {
    // Page 0: the straight filter
    {"Label1",    "QLabel",      0, {8, 16, SizedToText, 0},    "Nazivni promjer:",      Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"ComboBox1", "QComboBox",   0, {88, 14, 145, 21},          "Odaberite nazivni promjer", Weight::Regular, 11, TextColour::WindowText,0,         ""},
    {"Label2",    "QLabel",      0, {264, 16, SizedToText, 0},  "Medij:",                Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"ComboBox2", "QComboBox",   0, {296, 14, 105, 21},         "Odaberite medij",       Weight::Regular, 11, TextColour::WindowText, 1,         ""},
    {"Label3",    "QLabel",      0, {8, 48, SizedToText, 0},    "Volumenski protok:",    Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"Edit1",     "QLineEdit",   0, {109, 45, 67, 21},          "",                      Weight::Regular, 11, TextColour::WindowText, 2,         ""},
    {"Label22",   "QLabel",      0, {179, 50, SizedToText, 0},  "[m",                    Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"Label33",   "QLabel",      0, {191, 48, SizedToText, 0},  "3",                     Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"Label34",   "QLabel",      0, {197, 50, SizedToText, 0},  "/h]",                   Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"Label5",    "QLabel",      0, {8, 72, SizedToText, 0},    "Apsolutni radni tlak:", Weight::Regular, 11, TextColour::WindowText, NoTabStop, PressureToolTip},
    {"Edit2",     "QLineEdit",   0, {109, 69, 67, 21},          "",                      Weight::Regular, 11, TextColour::WindowText, 3,         PressureToolTip},
    {"Label6",    "QLabel",      0, {179, 73, SizedToText, 0},  "[bar]",                 Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"Label8",    "QLabel",      0, {8, 96, SizedToText, 0},    "Temperatura medija:",   Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"Edit3",     "QLineEdit",   0, {109, 93, 67, 21},          "",                      Weight::Regular, 11, TextColour::WindowText, 4,         ""},
    {"Label7",    "QLabel",      0, {179, 97, SizedToText, 0},  "[°C]",                  Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"Label9",    "QLabel",      0, {5, 123, SizedToText, 0},   "Pad tlaka [mbar]:",     Weight::Bold,    11, TextColour::WindowText, NoTabStop, ""},
    {"Label11",   "QLabel",      0, {104, 123, SizedToText, 0}, "",                      Weight::Bold,    11, TextColour::WindowText, NoTabStop, ""},
    {"Label10",   "QLabel",      0, {2, 155, SizedToText, 0},   VelocityCaption,         Weight::Bold,    11, TextColour::WindowText, NoTabStop, ""},
    {"Label12",   "QLabel",      0, {256, 155, SizedToText, 0}, "",                      Weight::Bold,    11, TextColour::WindowText, NoTabStop, ""},
    {"Image1",    "QLabel",      0, {305, 39, 72, 114},         "",                      Weight::Regular, 11, TextColour::NoText,     NoTabStop, ""},
    {"Button1",   "QPushButton", 0, {338, 158, 73, 25},         "Izračunaj",             Weight::Regular, 13, TextColour::WindowText, 5,         ""},
    // Page 1: the angled filter
    {"Label13",   "QLabel",      1, {8, 16, SizedToText, 0},    "Nazivni promjer:",      Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"ComboBox3", "QComboBox",   1, {88, 14, 145, 21},          "Odaberite nazivni promjer", Weight::Regular, 11, TextColour::WindowText,0,         ""},
    {"Label14",   "QLabel",      1, {264, 16, SizedToText, 0},  "Medij:",                Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"ComboBox4", "QComboBox",   1, {296, 14, 105, 21},         "Odaberite medij",       Weight::Regular, 11, TextColour::WindowText, 1,         ""},
    {"Label15",   "QLabel",      1, {8, 48, SizedToText, 0},    "Volumenski protok:",    Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"Edit4",     "QLineEdit",   1, {109, 45, 67, 21},          "",                      Weight::Regular, 11, TextColour::WindowText, 2,         ""},
    {"Label25",   "QLabel",      1, {179, 50, SizedToText, 0},  "[m",                    Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"Label26",   "QLabel",      1, {191, 48, SizedToText, 0},  "3",                     Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"Label27",   "QLabel",      1, {197, 50, SizedToText, 0},  "/h]",                   Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"Label16",   "QLabel",      1, {8, 72, SizedToText, 0},    "Apsolutni radni tlak:", Weight::Regular, 11, TextColour::WindowText, NoTabStop, PressureToolTip},
    {"Edit5",     "QLineEdit",   1, {109, 69, 67, 21},          "",                      Weight::Regular, 11, TextColour::WindowText, 3,         PressureToolTip},
    {"Label23",   "QLabel",      1, {179, 73, SizedToText, 0},  "[bar]",                 Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"Label17",   "QLabel",      1, {8, 96, SizedToText, 0},    "Temperatura medija:",   Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"Edit6",     "QLineEdit",   1, {109, 93, 67, 21},          "",                      Weight::Regular, 11, TextColour::WindowText, 4,         ""},
    {"Label24",   "QLabel",      1, {179, 97, SizedToText, 0},  "[°C]",                  Weight::Regular, 11, TextColour::WindowText, NoTabStop, ""},
    {"Label18",   "QLabel",      1, {5, 123, SizedToText, 0},   "Pad tlaka [mbar]:",     Weight::Bold,    11, TextColour::WindowText, NoTabStop, ""},
    {"Label19",   "QLabel",      1, {104, 123, SizedToText, 0}, "",                      Weight::Bold,    11, TextColour::WindowText, NoTabStop, ""},
    {"Label20",   "QLabel",      1, {2, 155, SizedToText, 0},   VelocityCaption,         Weight::Bold,    11, TextColour::WindowText, NoTabStop, ""},
    {"Label21",   "QLabel",      1, {256, 155, SizedToText, 0}, "",                      Weight::Bold,    11, TextColour::WindowText, NoTabStop, ""},
    {"Image2",    "QLabel",      1, {307, 39, 88, 105},         "",                      Weight::Regular, 11, TextColour::NoText,     NoTabStop, ""},
    {"Button2",   "QPushButton", 1, {338, 158, 73, 25},         "Izračunaj",             Weight::Regular, 13, TextColour::WindowText, 5,         ""},
};
// clang-format on

const char* const PageNames[] = { "TabSheet1", "TabSheet2" };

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
    return static_cast<int>(std::ceil(QFontMetricsF(widget->font()).horizontalAdvance(text)));
}

// The first and last columns that the text inks when drawn from x = 0.
std::pair<int, int> inkColumns(const QFont& font, const QString& text)
{
    constexpr int margin = 16;
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 2 * margin, metrics.height() * 2, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(QPoint(margin, metrics.ascent()), text);
    }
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
    return { first - margin, last - margin };
}

QStringList rowsOf(const QComboBox* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows.append(list->itemText(i));
    return rows;
}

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

    template <typename T = QWidget> T* control(const char* name) const { return uniqueChild<T>(*m_form, name); }

    void showActive()
    {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

private slots:
    void initTestCase() { substituteWindowFont(); }
    void init() { m_form = std::make_unique<TForm1>(); }
    void cleanup() { m_form.reset(); }

    void controls_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(Controls)); ++i)
            QTest::newRow(Controls[i].name) << i;
    }

    void controls()
    {
        QFETCH(int, row);
        const Control& expected = Controls[row];

        // A system whose text colours are not black shows that no colour is
        // forced.
        const QPalette systemPalette = QApplication::palette();
        QPalette blueText = systemPalette;
        for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
            blueText.setColor(role, QColor(0, 0, 128));
        QApplication::setPalette(blueText);
        m_form = std::make_unique<TForm1>();
        QApplication::setPalette(systemPalette);

        QWidget* widget = control(expected.name);
        QVERIFY2(widget, "no single control of that name");
        QCOMPARE(widget->metaObject()->className(), expected.className);
        QCOMPARE(widget->parentWidget(), control(PageNames[expected.page]));

        const QString text = QString::fromUtf8(expected.text);
        QCOMPARE(textOf(widget), text);
        QCOMPARE(widget->pos(), expected.geometry.topLeft());
        if (expected.geometry.width() == SizedToText) {
            // An empty result label is one space wide.
            const QString measured = text.isEmpty() ? QStringLiteral(" ") : text;
            QCOMPARE(widget->width(), textWidth(widget, measured));
            QVERIFY(widget->height() >= QFontMetrics(widget->font()).height());
        } else {
            QCOMPARE(widget->size(), expected.geometry.size());
        }

        QCOMPARE(widget->font().bold(), expected.weight == Weight::Bold);
        QCOMPARE(widget->font().pixelSize(), expected.pixelSize);
        QCOMPARE(widget->font().family(), WindowFontFamily);
        QCOMPARE(widget->toolTip(), QString::fromUtf8(expected.toolTip));

        if (expected.colour != TextColour::NoText) {
            QCOMPARE(widget->palette().color(widget->foregroundRole()), QColor(0, 0, 128));
        }

        if (expected.tabIndex == NoTabStop)
            QCOMPARE(widget->focusPolicy() & Qt::TabFocus, 0);
        else
            QVERIFY(widget->focusPolicy() & Qt::TabFocus);
    }

    void everyControlIsInTheTable()
    {
        for (const QWidget* page : { control("TabSheet1"), control("TabSheet2") }) {
            QVERIFY(page);
            for (const QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                const auto named = [&](const Control& c) { return child->objectName() == QLatin1String(c.name); };
                QVERIFY2(std::any_of(std::begin(Controls), std::end(Controls), named), qPrintable(child->objectName()));
            }
        }
    }

    void tabOrder_data()
    {
        QTest::addColumn<int>("page");
        // clang-format off
        QTest::newRow("TabSheet1") << 0;
        QTest::newRow("TabSheet2") << 1;
        // clang-format on
    }

    // Tab from the tab strip runs through the page's controls in tab order
    // and back to the strip, skipping the hidden page; Shift+Tab goes back.
    void tabOrder()
    {
        QFETCH(int, page);
        std::vector<const Control*> stops;
        for (const Control& c : Controls) {
            if (c.page == page && c.tabIndex != NoTabStop)
                stops.push_back(&c);
        }
        std::sort(stops.begin(), stops.end(), [](auto* a, auto* b) { return a->tabIndex < b->tabIndex; });
        QStringList expected;
        for (const Control* c : stops)
            expected.append(QString::fromLatin1(c->name));
        expected.append(QStringLiteral("tab strip"));

        showActive();
        auto* pages = control<QTabWidget>("PageControl1");
        QTabBar* tabStrip = pages->tabBar();
        pages->setCurrentIndex(page);
        tabStrip->setFocus(Qt::TabFocusReason);
        const auto focusName = [&] {
            QWidget* focus = QApplication::focusWidget();
            return focus == tabStrip ? QStringLiteral("tab strip") : focus ? focus->objectName() : QString();
        };

        QStringList forward;
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward.append(focusName());
        }
        QCOMPARE(forward, expected);

        QStringList backward;
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward.append(focusName());
        }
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
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages->currentIndex(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pages->currentIndex(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(pages->currentIndex(), 1);
    }

    // Tab into a field selects its text; a click into it does not.
    void fieldEntry()
    {
        showActive();
        auto* flow = control<QLineEdit>("Edit1");
        auto* pressure = control<QLineEdit>("Edit2");
        pressure->setText(QStringLiteral("2.5"));
        flow->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(flow, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pressure);
        QCOMPARE(pressure->selectedText(), QStringLiteral("2.5"));

        flow->setText(QStringLiteral("100"));
        QTest::mouseClick(flow, Qt::LeftButton, {}, QPoint(flow->width() - 4, flow->height() / 2));
        QCOMPARE(QApplication::focusWidget(), flow);
        QVERIFY(!flow->hasSelectedText());
    }

    void lists_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("startText");
        const QStringList media = labelsOf(tervalo::MediumTable);
        // clang-format off
        QTest::newRow("ComboBox1") << "ComboBox1" << labelsOf(tervalo::StraightSizeTable) << "Odaberite nazivni promjer";
        QTest::newRow("ComboBox2") << "ComboBox2" << media << "Odaberite medij";
        QTest::newRow("ComboBox3") << "ComboBox3" << labelsOf(tervalo::AngledSizeTable) << "Odaberite nazivni promjer";
        QTest::newRow("ComboBox4") << "ComboBox4" << media << "Odaberite medij";
        // clang-format on
    }

    void lists()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, rows);
        QFETCH(QString, startText);
        auto* list = control<QComboBox>(qPrintable(name));
        QVERIFY(list);
        QCOMPARE(rowsOf(list), rows);
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(list->currentText(), startText);
        // The start text is shown from its first letter.
        QCOMPARE(list->lineEdit()->cursorPosition(), 0);
        QVERIFY(list->isEditable());
        QCOMPARE(list->insertPolicy(), QComboBox::NoInsert);
        QVERIFY(!list->completer());

        showActive();
        control<QTabWidget>("PageControl1")->setCurrentWidget(list->parentWidget());
        list->showPopup();
        QAbstractItemView* view = list->view();
        QTRY_VERIFY(view->isVisible());
        for (int i = 0; i < list->count(); ++i)
            QCOMPARE(view->visualRect(view->model()->index(i, 0)).height(), 13);
        list->hidePopup();
    }

    void sizeListsDoNotComplete_data()
    {
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("ComboBox1") << "ComboBox1";
        QTest::newRow("ComboBox3") << "ComboBox3";
        // clang-format on
    }

    void sizeListsDoNotComplete()
    {
        QFETCH(QString, name);
        auto* list = control<QComboBox>(qPrintable(name));
        showActive();
        control<QTabWidget>("PageControl1")->setCurrentWidget(list->parentWidget());
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(list, "dn1");
        QCOMPARE(list->currentText(), QStringLiteral("dn1"));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(list->currentText(), QStringLiteral("dn1"));
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(list->count(), name == QLatin1String("ComboBox1") ? 5 : 4);
    }

    void resultLabels_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : { "Label11", "Label12", "Label19", "Label21" })
            QTest::newRow(name) << name;
    }

    // A result grows and shrinks to the right from its fixed left edge.
    void resultLabels()
    {
        QFETCH(QString, name);
        auto* label = control<QLabel>(qPrintable(name));
        QVERIFY(label);
        const QPoint origin = label->pos();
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
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QSize>("bitmap");
        QTest::addColumn<QSize>("shown");
        // clang-format off
        QTest::newRow("Image1") << "Image1" << ":/filter_straight.png" << QSize(120, 192) << QSize(71, 114);
        QTest::newRow("Image2") << "Image2" << ":/filter_angled.png" << QSize(113, 140) << QSize(84, 105);
        // clang-format on
    }

    // Scaled by picking pixels, never blending: every shown pixel has the
    // colour of a bitmap pixel from the block it stands for, and it is
    // transparent exactly when that colour is the bottom-left pixel's.
    void pictures()
    {
        QFETCH(QString, name);
        QFETCH(QString, resource);
        QFETCH(QSize, bitmap);
        QFETCH(QSize, shown);
        const QImage source = QImage(resource).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(source.size(), bitmap);
        const QRgb transparentColour = source.pixel(0, source.height() - 1);
        QCOMPARE(transparentColour, qRgb(255, 255, 255));

        auto* box = control<QLabel>(qPrintable(name));
        QVERIFY(box);
        QCOMPARE(box->alignment(), Qt::AlignLeft | Qt::AlignTop);
        const QImage picture = box->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(picture.size(), shown);

        int transparent = 0;
        for (int y = 0; y < picture.height(); ++y) {
            const int top = y * bitmap.height() / shown.height();
            const int bottom = ((y + 1) * bitmap.height() + shown.height() - 1) / shown.height();
            for (int x = 0; x < picture.width(); ++x) {
                const int left = x * bitmap.width() / shown.width();
                const int right = ((x + 1) * bitmap.width() + shown.width() - 1) / shown.width();
                const QRgb pixel = picture.pixel(x, y);
                bool fromBlock = false;
                for (int sy = top; sy < bottom && !fromBlock; ++sy) {
                    for (int sx = left; sx < right && !fromBlock; ++sx) {
                        const QRgb candidate = source.pixel(sx, sy);
                        fromBlock = qAlpha(pixel) == 0 ? candidate == transparentColour
                                                       : candidate != transparentColour && candidate == pixel;
                    }
                }
                if (!fromBlock)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(pixel, 8, 16)));
                transparent += qAlpha(pixel) == 0;
            }
        }
        QVERIFY(transparent > 0 && transparent < picture.width() * picture.height());
    }

    void fontIsTheFallback()
    {
        for (const char* name : { "Label1", "Label10", "Button1" }) {
            const QFontInfo used(control(name)->font());
            QCOMPARE(used.family(), WindowFontFallback);
        }
        QCOMPARE(QFontInfo(control("Label1")->font()).pixelSize(), 11);
        QCOMPARE(QFontInfo(control("Button1")->font()).pixelSize(), 13);
    }

    void textsFit_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("blankColumns");
        // clang-format off
        const char* const pairs[][2][2] = {
            {{"Label1", "ComboBox1"}, {"Label13", "ComboBox3"}},
            {{"Label2", "ComboBox2"}, {"Label14", "ComboBox4"}},
            {{"Label3", "Edit1"},     {"Label15", "Edit4"}},
            {{"Label22", "Label33"},  {"Label25", "Label26"}},
            {{"Label33", "Label34"},  {"Label26", "Label27"}},
            {{"Label34", "Image1"},   {"Label27", "Image2"}},
            {{"Label5", "Edit2"},     {"Label16", "Edit5"}},
            {{"Label6", "Image1"},    {"Label23", "Image2"}},
            {{"Label8", "Edit3"},     {"Label17", "Edit6"}},
            {{"Label7", "Image1"},    {"Label24", "Image2"}},
            {{"Label9", "Label11"},   {"Label18", "Label19"}},
            {{"Label10", "Label12"},  {"Label20", "Label21"}},
        };
        // clang-format on
        // The pieces of the flow unit stand close enough to read as one
        // text; they may touch but not overlap.
        const auto unitPiece
            = [](QLatin1String name) { return name == QLatin1String("Label33") || name == QLatin1String("Label26"); };
        for (const auto& pair : pairs) {
            for (const auto& [left, right] : pair) {
                const bool abutting = unitPiece(QLatin1String(left)) || unitPiece(QLatin1String(right));
                const QByteArray row = QByteArray(left) + " before " + right;
                // clang-format off
                QTest::newRow(row.constData()) << left << right << (abutting ? 0 : 1);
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
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, blankColumns);
        const auto* label = control<QLabel>(qPrintable(left));
        const QWidget* neighbour = control(qPrintable(right));
        QVERIFY(label && neighbour);
        const int end = label->x() + inkColumns(label->font(), label->text()).second;
        int start = neighbour->x();
        if (const auto* text = qobject_cast<const QLabel*>(neighbour); text && !text->text().isEmpty())
            start += inkColumns(text->font(), text->text()).first;
        qDebug("%s ink ends at %d, %s starts at %d", qPrintable(left), end, qPrintable(right), start);
        QVERIFY2(start - end - 1 >= blankColumns,
            qPrintable(QStringLiteral("ends at %1, %2 starts at %3").arg(end).arg(right).arg(start)));
    }

    void buttonAndTabTextsFit()
    {
        for (const char* name : { "Button1", "Button2" }) {
            const auto* button = control<QPushButton>(name);
            QVERIFY(textWidth(button, button->text()) + 8 <= button->width());
        }
        const QTabBar* tabStrip = control<QTabWidget>("PageControl1")->tabBar();
        QCOMPARE(tabStrip->tabText(0), QStringLiteral("Filtar TRV ravni"));
        QCOMPARE(tabStrip->tabText(1), QStringLiteral("Filtar MOLK kutni"));
        QVERIFY(tabStrip->tabRect(1).right() < control("PageControl1")->width());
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
        QVERIFY(m_form->windowIcon().availableSizes().contains(QSize(32, 32)));

        auto* pages = control<QTabWidget>("PageControl1");
        QVERIFY(pages);
        QCOMPARE(pages->geometry(), QRect(8, 8, 425, 217));
        QCOMPARE(pages->count(), 2);
        QCOMPARE(pages->widget(0), control("TabSheet1"));
        QCOMPARE(pages->widget(1), control("TabSheet2"));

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
        control<QTabWidget>("PageControl1")->setCurrentIndex(1);
        QCOMPARE(m_form->activeFilter(), tervalo::FilterKind::Angled);
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("picture");
        // clang-format off
        QTest::newRow("TabSheet1") << 0 << "Image1";
        QTest::newRow("TabSheet2") << 1 << "Image2";
        // clang-format on
    }

    // Each page rendered as it opens; where the picture is transparent the
    // page shows through.
    void screenshots()
    {
        QFETCH(int, page);
        QFETCH(QString, picture);
        showActive();
        control<QTabWidget>("PageControl1")->setCurrentIndex(page);
        const QImage shot = m_form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), QSize(442, 232));
        const QString path = QStringLiteral(TERVALO_SCREENSHOT_DIR "/window-page%1.png").arg(page + 1);
        QVERIFY(shot.save(path));

        const auto* box = control<QLabel>(qPrintable(picture));
        const QImage shown = box->pixmap().toImage();
        const QPoint boxOrigin = box->mapTo(m_form.get(), QPoint());
        const QRgb pageColour = shot.pixel(box->parentWidget()->mapTo(m_form.get(), QPoint(200, 140)));
        int compared = 0;
        for (int y = 0; y < shown.height(); y += 3) {
            for (int x = 0; x < shown.width(); x += 3) {
                const QRgb expected = qAlpha(shown.pixel(x, y)) == 0 ? pageColour : (shown.pixel(x, y) | 0xff000000);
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
