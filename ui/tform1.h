#pragma once

// The main window Form1: one page per filter type, each with a size list, a
// medium list, three entry fields, a calculate button and two result labels.
// Events travel one way round: a control's signal or event (a list changed, a
// field left, a key typed, a button clicked, the page switched), made exact by
// the plumbing of list_events.h and focus_events.h, enters one of the five
// handlers below through the application's guarded dispatch, so that no
// exception ever unwinds through Qt and every error reaches the error box. A
// handler reads the controls of the active page through
// controlsOf(activeFilter()), whichever twin raised it, carries the
// selections and numbers into the one CalculatorState, and calls Calculate,
// which writes the two result texts back with setResultText or clears them.
// Handlers are connected at the end of the constructor, after the pages are
// built, so that building the window raises no change event; the lists are
// filled with their signals blocked as well.

#include "core/calculator.h"
#include "ui_tform1.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // The twin controls of one page.
    struct PageControls {
        QComboBox* sizeList;
        QComboBox* mediumList;
        QLineEdit* flow;
        QLineEdit* pressure;
        QLineEdit* temperature;
        QLabel* pressureDrop;
        QLabel* velocity;
        QPushButton* calculate;
    };

    // The filter of the active page: the page index.
    tervalo::FilterKind activeFilter() const;
    PageControls controlsOf(tervalo::FilterKind kind) const;

    // Shows a result: the label takes exactly the width of the new text and
    // keeps its left and top edges, so it grows and shrinks to the right. An
    // empty text leaves it one space wide.
    void setResultText(QLabel* label, const QString& text);

    // Start-up: BoreDiameter, RelativeDensity, Flow, Pressure and Temperature
    // to zero once more, after the window is built and before the loop runs.
    void zeroInputs();

    // The handlers. Each may throw tervalo::CalculationError; the window's
    // connections enter them through the guarded dispatch. Sender is the
    // object the calculation runs for: only a QPushButton draws the warning.
    void ComboBox1Change(QObject* Sender);
    void ComboBox2Change(QObject* Sender);
    void EditExit(QObject* Sender);
    void EditKeyPress(QObject* Sender, QChar Key);
    void TabSheet1Enter(QObject* Sender);

    void Calculate(QObject* Sender);
    void UpdateResistanceTerm();

private:
    void connectHandlers();
    char32_t decimalSymbol() const;

    void applyFonts();
    void fillLists();
    void showPictures();
    void placeWindow();

    Ui::TForm1 m_ui;
    tervalo::CalculatorState m_state;
};
