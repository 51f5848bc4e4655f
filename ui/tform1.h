#pragma once

// The main window Form1: one page per filter type, each with a size list, a
// medium list, three entry fields, a calculate button and two result labels.
// Events travel one way round: a control's signal (a list changed, a field
// left, a key typed, a button clicked, the page switched) goes to one of the
// window's handlers, which reads the controls of the active page through
// controlsOf(activeFilter()), whichever twin raised it, carries the
// selections and numbers into the calculation state, calculates, and writes
// the two result texts back with setResultText. Handlers are connected at the
// end of the constructor, after the pages are built, so that building the
// window raises no change event; the lists are filled with their signals
// blocked as well.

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

private:
    void applyFonts();
    void applyTextColours();
    void fillLists();
    void showPictures();
    void placeWindow();

    Ui::TForm1 m_ui;
};
