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
// Whether incomplete inputs draw the warning is decided where a handler is
// entered: the button asks for it, a list, a field, Enter and the page
// switch do not. The pages are one form (filter_page.ui) built once per row
// of the filter table, in the table's order, titled and pictured by the row.
// Handlers are connected at the end of the constructor, after the pages are
// built, so that building the window raises no change event; the lists are
// filled with their signals blocked as well.

#include "core/calculator.h"
#include "ui_filter_page.h"
#include "ui_tform1.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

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
        QWidget* page;
        QComboBox* sizeList;
        QComboBox* mediumList;
        QLineEdit* flow;
        QLineEdit* pressure;
        QLineEdit* temperature;
        QLabel* pressureDrop;
        QLabel* velocity;
        QPushButton* calculate;
        QLabel* picture;
    };

    // What Calculate does when the gate refuses the inputs: both clear the
    // results; Warn shows the warning first.
    enum class IncompleteInput { Warn, Clear };

    // The filter of the active page: the page index.
    tervalo::FilterKind activeFilter() const;
    PageControls controlsOf(tervalo::FilterKind kind) const;

    // Shows a result: the label takes exactly the width of the new text and
    // keeps its left and top edges, so it grows and shrinks to the right. An
    // empty text leaves it one space wide.
    void setResultText(QLabel* label, const QString& text);

    // Start-up: BoreDiameter, RelativeDensity, Flow, Pressure and Temperature
    // to zero once more, after the window is built and before the loop runs.
    // Building the window sets none of them today; the reset keeps it so
    // whatever a future constructor does, and nothing is computed before the
    // user acts.
    void zeroInputs();

    // The handlers. Each may throw tervalo::CalculationError; the window's
    // connections enter them through the guarded dispatch. Sender is the
    // object the event came from.
    // ComboBox1 is a page's size list: a size picked (ListEvents' change).
    void ComboBox1Change(QObject* Sender, IncompleteInput whenIncomplete);
    // ComboBox2 is a page's medium list: a medium picked or completed.
    void ComboBox2Change(QObject* Sender, IncompleteInput whenIncomplete);
    // Edit is any of a page's three fields (flow, pressure, temperature): the
    // field left (FieldEvents' exit); also the calculate button's click,
    // the one caller that asks for the warning.
    void EditExit(QObject* Sender, IncompleteInput whenIncomplete);
    // A key typed in one of those fields (FieldEvents' key press): Enter
    // calculates, never with the warning.
    void EditKeyPress(QObject* Sender, QChar Key);
    // TabSheet1 is the active page of PageControl1, the tab strip: the page
    // switched (QTabWidget::currentChanged) calculates for the new page,
    // never with the warning.
    void TabSheet1Enter(QObject* Sender);

    void Calculate(QObject* Sender, IncompleteInput whenIncomplete);
    void UpdateResistanceTerm();

private:
    void connectHandlers();
    char32_t decimalSymbol() const;

    void buildPages();
    void applyFonts();
    void fillLists();
    void showPictures();
    void placeWindow();

    Ui::TForm1 m_ui;
    std::vector<std::unique_ptr<Ui::FilterPage>> m_pageForms; // by page index
    std::vector<PageControls> m_pages; // by page index
    tervalo::CalculatorState m_state;
};
