#pragma once

// Focus and keyboard plumbing between Qt and the window's handlers.
//
// A field counts as left only when the focus moves to another control of the
// same window: Qt also takes the focus away when the window is deactivated,
// when a modal box opens and when a context menu pops up, and sends nothing
// for a click on a label or an empty part of a page. Qt has already made the
// new control the focus widget when the old one gets its FocusOut, which tells
// the cases apart.
//
// A page switch must let the field on the old page be left while that page is
// still current; Qt hides the old page first, with the new index already set,
// and only then moves the focus. So the focus is moved to the tab strip before
// Qt sees the click or the Ctrl+Tab that switches.
//
// When leaving a field opens the error box from a mouse press, the box's own
// event loop swallows the button's release under X, and the button the user
// pressed would stay down with no click to come. The press that is still on
// its way to that button is dropped instead: it does not count as a click.

#include <QObject>

#include <functional>

class QLineEdit;
class QTabBar;
class QTabWidget;

namespace tervalo::ui {

class FieldEvents : public QObject {
    Q_OBJECT

public:
    // Owned by the field. left() returns whether it ran to its end; keyTyped
    // gets every character typed into the field, Enter as code 13, never Tab.
    FieldEvents(QLineEdit* field, std::function<bool()> left, std::function<void(QChar)> keyTyped);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_field;
    std::function<bool()> m_left;
    std::function<void(QChar)> m_keyTyped;
};

class PageSwitchEvents : public QObject {
    Q_OBJECT

public:
    // Owned by the page control.
    explicit PageSwitchEvents(QTabWidget* pages);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTabWidget* m_pages;
    QTabBar* m_tabStrip;
};

// Drops the next mouse press on a button if it comes before the event loop
// next runs; see above.
void ignorePendingButtonPress();

} // namespace tervalo::ui
