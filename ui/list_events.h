#pragma once

// How an editable list reports a change. QComboBox gives no single "the user
// changed me" signal and keeps its current index while the user types, so the
// position a handler reads would belong to a row that is no longer shown.
// Here every pick (drop-down, arrow keys, wheel) and every edit of the text
// (typing, deleting, cutting, pasting) calls changed(); an edit leaves the
// list at no row (-1) with the typed text kept. Leaving the list with text
// that happens to equal a row selects nothing: only a pick or completion does.
//
// Lists with completion complete key by key from their rows: a printable
// character is added to the text before the selected part; the first row that
// begins with that, ignoring case, is selected, its rest appended and
// selected, the character consumed, and changed() called only when the
// position moved. Without a matching row the character is typed as usual.
// Backspace deletes the selection or the character before the caret, leaves
// no row selected and always calls changed(), even in an empty list.

#include <QObject>

#include <functional>

class QComboBox;
class QEvent;
class QKeyEvent;

namespace tervalo::ui {

enum class Completion { None, FromRows };

class ListEvents : public QObject {
    Q_OBJECT

public:
    // Owned by the list.
    ListEvents(QComboBox* list, Completion completion, std::function<void()> changed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textEdited();
    bool complete(const QString& typed);
    void backspace();
    // Position -1 with the text, caret and selection as they are.
    void leaveNoRowSelected();

    QComboBox* m_list;
    Completion m_completion;
    std::function<void()> m_changed;
};

} // namespace tervalo::ui
