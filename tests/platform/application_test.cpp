/*
 * Drives the one shared Application object through real windows and modal boxes, checking titles,
 * error boxes, exception guarding, focus and the run loop. A box test hands probeModalBox an
 * action that should open a box and a second callable that closes it, then checks the SeenBox that
 * comes back. FieldWindow supplies focusable fields, and its FocusLog records what the focus did
 * meanwhile. Qt Test runs the slots in declaration order, which matters here: the form test needs
 * a program without a main form, and the exception that escapes a handler comes last.
 */
#include "test_main.h"

#include "core/errors.h"
#include "fixed_translator.h"
#include "modal_box_probe.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>
#include <stdexcept>

using tervalo::platform::Application;

namespace {

// Records the focus events of the widgets it is installed on.
class FocusLog : public QObject {
public:
    struct Entry {
        // Kept only to compare identity with a field.
        QObject* widget;
        QEvent::Type type;
        Qt::FocusReason reason;
    };
    QList<Entry> entries;
    // Called synchronously while a FocusOut is being delivered, so it can stand in for a handler
    // that runs when a field is left. Empty means log only.
    std::function<void(QObject*, QFocusEvent*)> onFocusOut;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            auto* focus = static_cast<QFocusEvent*>(event);
            // Appended before the hook runs, so focus events caused by a box the hook opens come
            // later in the list.
            entries.append({ watched, event->type(), focus->reason() });
            if (event->type() == QEvent::FocusOut && onFocusOut)
                onFocusOut(watched, focus);
        }
        // False passes the event on to the widget; true would swallow it and change the focus
        // behaviour under test.
        return false;
    }
};

// A window built like the calculator's: fields on a page of a tab widget.
struct FieldWindow {
    QWidget window;
    QTabWidget* pages;
    QLineEdit* first;
    QLineEdit* second;
    // Declared after window and so destroyed before it. Qt drops the filters of a destroyed
    // object, so the children that window then deletes no longer report here.
    FocusLog log;

    FieldWindow()
    {
        pages = new QTabWidget(&window);
        // Created without a parent; addTab() gives it one, and from then on window owns it through
        // pages.
        auto* page = new QWidget;
        first = new QLineEdit(page);
        second = new QLineEdit(page);
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(first);
        layout->addWidget(second);
        pages->addTab(page, QStringLiteral("Filtar"));
        pages->addTab(new QWidget, QStringLiteral("Drugi"));
        new QVBoxLayout(&window);
        window.layout()->addWidget(pages);
        // Off the middle of the screen, so that a box centred on it is not
        // centred on the screen.
        window.setGeometry(20, 20, 240, 160);
        // The tab widget and its bar are watched too, so that focus resting on them on its way
        // back to a field shows up as extra entries.
        const QList<QWidget*> watched { pages, first, second, pages->tabBar() };
        for (QWidget* widget : watched)
            widget->installEventFilter(&log);
        window.show();
        // Activation may arrive only later through the event loop, which is why tests that depend
        // on it first wait for activeWindow().
        window.activateWindow();
    }
};

// Throws from event() itself, with no guarded() in between, so the exception reaches whatever
// delivered the event.
class ThrowingObject : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw tervalo::DivisionByZeroError();
        return QObject::event(event);
    }
};

// Takes only the offending text; the error builds the sentence around it, so "12x" is shown as
// "'12x' is not a valid floating point value."
void throwConversion(const char* text)
{
    throw tervalo::ConversionError(text);
}

} // namespace

// A slot ending in _data fills the table for the slot named without that ending, which then runs
// once per row. As the class has Q_OBJECT and lives in a .cpp, its moc output must be included at
// the end.
class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // If this fails, Qt Test skips the test functions, which would otherwise call through a
        // null pointer.
        QVERIFY(Application::instance());
        QCoreApplication::installTranslator(&m_translator);
    }

    // The rows expect the part after the last slash, cut at the first dot that is not its first
    // character, with the first character kept and the rest in lower case. "/opt/TerVALO" keeps
    // "T" and lowers "erVALO", giving "Tervalo"; "tervalo" is not capitalised.
    void titleFromFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        // clang-format off
        QTest::newRow("CALC.EXE") << "CALC.EXE" << "Calc";
        QTest::newRow("directory dropped") << "/usr/local/bin/tervalo" << "tervalo";
        QTest::newRow("first letter kept") << "./Tervalo" << "Tervalo";
        QTest::newRow("upper case after the first") << "/opt/TerVALO" << "Tervalo";
        QTest::newRow("cut at the first dot") << "/usr/bin/a.b.c" << "a";
        QTest::newRow("dot in a directory") << "/opt/tervalo-1.0/Calc" << "Calc";
        QTest::newRow("letters beyond ASCII") << "/opt/ŠTEDNJA.bin" << "Štednja";
        QTest::newRow("hidden file") << "/home/ana/.Tervalo" << ".tervalo";
        // The leading dot is the kept first character, so the cut falls at ".bin" and the "T"
        // behind the dot is lowered.
        QTest::newRow("hidden file with extension") << ".Tervalo.bin" << ".tervalo";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("directory only") << "/usr/bin/" << "";
        // clang-format on
    }

    void titleFromFileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(Application::titleFromFileName(path), title);
    }

    // The expected title is the name of the test program, so renaming its build target breaks this
    // check.
    void titleComesFromTheExecutable() { QCOMPARE(Application::instance()->title(), "platform_application_test"); }

    // The rows fit a comparison of the last character's code with that of the period, 46. A
    // parenthesis (41) and a minus (45) get nothing added, while a slash (47) and "7" (55) get a
    // period. An empty message stays empty.
    void errorBox_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("period appended") << "Floating point overflow" << "Floating point overflow.";
        QTest::newRow("conversion") << "'12x' is not a valid floating point value" << "'12x' is not a valid floating point value.";
        QTest::newRow("ends in a period") << "Done." << "Done.";
        QTest::newRow("ends in a parenthesis") << "Stopped (at 3)" << "Stopped (at 3)";
        QTest::newRow("ends in a minus") << "a -" << "a -";
        QTest::newRow("ends in a slash") << "a/" << "a/.";
        QTest::newRow("ends in a digit") << "Code 7" << "Code 7.";
        QTest::newRow("ends in č") << "Izračun" << "Izračun.";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("markup stays text") << "'<b>1</b>' is not a valid floating point value" << "'<b>1</b>' is not a valid floating point value.";
        // clang-format on
    }

    void errorBox()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        FieldWindow fields;
        // With another window active, the check below that the box has no parent means something;
        // alone on the screen it would have none to take.
        QTRY_COMPARE(QApplication::activeWindow(), &fields.window);
        const SeenBox box
            = probeModalBox([&] { Application::instance()->showException(std::runtime_error(message.toStdString())); },
                pressKey(Qt::Key_Return));
        QVERIFY(box.seen);
        QVERIFY(box.active);
        QVERIFY(box.closed);
        QVERIFY(box.modal);
        QVERIFY(!box.hasParent);
        QCOMPARE(box.caption, Application::instance()->title());
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QStringList { "OK" });
        QCOMPARE(box.defaultButton, "OK");
        QCOMPARE(box.escapeButton, "OK");
        QCOMPARE(box.focused, "OK");
        QCOMPARE(box.labelText, shown);
        // Under Qt's automatic detection the row with <b> would be drawn as rich text and its tags
        // would vanish from view.
        QCOMPARE(box.labelFormat, Qt::PlainText);
        QVERIFY2(isCentred(box), centring(box).constData());
    }

    void errorBoxCloses_data()
    {
        // The row carries the closing action itself, so one test body covers keys, the close box
        // and a click.
        QTest::addColumn<std::function<void(QMessageBox*)>>("closeBox");
        // clang-format off
        QTest::newRow("Enter") << pressKey(Qt::Key_Enter);
        QTest::newRow("Esc") << pressKey(Qt::Key_Escape);
        QTest::newRow("Space") << pressKey(Qt::Key_Space);
        QTest::newRow("close box") << closeWindow();
        QTest::newRow("OK clicked") << clickButton(QStringLiteral("OK"));
        // clang-format on
    }

    void errorBoxCloses()
    {
        QFETCH(std::function<void(QMessageBox*)>, closeBox);
        const SeenBox box
            = probeModalBox([] { Application::instance()->showError("Floating point overflow"); }, closeBox);
        QVERIFY(box.seen);
        QVERIFY(box.closed);
    }

    void guardedShowsWhatIsThrown_data()
    {
        // A test row stores a value under its own type, and a bare lambda would not match this
        // column, hence the explicit std::function around the faults.
        QTest::addColumn<std::function<void()>>("fault");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("conversion error") << std::function<void()>([] { throwConversion("12x"); }) << "'12x' is not a valid floating point value.";
        QTest::newRow("arithmetic error") << std::function<void()>([] { throw tervalo::OverflowError(); }) << "Floating point overflow.";
        QTest::newRow("standard exception") << std::function<void()>([] { throw std::out_of_range("Index out"); }) << "Index out.";
        // An int has no what() to show, so a fixed sentence is expected.
        QTest::newRow("no std::exception") << std::function<void()>([] { throw 42; }) << "An unknown error occurred.";
        // clang-format on
    }

    void guardedShowsWhatIsThrown()
    {
        QFETCH(std::function<void()>, fault);
        QFETCH(QString, shown);
        bool started = false;
        bool finished = false;
        // Starts as the opposite of the expected result, so the last check passes only if
        // guarded() really returned false.
        bool completed = true;
        const SeenBox box = probeModalBox(
            [&] {
                completed = Application::guarded([&] {
                    started = true;
                    fault();
                    finished = true;
                });
            },
            pressKey(Qt::Key_Return));
        QVERIFY(box.seen);
        QCOMPARE(box.labelText, shown);
        QVERIFY(started);
        QVERIFY(!finished);
        QVERIFY(!completed);
    }

    void guardedRunsAHandlerThatDoesNotThrow()
    {
        int runs = 0;
        // Starts false, the reverse of the throwing test, so that true can come only from
        // guarded().
        bool completed = false;
        const SeenBox box
            = probeModalBox([&] { completed = Application::guarded([&] { ++runs; }); }, pressKey(Qt::Key_Return));
        QVERIFY(!box.seen);
        QVERIFY(completed);
        QCOMPARE(runs, 1);
    }

    // A box opening takes the focus with ActiveWindowFocusReason, which a
    // field's "left" handling ignores; closing it gives the focus back to the
    // same field and to no other control on the way.
    void focusReturnsToTheFieldAfterABox()
    {
        FieldWindow fields;
        QTRY_COMPARE(QApplication::activeWindow(), &fields.window);
        fields.second->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), fields.second);
        // Must follow the wait above: a FocusIn from showing the window or from setFocus() left in
        // the log would spoil the count of two below.
        fields.log.entries.clear();

        bool focusLeftTheWindow = false;
        const SeenBox box = probeModalBox([&] { Application::guarded([] { throw tervalo::DivisionByZeroError(); }); },
            [&](QMessageBox* messageBox) {
                // Sampled while the box is still open, before the key press closes it; afterwards
                // the focus is back and there would be nothing to see.
                focusLeftTheWindow
                    = QApplication::focusWidget() == nullptr || QApplication::focusWidget()->window() != &fields.window;
                pressKey(Qt::Key_Return)(messageBox);
            });
        QVERIFY(box.seen);
        QVERIFY(focusLeftTheWindow);
        QTRY_COMPARE(QApplication::focusWidget(), fields.second);
        QCOMPARE(QApplication::activeWindow(), &fields.window);

        // Exactly one loss and one return. A third entry would mean that the focus passed through
        // another watched control.
        QCOMPARE(fields.log.entries.size(), 2);
        QCOMPARE(fields.log.entries[0].widget, fields.second);
        QCOMPARE(fields.log.entries[0].type, QEvent::FocusOut);
        QCOMPARE(fields.log.entries[0].reason, Qt::ActiveWindowFocusReason);
        QCOMPARE(fields.log.entries[1].widget, fields.second);
        QCOMPARE(fields.log.entries[1].type, QEvent::FocusIn);
        QCOMPARE(fields.log.entries[1].reason, Qt::ActiveWindowFocusReason);
    }

    // Tab out of a field whose "left" handling fails: the error is shown and
    // the focus still ends on the field the user went to.
    void errorWhileLeavingAFieldLetsTheFocusMoveOn()
    {
        FieldWindow fields;
        QTRY_COMPARE(QApplication::activeWindow(), &fields.window);
        fields.first->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), fields.first);
        int failures = 0;
        // The test on the reason limits the failure to the Tab itself. Focus changes caused by a
        // box opening or closing carry ActiveWindowFocusReason and must not fail again, which
        // would open a second box.
        fields.log.onFocusOut = [&](QObject* widget, QFocusEvent* event) {
            if (widget == fields.first && event->reason() == Qt::TabFocusReason)
                Application::guarded([&] {
                    ++failures;
                    throwConversion("12x");
                });
        };
        // The key click returns only after the box is closed: Tab sends FocusOut, the filter calls
        // the hook, and guarded() shows the box inside that delivery.
        const SeenBox box
            = probeModalBox([&] { QTest::keyClick(fields.first, Qt::Key_Tab); }, pressKey(Qt::Key_Return));
        // The hook refers to failures, which is destroyed before fields. It is dropped ahead of
        // the checks because a failing one returns from the function at once.
        fields.log.onFocusOut = nullptr;
        QVERIFY(box.seen);
        QCOMPARE(box.labelText, "'12x' is not a valid floating point value.");
        QCOMPARE(failures, 1);
        QTRY_COMPARE(QApplication::focusWidget(), fields.second);
        QCOMPARE(QApplication::activeWindow(), &fields.window);
    }

    void createdFormIsShownByRun()
    {
        Application* application = Application::instance();
        // The Application is shared by all slots, so a form created in an earlier one would break
        // this. The first form created becomes the main form, and the second does not replace it.
        QCOMPARE(application->mainForm(), nullptr);
        auto* form = application->createForm<QWidget>();
        auto* second = application->createForm<QWidget>();
        QCOMPARE(application->mainForm(), form);
        QVERIFY(!form->isVisible());

        bool shown = false;
        bool activated = false;
        // Fires once the loop in run() is turning, so it sees the state after run() has shown the
        // main form. Without the exit() call run() would not return; 3 is told apart from an
        // ordinary 0.
        QTimer::singleShot(0, [&] {
            shown = form->isVisible() && !second->isVisible();
            activated = QTest::qWaitFor([&] { return QApplication::activeWindow() == form; }, 2000);
            QCoreApplication::exit(3);
        });
        QCOMPARE(application->run(), 3);
        QVERIFY(shown);
        QVERIFY(activated);
        // Nothing here deletes the form, so it is hidden to keep it out of the next test.
        form->hide();
    }

    // Last: the exception has unwound through Qt's frames here, which only
    // guarded() would have prevented.
    void notifyCatchesWhatEscapesAHandler()
    {
        ThrowingObject object;
        QEvent event(QEvent::User);
        bool delivered = true;
        // sendEvent() returns what notify() returns, so the false checked below shows that the
        // exception was caught there and turned into a box.
        const SeenBox box = probeModalBox(
            [&] { delivered = QCoreApplication::sendEvent(&object, &event); }, pressKey(Qt::Key_Return));
        QVERIFY(box.seen);
        QCOMPARE(box.labelText, "Floating point division by zero.");
        QVERIFY(!delivered);
    }

private:
    // installTranslator() does not take ownership, so the translator is a member and lasts as long
    // as the slots run.
    CroatianButtonTexts m_translator;
};

TERVALO_PLATFORM_TEST_MAIN(ApplicationTest)
#include "application_test.moc"
