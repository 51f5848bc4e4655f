// One EditExit round trip on the real window, offscreen: with a complete page
// and the temperature field focused, Tab leaves the field, the handler takes
// the fields in, calculates and writes both result labels. Timed twice: up to
// the labels' new texts and sizes, and on until their repaint has been drawn.
//
// The baseline is the same keystroke on a bare widget: two fields and a
// label whose text and size change when the first field loses the focus.

#include "bench/paired_report.h"
#include "core/answer.h"
#include "core/calculator.h"
#include "ui/platform/application.h"
#include "ui/tform1.h"
#include "ui/window_font.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <chrono>
#include <memory>

namespace {

enum class Painting { Excluded, Included };

// Two temperatures in turn, so that every round trip changes the texts.
constexpr std::array<const char*, 2> Temperatures { "15", "16" };

class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    long paints = 0;
};

void showAndActivate(QWidget& window)
{
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        qFatal("the window did not become active");
}

void typeAndTab(QWidget* control, const char* text)
{
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(control, QString::fromLatin1(text));
    QTest::keyClick(control, Qt::Key_Tab);
}

// A row picked as a user picks one from the keyboard: the list focused and
// Down pressed until the row is selected (the size list has no completion,
// and text typed into it selects nothing), then Tab.
bool pickByArrows(QComboBox* list, int row)
{
    list->setFocus(Qt::TabFocusReason);
    for (int step = 0; step <= row && list->currentIndex() != row; ++step)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Tab);
    return list->currentIndex() == row;
}

// Tab from the focused field, then, when painting counts, every event that it
// posted, the labels' repaint among them. Returns the seconds it took.
double tabOut(QWidget* field, Painting painting)
{
    const auto start = std::chrono::steady_clock::now();
    QTest::keyClick(field, Qt::Key_Tab);
    if (painting == Painting::Included)
        QCoreApplication::processEvents();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Back into the field with Shift+Tab and its text replaced, untimed.
void reenter(QWidget* field, const char* text)
{
    if (QApplication::focusWidget() != field)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    if (QApplication::focusWidget() != field)
        qFatal("Shift+Tab did not return to the field");
    static_cast<QLineEdit*>(field)->setText(QString::fromLatin1(text));
    QCoreApplication::processEvents();
}

constexpr int DN50 = 1;
constexpr int Zrak = 0;

char32_t decimalSymbol()
{
    return tervalo::platform::Application::instance()->decimalSymbol();
}

// Both labels as tervalo::answerPoint gives them for the page: DN50, air,
// 100, 2 and the given temperature.
QString expectedLabels(const char* temperature)
{
    const tervalo::OperatingPoint point { tervalo::FilterKind::Straight, DN50, Zrak, { "100", "2", temperature } };
    const tervalo::PointAnswer results = tervalo::answerPoint(point, decimalSymbol());
    if (results.verdict != tervalo::Verdict::Computed)
        qFatal("tervalo::answerPoint computed nothing for the benchmark's page");
    return QString::fromStdString(results.pressureDropText) + QLatin1Char('|')
        + QString::fromStdString(results.velocityText);
}

QString shownLabels(const TForm1::PageControls& page)
{
    return page.pressureDrop->text() + QLatin1Char('|') + page.velocity->text();
}

// Fills the straight page as a user does and leaves the temperature field
// once; returns why it failed, or nothing.
QString fillPage(const TForm1::PageControls& page)
{
    if (!pickByArrows(page.sizeList, DN50) || page.sizeList->currentText() != QLatin1String("DN50"))
        return QStringLiteral("Down on the size list did not select DN50");
    // The medium list completes from its rows: typing the name selects it.
    page.mediumList->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(page.mediumList, QStringLiteral("Zrak"));
    if (page.mediumList->currentIndex() != Zrak)
        return QStringLiteral("typing Zrak into the medium list did not select it");
    QTest::keyClick(page.mediumList, Qt::Key_Tab);
    typeAndTab(page.flow, "100");
    typeAndTab(page.pressure, "2");
    page.temperature->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(page.temperature, QString::fromLatin1(Temperatures[0]));
    tabOut(page.temperature, Painting::Included);
    if (QApplication::focusWidget() != page.calculate)
        return QStringLiteral("Tab out of the temperature field did not reach the calculate button");
    if (shownLabels(page) != expectedLabels(Temperatures[0]))
        return QStringLiteral("Tab out of a complete page showed \"%1\", tervalo::evaluate gives \"%2\"")
            .arg(shownLabels(page), expectedLabels(Temperatures[0]));
    return {};
}

void editExitRoundTrip(benchmark::State& state, Painting painting)
{
    TForm1 form;
    form.zeroInputs();
    showAndActivate(form);
    const TForm1::PageControls page = form.controlsOf(tervalo::FilterKind::Straight);
    if (const QString failure = fillPage(page); !failure.isEmpty()) {
        state.SkipWithError(failure.toStdString().c_str());
        return;
    }

    PaintCounter counter;
    page.pressureDrop->installEventFilter(&counter);
    std::size_t round = 1;
    for (auto _ : state) {
        reenter(page.temperature, Temperatures[round % 2]);
        state.SetIterationTime(tabOut(page.temperature, painting));
        ++round;
    }
    if (shownLabels(page) != expectedLabels(Temperatures[(round - 1) % 2]))
        state.SkipWithError("the last round trip left wrong result labels");
    state.counters["label paints per trip"]
        = benchmark::Counter(static_cast<double>(counter.paints), benchmark::Counter::kAvgIterations);
}

// The least Qt does for the same keystroke.
class BareFields : public QWidget {
public:
    BareFields()
    {
        setFixedSize(442, 232);
        m_field.setParent(this);
        m_next.setParent(this);
        m_label.setParent(this);
        m_field.move(8, 8);
        m_next.move(8, 40);
        m_label.move(8, 72);
        m_field.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_field && event->type() == QEvent::FocusOut) {
            m_label.setText(m_field.text());
            m_label.adjustSize();
        }
        return false;
    }

    QLineEdit m_field;
    QPushButton m_next { QStringLiteral("Izračunaj") };
    QLabel m_label;
};

void bareRoundTrip(benchmark::State& state, Painting painting)
{
    BareFields window;
    showAndActivate(window);
    window.m_field.setFocus(Qt::TabFocusReason);
    PaintCounter counter;
    window.m_label.installEventFilter(&counter);
    std::size_t round = 0;
    for (auto _ : state) {
        reenter(&window.m_field, Temperatures[round % 2]);
        state.SetIterationTime(tabOut(&window.m_field, painting));
        ++round;
    }
    state.counters["label paints per trip"]
        = benchmark::Counter(static_cast<double>(counter.paints), benchmark::Counter::kAvgIterations);
}

constexpr tervalo::bench::Target Under100Microseconds { std::nullopt, 100'000.0 };

constexpr std::array Pairs {
    tervalo::bench::Pair {
        "(d) EditExit round trip, labels set", "EditExit/labels", "bare/labels", Under100Microseconds },
    // Shown beside it: the repaint that follows, which the bare window's own
    // floor already puts above 100 microseconds offscreen.
    tervalo::bench::Pair { "(d) EditExit round trip, labels painted", "EditExit/painted", "bare/painted", {} },
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own application object, as the window runs under it: the
    // handlers take its decimal symbol and report through its error display.
    tervalo::platform::Application application(argc, argv);
    substituteWindowFont();
    benchmark::RegisterBenchmark("EditExit/labels", editExitRoundTrip, Painting::Excluded)->UseManualTime();
    benchmark::RegisterBenchmark("EditExit/painted", editExitRoundTrip, Painting::Included)->UseManualTime();
    benchmark::RegisterBenchmark("bare/labels", bareRoundTrip, Painting::Excluded)->UseManualTime();
    benchmark::RegisterBenchmark("bare/painted", bareRoundTrip, Painting::Included)->UseManualTime();
    return tervalo::bench::runPaired(argc, argv, Pairs);
}
