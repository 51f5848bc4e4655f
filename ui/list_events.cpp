#include "ui/list_events.h"

#include "core/calculator.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <utility>

namespace tervalo::ui {

namespace {

bool isPrintable(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar character : text) {
        if (!character.isPrint())
            return false;
    }
    return true;
}

constexpr Qt::KeyboardModifiers CommandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

} // namespace

ListEvents::ListEvents(QComboBox* list, Completion completion, std::function<void()> changed)
    : QObject(list), m_list(list), m_completion(completion), m_changed(std::move(changed))
{
    QLineEdit* edit = list->lineEdit();
    connect(list, &QComboBox::activated, this, [this] { m_changed(); });
    connect(edit, &QLineEdit::textEdited, this, &ListEvents::textEdited);
    // QComboBox selects a row whose text equals the typed text when the
    // editing finishes (Enter, or the focus leaving), and reports it as a
    // pick: a change the user never made.
    disconnect(edit, &QLineEdit::editingFinished, list, nullptr);
    if (m_completion == Completion::FromRows)
        list->installEventFilter(this);
}

bool ListEvents::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_list || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & CommandModifiers)
        return false;
    if (key->key() == Qt::Key_Backspace) {
        backspace();
        return true;
    }
    return isPrintable(key->text()) && complete(key->text());
}

void ListEvents::textEdited()
{
    leaveNoRowSelected();
    m_changed();
}

bool ListEvents::complete(const QString& typed)
{
    QLineEdit* edit = m_list->lineEdit();
    const QString before = edit->hasSelectedText() ? edit->text().left(edit->selectionStart()) : edit->text();
    const QString search = before + typed;
    for (int row = 0; row < m_list->count(); ++row) {
        const QString label = m_list->itemText(row);
        if (!label.startsWith(search, Qt::CaseInsensitive))
            continue;
        const int previous = m_list->currentIndex();
        {
            const QSignalBlocker blocker(m_list);
            m_list->setCurrentIndex(row);
        }
        // The typed part stays in the user's letter case.
        edit->setText(search + label.mid(search.size()));
        edit->setSelection(static_cast<int>(search.size()), static_cast<int>(label.size() - search.size()));
        if (row != previous)
            m_changed();
        return true;
    }
    return false;
}

void ListEvents::backspace()
{
    QLineEdit* edit = m_list->lineEdit();
    {
        // The edit's own textEdited would report the change a second time.
        const QSignalBlocker blocker(edit);
        edit->backspace();
    }
    leaveNoRowSelected();
    m_changed();
}

void ListEvents::leaveNoRowSelected()
{
    if (m_list->currentIndex() == NoPosition)
        return;
    QLineEdit* edit = m_list->lineEdit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    const int selectionStart = edit->selectionStart();
    const int selectionLength = edit->selectionLength();
    const QSignalBlocker blocker(m_list);
    // Setting -1 empties the edit, which gets its text back at once.
    m_list->setCurrentIndex(NoPosition);
    edit->setText(text);
    if (selectionLength > 0 && selectionStart >= 0)
        edit->setSelection(selectionStart, selectionLength);
    else
        edit->setCursorPosition(cursor);
}

} // namespace tervalo::ui
