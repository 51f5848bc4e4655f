// One EditExit round trip on the real window, offscreen: with a complete page
// and the temperature field focused, Tab leaves the field, the handler takes
// the fields in, calculates and writes both result labels. Timed twice: up to
// the labels' new texts and sizes, and on until their repaint has been drawn.
//
// The baseline is the same keystroke on a bare widget: two fields and a
// label whose text and size change when the first field loses the focus.

#include "bench/paired_report.h"
#include "core/calculator.h"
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

QString expectedDrop(const char* temperature)
{
    const tervalo::OperatingPoint point { tervalo::FilterKind::Straight, 1, 0, { "100", "2", temperature } };
    return QString::fromStdString(tervalo::evaluate(point, U'.').pressureDrop);
}

void editExitRoundTrip(benchmark::State& state, Painting painting)
{
    TForm1 form;
    showAndActivate(form);
    const TForm1::PageControls page = form.controlsOf(tervalo::FilterKind::Straight);
    typeAndTab(page.sizeList, "DN50");
    typeAndTab(page.mediumList, "Zrak");
    typeAndTab(page.flow, "100");
    typeAndTab(page.pressure, "2");
    page.temperature->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(page.temperature, QString::fromLatin1(Temperatures[0]));
    tabOut(page.temperature, Painting::Included);
    if (page.pressureDrop->text() != expectedDrop(Temperatures[0])) {
        state.SkipWithError("Tab out of a complete page left the result label without the pressure drop: "
                            "the window's handlers are not there yet");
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
    if (page.pressureDrop->text() != expectedDrop(Temperatures[(round - 1) % 2]))
        state.SkipWithError("the last round trip left a wrong pressure drop");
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
    QApplication application(argc, argv);
    substituteWindowFont();
    benchmark::RegisterBenchmark("EditExit/labels", editExitRoundTrip, Painting::Excluded)->UseManualTime();
    benchmark::RegisterBenchmark("EditExit/painted", editExitRoundTrip, Painting::Included)->UseManualTime();
    benchmark::RegisterBenchmark("bare/labels", bareRoundTrip, Painting::Excluded)->UseManualTime();
    benchmark::RegisterBenchmark("bare/painted", bareRoundTrip, Painting::Included)->UseManualTime();
    return tervalo::bench::runPaired(argc, argv, Pairs);
}
