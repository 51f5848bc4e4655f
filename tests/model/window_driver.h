#pragma once

// The real main window, opened fresh, driven with simulated mouse and key
// input on the offscreen platform and read back as the user sees it. Every
// message box that opens while it is driven is recorded and closed from a
// timer that fires inside the box's own event loop.

#include "window_model.h"

#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

class TForm1;
class QMessageBox;

namespace mbt {

class WindowDriver {
public:
    // Opens a new window as start-up does: built, inputs zeroed, shown and
    // activated; the decimal symbol is set to a point first.
    WindowDriver();
    ~WindowDriver();

    void perform(const std::vector<Step>& steps);

    // The window's view, with the boxes seen since the last call.
    View observe();

private:
    void perform(const Step& step);
    void settle();
    void watchForBox();

    std::unique_ptr<TForm1> m_form;
    QTimer m_watcher;
    std::vector<Box> m_seen;
    int m_boxesClosed = 0;
};

// The caption of the error box: the executable's name up to its first ".",
// every letter after the first in lower case.
std::string expectedErrorCaption();

void setDecimalSymbol(char32_t symbol);

} // namespace mbt
