#pragma once

// How the window keeps its fixed layout under the user's style and theme.
//
// The window's controls stand at fixed places and sizes. A style with taller
// tabs or wider frames than the layout was drawn for would push the button
// below its page or cut the lists' texts; such a style is replaced, for this
// window alone, by Fusion, which keeps every control in its place. The
// check runs when the window is first shown, once every control has been
// laid out by the style it will be drawn with.

class QComboBox;
class QWidget;

namespace tervalo::ui {

// Makes the text that an editable list shows now fit whole into its edit
// part, from its first letter, in the smallest steps that do: first the 2
// pixels that the edit part keeps free on its left are given to the text,
// then the font is narrowed a percent at a time, down to 90 %. Nothing is cut
// and no control moves. Returns whether it fits.
bool fitEditText(QComboBox* list);

// From the first show of window on: fits the lists' texts, and if the
// application's style still cannot keep the layout (a control outside its
// page, a tab beyond the page control, a list's text cut), draws window and
// all its controls with Fusion instead. Whenever the focus leaves one of its
// editable lists, the list shows its text from the first letter again.
void keepFixedLayout(QWidget* window);

// Whether every control of every page stands inside its page, the tabs fit
// the page control and every list's text fits whole.
bool layoutFits(const QWidget* window);

} // namespace tervalo::ui
