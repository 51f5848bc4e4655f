#include "ui/appearance.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace tervalo::ui {

namespace {

// QLineEdit draws its text from 2 pixels inside its left text margin and
// clips it at its right text margin or its own right edge. With the cursor at
// the start, as the lists show their start texts, the text is not scrolled.
constexpr int LineEditInnerMargin = 2;
constexpr int NarrowestStretch = 90;

bool textFits(const QLineEdit* edit)
{
    const QMargins margins = edit->textMargins();
    const qreal start = margins.left() + LineEditInnerMargin;
    const qreal end = edit->width() - std::max(margins.right(), 0);
    return start + QFontMetricsF(edit->font()).horizontalAdvance(edit->text()) <= end;
}

// The edit part's geometry is set when the list is resized; after a change of
// style it is set again only by the next resize.
void relayOutEditPart(QComboBox* list)
{
    QResizeEvent resize(list->size(), list->size());
    QCoreApplication::sendEvent(list, &resize);
}

// One Fusion for every window that needs it, owned by the application.
QStyle* fusion()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = QStyleFactory::create(QStringLiteral("Fusion"));
        if (style)
            style->setParent(QCoreApplication::instance());
    }
    return style;
}

enum class Start { AsTheyAre, FromScratch };

void fitEditTexts(QWidget* window, Start start)
{
    for (QComboBox* list : window->findChildren<QComboBox*>()) {
        relayOutEditPart(list);
        if (QLineEdit* edit = list->lineEdit(); edit && start == Start::FromScratch) {
            // What the last style or fit set: Fusion's edit parts have no
            // text margins and the list's font.
            edit->setTextMargins(0, 0, 0, 0);
            edit->setFont(QFont());
        }
        fitEditText(list);
    }
}

class FixedLayoutKeeper : public QObject {
public:
    explicit FixedLayoutKeeper(QWidget* window) : QObject(window), m_window(window) { }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            m_window->removeEventFilter(this);
            keep();
            deleteLater();
        }
        return false;
    }

private:
    void keep()
    {
        fitEditTexts(m_window, Start::AsTheyAre);
        QStyle* replacement = fusion();
        if (layoutFits(m_window) || !replacement || m_window->style() == replacement)
            return;
        // The lists' drop-downs are made now so that they get the style too:
        // a widget's style does not pass on to children made later.
        for (QComboBox* list : m_window->findChildren<QComboBox*>())
            list->view();
        m_window->setStyle(replacement);
        for (QWidget* control : m_window->findChildren<QWidget*>())
            control->setStyle(replacement);
        fitEditTexts(m_window, Start::FromScratch);
    }

    QWidget* m_window;
};

// An edit part scrolls its text to keep the caret in view, and keeps that
// scroll once the focus has gone: a text that just fits, entered by Tab (all
// of it selected, the caret after its last letter), would go on showing
// without its first letter. When the focus moves on (not to the list's own
// drop-down, and not away with the whole window), the caret goes back to the
// start, and with it the text. The list gets the focus events; its edit part
// gets them from the list, past any filter of its own.
class StartShownWhenLeft : public QObject {
public:
    explicit StartShownWhenLeft(QComboBox* list) : QObject(list), m_list(list), m_edit(list->lineEdit()) { }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_list && event->type() == QEvent::FocusOut && m_edit) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                m_edit->setCursorPosition(0);
        }
        return false;
    }

private:
    const QComboBox* m_list;
    // The list may lose the focus while it is being destroyed.
    QPointer<QLineEdit> m_edit;
};

} // namespace

bool fitEditText(QComboBox* list)
{
    QLineEdit* edit = list->lineEdit();
    if (!edit || textFits(edit))
        return true;
    edit->setTextMargins(-LineEditInnerMargin, 0, 0, 0);
    if (textFits(edit))
        return true;
    // The widest stretch from 99 down to the narrowest at which the text
    // fits. Each stretch tried loads a font of its own, so the search starts
    // where the text's width at full stretch says it fits and steps from
    // there; a text is no wider at a narrower stretch, so it ends at the
    // stretch a step down from 99 would.
    const QMargins margins = edit->textMargins();
    const qreal room = edit->width() - std::max(margins.right(), 0) - (margins.left() + LineEditInnerMargin);
    const qreal width = QFontMetricsF(edit->font()).horizontalAdvance(edit->text());
    const int estimate = width > 0 ? static_cast<int>(std::floor(100 * room / width)) : 99;
    // Only the stretch is set; everything else still comes from the list.
    QFont narrower;
    const auto fitsAt = [&](int stretch) {
        narrower.setStretch(stretch);
        edit->setFont(narrower);
        return textFits(edit);
    };
    int stretch = std::clamp(estimate, NarrowestStretch, 99);
    if (fitsAt(stretch)) {
        while (stretch < 99 && fitsAt(stretch + 1))
            ++stretch;
    } else {
        while (stretch > NarrowestStretch && !fitsAt(stretch - 1))
            --stretch;
        if (stretch == NarrowestStretch)
            return false;
        --stretch;
    }
    return fitsAt(stretch);
}

bool layoutFits(const QWidget* window)
{
    for (const QTabWidget* pages : window->findChildren<QTabWidget*>()) {
        const QTabBar* tabs = pages->tabBar();
        if (tabs->tabRect(tabs->count() - 1).right() + tabs->x() >= pages->width())
            return false;
        for (int i = 0; i < pages->count(); ++i) {
            // Only the current page is laid out; every page gets the room of
            // the stack that holds them.
            const QWidget* page = pages->widget(i);
            const QRect room = page->parentWidget()->rect();
            for (const QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!room.contains(control->geometry()))
                    return false;
            }
        }
    }
    for (const QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (qobject_cast<const QComboBox*>(edit->parentWidget()) && !textFits(edit))
            return false;
    }
    return true;
}

void keepFixedLayout(QWidget* window)
{
    window->installEventFilter(new FixedLayoutKeeper(window));
    for (QComboBox* list : window->findChildren<QComboBox*>()) {
        if (list->lineEdit())
            list->installEventFilter(new StartShownWhenLeft(list));
    }
}

} // namespace tervalo::ui
