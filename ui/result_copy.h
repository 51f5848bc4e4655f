#pragma once

// How a result is copied. The results can be selected with the mouse but take
// no focus, so that a click on one leaves no field and Tab passes them by;
// Qt's selectable label then offers no context menu, and Ctrl+C goes to the
// focused control. Here a result's context menu holds Copy, which copies
// what is selected in that result or, with nothing selected, the whole
// result. Ctrl+C, wherever the focus is in the window, copies what is
// selected in the shown result, unless the focused field or list has a
// selection of its own, which it copies as always. Selecting in one result
// clears the selection in the others, so that Ctrl+C has one to copy.

#include <QList>

class QLabel;
class QWidget;

namespace tervalo::ui {

// Makes the results selectable with the mouse, focus-free, and copied as
// above; call once every control of window exists.
void makeResultsCopyable(QWidget* window, const QList<QLabel*>& results);

} // namespace tervalo::ui
