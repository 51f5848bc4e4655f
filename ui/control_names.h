#pragma once

// The object names of a page's controls. The page form names each control by
// its role ("sizeList", "flowCaption"); on the window they carry the names
// the window has always had, by kind and number ("ComboBox3", "Label19"),
// which the tests, the event log and screen-reader tools know them by. The
// pages past the first two continue each kind's numbering.

class QWidget;

namespace tervalo::ui {

// Renames the page at this index and every control of its form; throws
// std::logic_error for a control of the form that has no name here.
void nameControls(QWidget* page, int pageIndex);

} // namespace tervalo::ui
