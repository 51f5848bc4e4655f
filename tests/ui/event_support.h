#pragma once

// What the event tests share: the real application object, a recorder for the
// message boxes that an action opens, and user input on the real window.

#include "tests/platform/box_watchdog.h"
#include "tests/ui/filter_file_support.h"
#include "ui/platform/application.h"
#include "ui/tform1.h"
#include "ui/window_font.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    QString whileOpen; // what snapshot() returned while the box was up
};

// Records every message box shown while it lives, from a timer that fires in
// the box's own loop, and closes it with its default button. The watchdog
// leaves them to it.
class BoxRecorder : public QObject {
public:
    explicit BoxRecorder(std::function<QString()> snapshot = {}) : m_snapshot(std::move(snapshot))
    {
        qApp->installEventFilter(this);
    }
    ~BoxRecorder() override { qApp->removeEventFilter(this); }

    QList<SeenBox> boxes;

    QStringList texts() const
    {
        QStringList all;
        for (const SeenBox& box : boxes)
            all << box.text;
        return all;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            QTimer::singleShot(0, box, [this, box] {
                SeenBox seen { box->windowTitle(), box->text(), box->icon(), {}, {}, {} };
                for (QAbstractButton* button : box->buttons())
                    seen.buttons << button->text();
                if (box->defaultButton())
                    seen.defaultButton = box->defaultButton()->text();
                if (m_snapshot)
                    seen.whileOpen = m_snapshot();
                boxes << seen;
                if (box->defaultButton())
                    box->defaultButton()->click();
                else
                    box->done(0);
            });
        }
        return false;
    }

private:
    std::function<QString()> m_snapshot;
    tervalo::test::ExpectedBoxes m_expected;
};

// Waits up to two seconds, less once the test has failed: after the watchdog
// closed a box the test goes on, and its waits would only add to the time
// it takes to fail.
template <typename Condition> bool waitUnlessFailed(Condition condition)
{
    return QTest::qWaitFor([&] { return condition() || QTest::currentTestFailed(); }, 2000) && condition();
}

// The platform's message boxes give the focus back through the event queue.
inline bool focusLandsOn(QWidget* widget)
{
    return waitUnlessFailed([widget] { return QApplication::focusWidget() == widget; });
}

inline void clickInto(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
}

// Replaces a field's text as a user does: click into it, select all, type.
// After an error box the focus comes back through the event queue: the keys
// wait for it, as a user's would reach the field only then.
inline void typeInto(QLineEdit* field, const QString& text)
{
    clickInto(field);
    focusLandsOn(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

// Picks a row from the list's drop-down with the mouse.
inline bool pickRow(QComboBox* list, int row)
{
    clickInto(list);
    list->showPopup();
    QAbstractItemView* view = list->view();
    if (!waitUnlessFailed([view] { return view->isVisible(); }))
        return false;
    const QRect item = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    return waitUnlessFailed([view] { return !view->isVisible(); }) && list->currentIndex() == row;
}

inline QTabBar* tabStripOf(TForm1& form)
{
    return form.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->tabBar();
}

inline void clickTab(TForm1& form, int index)
{
    QTabBar* strip = tabStripOf(form);
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(index).center());
}

inline QString resultsOf(const TForm1::PageControls& page)
{
    return page.pressureDrop->text() + QLatin1Char('|') + page.velocity->text();
}

// A window on the screen and active, its focus on the tab strip.
inline std::unique_ptr<TForm1> openWindow()
{
    auto form = std::make_unique<TForm1>();
    form->zeroInputs();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    return form;
}

// A page filled in by the user: size and medium picked, the three fields typed
// and the last one left with Tab, which calculates.
inline bool fillPage(TForm1& form, tervalo::FilterKind kind, int size, int medium, const QString& flow,
    const QString& pressure, const QString& temperature)
{
    const TForm1::PageControls page = form.controlsOf(kind);
    if (!pickRow(page.sizeList, size) || !pickRow(page.mediumList, medium))
        return false;
    typeInto(page.flow, flow);
    typeInto(page.pressure, pressure);
    typeInto(page.temperature, temperature);
    QTest::keyClick(page.temperature, Qt::Key_Tab);
    return QApplication::focusWidget() == page.calculate;
}

#define TERVALO_EVENT_TEST_MAIN(TestClass)                                                                             \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        tervalo::platform::Application application(argc, argv);                                                        \
        substituteWindowFont();                                                                                        \
        useTestFilterFile();                                                                                           \
        tervalo::test::BoxWatchdog watchdog;                                                                           \
        TestClass test;                                                                                                \
        return watchdog.failOutsideTests(QTest::qExec(&test, argc, argv));                                             \
    }
