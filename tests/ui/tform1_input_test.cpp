// When the window raises its events: a field left, a page switched, a button
// pressed, a list changed, medium completion. A field holding 12x makes every
// run of its handler visible as an error box.

#include "core/answer.h"
#include "core/calculator.h"
#include "tests/ui/event_support.h"
#include "ui/platform/warning_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWheelEvent>

namespace {

using tervalo::FilterKind;

const QString Bad = QStringLiteral("'12x' is not a valid floating point value.");

enum Move {
    TabKey,
    ShiftTab,
    ClickSizeList,
    ClickField,
    ClickButton,
    ClickOtherTab,
    ClickActiveTab,
    CtrlTab,
    ClickLabel,
    ClickPicture,
    ClickEmptyPage,
    OtherWindow,
    BoxOpens,
};

QString expected(FilterKind kind, int size, int medium, const char* flow, const char* pressure, const char* temperature)
{
    const tervalo::PointAnswer result
        = tervalo::answerPoint({ kind, size, medium, { flow, pressure, temperature } }, U'.');
    return QString::fromStdString(result.pressureDropText) + QLatin1Char('|')
        + QString::fromStdString(result.velocityText);
}

} // namespace

class TForm1InputTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    TForm1::PageControls page(FilterKind kind = FilterKind::Straight) const { return m_form->controlsOf(kind); }
    QWidget* named(const char* name) const { return m_form->findChild<QWidget*>(QString::fromLatin1(name)); }
    QTabWidget* pages() const { return m_form->findChild<QTabWidget*>(QStringLiteral("PageControl1")); }

    void badFlow()
    {
        typeInto(page().flow, "12x");
        QCOMPARE(QApplication::focusWidget(), page().flow);
    }

private slots:
    void init()
    {
        m_form = openWindow();
        QVERIFY(m_form);
    }
    void cleanup() { m_form.reset(); }

    void fieldLeft_data()
    {
        QTest::addColumn<int>("move");
        QTest::addColumn<int>("runs");
        QTest::addColumn<QString>("focusOn"); // where the focus ends; empty: not checked
        // clang-format off
        QTest::newRow("Tab") << int(TabKey) << 1 << "Edit2";
        QTest::newRow("Shift+Tab") << int(ShiftTab) << 1 << "ComboBox2";
        QTest::newRow("click on a list") << int(ClickSizeList) << 1 << "ComboBox1";
        QTest::newRow("click on a field") << int(ClickField) << 1 << "Edit3";
        QTest::newRow("click on the button") << int(ClickButton) << 1 << "Button1";
        QTest::newRow("click on the other tab") << int(ClickOtherTab) << 1 << "tab strip";
        QTest::newRow("click on the active tab") << int(ClickActiveTab) << 1 << "tab strip";
        QTest::newRow("Ctrl+Tab") << int(CtrlTab) << 1 << "tab strip";
        QTest::newRow("click on a label") << int(ClickLabel) << 0 << "Edit1";
        QTest::newRow("click on a picture") << int(ClickPicture) << 0 << "Edit1";
        QTest::newRow("click on the page") << int(ClickEmptyPage) << 0 << "Edit1";
        QTest::newRow("window deactivated") << int(OtherWindow) << 0 << "";
        QTest::newRow("a box opens") << int(BoxOpens) << 0 << "Edit1";
        // clang-format on
    }

    // A field is left when the focus moves to another control of the window,
    // and only then; an error while it is left does not hold the focus back.
    void fieldLeft()
    {
        QFETCH(int, move);
        QFETCH(int, runs);
        QFETCH(QString, focusOn);
        badFlow();
        BoxRecorder boxes;
        QWidget other;
        switch (move) {
        case TabKey:
            QTest::keyClick(page().flow, Qt::Key_Tab);
            break;
        case ShiftTab:
            QTest::keyClick(page().flow, Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case ClickSizeList:
            clickInto(page().sizeList);
            break;
        case ClickField:
            clickInto(page().temperature);
            break;
        case ClickButton:
            clickInto(page().calculate);
            break;
        case ClickOtherTab:
            clickTab(*m_form, 1);
            break;
        case ClickActiveTab:
            clickTab(*m_form, 0);
            break;
        case CtrlTab:
            QTest::keyClick(page().flow, Qt::Key_Tab, Qt::ControlModifier);
            break;
        case ClickLabel:
            clickInto(named("Label3"));
            break;
        case ClickPicture:
            clickInto(named("Image1"));
            break;
        case ClickEmptyPage:
            QTest::mouseClick(named("TabSheet1"), Qt::LeftButton, {}, QPoint(250, 190));
            break;
        case OtherWindow:
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            break;
        case BoxOpens:
            tervalo::platform::showWarning(QStringLiteral("box"));
            break;
        }
        const QStringList errors = boxes.texts().filter(Bad);
        QCOMPARE(errors.size(), runs);
        if (focusOn == QLatin1String("tab strip"))
            QVERIFY(focusLandsOn(tabStripOf(*m_form)));
        else if (!focusOn.isEmpty())
            QVERIFY(focusLandsOn(named(qPrintable(focusOn))));
    }

    // The field on the old page is left while that page is still current,
    // then the page switches and the new page takes the state in: the new
    // flow shows on page 0, and page 1 clears its labels silently though the
    // state still holds page 0's numbers. Back on page 0 its results return.
    void pageSwitchOrder()
    {
        QVERIFY(fillPage(*m_form, FilterKind::Straight, 1, 0, "100", "2", "15"));
        typeInto(page().flow, "200");
        BoxRecorder boxes;
        clickTab(*m_form, 1);
        QCOMPARE(m_form->activeFilter(), FilterKind::Angled);
        const QString page0 = expected(FilterKind::Straight, 1, 0, "200", "2", "15");
        QCOMPARE(resultsOf(page()), page0);
        QCOMPARE(resultsOf(page(FilterKind::Angled)), QStringLiteral("|"));
        QCOMPARE(boxes.boxes.size(), 0);

        // Page 1 keeps its own selections and texts.
        QVERIFY(pickRow(page(FilterKind::Angled).sizeList, 1));
        QCOMPARE(page(FilterKind::Angled).flow->text(), QString());
        QCOMPARE(page().sizeList->currentIndex(), 1);
        QTest::keyClick(page(FilterKind::Angled).sizeList, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_form->activeFilter(), FilterKind::Straight);
        QCOMPARE(resultsOf(page()), page0);
        QCOMPARE(boxes.boxes.size(), 0);
    }

    void pageSwitchKeys_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("page");
        const int ctrl = int(Qt::ControlModifier);
        const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
        const int last = int(tervalo::FilterTable.size()) - 1;
        // clang-format off
        QTest::newRow("Ctrl+Tab on the button") << "Button1" << int(Qt::Key_Tab) << ctrl << 1;
        QTest::newRow("Ctrl+Tab on a list") << "ComboBox2" << int(Qt::Key_Tab) << ctrl << 1;
        QTest::newRow("Ctrl+Shift+Tab wraps") << "Edit3" << int(Qt::Key_Backtab) << ctrlShift << last;
        QTest::newRow("Right on the tab strip") << "tab strip" << int(Qt::Key_Right) << 0 << 1;
        // clang-format on
    }

    // Every way to switch by key runs the page change, which takes in the
    // new page's fields: its flow, 12x, is reported again on arrival.
    void pageSwitchKeys()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, page);
        BoxRecorder boxes;
        clickTab(*m_form, page);
        typeInto(this->page(tervalo::filterKindAt(page)).flow, "12x");
        clickTab(*m_form, 0);
        QCOMPARE(boxes.texts(), QStringList { Bad });
        QWidget* start = from == QLatin1String("tab strip") ? tabStripOf(*m_form) : named(qPrintable(from));
        start->setFocus(Qt::TabFocusReason);
        QVERIFY(focusLandsOn(start));
        QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(pages()->currentIndex(), page);
        QCOMPARE(boxes.texts(), (QStringList { Bad, Bad }));
    }

    // A click on the tab that is already active changes nothing.
    void activeTabClickIsNoSwitch()
    {
        typeInto(page().flow, "12x");
        BoxRecorder boxes;
        clickTab(*m_form, 0); // leaves the field: one error
        QVERIFY(focusLandsOn(tabStripOf(*m_form)));
        clickTab(*m_form, 0); // no page change, no second run
        QWheelEvent wheel(QPointF(10, 5), tabStripOf(*m_form)->mapToGlobal(QPointF(10, 5)), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(tabStripOf(*m_form), &wheel);
        QCOMPARE(boxes.texts(), QStringList { Bad });
        QCOMPARE(pages()->currentIndex(), 0);
    }

    // A press on the button whose focus change opened the error box does not
    // count: under X the box swallows the release, and the button must not
    // stay down or click later.
    void pressAfterErrorBoxDoesNotClick()
    {
        badFlow();
        BoxRecorder boxes;
        QPushButton* button = page().calculate;
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(boxes.texts(), QStringList { Bad });
        QVERIFY(!button->isDown());
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(boxes.texts(), QStringList { Bad });
        // The next click is a click: it takes the fields in, and 12x again.
        QVERIFY(focusLandsOn(button));
        clickInto(button);
        QCOMPARE(boxes.texts(), (QStringList { Bad, Bad }));
    }

    void listChange_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("results"); // "DN80": DN80's; empty: cleared
        // clang-format off
        QTest::newRow("pick from the drop-down") << "pick" << "DN80" << 2 << "DN80";
        QTest::newRow("arrow key") << "down" << "DN80" << 2 << "DN80";
        QTest::newRow("typing") << "type" << "DN50x" << -1 << "";
        QTest::newRow("deleting") << "backspace" << "DN5" << -1 << "";
        QTest::newRow("cutting") << "cut" << "" << -1 << "";
        QTest::newRow("pasting a row's text") << "paste" << "DN80" << -1 << "";
        QTest::newRow("typing, then leaving") << "type and Tab" << "DN50x" << -1 << "";
        // clang-format on
    }

    // The size list raises its change for each of these, with the position
    // it shows: typed text is no row, whatever it reads.
    void listChange()
    {
        QFETCH(QString, action);
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(QString, results);
        QVERIFY(fillPage(*m_form, FilterKind::Straight, 1, 0, "100", "2", "15"));
        QComboBox* list = page().sizeList;
        BoxRecorder boxes;
        if (action == QLatin1String("pick")) {
            QVERIFY(pickRow(list, 2));
        } else {
            clickInto(list);
            QTest::keyClick(list, Qt::Key_End);
            if (action == QLatin1String("down")) {
                QTest::keyClick(list, Qt::Key_Down);
            } else if (action.startsWith(QLatin1String("type"))) {
                QTest::keyClicks(list, "x");
            } else if (action == QLatin1String("backspace")) {
                QTest::keyClick(list, Qt::Key_Backspace);
            } else if (action == QLatin1String("cut")) {
                QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(list, Qt::Key_X, Qt::ControlModifier);
            } else if (action == QLatin1String("paste")) {
                QGuiApplication::clipboard()->setText(QStringLiteral("DN80"));
                QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
            }
            if (action.endsWith(QLatin1String("Tab")))
                QTest::keyClick(list, Qt::Key_Tab);
        }
        QCOMPARE(list->currentText(), text);
        QCOMPARE(list->currentIndex(), position);
        QCOMPARE(resultsOf(page()),
            results.isEmpty() ? QStringLiteral("|") : expected(FilterKind::Straight, 2, 0, "100", "2", "15"));
        QCOMPARE(boxes.boxes.size(), 0);
    }

    // Typing a row's exact text and leaving the list selects nothing: Qt's
    // own match on leaving would be a change nobody made.
    void typedRowTextStaysUnselected()
    {
        QVERIFY(fillPage(*m_form, FilterKind::Straight, 1, 0, "100", "2", "15"));
        QComboBox* list = page().sizeList;
        clickInto(list);
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(list, "DN50");
        QTest::keyClick(list, Qt::Key_Return);
        QTest::keyClick(list, Qt::Key_Tab);
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(resultsOf(page()), QStringLiteral("|"));
    }

    // The medium list completes on the window too: "pr" selects Propan, whose
    // density the results then use.
    void mediumCompletionSelectsTheRow()
    {
        QVERIFY(fillPage(*m_form, FilterKind::Straight, 1, 0, "100", "2", "15"));
        QComboBox* list = page().mediumList;
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(list, "pr");
        QCOMPARE(list->currentText(), QStringLiteral("propan"));
        QCOMPARE(list->currentIndex(), 3);
        QCOMPARE(resultsOf(page()), expected(FilterKind::Straight, 1, 3, "100", "2", "15"));
        QTest::keyClick(list, Qt::Key_Backspace);
        QCOMPARE(list->currentText(), QStringLiteral("pr"));
        QCOMPARE(resultsOf(page()), QStringLiteral("|"));
    }
};

TERVALO_EVENT_TEST_MAIN(TForm1InputTest)
#include "tform1_input_test.moc"
