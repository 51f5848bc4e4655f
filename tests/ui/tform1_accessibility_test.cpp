// What a screen reader learns about the window through Qt's accessibility
// interfaces: every list and field of both pages labelled by its caption,
// with its unit; the result labels labelled by their captions; the pressure
// fields' explanation; and that none of it changed a visible text.

#include "core/answer.h"
#include "core/calculator.h"
#include "page_controls.h"
#include "tests/platform/box_watchdog.h"
#include "ui/tform1.h"
#include "ui/window_font.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <string>
#include <utility>

namespace {

const char* const PressureToolTip = "Apsolutni radni tlak (Tlak okoliša + pretlak)";

// By role on every page.
struct Input {
    const char* role;
    const char* caption; // the label that names it
    const char* captionText;
    const char* description; // the unit first
};

// clang-format off
const Input Inputs[] = {
    {"sizeList",    "sizeCaption",        "Nazivni promjer:",      ""},
    {"mediumList",  "mediumCaption",      "Medij:",                ""},
    {"flow",        "flowCaption",        "Volumenski protok:",    "m³/h"},
    {"pressure",    "pressureCaption",    "Apsolutni radni tlak:", "bar, Apsolutni radni tlak (Tlak okoliša + pretlak)"},
    {"temperature", "temperatureCaption", "Temperatura medija:",   "°C"},
};

const Input Results[] = {
    {"pressureDrop", "pressureDropCaption", "Pad tlaka [mbar]:",                            ""},
    {"velocity",     "velocityCaption",     "Brzina strujanja na nazivnom promjeru [m/s]:", ""},
};
// clang-format on

constexpr int PageCount = static_cast<int>(tervalo::FilterTable.size());

template <typename Rows> void addRows(const Rows& rows)
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("row");
    for (int page = 0; page < PageCount; ++page) {
        for (int i = 0; i < int(std::size(rows)); ++i)
            QTest::addRow("page %d %s", page, rows[i].role) << page << i;
    }
}

QAccessibleInterface* accessibleOf(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The objects that label the interface, as a reader finds them.
QObjectList labelsOf(QAccessibleInterface* labelled)
{
    QObjectList labels;
    for (const auto& [other, relation] : labelled->relations(QAccessible::Label))
        labels.append(other->object());
    return labels;
}

// What a reader says for an object: the names of what labels it, else its
// own name; then its name, where it is not the label's text.
QString spoken(QAccessibleInterface* object)
{
    QStringList parts;
    for (const auto& [other, relation] : object->relations(QAccessible::Label))
        parts << other->text(QAccessible::Name);
    const QString name = object->text(QAccessible::Name);
    if (!parts.contains(name) && !name.isEmpty())
        parts << name;
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TForm1AccessibilityTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> m_form;

    template <typename T = QWidget> T* control(const char* name) const { return uniqueChild<T>(*m_form, name); }
    template <typename T = QWidget> T* onPage(int page, const char* role) const
    {
        return pageControl<T>(control<QTabWidget>("PageControl1"), page, role);
    }

private slots:
    void initTestCase() { substituteWindowFont(); }
    void init() { m_form = std::make_unique<TForm1>(); }
    void cleanup() { m_form.reset(); }

    void inputs_data() { addRows(Inputs); }

    // Labelled by its caption, named by it (a list through its edit part:
    // Qt names the list itself after the text it shows), with the unit in
    // its description; the caption is plain text with no mnemonic.
    void inputs()
    {
        QFETCH(int, page);
        QFETCH(int, row);
        const Input& expected = Inputs[row];
        QWidget* input = onPage(page, expected.role);
        auto* caption = onPage<QLabel>(page, expected.caption);
        QVERIFY(input && caption);
        QCOMPARE(caption->text(), QString::fromUtf8(expected.captionText));
        QCOMPARE(caption->buddy(), input);
        QVERIFY(!caption->text().contains(QLatin1Char('&')));
        QCOMPARE(caption->textFormat(), Qt::PlainText);

        QAccessibleInterface* accessible = accessibleOf(input);
        QVERIFY(accessible);
        QCOMPARE(labelsOf(accessible), QObjectList { caption });
        QCOMPARE(accessible->text(QAccessible::Description), QString::fromUtf8(expected.description));
        QCOMPARE(spoken(accessible).left(caption->text().size()), caption->text());

        if (auto* list = qobject_cast<QComboBox*>(input)) {
            QCOMPARE(accessible->role(), QAccessible::ComboBox);
            QAccessibleInterface* editPart = accessibleOf(list->lineEdit());
            QVERIFY(editPart);
            QCOMPARE(editPart->text(QAccessible::Name), caption->text());
            QCOMPARE(accessible->text(QAccessible::Value), list->currentText());
        } else {
            QCOMPARE(accessible->role(), QAccessible::EditableText);
            QCOMPARE(accessible->text(QAccessible::Name), caption->text());
        }
    }

    // The explanation of the pressure caption reaches the field it explains:
    // its tooltip for the pointer, its description for a reader.
    void pressureExplanation()
    {
        for (int page = 0; page < PageCount; ++page) {
            auto* caption = onPage<QLabel>(page, "pressureCaption");
            QWidget* field = caption->buddy();
            QCOMPARE(caption->toolTip(), QString::fromUtf8(PressureToolTip));
            QCOMPARE(field->toolTip(), caption->toolTip());
            QVERIFY(accessibleOf(field)->text(QAccessible::Description).endsWith(caption->toolTip()));
        }
    }

    void results_data() { addRows(Results); }

    void results()
    {
        QFETCH(int, page);
        QFETCH(int, row);
        const Input& expected = Results[row];
        auto* result = onPage<QLabel>(page, expected.role);
        auto* caption = onPage<QLabel>(page, expected.caption);
        QVERIFY(result && caption);
        QCOMPARE(caption->text(), QString::fromUtf8(expected.captionText));
        QCOMPARE(labelsOf(accessibleOf(result)), QObjectList { caption });
        m_form->setResultText(result, QStringLiteral("12.345"));
        QCOMPARE(spoken(accessibleOf(result)), caption->text() + QStringLiteral(" 12.345"));
    }

    void calculatedResultsAreSpokenWithTheirCaptions_data()
    {
        QTest::addColumn<int>("page");
        for (int page = 0; page < PageCount; ++page)
            QTest::addRow("page %d", page) << page;
    }

    // A calculation made with the keyboard and the mouse on each page (the
    // second size, the first gas): the reader hears each result after its
    // caption, and the results are the core's answer for that filter.
    void calculatedResultsAreSpokenWithTheirCaptions()
    {
        QFETCH(int, page);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        control<QTabWidget>("PageControl1")->setCurrentIndex(page);
        const auto pick = [&](const char* role, int downs) {
            auto* list = onPage<QComboBox>(page, role);
            list->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(list, Qt::Key_Down);
        };
        pick("sizeList", 2);
        pick("mediumList", 1);
        const tervalo::FilterRow& filter = tervalo::FilterTable[static_cast<std::size_t>(page)];
        QCOMPARE(onPage<QComboBox>(page, "sizeList")->currentText(), QString::fromUtf8(filter.sizes[1].label.data()));
        QCOMPARE(onPage<QComboBox>(page, "mediumList")->currentText(), QStringLiteral("Zrak"));
        for (const auto& [role, text] : { std::pair { "flow", "100" }, { "pressure", "2" }, { "temperature", "15" } }) {
            auto* field = onPage<QLineEdit>(page, role);
            field->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(field, text);
        }
        QTest::mouseClick(onPage(page, "calculate"), Qt::LeftButton);

        const tervalo::PointAnswer answer = tervalo::answerPoint({ filter.kind, 1, 0, { "100", "2", "15" } }, U'.');
        QCOMPARE(answer.verdict, tervalo::Verdict::Computed);
        if (page == 0) {
            QCOMPARE(answer.pressureDropText, std::string("8.569"));
            QCOMPARE(answer.velocityText, std::string("6.249"));
        }
        QCOMPARE(spoken(accessibleOf(onPage(page, "pressureDrop"))),
            QStringLiteral("Pad tlaka [mbar]: ") + QString::fromStdString(answer.pressureDropText));
        QCOMPARE(spoken(accessibleOf(onPage(page, "velocity"))),
            QStringLiteral("Brzina strujanja na nazivnom promjeru [m/s]: ")
                + QString::fromStdString(answer.velocityText));
    }

    // Named where no caption stands: the pictures after their pages, the
    // button by its text.
    void uncaptionedControls()
    {
        auto* pages = control<QTabWidget>("PageControl1");
        for (int page = 0; page < pages->count(); ++page) {
            QWidget* picture = pageControl(pages, page, "picture");
            QWidget* button = pageControl(pages, page, "calculate");
            QVERIFY(picture && button);
            QCOMPARE(accessibleOf(picture)->text(QAccessible::Name), pages->tabText(page));
            QCOMPARE(accessibleOf(button)->text(QAccessible::Name), QStringLiteral("Izračunaj"));
        }
    }
};

// A box that a mistake opens (the warning, when a calculation misses an
// input) is closed and fails its test, instead of holding the test in the
// box's loop until the test's time runs out.
TERVALO_WATCHED_TEST_MAIN(TForm1AccessibilityTest)
#include "tform1_accessibility_test.moc"
