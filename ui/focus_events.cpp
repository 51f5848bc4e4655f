#include "ui/focus_events.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <utility>

namespace tervalo::ui {

FieldEvents::FieldEvents(QLineEdit* field, std::function<bool()> left, std::function<void(QChar)> keyTyped)
    : QObject(field), m_field(field), m_left(std::move(left)), m_keyTyped(std::move(keyTyped))
{
    field->installEventFilter(this);
}

bool FieldEvents::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field)
        return false;
    if (event->type() == QEvent::FocusOut) {
        const QWidget* next = QApplication::focusWidget();
        if (next && next != m_field && next->window() == m_field->window()) {
            QPointer<QLineEdit> nextField = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            const bool ranToEnd = m_left();
            if (!ranToEnd && reason == Qt::MouseFocusReason)
                ignorePendingButtonPress();
            // The error box took the focus before the next field got it by
            // keyboard, and the focus comes back as a window activation:
            // select its text as entering it by Tab does.
            if (!ranToEnd && nextField && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
                nextField->selectAll();
        }
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab arrives here before it moves the focus; it is no typed character.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_keyTyped(QChar(13));
        } else {
            for (const QChar character : key->text())
                m_keyTyped(character);
        }
    }
    // The field still gets every event.
    return false;
}

PageSwitchEvents::PageSwitchEvents(QTabWidget* pages) : QObject(pages), m_pages(pages), m_tabStrip(pages->tabBar())
{
    pages->installEventFilter(this);
    m_tabStrip->installEventFilter(this);
}

bool PageSwitchEvents::eventFilter(QObject* watched, QEvent* event)
{
    // The tab strip outlives the page control's own destructor and still sends
    // events then: only the pointers held from the start are used here.
    QTabBar* tabStrip = m_tabStrip;
    if (watched == tabStrip) {
        if (event->type() == QEvent::Wheel)
            return true;
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const int tab = tabStrip->tabAt(mouse->position().toPoint());
            if (mouse->button() == Qt::LeftButton && tab >= 0 && tab != tabStrip->currentIndex()
                && tabStrip->isTabEnabled(tab))
                tabStrip->setFocus(Qt::MouseFocusReason);
        }
        return false;
    }
    if (watched == m_pages && event->type() == QEvent::KeyPress) {
        // The keys QTabWidget switches pages with, on their way up from the
        // focused control.
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier))
            tabStrip->setFocus(Qt::TabFocusReason);
    }
    return false;
}

namespace {

class PendingPressFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress || !qobject_cast<QAbstractButton*>(watched))
            return false;
        disarm();
        return true;
    }

    void arm()
    {
        if (m_armed)
            return;
        m_armed = true;
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { disarm(); });
    }

    void disarm()
    {
        if (!m_armed)
            return;
        m_armed = false;
        QCoreApplication::instance()->removeEventFilter(this);
    }

private:
    bool m_armed = false;
};

} // namespace

void ignorePendingButtonPress()
{
    QCoreApplication* application = QCoreApplication::instance();
    static QPointer<PendingPressFilter> filter;
    if (!filter) {
        filter = new PendingPressFilter;
        filter->setParent(application);
    }
    filter->arm();
}

} // namespace tervalo::ui
