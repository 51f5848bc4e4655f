#include "ui/result_copy.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

namespace tervalo::ui {

namespace {

void copyToClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

// The edit that keeps the selection of a focused control, if it has one.
const QLineEdit* editOf(const QObject* control)
{
    if (const auto* list = qobject_cast<const QComboBox*>(control))
        return list->lineEdit();
    return qobject_cast<const QLineEdit*>(control);
}

class ResultCopy : public QObject {
public:
    ResultCopy(QWidget* window, const QList<QLabel*>& results) : QObject(window), m_results(results)
    {
        for (QLabel* result : m_results) {
            result->setTextInteractionFlags(Qt::TextSelectableByMouse);
            result->setFocusPolicy(Qt::NoFocus);
            result->setContextMenuPolicy(Qt::CustomContextMenu);
            QPointer<QLabel> shown(result);
            connect(result, &QWidget::customContextMenuRequested, this, [this, shown](const QPoint& where) {
                if (shown)
                    showMenu(shown, where);
            });
            result->installEventFilter(this);
        }
        // Ctrl+C reaches the control with the focus.
        for (QWidget* control : window->findChildren<QWidget*>()) {
            if (control->focusPolicy() != Qt::NoFocus)
                control->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && m_results.contains(watched)) {
            for (QLabel* other : m_results) {
                if (other != watched && other->hasSelectedText())
                    other->setSelection(0, 0);
            }
            return false;
        }
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
            return false;
        if (const QLineEdit* edit = editOf(watched); edit && edit->hasSelectedText())
            return false;
        for (const QLabel* result : m_results) {
            if (result->isVisible() && result->hasSelectedText()) {
                copyToClipboard(result->selectedText());
                return true;
            }
        }
        return false;
    }

private:
    void showMenu(QLabel* result, const QPoint& where)
    {
        if (result->text().isEmpty())
            return;
        // Worded and drawn as Qt's own text menus are.
        auto* menu = new QMenu(result);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction* copy = menu->addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy") + QLatin1Char('\t')
            + QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText));
        QPointer<QLabel> copied(result);
        connect(copy, &QAction::triggered, this, [copied] {
            if (copied)
                copyToClipboard(copied->hasSelectedText() ? copied->selectedText() : copied->text());
        });
        menu->popup(result->mapToGlobal(where));
    }

    QList<QLabel*> m_results;
};

} // namespace

void makeResultsCopyable(QWidget* window, const QList<QLabel*>& results)
{
    new ResultCopy(window, results);
}

} // namespace tervalo::ui
