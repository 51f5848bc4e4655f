// The window's handlers end to end, through real input: the results, the
// warning and who draws it, the error box, Enter in a field, the decimal
// symbol.

#include "core/answer.h"
#include "core/calculator.h"
#include "tests/platform/user_locale.h"
#include "tests/ui/event_support.h"
#include "tests/ui/filter_file_support.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QLocale>
#include <QMenu>

namespace {

using tervalo::FilterKind;

constexpr int DN50 = 1;
constexpr int DN80 = 2;
constexpr int Zrak = 0;
const QString WarningText = QStringLiteral("Niste definirali sve potrebne parametre za izračun.");
// The test's executable is TForm1_events: its title keeps the first letter.
const QString ErrorCaption = QStringLiteral("Tform1_events");

// The texts the verified core gives for a fresh window's point.
QString expected(FilterKind kind, int size, int medium, const char* flow, const char* pressure, const char* temperature,
    char32_t symbol = U'.')
{
    const tervalo::PointAnswer result
        = tervalo::answerPoint({ kind, size, medium, { flow, pressure, temperature } }, symbol);
    return QString::fromStdString(result.pressureDropText) + QLatin1Char('|')
        + QString::fromStdString(result.velocityText);
}

// The page the tests work on: the straight filter's, or with a filter file
// in force the file's first, whose sizes 1 and 2 and whose DN50 restate the
// straight filter's.
FilterKind tested()
{
    const auto types = tervalo::filterTypes();
    return types.size() > tervalo::FilterTable.size() ? types[tervalo::FilterTable.size()].kind : FilterKind::Straight;
}

enum Action { TabOutOfField, EnterInField, PickSize, SwitchPage, ClickButton, SpaceOnButton, EnterOnButton };

enum CopyWay { ContextMenu, CtrlC };
// Where the focus is when the result is copied.
enum CopyFocus { OnButton, InFieldUnselected, InFieldSelected, InSizeList, OnTabStrip };

// A change of the regional settings, as the system announces it.
void announceLocale(const QLocale& locale)
{
    tervalo::test::announceUserLocale(locale);
}

} // namespace

class TForm1EventsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    TForm1::PageControls page(FilterKind kind = tested()) const { return m_form->controlsOf(kind); }

    void fillWorkedExample(FilterKind kind = tested())
    {
        QVERIFY(fillPage(*m_form, kind, DN50, Zrak, "100", "2", "15"));
    }

private slots:
    void init()
    {
        m_form = openWindow();
        QVERIFY(m_form);
        if (tested() != FilterKind::Straight) {
            clickTab(*m_form, static_cast<int>(tested()));
            QCOMPARE(m_form->activeFilter(), tested());
        }
    }
    void cleanup()
    {
        m_form.reset();
        announceLocale(QLocale::c());
    }

    void workedExample_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("pressure");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<QString>("results");
        // clang-format off
        QTest::newRow("DN50 Zrak 100 2 15") << 0 << "100" << "2" << "15" << "8.569|6.249";
        QTest::newRow("negative pressure") << 0 << "100" << "-2" << "15" << "-8.569|-6.249";
        QTest::newRow("spaces around a number") << 0 << " 100 " << "2" << "  15" << "8.569|6.249";
        QTest::newRow("temperature 0") << 0 << "100" << "2" << "0" << expected(tested(), DN50, Zrak, "100", "2", "0");
        QTest::newRow("angled page") << 1 << "100" << "2" << "15" << expected(FilterKind::Angled, DN50, Zrak, "100", "2", "15");
        // clang-format on
    }

    // Picking, typing and leaving the last field shows both results.
    void workedExample()
    {
        QFETCH(int, kind);
        QFETCH(QString, flow);
        QFETCH(QString, pressure);
        QFETCH(QString, temperature);
        QFETCH(QString, results);
        const auto filter = kind == 0 ? tested() : static_cast<FilterKind>(kind);
        if (filter == FilterKind::Angled) {
            clickTab(*m_form, 1);
            QCOMPARE(m_form->activeFilter(), FilterKind::Angled);
        }
        BoxRecorder boxes;
        QVERIFY(fillPage(*m_form, filter, DN50, Zrak, flow, pressure, temperature));
        QCOMPARE(resultsOf(page(filter)), results);
        QCOMPARE(boxes.boxes.size(), 0);
    }

    // Choosing DN80 with nothing else set calculates and clears, silently.
    void sizeAloneClearsSilently()
    {
        BoxRecorder boxes;
        QVERIFY(pickRow(page().sizeList, DN80));
        QCOMPARE(resultsOf(page()), QStringLiteral("|"));
        QCOMPARE(boxes.boxes.size(), 0);
    }

    // The button on an empty page warns: the platform's dialog with its
    // caption, icon, text and buttons; the labels are empty afterwards.
    void buttonOnEmptyPageWarns()
    {
        BoxRecorder boxes;
        clickInto(page().calculate);
        QCOMPARE(boxes.boxes.size(), 1);
        const SeenBox& warning = boxes.boxes.front();
        QCOMPARE(warning.caption, QStringLiteral("Warning"));
        QCOMPARE(warning.icon, QMessageBox::Warning);
        QCOMPARE(warning.text, WarningText);
        QCOMPARE(warning.buttons, (QStringList { "OK", "Cancel" }));
        QCOMPARE(warning.defaultButton, QStringLiteral("OK"));
        QCOMPARE(resultsOf(page()), QStringLiteral("|"));
    }

    void onlyTheButtonWarns_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("warnings");
        // clang-format off
        QTest::newRow("Tab out of a field") << int(TabOutOfField) << 0;
        QTest::newRow("Enter in a field") << int(EnterInField) << 0;
        QTest::newRow("size picked") << int(PickSize) << 0;
        QTest::newRow("page switched") << int(SwitchPage) << 0;
        QTest::newRow("button clicked") << int(ClickButton) << 1;
        QTest::newRow("Space on the button") << int(SpaceOnButton) << 1;
        QTest::newRow("Enter on the button") << int(EnterOnButton) << 1;
        // clang-format on
    }

    // Every way to calculate on an incomplete page clears the labels; only a
    // calculate button's own run draws the warning.
    void onlyTheButtonWarns()
    {
        QFETCH(int, action);
        QFETCH(int, warnings);
        BoxRecorder boxes;
        clickInto(page().flow);
        QTest::keyClicks(page().flow, "100");
        switch (action) {
        case TabOutOfField:
            QTest::keyClick(page().flow, Qt::Key_Tab);
            break;
        case EnterInField:
            QTest::keyClick(page().flow, Qt::Key_Return);
            break;
        case PickSize:
            QVERIFY(pickRow(page().sizeList, DN50));
            break;
        case SwitchPage:
            clickTab(*m_form, 1);
            break;
        case ClickButton:
            clickInto(page().calculate);
            break;
        case SpaceOnButton:
        case EnterOnButton:
            page().calculate->setFocus(Qt::TabFocusReason);
            boxes.boxes.clear(); // leaving the field calculated silently
            QTest::keyClick(page().calculate, action == SpaceOnButton ? Qt::Key_Space : Qt::Key_Return);
            break;
        }
        QCOMPARE(boxes.boxes.size(), warnings);
        QCOMPARE(boxes.texts(), QStringList(warnings, WarningText));
        QCOMPARE(resultsOf(page(m_form->activeFilter())), QStringLiteral("|"));
    }

    // A click on the button while a field has the focus calculates for the
    // field first, then for the button: clearing the temperature and clicking
    // clears the labels silently on the way to the button, and only the
    // button's own run warns, although Temperature still holds 15.
    void clickWhileAFieldHasTheFocusRunsTwice()
    {
        fillWorkedExample();
        typeInto(page().temperature, QString());
        BoxRecorder boxes([this] { return resultsOf(page()); });
        clickInto(page().calculate);
        QCOMPARE(boxes.texts(), QStringList { WarningText });
        QCOMPARE(boxes.boxes.front().whileOpen, QStringLiteral("|"));
        QCOMPARE(resultsOf(page()), QStringLiteral("|"));
    }

    // The same click with a valid new flow in the focused field: the field's
    // run takes it in, the button's run agrees, no box.
    void clickTakesTheFocusedFieldIn()
    {
        fillWorkedExample();
        typeInto(page().flow, "200");
        BoxRecorder boxes;
        clickInto(page().calculate);
        QCOMPARE(boxes.boxes.size(), 0);
        QCOMPARE(resultsOf(page()), expected(tested(), DN50, Zrak, "200", "2", "15"));
    }

    void resultsSelectableWithTheMouse_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("straight page") << 0;
        QTest::newRow("angled page") << 1;
    }

    // A result can be dragged over and copied; the label takes no focus, so
    // the field with new text in it is not left and nothing is calculated.
    void resultsSelectableWithTheMouse()
    {
        QFETCH(int, kind);
        const auto filter = kind == 0 ? tested() : static_cast<FilterKind>(kind);
        if (filter == FilterKind::Angled)
            clickTab(*m_form, 1);
        QVERIFY(fillPage(*m_form, filter, DN50, Zrak, "100", "2", "15"));
        const QStringList results = resultsOf(page(filter)).split(QLatin1Char('|'));
        typeInto(page(filter).flow, "200");
        for (QLabel* label : { page(filter).pressureDrop, page(filter).velocity }) {
            const int y = label->height() / 2;
            QTest::mousePress(label, Qt::LeftButton, {}, QPoint(0, y));
            QTest::mouseMove(label, QPoint(label->width() - 1, y));
            QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() - 1, y));
            QCOMPARE(label->selectedText(), label == page(filter).pressureDrop ? results[0] : results[1]);
            QCOMPARE(QApplication::focusWidget(), page(filter).flow);
        }
        QCOMPARE(resultsOf(page(filter)), results.join(QLatin1Char('|')));
    }

    void resultsCopied_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<QStringList>("dragged"); // the results selected with the mouse, in turn
        QTest::addColumn<QString>("target"); // the result whose menu opens, or whose start is selected
        QTest::addColumn<int>("partly"); // that many letters selected from the target's start, 0 for none
        QTest::addColumn<int>("focus");
        QTest::addColumn<QString>("copied"); // a result, its first letters ("velocity:3"), "field" or "nothing"
        const QStringList none;
        const QStringList drop { QStringLiteral("pressureDrop") };
        // clang-format off
        QTest::newRow("menu, nothing selected")      << int(ContextMenu) << none << "pressureDrop" << 0 << int(OnButton)          << "pressureDrop";
        QTest::newRow("menu, part selected")         << int(ContextMenu) << none << "velocity"     << 3 << int(InFieldUnselected) << "velocity:3";
        QTest::newRow("menu, the other selected")    << int(ContextMenu) << drop << "velocity"     << 0 << int(OnButton)          << "velocity";
        QTest::newRow("Ctrl+C on the button")        << int(CtrlC)       << drop << ""             << 0 << int(OnButton)          << "pressureDrop";
        QTest::newRow("Ctrl+C in a field")           << int(CtrlC)       << drop << ""             << 0 << int(InFieldUnselected) << "pressureDrop";
        QTest::newRow("Ctrl+C in a list")            << int(CtrlC)       << drop << ""             << 0 << int(InSizeList)        << "pressureDrop";
        QTest::newRow("Ctrl+C on the tab strip")     << int(CtrlC)       << drop << ""             << 0 << int(OnTabStrip)        << "pressureDrop";
        QTest::newRow("Ctrl+C, part selected")       << int(CtrlC)       << none << "velocity"     << 3 << int(OnButton)          << "velocity:3";
        QTest::newRow("Ctrl+C, the last selected")   << int(CtrlC)       << QStringList { "pressureDrop", "velocity" } << "" << 0 << int(OnButton) << "velocity";
        QTest::newRow("Ctrl+C, field's own first")   << int(CtrlC)       << drop << ""             << 0 << int(InFieldSelected)   << "field";
        QTest::newRow("Ctrl+C, nothing selected")    << int(CtrlC)       << none << ""             << 0 << int(OnButton)          << "nothing";
        // clang-format on
    }

    // A result reaches the clipboard from its context menu (what is selected
    // in it, else all of it) and with Ctrl+C wherever the focus is (what is
    // selected in a result, unless the focused field has a selection of its
    // own); the focus stays where it was and nothing is calculated.
    void resultsCopied()
    {
        QFETCH(int, way);
        QFETCH(QStringList, dragged);
        QFETCH(QString, target);
        QFETCH(int, partly);
        QFETCH(int, focus);
        QFETCH(QString, copied);
        fillWorkedExample();
        const TForm1::PageControls p = page();
        const QString shown = resultsOf(p);
        const auto result
            = [&](const QString& role) { return role == QLatin1String("velocity") ? p.velocity : p.pressureDrop; };
        QWidget* focused = nullptr;
        switch (static_cast<CopyFocus>(focus)) {
        case OnButton:
            focused = p.calculate;
            break;
        case InFieldUnselected:
            focused = p.flow;
            break;
        case InFieldSelected:
            focused = p.flow;
            break;
        case InSizeList:
            focused = p.sizeList;
            break;
        case OnTabStrip:
            focused = tabStripOf(*m_form);
            break;
        }
        focused->setFocus(focus == InFieldSelected ? Qt::TabFocusReason : Qt::MouseFocusReason);
        QVERIFY(focusLandsOn(focused));
        QCOMPARE(p.flow->hasSelectedText(), focus == InFieldSelected);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));

        for (const QString& role : dragged) {
            QLabel* label = result(role);
            const int y = label->height() / 2;
            QTest::mousePress(label, Qt::LeftButton, {}, QPoint(0, y));
            QTest::mouseMove(label, QPoint(label->width() - 1, y));
            QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() - 1, y));
            QCOMPARE(label->selectedText(), label->text());
        }
        if (partly > 0)
            result(target)->setSelection(0, partly);

        if (way == ContextMenu) {
            QLabel* label = result(target);
            const QPoint at(2, label->height() / 2);
            QContextMenuEvent request(QContextMenuEvent::Mouse, at, label->mapToGlobal(at));
            QApplication::sendEvent(label, &request);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QCOMPARE(menu->actions().size(), 1);
            QAction* copy = menu->actions().front();
            QCOMPARE(copy->text(), QStringLiteral("&Copy\tCtrl+C"));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
            QVERIFY(waitUnlessFailed([] { return !QApplication::activePopupWidget(); }));
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        }

        const QString text = QGuiApplication::clipboard()->text();
        if (copied == QLatin1String("field"))
            QCOMPARE(text, p.flow->text());
        else if (copied == QLatin1String("nothing"))
            QCOMPARE(text, QStringLiteral("before"));
        else if (copied.contains(QLatin1Char(':')))
            QCOMPARE(text,
                result(copied.section(QLatin1Char(':'), 0, 0))
                    ->text()
                    .left(copied.section(QLatin1Char(':'), 1).toInt()));
        else
            QCOMPARE(text, result(copied)->text());
        QVERIFY(!text.isEmpty());
        QVERIFY(focusLandsOn(focused));
        QCOMPARE(resultsOf(p), shown);
    }

    void errors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("12x") << "12x" << "'12x' is not a valid floating point value.";
        QTest::newRow("1 000") << "1 000" << "'1 000' is not a valid floating point value.";
        QTest::newRow("1e5000") << "1e5000" << "'1e5000' is not a valid floating point value.";
        QTest::newRow("sign alone") << "-" << "'-' is not a valid floating point value.";
        QTest::newRow("markup") << "<b>1</b>" << "'<b>1</b>' is not a valid floating point value.";
        QTest::newRow("1e400") << "1e400" << "Floating point overflow.";
        // clang-format on
    }

    // A flow that cannot be stored, left with Tab: the application's error
    // box, the old results kept, and the focus where Tab sent it.
    void errors()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        fillWorkedExample();
        typeInto(page().flow, text);
        BoxRecorder boxes;
        QTest::keyClick(page().flow, Qt::Key_Tab);
        QCOMPARE(boxes.boxes.size(), 1);
        const SeenBox& error = boxes.boxes.front();
        QCOMPARE(error.text, message);
        QCOMPARE(error.caption, ErrorCaption);
        QCOMPARE(error.icon, QMessageBox::Critical);
        QCOMPARE(error.buttons, QStringList { "OK" });
        QCOMPARE(resultsOf(page()), QStringLiteral("8.569|6.249"));
        QVERIFY(focusLandsOn(page().pressure));
    }

    // -273 makes the pressure-drop divisor zero: the fault is reported and
    // the old results stay.
    void arithmeticFault()
    {
        fillWorkedExample();
        typeInto(page().temperature, "-273");
        BoxRecorder boxes;
        QTest::keyClick(page().temperature, Qt::Key_Tab);
        QCOMPARE(boxes.texts(), QStringList { "Floating point division by zero." });
        QCOMPARE(resultsOf(page()), QStringLiteral("8.569|6.249"));
    }

    // A valid new flow before an invalid pressure is stored, and nothing
    // after it: the labels keep the old results, and the next calculation,
    // from a medium change, uses flow 200 with the old pressure.
    void validFlowThenInvalidPressure()
    {
        fillWorkedExample();
        BoxRecorder boxes;
        typeInto(page().pressure, "x");
        typeInto(page().flow, "200");
        QTest::keyClick(page().flow, Qt::Key_Tab);
        QCOMPARE(boxes.texts(), QStringList(2, "'x' is not a valid floating point value."));
        QCOMPARE(resultsOf(page()), QStringLiteral("8.569|6.249"));
        QVERIFY(pickRow(page().mediumList, 1));
        QVERIFY(pickRow(page().mediumList, Zrak));
        QCOMPARE(resultsOf(page()), expected(tested(), DN50, Zrak, "200", "2", "15"));
    }

    // Enter in a field takes the fields in first, as leaving one does.
    void enterTakesTheFieldsIn()
    {
        fillWorkedExample();
        typeInto(page().flow, "200");
        BoxRecorder boxes;
        QTest::keyClick(page().flow, Qt::Key_Return);
        QCOMPARE(resultsOf(page()), expected(tested(), DN50, Zrak, "200", "2", "15"));
        QCOMPARE(QApplication::focusWidget(), page().flow);
        QTest::keyClick(page().flow, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(boxes.boxes.size(), 0);
        QCOMPARE(page().flow->text(), QStringLiteral("200"));

        typeInto(page().flow, "12x");
        QTest::keyClick(page().flow, Qt::Key_Return);
        QCOMPARE(boxes.texts(), QStringList { "'12x' is not a valid floating point value." });
        QCOMPARE(resultsOf(page()), expected(tested(), DN50, Zrak, "200", "2", "15"));
        QVERIFY(focusLandsOn(page().flow));
    }

    // Other characters only type; none of them calculates.
    void otherKeysOnlyType()
    {
        fillWorkedExample();
        clickInto(page().flow);
        QTest::keyClick(page().flow, Qt::Key_End);
        QTest::keyClicks(page().flow, "0");
        QCOMPARE(page().flow->text(), QStringLiteral("1000"));
        QCOMPARE(resultsOf(page()), QStringLiteral("8.569|6.249"));
    }

    void decimalSymbol_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("pressure");
        QTest::addColumn<QString>("results"); // empty: the text is rejected
        // clang-format off
        QTest::newRow("comma: 2,5") << "hr_HR" << "2,5" << expected(tested(), DN50, Zrak, "100", "2,5", "15", U',');
        QTest::newRow("comma: 2.5") << "hr_HR" << "2.5" << QString();
        QTest::newRow("point: 2.5") << "en_US" << "2.5" << expected(tested(), DN50, Zrak, "100", "2.5", "15");
        QTest::newRow("point: 2,5") << "en_US" << "2,5" << QString();
        // clang-format on
    }

    // The symbol is read again when the settings change; entry and results
    // both follow it.
    void decimalSymbol()
    {
        QFETCH(QString, locale);
        QFETCH(QString, pressure);
        QFETCH(QString, results);
        announceLocale(QLocale(locale));
        fillWorkedExample();
        const QString old = resultsOf(page());
        QVERIFY(old.contains(locale == QLatin1String("hr_HR") ? QLatin1Char(',') : QLatin1Char('.')));
        typeInto(page().pressure, pressure);
        BoxRecorder boxes;
        QTest::keyClick(page().pressure, Qt::Key_Tab);
        if (results.isEmpty()) {
            QCOMPARE(boxes.texts(),
                QStringList { QStringLiteral("'%1' is not a valid floating point value.").arg(pressure) });
            QCOMPARE(resultsOf(page()), old);
        } else {
            QCOMPARE(boxes.boxes.size(), 0);
            QCOMPARE(resultsOf(page()), results);
            QVERIFY(results.contains(locale == QLatin1String("hr_HR") ? QLatin1Char(',') : QLatin1Char('.')));
        }
    }
};

TERVALO_EVENT_TEST_MAIN(TForm1EventsTest)
#include "tform1_events_test.moc"
