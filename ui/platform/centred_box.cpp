#include "ui/platform/centred_box.h"

#include <QApplication>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace tervalo::platform {

QPushButton* CentredMessageBox::addFixedButton(const QString& text)
{
    return addButton(text, QMessageBox::ActionRole);
}

QAbstractButton* CentredMessageBox::run()
{
    QPointer<QWidget> previous = QApplication::activeWindow();
    m_screen = previous ? previous->screen() : QGuiApplication::primaryScreen();
    exec();
    if (previous && previous->isVisible())
        previous->activateWindow();
    return clickedButton();
}

void CentredMessageBox::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event);
    // Qt centres a window without a parent itself, but under xcb it moves it
    // off the middle by a frame it guesses; the box has its final size only
    // now, and is not mapped yet.
    if (QScreen* screen = m_screen ? m_screen.data() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frameGeometry().size(), area).topLeft());
    }
}

} // namespace tervalo::platform
