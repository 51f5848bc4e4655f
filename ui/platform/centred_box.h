#pragma once

// What the error box and the warning share: a modal box without a parent,
// centred on the screen, whose buttons keep the order they were added in.

#include <QMessageBox>
#include <QPointer>
#include <QScreen>

namespace tervalo::platform {

class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    // A push button with a fixed text. Qt's standard buttons are translated
    // and, under GNOME, laid out Cancel first; buttons of one role stay in the
    // order they were added in every layout.
    QPushButton* addFixedButton(const QString& text);

    // Shows the box modally and returns the button that closed it. Once it is
    // closed, the window that was active before is activated again, which
    // gives the focus back to that window's focus widget: Qt leaves no window
    // active after a modal box. The activation arrives through the event
    // queue, so the focus is back once pending events have been processed.
    QAbstractButton* run();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QScreen> m_screen;
};

} // namespace tervalo::platform
