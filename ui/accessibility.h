#pragma once

// What a screen reader is told about the window's controls. Most of it is in
// tform1.ui: every caption is the buddy of the list, field or result it
// names, so each of them is "labelled by" its caption; the fields' units and
// the pressure field's explanation are their accessible descriptions; the
// pictures are named after their pages. What the .ui cannot say is set here.

class QWidget;

namespace tervalo::ui {

// Names the edit part of every editable list in window after the caption
// that names the list: the edit part has no caption of its own, and a reader
// that steps into it would otherwise meet a nameless text.
void nameListEditParts(QWidget* window);

} // namespace tervalo::ui
